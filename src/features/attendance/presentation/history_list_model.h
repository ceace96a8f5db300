#pragma once

#include "features/attendance/presentation/history_rows.h"

#include "core/util/keyed_list_model.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The history as the list shows it: one row per record, in the order received, with its day as
// the section the list groups by (the day's header reads its label and total from here).
class HistoryListModel : public KeyedListModel<HistoryRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the attendance home")
    // Per day of the list ("yyyy-MM-dd"): {label: "Hoy", total: "Total 2h 15m" or empty}.
    Q_PROPERTY(QVariantMap days READ days NOTIFY daysChanged)
    // Said above the rows when they are only the newest of the range; empty otherwise.
    Q_PROPERTY(QString cutNote READ cutNote NOTIFY cutNoteChanged)
public:
    enum Role {
        DayRole = Qt::UserRole + 1, // ISO date: the section
        RecordIdRole,
        MethodRole,       // "qr" or "gps"
        CheckInTimeRole,  // "HH:mm"
        CheckOutTimeRole, // "HH:mm", empty while open
        DwellRole,        // "1h 5m", empty while open
        OpenRole,         // no check-out and not voided: "· en curso"
        VoidedRole,
        SiteNameRole,     // empty when the sites are not known
        SyncedRole,
        FaceVerifiedRole,
        RefusedRole,
        RefusalRole,
    };

    explicit HistoryListModel(QObject *parent = nullptr);

    // `cutAt`: the records may be incomplete up to there (AttendanceHistory).
    void setRecords(const QList<AttendanceRecord> &records, const QDate &today, const std::optional<QDateTime> &cutAt = {});
    void setSiteNames(QHash<QString, QString> names);
    // A new calendar day: "Hoy" and "Ayer" move.
    void setToday(const QDate &today);

    QVariantMap days() const { return m_days; }
    QString cutNote() const { return m_cutNote; }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void daysChanged();
    void cutNoteChanged();

protected:
    QString keyOf(const HistoryRow &row) const override { return row.record.id; }

private:
    void updateDays();

    QList<HistoryRow> m_headers; // one per day, in the list's order
    QDate m_today;
    QVariantMap m_days;
    QString m_cutNote;
    QHash<QString, QString> m_siteNames;
};

} // namespace brindle
