#pragma once

#include "core/database/app_database.h"
#include "core/error/user_error_sink.h"
#include "core/network/http_client.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/sync_engine.h"
#include "core/util/assign_once.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/domain/attendance_use_cases.h"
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
                     std::shared_ptr<ConnectivityMonitor> connectivity, std::weak_ptr<UserErrorSink> errors = {},
                     QObject *parent = nullptr);

    void initialise();
    QCoro::Task<> dispose();

    const Session &session() const { return m_session; }
    QString displayName() const { return m_session.displayName; }
    QVariantList apps() const;

    const std::shared_ptr<SyncEngine> &syncEngine() const { return m_syncEngine.get(); }
    const std::shared_ptr<AttendanceRepository> &attendanceRepository() const { return m_attendanceRepository.get(); }
    const std::shared_ptr<AttendanceUseCases> &attendanceUseCases() const { return m_attendanceUseCases.get(); }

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
    std::weak_ptr<UserErrorSink> m_errors;
    AssignOnce<std::shared_ptr<AttendanceRepository>> m_attendanceRepository{"m_attendanceRepository"};
    AssignOnce<std::shared_ptr<AttendanceUseCases>> m_attendanceUseCases{"m_attendanceUseCases"};
    AssignOnce<std::shared_ptr<SyncEngine>> m_syncEngine{"m_syncEngine"};
};

} // namespace brindle
