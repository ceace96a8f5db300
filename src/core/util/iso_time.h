#pragma once

#include <QDateTime>
#include <QString>

namespace brindle {

// UTC ISO-8601 with milliseconds and "Z" ("2026-03-01T10:00:00.250Z"). Qt keeps milliseconds
// only, so the microsecond digits never apply.
inline QString isoUtcText(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// Reads ISO-8601: "Z" or an offset give that instant; no zone means local time. The result keeps
// the zone it was written in (no time-zone lookup); invalid when the text cannot be read.
inline QDateTime parseIso(const QString &text)
{
    QString t = text.trimmed();
    // more than three fraction digits: keep the milliseconds
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < t.size() && t.at(end).isDigit())
            ++end;
        if (end - dot - 1 > 3)
            t.remove(dot + 4, end - dot - 4);
    }
    QDateTime parsed = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(t, Qt::ISODate);
    return parsed.isValid() ? parsed : QDateTime();
}

// parseIso in local time.
inline QDateTime parseIsoToLocal(const QString &text)
{
    const QDateTime parsed = parseIso(text);
    return parsed.isValid() ? parsed.toLocalTime() : QDateTime();
}

} // namespace brindle
