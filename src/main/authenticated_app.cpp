#include "main/authenticated_app.h"

#include "app/app_launcher.h"
#include "core/async/detached.h"
#include "features/attendance/data/attendance_outbox_handler.h"

#include <QPointer>

namespace brindle {

AuthenticatedApp::AuthenticatedApp(std::shared_ptr<AppDatabase> db, std::shared_ptr<HttpClient> apiClient,
                                   Session session, std::shared_ptr<ConnectivityMonitor> connectivity,
                                   std::weak_ptr<UserErrorSink> errors, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_apiClient(std::move(apiClient)), m_session(std::move(session)),
      m_connectivity(std::move(connectivity)), m_errors(std::move(errors))
{
}

void AuthenticatedApp::initialise()
{
    // Attendance: one remote data source, shared by the repository and the sync engine.
    auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(m_apiClient);
    auto local = std::make_shared<AttendanceLocalDatasource>(m_db);
    auto repository = std::make_shared<AttendanceRepositoryImpl>(local, remote, AttendanceRepositoryImpl::uuidV4());
    m_attendanceRepository.set(repository);
    m_attendanceUseCases.set(std::make_shared<AttendanceUseCases>(m_attendanceRepository.get()));

    // The sync engine drains what earlier sessions left too; its first pass overlaps the first screens.
    auto engine = std::make_shared<SyncEngine>(m_db, m_connectivity, m_errors);
    engine->setHandler(AttendanceOutboxHandler::feature, std::make_shared<AttendanceOutboxHandler>(local, remote));
    m_syncEngine.set(engine);
    // A check-in queued behind older changes starts a pass rather than wait for a network change.
    std::weak_ptr<SyncEngine> weakEngine = engine;
    QPointer<AuthenticatedApp> self(this);
    repository->setOnQueued([self, weakEngine, errors = m_errors] {
        if (auto e = weakEngine.lock(); e && self)
            runDetached(e->trigger(), self, errors);
    });
    engine->start();
}

void AuthenticatedApp::sync()
{
    runDetached(m_syncEngine.get()->trigger(), this, m_errors);
}

QVariantList AuthenticatedApp::apps() const
{
    QVariantList out;
    for (const auto &app : visibleApps(m_session))
        out << app.toMap();
    return out;
}

void AuthenticatedApp::openApp(const QString &id)
{
    // The attendance screens are pushed from here once they exist; a locked card never opens.
    for (const auto &app : visibleApps(m_session))
        if (app.id == id && !app.comingSoon)
            Q_EMIT appOpened(id);
}

QCoro::Task<> AuthenticatedApp::dispose()
{
    if (m_syncEngine.isSet()) {
        auto engine = m_syncEngine.get();
        co_await engine->dispose();
    }
}

} // namespace brindle
