#pragma once

#include "core/database/app_database.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/work_order_backend.h"
#include "features/attendance/data/attendance_remote_datasource.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

namespace brindle {

// Sends the outbox to the back end in the order it was written, one entry at a time.
//
// A back-end answer that refuses an entry counts an attempt (three and it is "failed"). No answer
// at all (offline, timeout) counts nothing: the pass stops there and is retried with back-off,
// so a worker's check-in never gives up while the device is offline.
class SyncEngine : public QObject, public std::enable_shared_from_this<SyncEngine> {
    Q_OBJECT
public:
    static constexpr int maxAttempts = 3;

    SyncEngine(std::shared_ptr<AppDatabase> db, std::shared_ptr<AttendanceRemoteDatasource> attendance,
               std::shared_ptr<WorkOrderBackend> workOrders, std::shared_ptr<ConnectivityMonitor> connectivity);
    ~SyncEngine() override;

    void start();
    QCoro::Task<> trigger();
    QCoro::Task<int> flush();
    QCoro::Task<> dispose();

    bool isRunning() const { return m_running; }
    // The armed retry delay, for tests and diagnostics.
    std::optional<std::chrono::seconds> retryDelay() const;

    // Delay for a highest-attempt count: 2^(h+1) seconds within [2, 60].
    static std::chrono::seconds backoff(int highestAttempts);

signals:
    void passFinished();

private:
    QCoro::Task<> pass();
    QCoro::Task<> process(const OutboxTableData &entry);
    void scheduleRetry(int highestAttempts);

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<AttendanceRemoteDatasource> m_attendance;
    std::shared_ptr<WorkOrderBackend> m_workOrders;
    std::shared_ptr<ConnectivityMonitor> m_connectivity;
    QMetaObject::Connection m_subscription;
    bool m_subscribed = false;
    bool m_disposed = false;
    bool m_running = false;
    int m_offlineStreak = 0; // consecutive passes stopped for lack of an answer
    QTimer m_retry;
};

} // namespace brindle
