#pragma once

#include "core/database/app_database.h"
#include "core/sync/outbox_handler.h"
#include "features/work_orders/domain/work_order.h"

#include <QJsonObject>

#include <functional>
#include <memory>

namespace brindle {

// The only code that reads and writes the work-order tables and queues work-order changes.
class WorkOrderLocalDatasource {
public:
    static inline const QString feature = QStringLiteral("work_orders");

    explicit WorkOrderLocalDatasource(std::shared_ptr<AppDatabase> db) : m_db(std::move(db)) {}

    // Stores the back end's copy of `orders` (items under `tenantId`) in one transaction. An order
    // or item whose change still waits in the outbox keeps its local values, so a refresh never
    // undoes a change the back end has not seen yet. Nothing is deleted.
    QCoro::Task<> upsertAll(QList<WorkOrder> orders, QString tenantId);
    // The user's orders, earliest due first.
    QCoro::Task<QList<WorkOrder>> getByUser(QString tenantId, QString userId);
    QCoro::Task<> setOrderStatus(QString orderId, WorkOrderStatus status);
    QCoro::Task<> setItemInstalled(QString itemId, std::optional<QString> notes);
    QCoro::Task<> addToOutbox(QString operation, QJsonObject payload);

    // A local change and the outbox entry that reports it, together or not at all.
    QCoro::Task<> change(std::function<void(Transaction &)> step, QString operation, QJsonObject payload);

    // Who the order (or the order of the item) each queued entry is about is assigned to, in
    // order; none when the entry names none or it is not stored. One job for the whole list.
    QCoro::Task<std::vector<std::optional<EntryOwner>>> ownersOfEntries(std::vector<OutboxTableData> entries);

    // The same steps inside a running transaction.
    static void setOrderStatus(Transaction &tx, const QString &orderId, WorkOrderStatus status);
    static void setItemInstalled(Transaction &tx, const QString &itemId, const std::optional<QString> &notes);
    static void addToOutbox(Transaction &tx, const QString &operation, const QJsonObject &payload);

private:
    std::shared_ptr<AppDatabase> m_db;
};

} // namespace brindle
