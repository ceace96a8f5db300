/*
 * Reads a queued entry's operation and payload, either as the whole change to send or just as the
 * id it concerns. The two readers must agree on where that id lies: "item_id" for complete_item,
 * "id" for the other operations.
 */
#include "features/work_orders/data/work_order_outbox_payload.h"

namespace brindle {

std::optional<WorkOrderChange> readWorkOrderChange(const QString &operation, const QJsonObject &payload)
{
    using Kind = WorkOrderChange::Kind;
    WorkOrderChange change;
    if (operation == QLatin1String("start")) {
        change.kind = Kind::Start;
        change.id = requiredPayloadText(payload, "id");
    } else if (operation == QLatin1String("complete_item")) {
        change.kind = Kind::CompleteItem;
        change.id = requiredPayloadText(payload, "item_id");
        // Notes that are missing or not text count as absent; they do not make the entry
        // unreadable.
        if (const QJsonValue value = payload.value(QStringLiteral("notes")); value.isString())
            change.notes = value.toString();
    } else if (operation == QLatin1String("complete_order")) {
        change.kind = Kind::CompleteOrder;
        change.id = requiredPayloadText(payload, "id");
    } else if (operation == QLatin1String("report_blockage")) {
        change.kind = Kind::ReportBlockage;
        change.id = requiredPayloadText(payload, "id");
        change.reason = requiredPayloadText(payload, "reason");
    } else {
        return std::nullopt;
    }
    const QJsonValue changeId = payload.value(QStringLiteral("change_id"));
    // Only a missing member leaves the id empty, for the sender to derive one. A null is present,
    // so it goes through the required check.
    if (!changeId.isUndefined())
        change.changeId = requiredPayloadText(payload, "change_id");
    return change;
}

// The operation itself is not checked: an unknown one whose payload has a text "id" still yields
// an order target.
std::optional<WorkOrderEntryTarget> workOrderEntryTarget(const QString &operation, const QJsonObject &payload)
{
    const bool item = operation == QLatin1String("complete_item");
    const QJsonValue id = payload.value(item ? QStringLiteral("item_id") : QStringLiteral("id"));
    if (!id.isString())
        return std::nullopt;
    return WorkOrderEntryTarget{id.toString(), item};
}

} // namespace brindle
