#include "features/work_orders/data/work_order_local_datasource.h"

#include "features/work_orders/data/work_order_model.h"
#include "features/work_orders/data/work_order_outbox_payload.h"

#include <QJsonDocument>
#include <QSet>

namespace brindle {

void WorkOrderLocalDatasource::setOrderStatus(Transaction &tx, const QString &orderId, WorkOrderStatus status)
{
    WorkOrdersTableCompanion c;
    c.status = WorkOrderModel::storedText(status);
    c.updatedAt = QDateTime::currentDateTime();
    tx.update<WorkOrdersTable>(Where().eq("id", orderId), c);
}

void WorkOrderLocalDatasource::setItemInstalled(Transaction &tx, const QString &itemId,
                                                const std::optional<QString> &notes)
{
    WorkOrderItemsTableCompanion c;
    c.status = WorkOrderModel::storedText(ItemStatus::installed);
    c.notes = Value<std::optional<QString>>(std::in_place, notes); // absent notes clear earlier ones
    tx.update<WorkOrderItemsTable>(Where().eq("id", itemId), c);
}

void WorkOrderLocalDatasource::addToOutbox(Transaction &tx, const QString &operation, const QJsonObject &payload)
{
    OutboxTableCompanion entry;
    entry.feature = feature;
    entry.operation = operation;
    entry.payload = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    entry.createdAt = QDateTime::currentDateTime();
    tx.insert<OutboxTable>(entry);
}

QCoro::Task<> WorkOrderLocalDatasource::upsertAll(QList<WorkOrder> orders, QString tenantId)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [orders, tenantId](Transaction &tx) {
        // What still waits in the outbox (pending or given up) has not reached the back end.
        QSet<QString> heldOrders, heldItems;
        for (const OutboxTableData &entry : tx.select<OutboxTable>(Where().eq("feature", feature))) {
            const QJsonObject payload = QJsonDocument::fromJson(entry.payload.toUtf8()).object();
            if (entry.operation == QLatin1String("complete_item"))
                heldItems.insert(payload.value(QStringLiteral("item_id")).toString());
            else
                heldOrders.insert(payload.value(QStringLiteral("id")).toString());
        }
        for (const WorkOrder &order : orders)
            if (!heldOrders.contains(order.id))
                tx.insertOrUpdate<WorkOrdersTable>(WorkOrderModel::orderCompanion(order));
        for (const WorkOrder &order : orders)
            for (const WorkOrderItem &item : order.items)
                if (!heldItems.contains(item.id))
                    tx.insertOrUpdate<WorkOrderItemsTable>(WorkOrderModel::itemCompanion(item, tenantId));
    };
    co_await db->batch(work);
}

QCoro::Task<QList<WorkOrder>> WorkOrderLocalDatasource::getByUser(QString tenantId, QString userId)
{
    auto db = m_db;
    std::function<QList<WorkOrder>(Transaction &)> read = [tenantId, userId](Transaction &tx) {
        QList<WorkOrder> out;
        const auto orders = tx.select<WorkOrdersTable>(Where().eq("tenant_id", tenantId).eq("assigned_to_id", userId),
                                                       OrderBy{QStringLiteral("due_date"), false});
        for (const WorkOrdersTableData &order : orders)
            out.append(WorkOrderModel::fromRows(order, tx.select<WorkOrderItemsTable>(Where().eq("work_order_id", order.id))));
        return out;
    };
    co_return co_await db->transaction(read);
}

QCoro::Task<> WorkOrderLocalDatasource::setOrderStatus(QString orderId, WorkOrderStatus status)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [orderId, status](Transaction &tx) { setOrderStatus(tx, orderId, status); };
    co_await db->batch(work);
}

QCoro::Task<> WorkOrderLocalDatasource::setItemInstalled(QString itemId, std::optional<QString> notes)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [itemId, notes](Transaction &tx) { setItemInstalled(tx, itemId, notes); };
    co_await db->batch(work);
}

QCoro::Task<> WorkOrderLocalDatasource::addToOutbox(QString operation, QJsonObject payload)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [operation, payload](Transaction &tx) { addToOutbox(tx, operation, payload); };
    co_await db->batch(work);
}

QCoro::Task<> WorkOrderLocalDatasource::change(std::function<void(Transaction &)> step, QString operation,
                                               QJsonObject payload)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [step, operation, payload](Transaction &tx) {
        step(tx);
        addToOutbox(tx, operation, payload);
    };
    co_await db->batch(work);
}

QCoro::Task<std::vector<std::optional<EntryOwner>>>
WorkOrderLocalDatasource::ownersOfEntries(std::vector<OutboxTableData> entries)
{
    auto db = m_db;
    // The payloads are read on the database thread too: a long queue would hold up the screen.
    std::function<std::vector<std::optional<EntryOwner>>(Transaction &)> read =
        [entries = std::move(entries)](Transaction &tx) {
            const auto ownerOfOrder = [&tx](const QString &orderId) -> std::optional<EntryOwner> {
                const auto row = tx.selectOne<WorkOrdersTable>(Where().eq("id", orderId));
                return row ? std::optional(EntryOwner{row->tenantId, row->assignedToId}) : std::nullopt;
            };
            std::vector<std::optional<EntryOwner>> owners;
            owners.reserve(entries.size());
            for (const OutboxTableData &entry : entries) {
                const auto payload = decodeOutboxPayload(entry.payload);
                const auto target = payload ? workOrderEntryTarget(entry.operation, *payload) : std::nullopt;
                if (!target) {
                    owners.push_back(std::nullopt);
                } else if (!target->item) {
                    owners.push_back(ownerOfOrder(target->id));
                } else {
                    const auto item = tx.selectOne<WorkOrderItemsTable>(Where().eq("id", target->id));
                    owners.push_back(item ? ownerOfOrder(item->workOrderId) : std::nullopt);
                }
            }
            return owners;
        };
    co_return co_await db->transaction(read);
}

} // namespace brindle
