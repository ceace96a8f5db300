/*
 * Keeps each user's local copy of work orders and their items, and reconciles it with the outbox
 * of changes still to be sent. change() writes a local edit and its outbox entry in one batch;
 * upsertAll() then leaves the rows named by waiting entries alone when downloaded data arrives. A
 * refused entry leaves its reason on the order, and a later status change or item installation
 * clears it. Functions taking a Transaction can be combined inside a caller's transaction, while
 * the coroutines open one themselves.
 */
#include "features/work_orders/data/work_order_local_datasource.h"

#include "features/work_orders/data/work_order_model.h"
#include "features/work_orders/data/work_order_outbox_payload.h"

#include <QJsonDocument>
#include <QSet>

namespace brindle {

// An order row is the assignee's copy: its key holds the tenant and the assignee.
static Where orderOf(const EntryOwner &owner, const QString &orderId)
{
    return Where().eq("tenant_id", owner.tenantId).eq("assigned_to_id", owner.userId).eq("id", orderId);
}

static Where itemsOf(const EntryOwner &owner)
{
    // Item rows name their owner in user_id, where order rows use assigned_to_id; the two filters
    // are not interchangeable.
    return Where().eq("tenant_id", owner.tenantId).eq("user_id", owner.userId);
}

static std::optional<QString> orderOfItemIn(Transaction &tx, const EntryOwner &owner, const QString &itemId)
{
    const auto rows = tx.select<WorkOrderItemsTable>(itemsOf(owner).eq("id", itemId));
    // No value means that this user has no local row for the item.
    return rows.empty() ? std::nullopt : std::optional<QString>(rows.front().workOrderId);
}

void WorkOrderLocalDatasource::setOrderStatus(Transaction &tx, const EntryOwner &owner, const QString &orderId,
                                              WorkOrderStatus status)
{
    WorkOrdersTableCompanion c;
    c.status = WorkOrderModel::storedText(status);
    c.updatedAt = QDateTime::currentDateTime();
    // Writes an actual null, so a reason left by an earlier refusal disappears with the new
    // status.
    c.refusal = presentNull<QString>();
    tx.update<WorkOrdersTable>(orderOf(owner, orderId), c);
}

void WorkOrderLocalDatasource::setItemInstalled(Transaction &tx, const EntryOwner &owner, const QString &itemId,
                                                const std::optional<QString> &notes)
{
    WorkOrderItemsTableCompanion c;
    c.status = WorkOrderModel::storedText(ItemStatus::installed);
    c.notes = Value<std::optional<QString>>(std::in_place, notes); // absent notes clear earlier ones
    tx.update<WorkOrderItemsTable>(itemsOf(owner).eq("id", itemId), c);
    // The refusal is kept on the order, not on the item, so the parent has to be found first.
    // Without a local item row there is nothing to clear.
    if (const auto orderId = orderOfItemIn(tx, owner, itemId)) {
        WorkOrdersTableCompanion order;
        order.refusal = presentNull<QString>();
        tx.update<WorkOrdersTable>(orderOf(owner, *orderId), order);
    }
}

QCoro::Task<std::optional<QString>> WorkOrderLocalDatasource::orderOfItem(EntryOwner owner, QString itemId)
{
    // The coroutines here copy the database pointer and let their lambdas capture by value, so the
    // work does not depend on this object or on the caller's arguments after a suspension.
    auto db = m_db;
    std::function<std::optional<QString>(Transaction &)> read = [owner, itemId](Transaction &tx) {
        return orderOfItemIn(tx, owner, itemId);
    };
    co_return co_await db->transaction(read);
}

QCoro::Task<> WorkOrderLocalDatasource::recordRefusal(OutboxTableData entry, QString reason, bool entryLeaves)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [entry, reason, entryLeaves](Transaction &tx) {
        const EntryOwner owner{entry.tenantId.value_or(QString()), entry.userId.value_or(QString())};
        const auto payload = decodeOutboxPayload(entry.payload);
        // An unreadable payload or an operation without a target gives no order: no reason is
        // recorded, but the entry can still be removed below.
        const auto target = payload ? workOrderEntryTarget(entry.operation, *payload) : std::nullopt;
        // The reason always lands on an order. A target naming item "i7" of order "o2" is looked
        // up and leads to "o2"; a target naming the order "o2" is used directly.
        const auto orderId = !target ? std::nullopt : target->item ? orderOfItemIn(tx, owner, target->id)
                                                                   : std::optional<QString>(target->id);
        if (orderId) {
            WorkOrdersTableCompanion c;
            c.refusal = std::optional<QString>(reason);
            tx.update<WorkOrdersTable>(orderOf(owner, *orderId), c);
        }
        // Done in the same transaction as the refusal, so the entry does not leave the queue
        // separately from its reason being recorded.
        if (entryLeaves)
            tx.remove<OutboxTable>(Where().eq("id", entry.id));
    };
    co_await db->transaction(work);
}

// What of this user's still waits in the outbox (pending or given up) has not reached the back end.
static WorkOrderLocalDatasource::Held queuedIn(Transaction &tx, const EntryOwner &owner)
{
    WorkOrderLocalDatasource::Held held;
    // An entry set aside is never sent: its order shows the back end's copy (and the refusal).
    const Where waiting = outbox::ownedBy(owner).eq("feature", WorkOrderLocalDatasource::feature).ne("status", outbox::setAside);
    for (const OutboxTableData &entry : tx.select<OutboxTable>(waiting)) {
        const auto payload = decodeOutboxPayload(entry.payload);
        const auto target = payload ? workOrderEntryTarget(entry.operation, *payload) : std::nullopt;
        // Orders and items are held separately: waiting entries for order "o1" and item "i4" give
        // orders {o1} and items {i4}. Several entries for one target count once, and an entry
        // whose target cannot be read holds nothing.
        if (target)
            (target->item ? held.items : held.orders).insert(target->id);
    }
    return held;
}

QCoro::Task<WorkOrderLocalDatasource::Held> WorkOrderLocalDatasource::queued(EntryOwner owner)
{
    auto db = m_db;
    std::function<Held(Transaction &)> read = [owner](Transaction &tx) { return queuedIn(tx, owner); };
    co_return co_await db->transaction(read);
}

QCoro::Task<> WorkOrderLocalDatasource::upsertAll(QList<WorkOrder> orders, EntryOwner owner, Held held)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [orders, owner, held](Transaction &tx) {
        // The queue is read again inside the batch and joined with the caller's set. With "o1" in
        // held and "o2" queued by now, both are skipped: "o1" may have been sent since held was
        // taken, and the downloaded copy may predate either change.
        const Held queued = queuedIn(tx, owner);
        const QSet<QString> heldOrders = held.orders + queued.orders;
        const QSet<QString> heldItems = held.items + queued.items;
        for (const WorkOrder &order : orders) {
            if (heldOrders.contains(order.id))
                continue;
            WorkOrdersTableCompanion row = WorkOrderModel::orderCompanion(order);
            row.assignedToId = owner.userId; // "my orders": this user's own copy
            tx.insertOrUpdate<WorkOrdersTable>(row);
        }
        // A separate pass over all orders, because a held order does not hold its items. If "o1"
        // is held with items "i1" and "i2", and only "i1" is held too, "i2" is still written. Rows
        // missing from the download are not deleted.
        for (const WorkOrder &order : orders)
            for (const WorkOrderItem &item : order.items)
                if (!heldItems.contains(item.id))
                    tx.insertOrUpdate<WorkOrderItemsTable>(WorkOrderModel::itemCompanion(item, owner.tenantId, owner.userId));
    };
    co_await db->batch(work);
}

QCoro::Task<QList<WorkOrder>> WorkOrderLocalDatasource::getByUser(QString tenantId, QString userId)
{
    auto db = m_db;
    const EntryOwner owner{tenantId, userId};
    std::function<QList<WorkOrder>(Transaction &)> read = [owner](Transaction &tx) {
        QList<WorkOrder> out;
        // The orders and the items of each are read in one transaction, with one item query per
        // order; an order without items is still returned.
        const auto orders = tx.select<WorkOrdersTable>(
            Where().eq("tenant_id", owner.tenantId).eq("assigned_to_id", owner.userId), OrderBy{QStringLiteral("due_date"), false});
        for (const WorkOrdersTableData &order : orders)
            out.append(WorkOrderModel::fromRows(order, tx.select<WorkOrderItemsTable>(itemsOf(owner).eq("work_order_id", order.id))));
        return out;
    };
    co_return co_await db->transaction(read);
}

QCoro::Task<> WorkOrderLocalDatasource::setOrderStatus(EntryOwner owner, QString orderId, WorkOrderStatus status)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [owner, orderId, status](Transaction &tx) {
        // The transaction as first argument selects the other overload. The lambda does not
        // capture this, so that overload has to stay static.
        setOrderStatus(tx, owner, orderId, status);
    };
    co_await db->batch(work);
}

QCoro::Task<> WorkOrderLocalDatasource::setItemInstalled(EntryOwner owner, QString itemId, std::optional<QString> notes)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [owner, itemId, notes](Transaction &tx) {
        setItemInstalled(tx, owner, itemId, notes);
    };
    co_await db->batch(work);
}

QCoro::Task<> WorkOrderLocalDatasource::change(EntryOwner owner, std::function<void(Transaction &)> step,
                                               QString operation, QJsonObject payload)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [owner, step, operation, payload](Transaction &tx) {
        // The local edit runs first, and if it throws, no entry is queued. The step must write
        // through the tx it is given, or its edit falls outside the batch that holds the entry.
        step(tx);
        outbox::add(tx, feature, operation, payload, owner);
    };
    co_await db->batch(work);
}

} // namespace brindle
