#pragma once

#include "core/sync/outbox_payload.h"

#include <QDateTime>

namespace brindle {

// The local record a queued attendance entry is about: the check-in's client id, the check-out's
// record id. None when the payload does not name one.
std::optional<QString> attendanceEntryRecord(const QString &operation, const QJsonObject &payload);

struct CheckOutChange {
    QString recordId;
    QDateTime checkOutAt;
};

// A queued check-out; UnreadableEntry when it lacks its record or its time.
CheckOutChange readCheckOutChange(const QJsonObject &payload);

} // namespace brindle
