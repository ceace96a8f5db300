#pragma once

#include "core/database/app_database.h"
#include "core/network/http_client.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/sync_engine.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "core/util/assign_once.h"
#include "features/auth/domain/session.h"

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
public:
    AuthenticatedApp(std::shared_ptr<AppDatabase> db, std::shared_ptr<HttpClient> apiClient, Session session,
                     std::shared_ptr<ConnectivityMonitor> connectivity, QObject *parent = nullptr);

    void initialise();
    QCoro::Task<> dispose();

    const Session &session() const { return m_session; }
    QString displayName() const { return m_session.displayName; }
    QVariantList apps() const;

    const std::shared_ptr<SyncEngine> &syncEngine() const { return _syncEngine.get(); }
    const std::shared_ptr<AttendanceRepository> &attendanceRepository() const { return _attendanceRepository.get(); }
    const std::shared_ptr<AttendanceUseCases> &attendanceUseCases() const { return _attendanceUseCases.get(); }

    // The launcher's on-sync callback: a sync pass now.
    Q_INVOKABLE void sync();

    // A launcher card was tapped.
    Q_INVOKABLE void openApp(const QString &id);

signals:
    void appOpened(const QString &id);

private:
    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<HttpClient> m_apiClient;
    Session m_session;
    std::shared_ptr<ConnectivityMonitor> m_connectivity;
    AssignOnce<std::shared_ptr<AttendanceRepository>> _attendanceRepository{"_attendanceRepository"};
    AssignOnce<std::shared_ptr<AttendanceUseCases>> _attendanceUseCases{"_attendanceUseCases"};
    AssignOnce<std::shared_ptr<SyncEngine>> _syncEngine{"_syncEngine"};
};

} // namespace brindle
