#include "core/database/connection/database_connection.h"

#include "core/util/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcDatabase, "brindle.database")

namespace brindle {

DatabaseConnection::DatabaseConnection(PathResolver resolvePath)
    : m_resolvePath(std::move(resolvePath))
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
    m_pool.setObjectName(QStringLiteral("brindle-db"));
}

DatabaseConnection::~DatabaseConnection()
{
    m_pool.waitForDone();
    m_sqlite.close();
}

// SQLite takes an empty file for a new database and deletes its log unread.
static std::optional<QString> emptyBesideItsLog(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo log(path + QLatin1String("-wal"));
    if (file.exists() && file.size() == 0 && log.exists() && log.size() > 0)
        return QStringLiteral("the database file is empty but its write-ahead log is not");
    return std::nullopt;
}

// A file or folder that cannot be made fails like the database: that is what its callers expect.
template<typename Step>
static void asDatabaseError(Step step)
{
    try {
        step();
    } catch (const DatabaseException &) {
        throw;
    } catch (const std::runtime_error &e) {
        throw DatabaseException(e.what());
    }
}

// The companions SQLite keeps beside a database file; they travel with it.
static const char *const companions[] = {"-wal", "-shm", "-journal"};

// Moves `path` and its companions to one free name beside it with the time in it; puts back
// what was moved when any of them cannot follow (a stale log must never meet a fresh file).
static QString moveAside(const QString &path)
{
    const QString stem = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    const auto taken = [](const QString &name) {
        if (QFile::exists(name))
            return true;
        for (const char *suffix : companions)
            if (QFile::exists(name + QLatin1String(suffix)))
                return true;
        return false;
    };
    for (int n = 2; taken(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);

    if (!QFile::rename(path, target))
        throw DatabaseException("the unreadable database cannot be moved aside: " + path.toStdString());
    QStringList moved;
    for (const char *suffix : companions) {
        const QString from = path + QLatin1String(suffix);
        if (!QFile::exists(from))
            continue;
        if (!QFile::rename(from, target + QLatin1String(suffix))) {
            for (const QString &done : moved)
                QFile::rename(target + done, path + done);
            QFile::rename(target, path);
            throw DatabaseException("the unreadable database cannot be moved aside: " + from.toStdString());
        }
        moved << QLatin1String(suffix);
    }
    return target;
}

// The database thread's longer jobs (a flushed batch, a page of the queue) must not keep the UI
// thread waiting for a core: the scheduler gives the core to the UI thread first. Without this a
// reply's handler, 0.3 ms of work, took 3-5 ms during a long sync. Linux keeps a nice value per thread.
static void yieldCoresToTheUiThread()
{
#ifdef Q_OS_LINUX
    static thread_local bool done = false;
    if (done)
        return;
    done = true;
    constexpr int backgroundNice = 10;
    const pid_t self = gettid();
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno != 0 || setpriority(PRIO_PROCESS, self, std::min(nice + backgroundNice, 19)) != 0)
        qCWarning(lcDatabase) << "the database thread keeps the UI thread's priority:" << std::strerror(errno);
#endif
}

void DatabaseConnection::ensureOpen()
{
    if (m_sqlite.isOpen())
        return;
    if (m_opened)
        throw DatabaseException("database is closed");
    yieldCoresToTheUiThread();
    const QString path = m_resolvePath();
    std::optional<DatabaseRecovery> recovery;
    try {
        // Checked before anything is written: a file that cannot be read is kept for rescue,
        // and the app goes on with an empty one instead of failing every statement.
        std::optional<QString> reason = emptyBesideItsLog(path);
        // Made owner-only before SQLite opens it: its log and shared memory take its mode.
        const auto openPrivately = [this, &path] {
            asDatabaseError([&path] { createPrivateFile(path); });
            m_sqlite.open(path);
        };
        if (!reason) {
            openPrivately();
            reason = m_sqlite.damage();
        }
        if (reason) {
            m_sqlite.close();
            recovery = DatabaseRecovery{setAside(path, *reason), *reason, {}};
        }
        openPrivately();
        // WAL with synchronous=FULL: a commit is fsynced to the log before it returns, so a
        // returned transaction survives a crash of the process and of the machine.
        m_sqlite.exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"));
        if (m_setup)
            m_setup(m_sqlite);
        if (recovery && m_salvage)
            recovery->salvaged = m_salvage(m_sqlite, recovery->keptAt);
    } catch (...) {
        m_sqlite.close();
        if (recovery)
            publish(std::move(*recovery)); // the file is aside all the same
        throw;
    }
    m_opened = true;
    if (recovery)
        publish(std::move(*recovery));
}

void DatabaseConnection::setCommits(Commits commits)
{
    if (commits == m_commits)
        return;
    const bool deferred = commits == Commits::Deferred;
    m_sqlite.execute(deferred ? QStringLiteral("PRAGMA synchronous=NORMAL") : QStringLiteral("PRAGMA synchronous=FULL"));
    // Nor is the log checkpointed after a deferred commit: a checkpoint syncs the log and the
    // database, the very cost it avoids. The next flushed commit (or makeDurable) does it.
    m_sqlite.setAutoCheckpoint(deferred ? 0 : SqliteConnection::autoCheckpointPages);
    m_commits = commits;
}

QString DatabaseConnection::setAside(const QString &path, const QString &reason)
{
    const QString keptAt = moveAside(path);
    qCCritical(lcDatabase).noquote() << "Local data could not be read (" + reason + "). The old file is kept at" << keptAt
                                     << "and a fresh database was created.";
    return keptAt;
}

void DatabaseConnection::publish(DatabaseRecovery recovery)
{
    const QString keptAt = recovery.keptAt;
    const DatabaseSalvage salvaged = recovery.salvaged;
    {
        std::lock_guard lock(m_recoveryMutex);
        m_recovery = std::move(recovery);
    }
    Q_EMIT m_notices.recovered(keptAt, salvaged.records, salvaged.entries);
}

std::optional<DatabaseRecovery> DatabaseConnection::recovery() const
{
    std::lock_guard lock(m_recoveryMutex);
    return m_recovery;
}

QCoro::Task<> DatabaseConnection::close()
{
    if (m_closing)
        co_return;
    auto self = shared_from_this();
    m_closing = true;
    DatabaseConnection *raw = this;
    ThreadJob<void> awaiter(&m_pool, [raw] {
        raw->m_sqlite.close();
        raw->m_opened = true; // never reopen
    });
    co_await awaiter;
}

std::shared_ptr<DatabaseConnection> openConnection(std::function<QString()> resolveDirectory)
{
    return std::make_shared<DatabaseConnection>([resolveDirectory = std::move(resolveDirectory)] {
        const QString dir = resolveDirectory();
        if (dir.isEmpty())
            throw DatabaseException("no application documents directory");
        asDatabaseError([&dir] { keepFolderPrivate(dir); });
        return QDir(dir).filePath(QStringLiteral("brindle_go.sqlite"));
    });
}

} // namespace brindle
