#pragma once

#include "core/util/screen_controller.h"
#include "core/error/user_error_sink.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/sync_engine.h"
#include "core/util/notice.h"
#include "core/util/wall_clock.h"
#include "features/attendance/presentation/attendance_history_bloc.h"
#include "features/attendance/presentation/history_list_model.h"
#include "features/attendance/presentation/timesheet_export.h"
#include "features/sites/picker/site_point_picker.h"

#include <QDate>
#include <QPointer>
#include <QObject>
#include <QThreadPool>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// One attendance home screen: its date range (the last week until the user picks another), the
// session's history as a grouped list, and sync now. The range lives as long as the screen; the
// last week moves on with the calendar at midnight, since a screen may stay open across it.
class AttendanceHomeController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool canManageTeam READ canManageTeam CONSTANT)
    Q_PROPERTY(brindle::HistoryListModel *rows READ rows CONSTANT)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY changed)
    Q_PROPERTY(bool isDefaultRange READ isDefaultRange NOTIFY changed)
    // Dates travel to the screen as "yyyy-MM-dd": a JS Date would carry a time and a zone.
    Q_PROPERTY(QString rangeStart READ rangeStart NOTIFY changed)
    Q_PROPERTY(QString rangeEnd READ rangeEnd NOTIFY changed)
    Q_PROPERTY(QString earliestDate READ earliestDate NOTIFY changed)
    Q_PROPERTY(QString latestDate READ latestDate NOTIFY changed)
    Q_PROPERTY(bool syncing READ isSyncing NOTIFY changed)
    // "Enviando 3 de 12…" while a long pass of the session's engine runs; empty otherwise.
    Q_PROPERTY(QString syncProgress READ syncProgress NOTIFY syncProgressChanged)
    // The record the screen was opened on (a refusal told outside the window), marked in the list.
    Q_PROPERTY(QString markedRecordId READ markedRecordId NOTIFY changed)
    // Whether the device has a network: without one a record is "Pendiente" and offers no sync.
    Q_PROPERTY(bool online READ isOnline NOTIFY changed)
    // A timesheet of the range on show is being written.
    Q_PROPERTY(bool exporting READ isExporting NOTIFY changed)
    // Where the export dialog opens: the documents folder when there is one, else home.
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)
public:
    // In the order of the history state's alternatives.
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)
    struct Deps {
        std::shared_ptr<AttendanceHistoryBloc> history;
        // The session's sites, for the names on the rows; the controller takes it over. May be null.
        SitePointPicker *sites = nullptr;
        std::shared_ptr<ConnectivityMonitor> connectivity; // none: always online
        QString userId;
        QString displayName;
        bool canManageTeam = false;
        // Sends what waits in the outbox, failed entries included; may throw.
        std::function<QCoro::Task<>()> syncNow;
        // The session's sync engine: what it delivers shows while the screen is up. None: nothing.
        SyncEngine *deliveries = nullptr;
        Notify notify;
        std::weak_ptr<UserErrorSink> errors;
        // The team screen's controller.
        std::function<QObject *()> openTeam;
        // The calendar day's clock; none: the device's.
        std::shared_ptr<WallClock> clock;
        TimesheetSources timesheet;
        // Where a timesheet is laid out and written; none: Qt's global pool.
        QThreadPool *exportPool = nullptr;
    };
    explicit AttendanceHomeController(Deps deps, QObject *parent = nullptr);

    QString displayName() const { return m_deps.displayName; }
    bool canManageTeam() const { return m_deps.canManageTeam; }
    HistoryListModel *rows() { return &m_rows; }
    Kind kind() const;
    QString errorMessage() const;
    QString rangeLabel() const { return brindle::rangeLabel(m_range, m_isDefault); }
    bool isDefaultRange() const { return m_isDefault; }
    QString rangeStart() const { return m_range.start.toString(Qt::ISODate); }
    QString rangeEnd() const { return m_range.end.toString(Qt::ISODate); }
    // The picker offers January 1 two years back up to today.
    QDate earliest() const { return QDate(m_today.year() - 2, 1, 1); }
    QString earliestDate() const { return earliest().toString(Qt::ISODate); }
    QString latestDate() const { return m_today.toString(Qt::ISODate); }
    bool isSyncing() const { return m_syncing; }
    QString syncProgress() const;
    QString markedRecordId() const { return m_marked; }
    // Before the screen starts: it opens on `day` alone with `recordId` marked (a day outside the
    // picker's bounds keeps the last week).
    void openOn(const QDate &day, const QString &recordId);
    bool isOnline() const;
    bool isExporting() const { return m_exporting; }
    static QUrl exportFolder();

    Q_INVOKABLE void reload();
    // A range from the picker ("yyyy-MM-dd"); answers false (and changes nothing) for one that is
    // not a range inside the bounds.
    Q_INVOKABLE bool pickRange(const QString &start, const QString &end);
    Q_INVOKABLE void resetRange();
    // "Sincronizando..." for a second, everything queued sent (failed entries too), then a reload,
    // also after an error, which shows in red.
    Q_INVOKABLE void syncNow();
    // Null without the right to manage the team.
    // The team feature's screen, which this one does not see: a plain object.
    Q_INVOKABLE QObject *openTeam() { return m_deps.canManageTeam && m_deps.openTeam ? m_deps.openTeam() : nullptr; }
    // The file name a timesheet of the range on show is offered under; `format` "pdf" or "csv".
    Q_INVOKABLE QString exportFileName(const QString &format) const;
    // Writes the range on show as it is listed to `folder`/`fileName` off the UI thread, then
    // "Exportado: <file name>" or a red bar saying the folder could not be written.
    Q_INVOKABLE void exportTo(const QUrl &folder, const QString &fileName, const QString &format);
    // A refused record's reason, in a red bar.
    Q_INVOKABLE void showRefusal(const QString &reason);

signals:
    void changed();
    // each entry of a long pass: only the progress line follows it
    void syncProgressChanged();

protected:
    // The screen's first frame: its own load of the range.
    void onStart() override { reload(); }

private:
    void onHistoryState();
    void onSitesState();
    QDate currentDay() const { return m_deps.clock->now().date(); }
    // A new calendar day moves the bounds, and the last week with them.
    void followCalendar();
    void onMidnight();
    QCoro::Task<> runSyncNow();
    QCoro::Task<> runExport(QString path, TimesheetFormat format);

    Deps m_deps;
    QDate m_today;
    HistoryRange m_range;
    bool m_isDefault = true;
    bool m_syncing = false;
    bool m_exporting = false;
    QHash<QString, QString> m_siteNames;
    HistoryListModel m_rows;
    QString m_marked;
    QPointer<SyncEngine> m_engine; // the session's, which may end before the screen
};

} // namespace brindle
