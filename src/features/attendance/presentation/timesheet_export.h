#pragma once

#include "features/attendance/presentation/history_rows.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brindle {

// Who the timesheet is from: the tenant's name and logo, handed in by the session's composition.
struct TimesheetLetterhead {
    QString tenantName;
    QImage logo; // null: none
};
// What a timesheet needs from outside the feature, given by the session's composition.
struct TimesheetSources {
    // The tenant's name and logo; none: a sheet without them.
    std::function<QCoro::Task<TimesheetLetterhead>()> letterhead;
    // Check-in point names by id, for the points of these sites the device knows; none: no names.
    std::function<QCoro::Task<QHash<QString, QString>>(QStringList siteIds)> pointNames;
};

// What a record's sync state reads as on its row, without the sync action: "Sincronizado",
// "Rechazado" or "Pendiente".
QString syncStateText(const AttendanceRecord &record);

// One record as the timesheet lists it; the texts are the list's.
struct TimesheetLine {
    AttendanceRecord record;
    QString site;     // empty when not known
    QString point;    // empty when not known or none
    QString checkIn;  // "HH:mm"
    QString checkOut; // "HH:mm", empty while open
    QString duration; // "1h 5m", "en curso" while open, empty for a voided open record
    QString method;   // "QR" or "GPS"
    QString state;    // "Sincronizado", "Pendiente", "Rechazado", with "Anulado, " before when voided
};

struct TimesheetDay {
    QDate day;
    QString label;               // "Lunes 4 ene"
    std::optional<qint64> total; // none for a day the list may lack records of
    QList<TimesheetLine> lines;
};

struct Timesheet {
    TimesheetLetterhead letterhead;
    QString workerName;
    HistoryRange range;
    QList<TimesheetDay> days;
    std::optional<qint64> total; // none when any day's is not known
    QString note;                // empty unless only the newest records are held

    QString rangeText() const;
    QString totalText(const std::optional<qint64> &seconds) const;
};

// The range's records as the list groups them (same days, same totals, same cut).
Timesheet buildTimesheet(const QList<AttendanceRecord> &records, const std::optional<QDateTime> &cutAt,
                         const HistoryRange &range, QString workerName, const QHash<QString, QString> &siteNames,
                         const QHash<QString, QString> &pointNames);

enum class TimesheetFormat { Pdf, Csv };

// "asistencia-ana-trabajadora-2027-01-01_2027-01-07.pdf": the worker's name without accents,
// lower case, words joined by dashes.
QString timesheetFileName(const QString &workerName, const HistoryRange &range, TimesheetFormat format);

// RFC 4180 text in UTF-8 with a byte order mark, one row per record, instants in ISO 8601 with
// their offset.
QByteArray timesheetCsv(const Timesheet &sheet);
// A4 pages; safe on a worker thread.
QByteArray timesheetPdf(const Timesheet &sheet);

// Writes the sheet to `path` whole or not at all; the error is Spanish and says which folder.
std::optional<QString> writeTimesheet(const Timesheet &sheet, TimesheetFormat format, const QString &path);

} // namespace brindle
