#pragma once

#include "core/database/tables/outbox_table.h"
#include "core/sync/outbox_payload.h"

#include <QDateTime>

namespace brindle {

// The local record a queued attendance entry is about: the check-in's client id, the check-out's
// record id. None when the payload does not name one.
std::optional<QString> attendanceEntryRecord(const QString &operation, const QJsonObject &payload);
// The same, for a stored entry whose payload is not decoded yet (none when it cannot be).
std::optional<QString> attendanceEntryRecord(const OutboxTableData &entry);

struct CheckOutChange {
    QString recordId;
    QDateTime checkOutAt;
};

// A queued check-out; UnreadableEntry when it lacks its record or its time.
CheckOutChange readCheckOutChange(const QJsonObject &payload);

} // namespace brindle
