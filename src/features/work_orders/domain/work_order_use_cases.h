#pragma once

#include "core/network/input_limits.h"
#include "features/work_orders/domain/work_order_repository.h"

#include <QCoreApplication>

#include <memory>

namespace brindle {

// The repository plus the rules the screens rely on: an order is completed only with every
// item installed, a blockage needs a reason, and no text goes beyond what the back end takes
// (it would be refused there after it was queued).
class WorkOrderUseCases {
public:
    static QString notAllInstalled()
    {
        return QCoreApplication::translate("WorkOrderUseCases", "Instala todos los ítems antes de completar la orden");
    }
    static QString reasonRequired()
    {
        return QCoreApplication::translate("WorkOrderUseCases", "El motivo del bloqueo es obligatorio");
    }
    static QString notesTooLong()
    {
        return QCoreApplication::translate("WorkOrderUseCases", "Las notas admiten hasta %1 caracteres").arg(inputLimits::workOrderNotes);
    }
    static QString reasonTooLong()
    {
        return QCoreApplication::translate("WorkOrderUseCases", "El motivo del bloqueo admite hasta %1 caracteres").arg(inputLimits::blockageReason);
    }

    // What is wrong with these notes or this reason (as given, the reason trimmed); empty when
    // nothing is.
    static QString notesProblem(const std::optional<QString> &notes);
    static QString reasonProblem(const QString &reason);

    explicit WorkOrderUseCases(std::shared_ptr<WorkOrderRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<QList<WorkOrder>>> getMyOrders() { return m_repo->getMyOrders(); }
    QCoro::Task<Result<Unit>> startOrder(QString orderId) { return m_repo->startOrder(std::move(orderId)); }
    QCoro::Task<Result<Unit>> completeItem(QString itemId, std::optional<QString> notes);
    QCoro::Task<Result<Unit>> completeOrder(WorkOrder order);
    QCoro::Task<Result<Unit>> reportBlockage(QString orderId, QString reason);

private:
    std::shared_ptr<WorkOrderRepository> m_repo;
};

} // namespace brindle
