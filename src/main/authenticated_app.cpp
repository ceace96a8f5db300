/*
 * Builds what one signed-in session uses, hands it to the screens and tears it down. initialise
 * chains data sources, repository, use cases and bloc for each feature, then starts a sync engine
 * over the attendance and work-order outboxes. It has to run before the open methods, which put
 * new controllers over the blocs it set, so that screens share state. On leaving, prepareSignOut
 * flushes and stops the engine within a time bound; dispose closes the cache gate, the engine, the
 * blocs and finally the work-order repository.
 */
#include "main/authenticated_app.h"

#include "app/app_launcher.h"
#include "core/async/detached.h"
#include "core/async/pause.h"
#include "features/attendance/data/attendance_outbox_handler.h"
#include "features/attendance/presentation/attendance_home_controller.h"
#include "features/attendance/presentation/check_in_controller.h"
#include "features/qr/data/qr_host_repository_impl.h"
#include "features/qr/presentation/qr_host_controller.h"
#include "features/qr/presentation/qr_host_setup_controller.h"
#include "features/supervisor/data/supervisor_repository_impl.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"
#include "features/team/data/team_repository_impl.h"
#include "features/face/data/face_remote_datasource.h"
#include "features/face/data/face_repository_impl.h"
#include "features/team/presentation/team_controller.h"
#include "features/work_orders/data/work_order_outbox_handler.h"
#include "features/work_orders/data/work_order_repository_impl.h"
#include "features/work_orders/presentation/work_orders_controller.h"
#include "features/attendance/presentation/history_rows.h"
#include "features/sites/data/site_repository_impl.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>

namespace brindle {

// Only stores what it is given. Until initialise has run, the blocs and the engine are unset and
// m_sites is null; sites is a CONSTANT property, so initialise must come before QML first reads
// it.
AuthenticatedApp::AuthenticatedApp(Services services, Session session, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_session(std::move(session))
{
}

void AuthenticatedApp::initialise()
{
    const auto &db = m_services.db;
    const auto &api = m_services.apiClient;
    const QString tenantId = m_session.tenantId;
    // The numeric user id becomes text here. The same tenant and user pair goes to the site cache,
    // the point cache and the sync engine, so all three agree on whose data they handle.
    const EntryOwner owner{tenantId, QString::number(m_session.userId)};

    // 1. Sites, loaded at once so the list is usually ready when it is opened.
    auto siteRemote = std::make_shared<SiteRemoteDatasourceImpl>(api);
    auto pointRemote = std::make_shared<CheckInPointRemoteDatasourceImpl>(api);
    // The site cache and the point cache below get the session's one gate, so a single close in
    // dispose covers both.
    auto siteRepository = std::make_shared<SiteRepositoryImpl>(
        std::make_shared<SiteLocalDatasource>(db, owner, m_cacheGate), siteRemote, tenantId);
    auto siteBloc = std::make_shared<SiteBloc>(std::make_shared<SiteUseCases>(siteRepository));
    siteBloc->setErrorSink(m_services.errors);
    m_siteBloc.set(siteBloc);
    // Added after the error sink is set, so a failure of this first load can already be reported.
    siteBloc->add(SiteLoadRequested{});

    // 2. Check-in points.
    auto pointRepository = std::make_shared<CheckInPointRepositoryImpl>(
        std::make_shared<CheckInPointLocalDatasource>(db, owner, m_cacheGate), pointRemote, tenantId);
    auto pointBloc = std::make_shared<CheckInPointBloc>(std::make_shared<CheckInPointUseCases>(pointRepository));
    pointBloc->setErrorSink(m_services.errors);
    m_checkInPointBloc.set(pointBloc);

    // 3. Attendance: one remote data source, shared by the repository and the sync engine.
    auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(api);
    auto local = std::make_shared<AttendanceLocalDatasource>(db);
    auto repository = std::make_shared<AttendanceRepositoryImpl>(local, remote, tenantId, AttendanceRepositoryImpl::uuidV4());
    // The member holds the interface type; the local variable keeps the concrete one for the
    // setOnQueued call further down.
    m_attendanceRepository.set(repository);
    m_attendanceUseCases.set(std::make_shared<AttendanceUseCases>(m_attendanceRepository.get()));
    // This bloc and the history bloc share one use-case object, and through it one repository, so
    // both work on the same attendance records.
    auto attendanceBloc = std::make_shared<AttendanceBloc>(m_attendanceUseCases.get());
    attendanceBloc->setErrorSink(m_services.errors);
    m_attendanceBloc.set(attendanceBloc);
    auto historyBloc = std::make_shared<AttendanceHistoryBloc>(m_attendanceUseCases.get());
    historyBloc->setErrorSink(m_services.errors);
    m_historyBloc.set(historyBloc);
    if (!m_session.isSupervisor()) {
        // A worker's week is usually ready by the time the home screen opens.
        const HistoryRange week = defaultHistoryRange(QDate::currentDate());
        // The range holds dates, so both ends are turned into times; taking the end of week.end
        // keeps the last day's records inside the range.
        historyBloc->add(AttendanceHistoryLoadRequested{QString::number(m_session.userId), startOfDay(week.start),
                                                        endOfDay(week.end)});
    }
    m_location = std::make_shared<LocationService>(m_services.geolocation);

    // Face enrollment status, asked at once only where a face can be captured.
    auto faceBloc = std::make_shared<FaceBloc>(std::make_shared<FaceUseCases>(
        std::make_shared<FaceRepositoryImpl>(std::make_shared<FaceRemoteDatasourceImpl>(api))));
    faceBloc->setErrorSink(m_services.errors);
    m_faceBloc.set(faceBloc);
    if (!m_session.isSupervisor() && m_services.faceSupported)
        faceBloc->add(FaceStatusRequested{});

    // 4. QR host: the in-app back end hands every session the shared secret.
    auto hostRepository = std::make_shared<QrHostRepositoryImpl>(
        std::make_shared<QrHostRemoteDatasourceMock>(m_services.qrSharedSecret));
    auto qrHostBloc = std::make_shared<QrHostBloc>(std::make_shared<QrHostUseCases>(hostRepository));
    qrHostBloc->setErrorSink(m_services.errors);
    m_qrHostBloc.set(qrHostBloc);

    // 5. Supervisor dashboard: the in-app back end remembers closed records for this session only.
    auto dashboardBloc = std::make_shared<SupervisorDashboardBloc>(std::make_shared<SupervisorUseCases>(
        std::make_shared<SupervisorRepositoryImpl>(std::make_shared<SupervisorRemoteDatasourceMock>())));
    dashboardBloc->setErrorSink(m_services.errors);
    m_dashboardBloc.set(dashboardBloc);
    // Every session gets the bloc, which lets the accessor and dispose ignore the role; only a
    // supervisor's session loads it here.
    if (m_session.isSupervisor())
        dashboardBloc->add(SupervisorLoadRequested{});

    // 6. Team: the in-app back end keeps its changes for this session only.
    auto teamBloc = std::make_shared<TeamBloc>(
        std::make_shared<TeamUseCases>(std::make_shared<TeamRepositoryImpl>(std::make_shared<TeamRemoteDatasourceMock>())));
    teamBloc->setErrorSink(m_services.errors);
    m_teamBloc.set(teamBloc);

    // 7. Work orders: the in-app back end is also where the sync engine delivers their changes.
    auto workOrderLocal = std::make_shared<WorkOrderLocalDatasource>(db);
    auto workOrderRemote = std::make_shared<WorkOrderRemoteDatasourceMock>();
    // Kept for workOrderBackEnd(). The repository below is kept as well, because dispose must wait
    // for its writes after the bloc has closed.
    m_workOrderRemote = workOrderRemote;
    m_workOrderRepository = std::make_shared<WorkOrderRepositoryImpl>(workOrderLocal, workOrderRemote, tenantId,
                                                                      QString::number(m_session.userId));
    auto workOrdersBloc = std::make_shared<WorkOrdersBloc>(std::make_shared<WorkOrderUseCases>(m_workOrderRepository));
    workOrdersBloc->setErrorSink(m_services.errors);
    m_workOrdersBloc.set(workOrdersBloc);

    // The callback can hold a plain this because m_sites belongs to this object and is destroyed
    // with it.
    m_sites = std::make_unique<SiteListFacade>(siteBloc, [this](const Site &site) { return openCheckIn(site); });

    // The sync engine drains what earlier sessions left too; its first pass overlaps the first screens.
    auto engine = std::make_shared<SyncEngine>(db, m_services.connectivity, m_services.errors, owner);
    // Each handler gets the same local and remote objects as its feature's repository, so a queued
    // change is read and sent through the objects that recorded it.
    engine->setHandler(AttendanceOutboxHandler::feature, std::make_shared<AttendanceOutboxHandler>(local, remote));
    engine->setHandler(WorkOrderLocalDatasource::feature,
                       std::make_shared<WorkOrderOutboxHandler>(workOrderLocal, workOrderRemote));
    m_syncEngine.set(engine);
    // A check-in queued behind older changes starts a pass rather than wait for a network change.
    std::weak_ptr<SyncEngine> weakEngine = engine;
    QPointer<AuthenticatedApp> self(this);
    std::weak_ptr<ConnectivityMonitor> network = m_services.connectivity;
    // The weak pointers keep the repository from prolonging the life of the engine or the network
    // monitor. Without a monitor the device counts as online; with one that reports no connection,
    // nothing is triggered here. A callback that fires after the engine or this object has gone
    // does nothing.
    repository->setOnQueued([self, weakEngine, network, errors = m_services.errors] {
        auto e = weakEngine.lock();
        auto n = network.lock();
        if (e && self && (!n || hasConnection(n->currentKinds())))
            runDetached(e->trigger(), self, errors);
    });
    // Started only once both handlers and the queue callback are in place, so the first pass can
    // deliver entries of either feature.
    engine->start();

    // An update waits until this session's outbox has been sent.
    if (m_services.update)
        m_services.update->setFlushBeforeUpdate([engine] { return engine->flush(); });
}

SitePointPicker *AuthenticatedApp::newPicker() const
{
    // Each call makes a new picker without a parent, so two screens do not share one chooser,
    // while the site and point blocs beneath it are the session's own.
    return new SitePointPicker(m_siteBloc.get(), m_checkInPointBloc.get());
}

QObject *AuthenticatedApp::openCheckIn(const Site &site)
{
    CheckInController::Deps deps;
    deps.attendance = m_attendanceBloc.get();
    deps.picker = newPicker();
    deps.location = m_location;
    deps.geofenceStatus = std::make_shared<GeofenceStatusApi>(m_services.quietClient);
    deps.notify = m_services.notify;
    deps.errors = m_services.errors;
    return new CheckInController(std::move(deps), site, QString::number(m_session.userId), m_session.tenantId);
}

QObject *AuthenticatedApp::openAttendanceHome()
{
    AttendanceHomeController::Deps deps;
    deps.history = m_historyBloc.get();
    deps.sites = newPicker();
    deps.connectivity = m_services.connectivity;
    deps.userId = QString::number(m_session.userId);
    deps.displayName = m_session.displayName;
    deps.canManageTeam = m_session.canManageTeam();
    std::weak_ptr<SyncEngine> weakEngine = m_syncEngine.get();
    // A screen may call this after the session has ended; the lock then fails and the task
    // finishes without a flush. Otherwise the strong pointer lives in the coroutine frame and
    // keeps the engine alive until the flush ends.
    deps.syncNow = [weakEngine]() -> QCoro::Task<> {
        if (auto engine = weakEngine.lock())
            co_await engine->flush();
    };
    // The first get() unwraps the AssignOnce, the second the shared_ptr. The controller receives a
    // plain pointer, which does not keep the engine alive.
    deps.deliveries = m_syncEngine.get().get();
    deps.notify = m_services.notify;
    deps.errors = m_services.errors;
    // The controller belongs to its screen and can outlast this object; the guarded pointer then
    // reads as null and the opener returns nullptr.
    QPointer<AuthenticatedApp> self(this);
    deps.openTeam = [self]() -> QObject * { return self ? self->openTeam() : nullptr; };
    auto *controller = new AttendanceHomeController(std::move(deps));
    // The controller has no parent, so JavaScript ownership is what lets the QML engine delete it
    // once the screen no longer refers to it.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

QObject *AuthenticatedApp::openSupervisorDashboard()
{
    SupervisorDashboardController::Deps deps;
    deps.dashboard = m_dashboardBloc.get();
    deps.displayName = m_session.displayName;
    // The rights are worked out from the session when the screen opens, so the controller needs no
    // Session of its own.
    deps.canClose = m_session.can(QStringLiteral("attendance.close"));
    deps.canQrHost = m_session.can(QStringLiteral("attendance.check_in_point.qr_host"));
    deps.canManageTeam = m_session.canManageTeam();
    deps.notify = m_services.notify;
    QPointer<AuthenticatedApp> self(this);
    deps.openQrHostSetup = [self]() -> QObject * { return self ? self->openQrHostSetup() : nullptr; };
    deps.openTeam = [self]() -> QObject * { return self ? self->openTeam() : nullptr; };
    auto *controller = new SupervisorDashboardController(std::move(deps));
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

QObject *AuthenticatedApp::openQrHostSetup()
{
    QrHostSetupController::Deps deps;
    deps.picker = newPicker();
    deps.host = m_qrHostBloc.get();
    deps.location = m_location;
    deps.notify = m_services.notify;
    deps.errors = m_services.errors;
    QPointer<AuthenticatedApp> self(this);
    deps.openHost = [self](const CheckInPoint &point) -> QObject * { return self ? self->openQrHost(point) : nullptr; };
    auto *controller = new QrHostSetupController(std::move(deps));
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

QObject *AuthenticatedApp::openQrHost(const CheckInPoint &point)
{
    // The setup screen works on this same bloc, so the hosting state carries over through it and
    // only the point's name has to be passed along.
    auto *controller = new QrHostController(m_qrHostBloc.get(), point.name);
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

QObject *AuthenticatedApp::openTeam()
{
    // Checked here as well as in the canManageTeam flag given to the home and dashboard
    // controllers, so null is a normal result that a caller has to expect.
    if (!m_session.canManageTeam())
        return nullptr;
    auto *controller = new TeamController(m_teamBloc.get(), m_services.notify);
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

QObject *AuthenticatedApp::openWorkOrders()
{
    auto orders = m_workOrdersBloc.get();
    // The bloc outlives the screen, so without this event a reopened list could still show what an
    // earlier load left.
    orders->add(WorkOrdersLoadRequested{});
    auto *controller = new WorkOrderListController(orders, m_services.notify);
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

// A flush that sets `done` when it ends. Its state lives in its own frame, so it may outlast
// whoever waits for it.
static QCoro::Task<> flushAndMark(std::shared_ptr<SyncEngine> engine, std::shared_ptr<bool> done)
{
    // If the flush throws, done stays false and whoever polls it waits out the full bound.
    co_await engine->flush();
    *done = true;
}

QCoro::Task<> AuthenticatedApp::prepareSignOut(std::chrono::milliseconds bound)
{
    // Everything needed after a suspension is copied to locals first, since this object may be
    // destroyed while the coroutine waits. Keep members out of the code after the first co_await.
    auto engine = m_syncEngine.get();
    const Notify notify = m_services.notify;
    auto network = m_services.connectivity;
    QElapsedTimer waited;
    waited.start();
    // A missing monitor counts as online. When offline the flush is skipped and the whole bound is
    // left for stopping the engine.
    if (!network || hasConnection(network->currentKinds())) {
        auto done = std::make_shared<bool>(false);
        runDetached(flushAndMark(engine, done), engine.get(), m_services.errors);
        // Checks every 50 ms until the flush has ended or the time is up, so the wait can overrun
        // the bound by about one pause. Giving up here does not itself cancel the flush; the stop
        // below deals with it.
        while (!*done && waited.elapsed() < bound.count())
            co_await pause(std::chrono::milliseconds(50));
    }
    // The pass ends with the session: it stops before its next entry, and the entry in flight is
    // waited for within what is left of the bound. What is left stays queued for this person.
    const auto left = std::max<qint64>(0, bound.count() - waited.elapsed());
    // With the default 5000 ms, a flush that took 1200 leaves 3800 for the stop. If the loop ended
    // at 5030, the difference would be -30, and the max turns it into 0.
    co_await engine->stop(std::chrono::milliseconds(left));
    // Counted after the stop, so that entries delivered by the flush are no longer in the number
    // shown to the person.
    const int queued = co_await engine->ownEntries();
    if (queued > 0 && notify)
        notify(Notice{QStringLiteral("%1 registro(s) quedan guardados en este equipo y se enviarán cuando vuelvas a "
                                     "iniciar sesión.").arg(queued),
                      Notice::Kind::Info, 8000});
}

void AuthenticatedApp::sync()
{
    // The caller gets control back without learning when the pass ends; the error sink is passed
    // along for failures.
    runDetached(m_syncEngine.get()->trigger(), this, m_services.errors);
}

QVariantList AuthenticatedApp::apps() const
{
    QVariantList out;
    // Taken by value, so the preview setting can unlock the work-order card in this copy. It
    // cannot add the card if visibleApps left it out for this session.
    for (auto app : visibleApps(m_session)) {
        if (app.id == QLatin1String("work_orders") && m_services.workOrdersPreview)
            app.comingSoon = false;
        out << app.toMap();
    }
    return out;
}

void AuthenticatedApp::openApp(const QString &id)
{
    // The attendance screens are pushed from here once they exist; a locked card never opens.
    const QVariantList shown = apps();
    // The id is matched against the list the launcher shows, preview setting included, so an
    // unknown or hidden id emits nothing.
    for (const QVariant &app : shown) {
        const QVariantMap map = app.toMap();
        if (map.value(QStringLiteral("id")).toString() == id && !map.value(QStringLiteral("comingSoon")).toBool())
            Q_EMIT appOpened(id);
    }
}

QCoro::Task<> AuthenticatedApp::dispose()
{
    // Whatever this session still writes into the caches after this point is dropped.
    m_cacheGate->close();
    // Cleared before the engine goes, so an update started from now on skips the flush.
    if (m_services.update)
        m_services.update->setFlushBeforeUpdate({});
    // The isSet checks let dispose run on a session whose initialise never ran or ended early. The
    // engine goes before the blocs and the repository, so deliveries are wound up while those
    // still exist.
    if (m_syncEngine.isSet()) {
        auto engine = m_syncEngine.get();
        co_await engine->dispose();
    }
    if (m_siteBloc.isSet())
        co_await m_siteBloc.get()->close();
    if (m_checkInPointBloc.isSet())
        co_await m_checkInPointBloc.get()->close();
    if (m_attendanceBloc.isSet())
        co_await m_attendanceBloc.get()->close();
    if (m_historyBloc.isSet())
        co_await m_historyBloc.get()->close();
    if (m_faceBloc.isSet())
        co_await m_faceBloc.get()->close();
    if (m_qrHostBloc.isSet())
        co_await m_qrHostBloc.get()->close();
    if (m_dashboardBloc.isSet())
        co_await m_dashboardBloc.get()->close();
    if (m_teamBloc.isSet())
        co_await m_teamBloc.get()->close();
    if (m_workOrdersBloc.isSet())
        co_await m_workOrdersBloc.get()->close();
    // Comes after the bloc has closed, so that no further event from it starts a write during the
    // wait. The local copy keeps the repository alive until settle finishes, even if this object
    // goes first.
    if (m_workOrderRepository) {
        auto repository = m_workOrderRepository;
        co_await repository->settle();
    }
}

} // namespace brindle
