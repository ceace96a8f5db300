#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <algorithm>

namespace brindle {

// A span of time in whole minutes: "59m" below an hour, then "1h 0m", "2h 15m".
inline QString durationText(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    if (minutes < 60)
        return QCoreApplication::translate("Duration", "%1m").arg(minutes);
    return QCoreApplication::translate("Duration", "%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

// The moment after `now` at which the whole minutes since `since` next grow, and with them the
// durationText of that span.
inline QDateTime nextMinuteSince(const QDateTime &since, const QDateTime &now)
{
    const qint64 minutes = std::max<qint64>(0, since.secsTo(now)) / 60;
    return since.addSecs((minutes + 1) * 60);
}

} // namespace brindle
