/*
 * Does the date arithmetic and Spanish wording behind the attendance history. groupByDay turns a
 * flat list of records into day headers, each followed by its records, and the label functions
 * build on shortDate so that days read the same everywhere. Days are taken in the device's local
 * time zone throughout.
 */
#include "features/attendance/presentation/history_rows.h"

#include <QCoreApplication>
#include <QLocale>

namespace brindle {

// Fixed, so day and month names stay Spanish whatever the system language is.
static const QLocale spanish(QLocale::Spanish, QLocale::Spain);

HistoryRange defaultHistoryRange(const QDate &today)
{
    // Both ends are included: for 10 January the range is 4 to 10 January, seven days.
    return {today.addDays(-6), today};
}

QDateTime startOfDay(const QDate &day)
{
    // Gives the first moment that exists on that day, which is later than 00:00 where a clock
    // change skips midnight.
    return day.startOfDay();
}

QDateTime endOfDay(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

// Qt writes some short month names with a closing dot ("dic."); the screen shows them without.
static QString shortMonth(const QDate &day)
{
    QString month = spanish.monthName(day.month(), QLocale::ShortFormat);
    if (month.endsWith(QLatin1Char('.')))
        month.chop(1);
    return month;
}

QString shortDate(const QDate &day)
{
    return QString::number(day.day()) + QLatin1Char(' ') + shortMonth(day);
}

QString dayLabel(const QDate &day, const QDate &today)
{
    // Positive for past days; a future day gives a negative number and falls through to the
    // weekday label.
    const qint64 back = day.daysTo(today);
    if (back == 0)
        return QCoreApplication::translate("HistoryRows", "Hoy");
    if (back == 1)
        return QCoreApplication::translate("HistoryRows", "Ayer");
    return weekdayLabel(day);
}

QString weekdayLabel(const QDate &day)
{
    // Qt's Spanish day names are lower case, hence the capital set below.
    QString text = spanish.dayName(day.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') + shortDate(day);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString rangeLabel(const HistoryRange &range, bool isDefault)
{
    if (isDefault)
        return QCoreApplication::translate("HistoryRows", "Última semana");
    return shortDate(range.start) + QStringLiteral(" – ") + shortDate(range.end);
}

QList<HistoryRow> groupByDay(const QList<AttendanceRecord> &records, const std::optional<QDateTime> &cutAt)
{
    const std::optional<QDate> cutDay =
        cutAt ? std::optional<QDate>(cutAt->toLocalTime().date()) : std::nullopt;
    // Keeps the days in order of first appearance, which the hash does not.
    QList<QDate> days;
    QHash<QDate, QList<AttendanceRecord>> byDay;
    for (const AttendanceRecord &r : records) {
        const QDate day = r.checkInAt.toLocalTime().date();
        if (!byDay.contains(day))
            days.append(day);
        byDay[day].append(r);
    }
    QList<HistoryRow> rows;
    for (const QDate &day : days) {
        HistoryRow header;
        header.header = true;
        header.day = day;
        // The cut day itself may be incomplete: with a cut on 3 March at 14:00, the total of 3
        // March is unknown and that of 4 March is known.
        header.totalKnown = !cutDay || day > *cutDay;
        // The whole stay counts for the check-in's day: 22:00 to 06:00 adds 28800 seconds to the
        // first day and none to the second. Open, voided and refused records add nothing but still
        // get their row below.
        for (const AttendanceRecord &r : byDay.value(day))
            if (r.checkOutAt && !r.isVoided() && !r.isRefused())
                header.totalSeconds += r.checkInAt.secsTo(*r.checkOutAt);
        rows.append(header);
        for (const AttendanceRecord &r : byDay.value(day)) {
            HistoryRow row;
            row.day = day;
            row.record = r;
            rows.append(row);
        }
    }
    return rows;
}

QString historyCutNote(qsizetype shown, bool cut)
{
    if (!cut)
        return {};
    return QCoreApplication::translate("HistoryRows", "Se muestran solo los %1 registros más recientes de este rango; los días que pueden "
                          "tener más no muestran total.")
        .arg(shown);
}

} // namespace brindle
