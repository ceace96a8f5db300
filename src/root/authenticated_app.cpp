#include "root/authenticated_app.h"

#include "app/app_launcher.h"
#include "features/attendance/presentation/attendance_home_controller.h"
#include "core/async/detached.h"
#include "core/error/guard.h"
#include "features/sites/data/site_local_datasource.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>

namespace brindle {

namespace {

// A screen's controller belongs to its page once QML has it.
template<typename Controller>
Controller *ownedByThePage(Controller *controller)
{
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

} // namespace

AuthenticatedApp::AuthenticatedApp(Services services, Session session, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_session(std::move(session)),
      m_apps(new AppListModel(this))
{
    // The session's apps do not change while it lasts; the work-order card unlocks once the
    // orders are known to be served.
    const std::vector<AppDescriptor> apps = visibleApps(m_session);
    m_apps->setApps(QList<AppDescriptor>(apps.begin(), apps.end()));
}

void AuthenticatedApp::initialise()
{
    m_context.db = m_services.db;
    m_context.api = m_services.apiClient;
    m_context.quiet = m_services.quietClient;
    if (m_services.apiClient)
        m_context.clock = m_services.apiClient->clock();
    m_context.owner = EntryOwner{m_session.tenantId, QString::number(m_session.userId)};
    m_context.cacheGate = std::make_shared<SessionGate>();
    m_context.connectivity = m_services.connectivity;
    m_context.location = std::make_shared<LocationService>(m_services.geolocation);
    m_context.notify = m_services.notify;
    m_context.errors = m_services.errors;
    m_context.supervisor = m_session.isSupervisor();

    m_sitesStack = makeSitesStack(m_context);
    m_attendance = makeAttendanceStack(m_context);
    m_face = makeFaceStack(m_context, m_services.faceSupported);
    m_qrHost = makeQrHostStack(m_context, m_services.qrSharedSecret);
    m_supervisor = makeSupervisorStack(m_context);
    m_team = makeTeamStack(m_context);
    m_workOrders = makeWorkOrdersStack(m_context);

    m_sites = std::make_unique<SiteListFacade>(m_sitesStack.sites, [this](const Site &site) {
        return m_attendance.openCheckIn(site, m_sitesStack.newPicker());
    });

    // The sync engine drains what earlier sessions left too; its first pass overlaps the first screens.
    m_syncEngine = std::make_shared<SyncEngine>(m_context.db, m_context.connectivity, m_context.errors, m_context.owner);
    for (const OutboxFeature &queued : {m_attendance.outbox, m_workOrders.outbox})
        m_syncEngine->setHandler(queued.feature, queued.handler);
    m_attendance.sendWhenQueued(m_syncEngine);
    tellDeliveries();
    m_workOrders.sendWhenQueued(m_syncEngine);
    m_syncEngine->start();

    // Without a network the answer waits for one.
    if (m_context.connectivity)
        connect(m_context.connectivity.get(), &ConnectivityMonitor::changed, this, [this](const QList<ConnectionKind> &kinds) {
            if (hasConnection(kinds))
                askWhetherWorkOrdersServed();
        });
    // A first ask that failed otherwise (an error of the back end) is asked again after a pass.
    connect(m_syncEngine.get(), &SyncEngine::passFinished, this, &AuthenticatedApp::askWhetherWorkOrdersServed);
    askWhetherWorkOrdersServed();

    // An update waits until this session's outbox has been sent.
    if (m_services.update)
        m_services.update->setFlushBeforeUpdate([engine = m_syncEngine] { return engine->flush(); });
}

AttendanceHomeController *AuthenticatedApp::openAttendanceHome()
{
    QPointer<AuthenticatedApp> self(this);
    TimesheetSources timesheet;
    timesheet.letterhead = m_services.letterhead;
    // The points the device has cached; a sheet names those, and leaves others blank.
    auto points = std::make_shared<CheckInPointLocalDatasource>(m_context.db, m_context.owner, m_context.cacheGate);
    timesheet.pointNames = [points](QStringList siteIds) -> QCoro::Task<QHash<QString, QString>> {
        QHash<QString, QString> names;
        for (const QString &siteId : siteIds) {
            const std::vector<CheckInPointsTableData> rows = co_await points->getBySite(siteId);
            for (const CheckInPointsTableData &point : rows)
                names.insert(point.id, point.name);
        }
        co_return names;
    };
    return ownedByThePage(m_attendance.openHome(m_sitesStack.newPicker(), m_syncEngine, m_session.displayName,
                                                m_session.canManageTeam(),
                                                [self]() -> QObject * { return self ? self->openTeam() : nullptr; },
                                                std::move(timesheet)));
}

AttendanceHomeController *AuthenticatedApp::openAttendanceHomeOn(const QString &recordId, const QString &day)
{
    AttendanceHomeController *home = openAttendanceHome();
    home->openOn(QDate::fromString(day, Qt::ISODate), recordId);
    return home;
}

void AuthenticatedApp::tellDeliveries()
{
    std::weak_ptr<DeliveryNotices> news = m_services.news;
    if (news.expired())
        return;
    const std::shared_ptr<SiteBloc> sites = m_sitesStack.sites;
    m_attendance.tellRefusals(
        [sites](const QString &siteId) {
            if (const auto *loaded = sites ? std::get_if<SiteLoaded>(&sites->state()) : nullptr)
                for (const Site &site : loaded->sites)
                    if (site.id == siteId)
                        return site.name;
            return QString();
        },
        [news](const RefusedChange &change) {
            if (auto n = news.lock())
                n->refused(change);
        });
    // "N registros enviados" is about attendance records: other features' entries are not counted.
    connect(m_syncEngine.get(), &SyncEngine::deliveredAfterOffline, this,
            [news, owner = m_context.owner, feature = m_attendance.outbox.feature](const QHash<QString, int> &byFeature) {
                if (auto n = news.lock())
                    n->sent(owner, byFeature.value(feature));
            });
}

SupervisorDashboardController *AuthenticatedApp::openSupervisorDashboard()
{
    QPointer<AuthenticatedApp> self(this);
    SupervisorStack::Access access;
    access.displayName = m_session.displayName;
    access.canClose = m_session.can(QStringLiteral("attendance.close"));
    access.canQrHost = m_session.can(QStringLiteral("attendance.check_in_point.qr_host"));
    access.canManageTeam = m_session.canManageTeam();
    access.openQrHostSetup = [self]() -> QObject * { return self ? self->openQrHostSetup() : nullptr; };
    access.openTeam = [self]() -> QObject * { return self ? self->openTeam() : nullptr; };
    return ownedByThePage(m_supervisor.openDashboard(std::move(access)));
}

QObject *AuthenticatedApp::openQrHostSetup()
{
    QPointer<AuthenticatedApp> self(this);
    return ownedByThePage(m_qrHost.openSetup(m_sitesStack.newPicker(), [self](const CheckInPoint &point) -> QObject * {
        return self ? ownedByThePage(self->m_qrHost.openHost(point)) : nullptr;
    }));
}

QObject *AuthenticatedApp::openTeam()
{
    return m_session.canManageTeam() ? ownedByThePage(m_team.open()) : nullptr;
}

WorkOrderListController *AuthenticatedApp::openWorkOrders()
{
    return ownedByThePage(m_workOrders.open(m_syncEngine.get()));
}

// A flush that sets `done` when it ends. Its state lives in its own frame, so it may outlast
// whoever waits for it.
static QCoro::Task<> flushAndMark(std::shared_ptr<SyncEngine> engine, std::shared_ptr<bool> done)
{
    co_await engine->flush();
    *done = true;
}

// What the user learns as the session ends: why, when it expired, and what stays queued.
static std::optional<Notice> signOutNotice(SignOutReason reason, int queued)
{
    const QString kept = QCoreApplication::translate("AuthenticatedApp", "%1 registro(s) quedan guardados en este equipo y se "
                                                                         "enviarán cuando vuelvas a iniciar sesión.").arg(queued);
    if (reason == SignOutReason::SessionExpired)
        return queued > 0 ? Notice{QCoreApplication::translate("AuthenticatedApp", "%1. %2").arg(messages::text(messages::sessionExpired), kept), Notice::Kind::Error, 8000}
                          : Notice{messages::text(messages::sessionExpired), Notice::Kind::Error};
    if (queued > 0)
        return Notice{kept, Notice::Kind::Info, 8000};
    return std::nullopt;
}

QCoro::Task<> AuthenticatedApp::prepareSignOut(SignOutReason reason, std::chrono::milliseconds bound)
{
    auto engine = m_syncEngine;
    const Notify notify = m_services.notify;
    auto network = m_services.connectivity;
    QElapsedTimer waited;
    waited.start();
    // A refused token would only be refused again.
    const bool canSend = reason != SignOutReason::SessionExpired;
    if (canSend && (!network || hasConnection(network->currentKinds()))) {
        auto done = std::make_shared<bool>(false);
        runDetached(flushAndMark(engine, done), engine.get(), m_services.errors);
        while (!*done && waited.elapsed() < bound.count())
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
    // The pass ends with the session: it stops before its next entry, and the entry in flight is
    // waited for within what is left of the bound. What is left stays queued for this person.
    const auto left = std::max<qint64>(0, bound.count() - waited.elapsed());
    co_await engine->stop(std::chrono::milliseconds(left));
    const int queued = co_await engine->ownEntries();
    if (const auto notice = signOutNotice(reason, queued); notice && notify)
        notify(*notice);
}

void AuthenticatedApp::askWhetherWorkOrdersServed()
{
    const bool listed = std::any_of(m_apps->rows().begin(), m_apps->rows().end(), [](const AppDescriptor &app) {
        return app.id == QLatin1String("work_orders");
    });
    if (!listed || m_workOrdersKnown || m_askingWorkOrders)
        return;
    m_askingWorkOrders = true;
    runDetached(unlockWorkOrdersIfServed(), this, m_services.errors);
}

QCoro::Task<> AuthenticatedApp::unlockWorkOrdersIfServed()
{
    QPointer<AuthenticatedApp> self(this);
    const WorkOrdersStack stack = m_workOrders;
    auto asking = guard([stack] { return stack.served(); });
    const Result<bool> served = co_await std::move(asking);
    if (!self)
        co_return;
    self->m_askingWorkOrders = false;
    if (served.isFailure()) { // asked again when the network comes back
        qInfo().noquote() << "work orders: whether the back end serves them is not known yet:"
                          << served.failureValue().message();
        co_return;
    }
    self->m_workOrdersKnown = true;
    if (!served.valueOrThrow())
        co_return;
    QList<AppDescriptor> apps = self->m_apps->rows();
    for (AppDescriptor &app : apps)
        if (app.id == QLatin1String("work_orders"))
            app.comingSoon = false;
    self->m_apps->setApps(std::move(apps));
}

void AuthenticatedApp::sync()
{
    runDetached(m_syncEngine->trigger(), this, m_services.errors);
}

void AuthenticatedApp::openApp(const QString &id)
{
    // The attendance screens are pushed from here once they exist; a locked card never opens.
    for (const AppDescriptor &app : m_apps->rows())
        if (app.id == id && !app.comingSoon)
            Q_EMIT appOpened(id);
}

QCoro::Task<> AuthenticatedApp::dispose()
{
    // Whatever this session still writes into the caches after this point is dropped.
    if (m_context.cacheGate)
        m_context.cacheGate->close();
    // Cleared before the engine goes, so an update started from now on skips the flush.
    if (m_services.update)
        m_services.update->setFlushBeforeUpdate({});
    if (auto engine = m_syncEngine)
        co_await engine->dispose();
    co_await m_sitesStack.close();
    co_await m_attendance.close();
    co_await m_face.close();
    co_await m_qrHost.close();
    co_await m_supervisor.close();
    co_await m_team.close();
    co_await m_workOrders.close();
}

} // namespace brindle
