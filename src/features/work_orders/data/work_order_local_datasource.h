#pragma once

#include "core/database/app_database.h"
#include "core/sync/outbox_handler.h"
#include "features/work_orders/domain/work_order.h"

#include <QJsonObject>
#include <QSet>

#include <functional>
#include <memory>

namespace brindle {

// The only code that reads and writes the work-order tables and queues work-order changes.
class WorkOrderLocalDatasource {
public:
    static inline const QString feature = QStringLiteral("work_orders");

    explicit WorkOrderLocalDatasource(std::shared_ptr<AppDatabase> db) : m_db(std::move(db)) {}

    // Orders and items whose local values a refresh keeps.
    struct Held {
        QSet<QString> orders;
        QSet<QString> items;
    };

    // Stores the back end's copy of `orders` as `owner`'s own copy, in one transaction: another
    // user's copy of the same ids is never touched. An order or item whose change still waits in
    // the owner's outbox keeps its local values, so a refresh never undoes a change the back end
    // has not seen yet. Nothing is deleted.
    // `held` adds what changed while the back end's copy was on its way (a change delivered
    // meanwhile has left the queue, but that copy may predate it).
    QCoro::Task<> upsertAll(QList<WorkOrder> orders, EntryOwner owner, Held held = {});
    // What of `owner`'s still waits in the outbox.
    QCoro::Task<Held> queued(EntryOwner owner);
    // The user's orders, earliest due first.
    QCoro::Task<QList<WorkOrder>> getByUser(QString tenantId, QString userId);
    QCoro::Task<> setOrderStatus(EntryOwner owner, QString orderId, WorkOrderStatus status);
    QCoro::Task<> setItemInstalled(EntryOwner owner, QString itemId, std::optional<QString> notes);

    // The order `owner`'s copy of an item belongs to; none when the device does not hold it.
    QCoro::Task<std::optional<QString>> orderOfItem(EntryOwner owner, QString itemId);
    // The back end refused `entry` for good: its order shows `reason`, and the entry leaves the
    // queue when `entryLeaves`.
    QCoro::Task<> recordRefusal(OutboxTableData entry, QString reason, bool entryLeaves);

    // A local change of `owner`'s copy and the outbox entry that reports it, together or not at all.
    QCoro::Task<> change(EntryOwner owner, std::function<void(Transaction &)> step, QString operation,
                         QJsonObject payload);

    // The same steps inside a running transaction. A change clears the order's earlier refusal.
    static void setOrderStatus(Transaction &tx, const EntryOwner &owner, const QString &orderId, WorkOrderStatus status);
    static void setItemInstalled(Transaction &tx, const EntryOwner &owner, const QString &itemId,
                                 const std::optional<QString> &notes);

private:
    std::shared_ptr<AppDatabase> m_db;
};

} // namespace brindle
