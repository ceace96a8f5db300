#pragma once

#include "features/work_orders/domain/work_order_repository.h"

#include <memory>

namespace brindle {

// The repository plus the two rules the screens rely on: an order is completed only with every
// item installed, and a blockage needs a reason.
class WorkOrderUseCases {
public:
    static inline const QString notAllInstalled = QStringLiteral("Instala todos los ítems antes de completar la orden");
    static inline const QString reasonRequired = QStringLiteral("El motivo del bloqueo es obligatorio");

    explicit WorkOrderUseCases(std::shared_ptr<WorkOrderRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<QList<WorkOrder>>> getMyOrders() { return m_repo->getMyOrders(); }
    QCoro::Task<Result<Unit>> startOrder(QString orderId) { return m_repo->startOrder(std::move(orderId)); }
    QCoro::Task<Result<Unit>> completeItem(QString itemId, std::optional<QString> notes)
    {
        return m_repo->completeItem(std::move(itemId), std::move(notes));
    }
    QCoro::Task<Result<Unit>> completeOrder(WorkOrder order);
    QCoro::Task<Result<Unit>> reportBlockage(QString orderId, QString reason);

private:
    std::shared_ptr<WorkOrderRepository> m_repo;
};

} // namespace brindle
