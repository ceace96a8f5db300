#pragma once

#include "core/async/thread_job.h"
#include "core/database/connection/sqlite_connection.h"

#include <QCoro/QCoroTask>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace brindle {

// The one connection of the app, owned by one dedicated database thread. Nothing happens until
// the first statement: then the file path is resolved, the file opened and the setup (the
// migration) run, all on that thread. Statements run in the order issued.
class DatabaseConnection : public std::enable_shared_from_this<DatabaseConnection> {
public:
    using PathResolver = std::function<QString()>;
    using Setup = std::function<void(SqliteConnection &)>;

    explicit DatabaseConnection(PathResolver resolvePath);
    ~DatabaseConnection();

    void setSetup(Setup setup) { m_setup = std::move(setup); }

    // Runs `job` on the database thread, opening the connection first if needed.
    template<typename R>
    QCoro::Task<R> run(std::function<R(SqliteConnection &)> job)
    {
        if (m_closing)
            throw DatabaseException("database is closed");
        auto self = shared_from_this(); // kept alive until the job is answered
        DatabaseConnection *raw = self.get();
        // Awaiters are named locals: GCC 12 mishandles temporaries inside co_await expressions.
        std::function<R()> work = [raw, job = std::move(job)]() -> R {
            raw->ensureOpen();
            return job(raw->m_sqlite);
        };
        ThreadJob<R> awaiter(&m_pool, std::move(work));
        co_return co_await awaiter;
    }

    QCoro::Task<> close();
    bool isOpenForTest() const { return m_opened.load(); }

private:
    void ensureOpen();

    PathResolver m_resolvePath;
    Setup m_setup;
    QThreadPool m_pool;
    SqliteConnection m_sqlite; // touched only on the database thread
    std::atomic<bool> m_opened{false};
    bool m_closing = false;
};

// A connection that opens "brindle_go.sqlite" in the directory `resolveDirectory` names.
std::shared_ptr<DatabaseConnection> openConnection(std::function<QString()> resolveDirectory);

} // namespace brindle
