#pragma once

#include "features/attendance/presentation/history_rows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The history as the list shows it: one row per record, in the order received, with its day as
// the section the list groups by (the day's header reads its label and total from here).
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the attendance home")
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

    void setRecords(const QList<AttendanceRecord> &records, const QDate &today);
    void setSiteNames(QHash<QString, QString> names);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The header of a day section: "Hoy", "Ayer" or "Jueves 10 dic".
    Q_INVOKABLE QString dayLabel(const QString &day) const;
    // "Total 2h 15m", or empty when nothing closed counts that day.
    Q_INVOKABLE QString dayTotal(const QString &day) const;

private:
    struct Header {
        QString label;
        QString total;
    };
    QList<HistoryRow> m_rows; // records only
    QHash<QString, Header> m_headers;
    QHash<QString, QString> m_siteNames;
};

} // namespace brindle
