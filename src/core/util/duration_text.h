#pragma once

#include <QString>

#include <algorithm>

namespace brindle {

// A span of time in whole minutes: "59m" below an hour, then "1h 0m", "2h 15m".
inline QString durationText(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

} // namespace brindle
