#include "main/authenticated_app.h"

#include "app/app_launcher.h"

namespace brindle {

AuthenticatedApp::AuthenticatedApp(std::shared_ptr<AppDatabase> db, std::shared_ptr<HttpClient> apiClient,
                                   Session session, std::shared_ptr<ConnectivityMonitor> connectivity, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_apiClient(std::move(apiClient)), m_session(std::move(session)),
      m_connectivity(std::move(connectivity))
{
}

void AuthenticatedApp::initialise()
{
    // Attendance: one remote data source, shared by the repository and the sync engine.
    auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(m_apiClient);
    auto local = std::make_shared<AttendanceLocalDatasource>(m_db);
    _attendanceRepository.set(std::make_shared<AttendanceRepositoryImpl>(local, remote, AttendanceRepositoryImpl::uuidV4()));
    _attendanceUseCases.set(std::make_shared<AttendanceUseCases>(_attendanceRepository.get()));

    // The sync engine drains what earlier sessions left too; its first pass overlaps the first screens.
    _syncEngine.set(std::make_shared<SyncEngine>(m_db, remote, nullptr, m_connectivity));
    _syncEngine.get()->start();
}

void AuthenticatedApp::sync()
{
    _syncEngine.get()->trigger();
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
    if (_syncEngine.isSet()) {
        auto engine = _syncEngine.get();
        co_await engine->dispose();
    }
}

} // namespace brindle
