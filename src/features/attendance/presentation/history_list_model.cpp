/*
 * Feeds the history list from grouped records. setRecords splits the output of groupByDay in two:
 * record rows go to the base model, and day headers stay here as the source of the days map. A
 * delegate's section value is an ISO date that serves as the key into that map, so labels and
 * totals can change without touching a row. Site names are likewise looked up when read, not
 * stored in the rows.
 */
#include <QCoreApplication>
#include "features/attendance/presentation/history_list_model.h"

namespace brindle {

HistoryListModel::HistoryListModel(QObject *parent) : KeyedListModel(parent) {}

void HistoryListModel::setRecords(const QList<AttendanceRecord> &records, const QDate &today,
                                  const std::optional<QDateTime> &cutAt)
{
    // The headers first: section headers made while the rows change read them.
    QList<HistoryRow> rows;
    m_headers.clear();
    // Sorts each row into one of the two lists; both keep the order groupByDay gave them.
    for (const HistoryRow &row : groupByDay(records, cutAt))
        (row.header ? m_headers : rows).append(row);
    m_today = today;
    updateDays();
    // The note counts records, not rows with headers, and signals only when its text differs.
    if (const QString note = historyCutNote(records.size(), cutAt.has_value()); note != m_cutNote) {
        m_cutNote = note;
        Q_EMIT cutNoteChanged();
    }
    replaceRows(std::move(rows));
}

// When midnight passes, "Hoy" turns into "Ayer" in the map alone; the rows' section values are
// dates and stay as they are.
void HistoryListModel::setToday(const QDate &today)
{
    if (today == m_today)
        return;
    m_today = today;
    updateDays();
}

void HistoryListModel::updateDays()
{
    QVariantMap days;
    for (const HistoryRow &h : m_headers) {
        // No total is given for a day that may lack records, nor for a sum of zero, such as a day
        // with just one open check-in.
        const QString total = h.totalKnown && h.totalSeconds > 0 ? QCoreApplication::translate("HistoryRows", "Total %1").arg(durationText(h.totalSeconds))
                                                                 : QString();
        // The key must have the same format as DayRole, or the section header finds no entry.
        days.insert(h.day.toString(Qt::ISODate),
                    QVariantMap{{QStringLiteral("label"), brindle::dayLabel(h.day, m_today)},
                                {QStringLiteral("total"), total}});
    }
    if (days == m_days)
        return;
    m_days = std::move(days);
    Q_EMIT daysChanged();
}

void HistoryListModel::setSiteNames(QHash<QString, QString> names)
{
    if (names == m_siteNames)
        return;
    m_siteNames = std::move(names);
    // An empty model has no last row: rowCount() - 1 would be -1 and give an invalid index.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SiteNameRole});
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const HistoryRow &row = shownRows().at(index.row());
    const AttendanceRecord &r = row.record;
    switch (role) {
    case DayRole:
        return row.day.toString(Qt::ISODate);
    case RecordIdRole:
        return r.id;
    case MethodRole:
        return methodName(r.method);
    case CheckInTimeRole:
        return r.checkInAt.toLocalTime().toString(QStringLiteral("HH:mm"));
    case CheckOutTimeRole:
        // Time only: a check-out after midnight still appears under the day of its check-in.
        return r.checkOutAt ? r.checkOutAt->toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
    case DwellRole:
        return r.checkOutAt ? durationText(r.checkInAt.secsTo(*r.checkOutAt)) : QString();
    case OpenRole:
        return !r.checkOutAt && !r.isVoided() && !r.isRefused(); // a refused check-in never opened
    case VoidedRole:
        return r.isVoided();
    case SiteNameRole:
        // An id without a known name gives an empty string.
        return m_siteNames.value(r.siteId);
    case SyncedRole:
        return r.isSynced;
    case FaceVerifiedRole:
        // A record with no face result reads the same as one that failed it.
        return r.faceVerified.value_or(false);
    case RefusedRole:
        return r.isRefused();
    case RefusalRole:
        return r.isRefused() ? *r.refusal : QString();
    default:
        return {};
    }
}

// QML delegates bind to these names, so a new role needs an entry here as well as a case in
// data().
QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {
        {DayRole, "day"},
        {RecordIdRole, "recordId"},
        {MethodRole, "method"},
        {CheckInTimeRole, "checkInTime"},
        {CheckOutTimeRole, "checkOutTime"},
        {DwellRole, "dwell"},
        {OpenRole, "open"},
        {VoidedRole, "voided"},
        {SiteNameRole, "siteName"},
        {SyncedRole, "synced"},
        {FaceVerifiedRole, "faceVerified"},
        {RefusedRole, "refused"},
        {RefusalRole, "refusal"},
    };
}

} // namespace brindle
