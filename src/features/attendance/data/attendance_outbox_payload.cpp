#include "features/attendance/data/attendance_outbox_payload.h"

#include "core/util/iso_time.h"

namespace brindle {

std::optional<QString> attendanceEntryRecord(const QString &operation, const QJsonObject &payload)
{
    const QLatin1String key(operation == QLatin1String("check_out") ? "record_id" : "client_id");
    const QJsonValue id = payload.value(key);
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

std::optional<QString> attendanceEntryRecord(const OutboxTableData &entry)
{
    const std::optional<QJsonObject> payload = decodeOutboxPayload(entry.payload);
    return payload ? attendanceEntryRecord(entry.operation, *payload) : std::nullopt;
}

CheckOutChange readCheckOutChange(const QJsonObject &payload)
{
    CheckOutChange change;
    change.recordId = requiredPayloadText(payload, "record_id");
    // Kept in the zone it was queued in: it is sent in UTC, so a queued UTC time needs no lookup.
    change.checkOutAt = parseIso(requiredPayloadText(payload, "check_out_at"));
    if (!change.checkOutAt.isValid())
        throw UnreadableEntry("its check_out_at is not a time");
    return change;
}

} // namespace brindle
