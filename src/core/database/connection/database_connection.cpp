#include "core/database/connection/database_connection.h"

#include <QDir>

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

void DatabaseConnection::ensureOpen()
{
    if (m_sqlite.isOpen())
        return;
    if (m_opened)
        throw DatabaseException("database is closed");
    const QString path = m_resolvePath();
    m_sqlite.open(path);
    try {
        // WAL with synchronous=FULL: a commit is fsynced to the log before it returns, so a
        // returned transaction survives a crash of the process and of the machine.
        m_sqlite.exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"));
        if (m_setup)
            m_setup(m_sqlite);
    } catch (...) {
        m_sqlite.close();
        throw;
    }
    m_opened = true;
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
        QDir().mkpath(dir);
        return QDir(dir).filePath(QStringLiteral("brindle_go.sqlite"));
    });
}

} // namespace brindle
