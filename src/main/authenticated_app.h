#pragma once

#include "core/database/app_database.h"
#include "core/error/user_error_sink.h"
#include "core/network/http_client.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/sync_engine.h"
#include "core/update/update_cubit.h"
#include "core/util/assign_once.h"
#include "core/util/notice.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "features/auth/domain/session.h"
#include "features/attendance/presentation/attendance_bloc.h"
#include "features/attendance/presentation/attendance_history_bloc.h"
#include "features/qr/presentation/qr_host_bloc.h"
#include "features/sites/presentation/site_bloc.h"
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"
#include "features/face/presentation/face_bloc.h"
#include "features/team/presentation/team_bloc.h"
#include "features/work_orders/data/work_order_remote_datasource.h"
#include "features/work_orders/data/work_order_repository_impl.h"
#include "features/work_orders/presentation/work_orders_bloc.h"
#include "features/sites/picker/site_point_picker.h"
#include "features/sites/presentation/site_list_facade.h"
#include "core/location/location_service.h"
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
    Q_PROPERTY(QVariantList apps READ apps CONSTANT)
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
        // The work-order screens open from the launcher (a developer preview; locked otherwise).
        bool workOrdersPreview = false;
        // Whether this platform can capture a face; the desktop cannot, so its status is never asked.
        bool faceSupported = false;
        // The App root's update flow: it sends this session's outbox before an update.
        std::shared_ptr<UpdateCubit> update;
    };
    AuthenticatedApp(Services services, Session session, QObject *parent = nullptr);

    void initialise();
    QCoro::Task<> dispose();

    const Session &session() const { return m_session; }
    QString displayName() const { return m_session.displayName; }
    QVariantList apps() const;

    const std::shared_ptr<SyncEngine> &syncEngine() const { return m_syncEngine.get(); }
    const std::shared_ptr<AttendanceRepository> &attendanceRepository() const { return m_attendanceRepository.get(); }
    const std::shared_ptr<AttendanceUseCases> &attendanceUseCases() const { return m_attendanceUseCases.get(); }
    const std::shared_ptr<SiteBloc> &siteBloc() const { return m_siteBloc.get(); }
    const std::shared_ptr<CheckInPointBloc> &checkInPointBloc() const { return m_checkInPointBloc.get(); }
    const std::shared_ptr<AttendanceBloc> &attendanceBloc() const { return m_attendanceBloc.get(); }
    const std::shared_ptr<AttendanceHistoryBloc> &historyBloc() const { return m_historyBloc.get(); }
    SiteListFacade *sites() const { return m_sites.get(); }
    const std::shared_ptr<QrHostBloc> &qrHostBloc() const { return m_qrHostBloc.get(); }
    const std::shared_ptr<SupervisorDashboardBloc> &dashboardBloc() const { return m_dashboardBloc.get(); }
    const std::shared_ptr<TeamBloc> &teamBloc() const { return m_teamBloc.get(); }
    const std::shared_ptr<FaceBloc> &faceBloc() const { return m_faceBloc.get(); }
    const std::shared_ptr<WorkOrdersBloc> &workOrdersBloc() const { return m_workOrdersBloc.get(); }
    // The in-app work-order back end, which the sync engine delivers to.
    const std::shared_ptr<WorkOrderRemoteDatasourceMock> &workOrderBackEnd() const { return m_workOrderRemote; }
    bool supervisesAttendance() const { return m_session.isSupervisor(); }

    // The launcher's on-sync callback: a sync pass now.
    Q_INVOKABLE void sync();

    // A new attendance home screen's controller (owned by the screen).
    Q_INVOKABLE QObject *openAttendanceHome();
    // A new supervisor dashboard screen's controller (owned by the screen).
    Q_INVOKABLE QObject *openSupervisorDashboard();
    // The work-order list screen's controller (owned by the screen); the orders load again.
    Q_INVOKABLE QObject *openWorkOrders();

    // Before a sign-out: one bounded flush while online, then a bar saying how many of this
    // person's records stay on the device for their next sign-in.
    QCoro::Task<> prepareSignOut(std::chrono::milliseconds bound = std::chrono::seconds(5));

    // A launcher card was tapped.
    Q_INVOKABLE void openApp(const QString &id);

signals:
    void appOpened(const QString &id);

private:
    // A site and point chooser for one screen, over the session's site and point state machines.
    SitePointPicker *newPicker() const;
    QObject *openCheckIn(const Site &site);
    QObject *openQrHostSetup();
    QObject *openQrHost(const CheckInPoint &point);
    QObject *openTeam();

    Services m_services;
    Session m_session;
    AssignOnce<std::shared_ptr<SiteBloc>> m_siteBloc{"_siteBloc"};
    AssignOnce<std::shared_ptr<CheckInPointBloc>> m_checkInPointBloc{"_checkInPointBloc"};
    AssignOnce<std::shared_ptr<AttendanceBloc>> m_attendanceBloc{"_attendanceBloc"};
    AssignOnce<std::shared_ptr<AttendanceHistoryBloc>> m_historyBloc{"_historyBloc"};
    AssignOnce<std::shared_ptr<QrHostBloc>> m_qrHostBloc{"m_qrHostBloc"};
    AssignOnce<std::shared_ptr<SupervisorDashboardBloc>> m_dashboardBloc{"m_dashboardBloc"};
    AssignOnce<std::shared_ptr<TeamBloc>> m_teamBloc{"m_teamBloc"};
    AssignOnce<std::shared_ptr<FaceBloc>> m_faceBloc{"m_faceBloc"};
    AssignOnce<std::shared_ptr<WorkOrdersBloc>> m_workOrdersBloc{"m_workOrdersBloc"};
    std::shared_ptr<WorkOrderRemoteDatasourceMock> m_workOrderRemote;
    std::shared_ptr<WorkOrderRepositoryImpl> m_workOrderRepository;
    std::shared_ptr<LocationService> m_location;
    std::shared_ptr<SessionGate> m_cacheGate = std::make_shared<SessionGate>();
    std::unique_ptr<SiteListFacade> m_sites;
    AssignOnce<std::shared_ptr<AttendanceRepository>> m_attendanceRepository{"m_attendanceRepository"};
    AssignOnce<std::shared_ptr<AttendanceUseCases>> m_attendanceUseCases{"m_attendanceUseCases"};
    AssignOnce<std::shared_ptr<SyncEngine>> m_syncEngine{"m_syncEngine"};
};

} // namespace brindle
