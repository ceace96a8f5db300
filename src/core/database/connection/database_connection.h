#pragma once

#include "core/async/thread_job.h"
#include "core/database/connection/sqlite_connection.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace brindle {

// What could still be read out of a damaged file into the fresh one.
struct DatabaseSalvage {
    int records = 0; // attendance records
    int entries = 0; // queued changes
};

// A database file that could not be read, moved aside (never deleted) for a fresh one.
struct DatabaseRecovery {
    QString keptAt; // the old file's new path; its -wal and -shm lie beside it under the same name
    QString reason; // SQLite's own words
    DatabaseSalvage salvaged;
};

// Tells the thread that built the connection what happened on the database thread; receivers
// with a context object on that thread are called there.
class DatabaseNotices : public QObject {
    Q_OBJECT
signals:
    void recovered(const QString &keptAt, int records, int entries);
};

// The one connection of the app, owned by one dedicated database thread. Nothing happens until
// the first statement: then the file path is resolved, the file opened and the setup (the
// migration) run, all on that thread. Statements run in the order issued.
class DatabaseConnection : public std::enable_shared_from_this<DatabaseConnection> {
public:
    using PathResolver = std::function<QString()>;
    using Setup = std::function<void(SqliteConnection &)>;
    // Copies what it can read of the damaged file (its path) into the fresh, set-up database.
    // Never throws.
    using Salvage = std::function<DatabaseSalvage(SqliteConnection &fresh, const QString &damaged)>;

    explicit DatabaseConnection(PathResolver resolvePath);
    ~DatabaseConnection();

    void setSetup(Setup setup) { m_setup = std::move(setup); }
    void setSalvage(Salvage salvage) { m_salvage = std::move(salvage); }

    // How a job's commits reach the disk. Flushed: each commit is synced before it returns.
    // Deferred: not synced; the next flushed commit (or a checkpoint) syncs them with it.
    enum class Commits { Flushed, Deferred };

    // Runs `job` on the database thread, opening the connection first if needed.
    template<typename R>
    QCoro::Task<R> run(std::function<R(SqliteConnection &)> job, Commits commits = Commits::Flushed)
    {
        if (m_closing)
            throw DatabaseException("database is closed");
        auto self = shared_from_this(); // kept alive until the job is answered
        DatabaseConnection *raw = self.get();
        // Awaiters are named locals: GCC 12 mishandles temporaries inside co_await expressions.
        std::function<R()> work = [raw, commits, job = std::move(job)]() -> R {
            raw->ensureOpen();
            raw->setCommits(commits);
            return job(raw->m_sqlite);
        };
        ThreadJob<R> awaiter(&m_pool, std::move(work));
        co_return co_await awaiter;
    }

    QCoro::Task<> close();
    bool isOpenForTest() const { return m_opened.load(); }

    DatabaseNotices *notices() { return &m_notices; }
    // Set when the first open found the file unreadable and started afresh.
    std::optional<DatabaseRecovery> recovery() const;

private:
    void ensureOpen();
    // Switched only when it changes: a run of deferred jobs (the sync's bookkeeping) pays nothing.
    void setCommits(Commits commits);
    // Moves the unreadable file aside; returns where it is kept.
    QString setAside(const QString &path, const QString &reason);
    void publish(DatabaseRecovery recovery);

    PathResolver m_resolvePath;
    Setup m_setup;
    Salvage m_salvage;
    DatabaseNotices m_notices; // outlives the pool: its last job may still report
    mutable std::mutex m_recoveryMutex;
    std::optional<DatabaseRecovery> m_recovery;
    QThreadPool m_pool;
    SqliteConnection m_sqlite; // touched only on the database thread
    std::atomic<bool> m_opened{false};
    Commits m_commits = Commits::Flushed; // database thread only
    bool m_closing = false;
};

// A connection that opens "brindle_go.sqlite" in the directory `resolveDirectory` names.
std::shared_ptr<DatabaseConnection> openConnection(std::function<QString()> resolveDirectory);

} // namespace brindle
