#include "features/work_orders/data/work_order_outbox_handler.h"

#include <QJsonDocument>

namespace brindle {

QCoro::Task<OutboxHandler::Outcome> WorkOrderOutboxHandler::send(OutboxTableData entry, QJsonObject payload)
{
    // Every argument is a named local before the await: GCC 12 mishandles temporaries there.
    auto remote = m_remote;
    const QString op = entry.operation;
    if (op == QLatin1String("start")) {
        const QString id = requiredPayloadText(payload, "id");
        co_await remote->startOrder(id);
    } else if (op == QLatin1String("complete_item")) {
        const QString itemId = requiredPayloadText(payload, "item_id");
        std::optional<QString> notes;
        if (const QJsonValue value = payload.value(QStringLiteral("notes")); value.isString())
            notes = value.toString();
        co_await remote->completeItem(itemId, notes);
    } else if (op == QLatin1String("complete_order")) {
        const QString id = requiredPayloadText(payload, "id");
        co_await remote->completeOrder(id);
    } else if (op == QLatin1String("report_blockage")) {
        const QString id = requiredPayloadText(payload, "id");
        const QString reason = requiredPayloadText(payload, "reason");
        co_await remote->reportBlockage(id, reason);
    }
    co_return Outcome::Sent; // an operation nobody knows: nothing to send
}

QCoro::Task<bool> WorkOrderOutboxHandler::belongsTo(OutboxTableData entry, EntryOwner owner)
{
    const QJsonObject payload = QJsonDocument::fromJson(entry.payload.toUtf8()).object();
    const bool isItem = entry.operation == QLatin1String("complete_item");
    const QJsonValue id = payload.value(isItem ? QStringLiteral("item_id") : QStringLiteral("id"));
    if (!id.isString())
        co_return true; // unreadable: the pass deals with it
    auto local = m_local;
    const QString key = id.toString();
    std::optional<EntryOwner> found;
    if (isItem)
        found = co_await local->ownerOfItem(key);
    else
        found = co_await local->ownerOfOrder(key);
    co_return !found || *found == owner;
}

} // namespace brindle
