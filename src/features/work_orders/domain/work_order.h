#pragma once

#include "core/error/result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace brindle {

enum class WorkOrderStatus { pending, inProgress, completed, blocked };
enum class ItemStatus { pending, installed };

QString statusText(WorkOrderStatus status); // "WorkOrderStatus.inProgress"
QString statusText(ItemStatus status);      // "ItemStatus.installed"

struct WorkOrderItem {
    QString id;
    QString workOrderId;
    QString description;
    qint64 quantity = 0;
    ItemStatus status = ItemStatus::pending;
    std::optional<QString> notes;

    WorkOrderItem withStatus(ItemStatus value, std::optional<QString> newNotes) const
    {
        WorkOrderItem copy = *this;
        copy.status = value;
        copy.notes = std::move(newNotes);
        return copy;
    }
    QString toString() const;
    bool operator==(const WorkOrderItem &) const = default;
};

struct WorkOrder {
    QString id;
    QString tenantId;
    QString title;
    QString siteId;
    QString assignedToId;
    WorkOrderStatus status = WorkOrderStatus::pending;
    QDateTime dueDate;
    std::optional<QString> notes;
    QList<WorkOrderItem> items;

    int installedCount() const
    {
        return int(std::count_if(items.begin(), items.end(),
                                 [](const WorkOrderItem &i) { return i.status == ItemStatus::installed; }));
    }
    // An order without items never counts as fully installed.
    bool allItemsInstalled() const { return !items.isEmpty() && installedCount() == items.size(); }

    WorkOrder withStatus(WorkOrderStatus value) const
    {
        WorkOrder copy = *this;
        copy.status = value;
        return copy;
    }
    QString toString() const;
    bool operator==(const WorkOrder &) const = default;
};

class WorkOrderRepository {
public:
    virtual ~WorkOrderRepository() = default;
    virtual QCoro::Task<Result<QList<WorkOrder>>> getMyOrders() = 0;
    virtual QCoro::Task<Result<Unit>> startOrder(QString orderId) = 0;
    virtual QCoro::Task<Result<Unit>> completeItem(QString itemId, std::optional<QString> notes) = 0;
    virtual QCoro::Task<Result<Unit>> completeOrder(QString orderId) = 0;
    virtual QCoro::Task<Result<Unit>> reportBlockage(QString orderId, QString reason) = 0;
};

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
