#pragma once

#include "app/app_launcher.h"
#include "app/delivery_notices.h"
#include "core/session/session_context.h"
#include "core/sync/sync_engine.h"
#include "core/update/update_cubit.h"
#include "features/attendance/attendance_stack.h"
#include "features/auth/domain/session.h"
#include "features/auth/presentation/auth_facade.h"
#include "features/face/face_stack.h"
#include "features/qr/qr_host_stack.h"
#include "features/sites/sites_stack.h"
#include "features/supervisor/supervisor_stack.h"
#include "features/team/team_stack.h"
#include "features/work_orders/work_orders_stack.h"
#include "core/platform/geolocation_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brindle {

// The session root: exists while a session is signed in and owns that session's feature stacks.
class AuthenticatedApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the App root")
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    // The launcher's cards: id, title, subtitle, icon, accentColor, comingSoon.
    Q_PROPERTY(brindle::AppListModel *apps READ apps CONSTANT)
    Q_PROPERTY(brindle::SiteListFacade *sites READ sites CONSTANT)
    // The attendance entry opens the supervisor dashboard instead of the worker's home.
    Q_PROPERTY(bool supervisesAttendance READ supervisesAttendance CONSTANT)
public:
    // What a session is built on, besides the session itself.
    struct Services {
        std::shared_ptr<AppDatabase> db;
        std::shared_ptr<HttpClient> apiClient;
        // A client with the token and logging but none of the app client's hooks: a failing
        // geofence status signs nobody out and shows no bar.
        std::shared_ptr<HttpClient> quietClient;
        std::shared_ptr<ConnectivityMonitor> connectivity;
        std::shared_ptr<GeolocationService> geolocation;
        Notify notify;
        std::weak_ptr<UserErrorSink> errors;
        // The key a host session's codes are signed with; the verifying back end holds the same.
        QString qrSharedSecret;
        // Whether this platform can capture a face; the desktop cannot, so its status is never asked.
        bool faceSupported = false;
        // The App root's update flow: it sends this session's outbox before an update.
        std::shared_ptr<UpdateCubit> update;
        // The tenant's name and logo on an exported timesheet.
        std::function<QCoro::Task<TimesheetLetterhead>()> letterhead;
        // Where refusals and deliveries after an offline spell are told; none: not told.
        std::weak_ptr<DeliveryNotices> news;
    };
    AuthenticatedApp(Services services, Session session, QObject *parent = nullptr);

    void initialise();
    QCoro::Task<> dispose();

    const Session &session() const { return m_session; }
    QString displayName() const { return m_session.displayName; }
    AppListModel *apps() const { return m_apps; }

    const std::shared_ptr<SyncEngine> &syncEngine() const { return m_syncEngine; }
    const SitesStack &sitesStack() const { return m_sitesStack; }
    const AttendanceStack &attendance() const { return m_attendance; }
    const QrHostStack &qrHost() const { return m_qrHost; }
    const WorkOrdersStack &workOrders() const { return m_workOrders; }
    SiteListFacade *sites() const { return m_sites.get(); }
    bool supervisesAttendance() const { return m_session.isSupervisor(); }

    // The launcher's on-sync callback: a sync pass now.
    Q_INVOKABLE void sync();

    // A new attendance home screen's controller (owned by the screen).
    Q_INVOKABLE brindle::AttendanceHomeController *openAttendanceHome();
    // The same, opened on one day ("yyyy-MM-dd") with one of its records marked.
    Q_INVOKABLE brindle::AttendanceHomeController *openAttendanceHomeOn(const QString &recordId, const QString &day);
    // A new supervisor dashboard screen's controller (owned by the screen).
    Q_INVOKABLE brindle::SupervisorDashboardController *openSupervisorDashboard();
    // The work-order list screen's controller (owned by the screen); the orders load again.
    Q_INVOKABLE brindle::WorkOrderListController *openWorkOrders();

    // Before a sign-out: one bounded flush while online (none with a refused token), then a bar
    // saying why the session ended if it expired, and how many of this person's records stay on
    // the device for their next sign-in.
    QCoro::Task<> prepareSignOut(SignOutReason reason, std::chrono::milliseconds bound = std::chrono::seconds(5));

    // A launcher card was tapped.
    Q_INVOKABLE void openApp(const QString &id);

signals:
    void appOpened(const QString &id);

private:
    QObject *openQrHostSetup();
    // Asks, once at a time, whether the installer's screens open, and unlocks their card if so.
    void askWhetherWorkOrdersServed();
    QCoro::Task<> unlockWorkOrdersIfServed();
    QObject *openTeam();
    // Refusals and deliveries after an offline spell go to the app's notices.
    void tellDeliveries();

    Services m_services;
    Session m_session;
    SessionContext m_context;
    SitesStack m_sitesStack;
    AttendanceStack m_attendance;
    FaceStack m_face;
    QrHostStack m_qrHost;
    SupervisorStack m_supervisor;
    TeamStack m_team;
    WorkOrdersStack m_workOrders;
    std::shared_ptr<SyncEngine> m_syncEngine;
    std::unique_ptr<SiteListFacade> m_sites;
    AppListModel *m_apps;
    bool m_askingWorkOrders = false;
    bool m_workOrdersKnown = false; // served or not, as the back end answered
};

} // namespace brindle
