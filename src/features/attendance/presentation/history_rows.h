#pragma once

#include "core/util/duration_text.h"
#include "features/attendance/domain/attendance_record.h"

#include <QDate>
#include <QList>

namespace brindle {

// The home screen's date range: whole calendar days, so a daylight-saving change never moves
// its edges off midnight.
struct HistoryRange {
    QDate start;
    QDate end;
    bool operator==(const HistoryRange &) const = default;
};

// The last seven calendar days, today included.
HistoryRange defaultHistoryRange(const QDate &today);
QDateTime startOfDay(const QDate &day);
// The same day at 23:59:59, no fraction.
QDateTime endOfDay(const QDate &day);

// "Hoy", "Ayer", or the Spanish weekday, day and short month with a capital first letter.
QString dayLabel(const QDate &day, const QDate &today);
// Always the weekday, day and short month ("Lunes 4 ene"): for a page read on another day.
QString weekdayLabel(const QDate &day);
// "Última semana" for the default range, else "d MMM – d MMM" in Spanish.
QString rangeLabel(const HistoryRange &range, bool isDefault);
// The Spanish "d MMM" of a day ("5 dic").
QString shortDate(const QDate &day);

// One row of the grouped list: a day header with its total, or a record.
struct HistoryRow {
    bool header = false;
    QDate day;
    qint64 totalSeconds = 0; // headers: closed records of the day, neither voided nor refused
    bool totalKnown = true;   // headers: false for a day the list may lack records of
    AttendanceRecord record;  // records
    bool operator==(const HistoryRow &) const = default;
};

// Records in the order received (newest first) grouped by the local calendar day of their
// check-in; days follow the order of their first record. Up to `cutAt` the records may be
// incomplete (AttendanceHistory): those days' totals are not known.
QList<HistoryRow> groupByDay(const QList<AttendanceRecord> &records, const std::optional<QDateTime> &cutAt = {});

// What the list says when it shows only the newest records of its range; empty when it shows all.
QString historyCutNote(qsizetype shown, bool cut);

} // namespace brindle
