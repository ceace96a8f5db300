/*
 * Wraps one SQLite handle: opening and closing it, running SQL, checking the file for damage and
 * turning SQLite errors into DatabaseException. Statements with parameters go through prepare(),
 * which takes a compiled statement from m_statements or compiles one, binds the values and hands
 * it out as a Lease; forEachRow() and execute() step it, and the Lease puts it back on return or
 * throw. exec() bypasses that cache. open() must come first, since running SQL without a handle
 * throws.
 */
#include "core/database/connection/sqlite_connection.h"

#include <sqlite3.h>

#include <QStringList>

#include <memory>
#include <utility>

namespace brindle {

void throwColumnType(const char *expected)
{
    throw DatabaseException(std::string("column value is not of kind ") + expected);
}

SqliteConnection::~SqliteConnection()
{
    close();
}

// Must run before any other call on the handle, which could replace the message sqlite3_errmsg()
// reports.
void SqliteConnection::fail(const char *what, int rc) const
{
    std::string msg = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    throw DatabaseException(msg, rc);
}

void SqliteConnection::open(const QString &path, Access access)
{
    // A second open() is ignored, even with another path or access mode; close() has to come
    // first.
    if (m_db)
        return;
    const QByteArray file = path.toUtf8();
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file.constData(), &m_db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = std::string("cannot open database: ") +
                          (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        // SQLite can hand back a handle even when opening fails, so it is released here, after its
        // message has been copied.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseException(msg, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

void SqliteConnection::close()
{
    // Finalized before the handle is closed: sqlite3_close_v2() would otherwise keep the
    // connection, and with it the file, open until the last statement is gone.
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Runs several statements separated by semicolons, without parameters. It stops at the first
// failure, and outside a transaction the earlier ones stay in effect.
void SqliteConnection::exec(const QString &sql)
{
    if (!m_db)
        throw DatabaseException("database is closed");
    char *err = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw DatabaseException(msg, rc);
    }
}

// A statement out of the cache (or newly prepared) for one use. Reset when the use ends, so a
// kept statement never holds a read or a lock open, and put back while the cache has room.
class SqliteConnection::Lease {
public:
    Lease(QHash<QString, sqlite3_stmt *> &cache, QString sql, sqlite3_stmt *stmt)
        : m_cache(cache), m_sql(std::move(sql)), m_stmt(stmt)
    {
    }
    // The source is left with a null statement, so its destructor does nothing and the statement
    // is returned only once.
    Lease(Lease &&other) noexcept
        : m_cache(other.m_cache), m_sql(std::move(other.m_sql)), m_stmt(std::exchange(other.m_stmt, nullptr))
    {
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Lease &operator=(Lease &&) = delete;
    ~Lease()
    {
        if (!m_stmt)
            return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        // The same SQL may be leased twice at once, for instance when a row handler runs the query
        // it is called from. The first lease to end is kept and the other finalized. With 63 kept
        // a new one still fits; with 64 it is finalized.
        if (m_cache.size() < maxKept && !m_cache.contains(m_sql))
            m_cache.insert(m_sql, m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    static constexpr qsizetype maxKept = 64;
    QHash<QString, sqlite3_stmt *> &m_cache;
    QString m_sql;
    sqlite3_stmt *m_stmt;
};

SqliteConnection::Lease SqliteConnection::prepare(const QString &sql, const std::vector<SqlValue> &params)
{
    sqlite3 *db = m_db;
    if (!db)
        throw DatabaseException("database is closed");
    // Taken out rather than looked up, so a statement in use can't be handed out a second time.
    sqlite3_stmt *raw = m_statements.take(sql);
    int rc = SQLITE_OK;
    if (!raw) {
        const QByteArray text = sql.toUtf8();
        rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(raw);
            throw DatabaseException(std::string("prepare failed: ") + sqlite3_errmsg(db), rc);
        }
    }
    // From here the lease owns the statement, so the throws below return it to the cache.
    Lease stmt(m_statements, sql, raw);
    // SQLite would silently read an unbound parameter as NULL.
    if (int(params.size()) != sqlite3_bind_parameter_count(raw))
        throw DatabaseException("parameter count does not match the statement");
    for (int i = 0; i < int(params.size()); ++i) {
        const SqlValue &v = params[size_t(i)];
        if (auto n = std::get_if<qint64>(&v)) {
            rc = sqlite3_bind_int64(raw, i + 1, *n);
        } else if (auto d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(raw, i + 1, *d);
        } else if (auto s = std::get_if<QString>(&v)) {
            const QByteArray utf8 = s->toUtf8();
            // SQLite has to make its own copy, as utf8 is gone before the statement is stepped.
            rc = sqlite3_bind_text(raw, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(raw, i + 1);
        }
        if (rc != SQLITE_OK)
            throw DatabaseException(std::string("bind failed: ") + sqlite3_errmsg(db), rc);
    }
    return stmt;
}

std::vector<SqlRow> SqliteConnection::query(const QString &sql, const std::vector<SqlValue> &params)
{
    std::vector<SqlRow> rows;
    forEachRow(sql, params, [&rows](SqlRow &&row) { rows.push_back(std::move(row)); });
    return rows;
}

// Holds one row at a time, unlike query(), which collects them all. When a later step fails, onRow
// has already received the earlier rows.
void SqliteConnection::forEachRow(const QString &sql, const std::vector<SqlValue> &params,
                                  const std::function<void(SqlRow &&)> &onRow)
{
    const Lease stmt = prepare(sql, params);
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail("query failed", rc);
        // Read after the step: a kept statement is prepared again there when the schema changed.
        const int columns = sqlite3_column_count(stmt.get());
        SqlRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt.get(), c)) {
            case SQLITE_INTEGER: row.emplace_back(qint64(sqlite3_column_int64(stmt.get(), c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt.get(), c)); break;
            case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
            default: {
                auto text = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), c));
                // Asked for after the text: the length is then that of the UTF-8 form just
                // produced. Blobs take this path too and are read as UTF-8.
                int bytes = sqlite3_column_bytes(stmt.get(), c);
                row.emplace_back(QString::fromUtf8(text, bytes));
            }
            }
        }
        onRow(std::move(row));
    }
}

// Discards any rows and returns the count of the latest INSERT, UPDATE or DELETE. Statements such
// as BEGIN leave that count untouched, so their result means nothing.
int SqliteConnection::execute(const QString &sql, const std::vector<SqlValue> &params)
{
    const Lease stmt = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail("statement failed", rc);
    return sqlite3_changes(m_db);
}

// Needs an open handle. Returns nothing for a sound file, otherwise SQLite's findings joined by ";
// ". After a finding the no-checkpoint setting stays on, so the close() that follows leaves the
// log to be moved aside with the file.
std::optional<QString> SqliteConnection::damage()
{
    // Until the file is known to be sound, closing must leave it and its log as they are: no
    // checkpoint into it, no removal of the log.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QStringList problems;
    try {
        for (const SqlRow &row : query(QStringLiteral("PRAGMA quick_check"))) {
            QString line;
            fromSql(row.at(0), line);
            problems << line;
        }
    } catch (const DatabaseException &e) {
        // The low byte of an extended code is its primary code: 267 & 0xff = 11, SQLITE_CORRUPT.
        // Other errors, such as a locked file, say nothing about damage and are passed on, so a
        // sound file isn't set aside.
        const int primary = e.code() & 0xff;
        if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT)
            throw;
        problems << QString::fromUtf8(e.what());
    }
    if (problems == QStringList{QStringLiteral("ok")}) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }
    return problems.join(QStringLiteral("; "));
}

// Meant for catch blocks, where a second exception would hide the first. SQLite may already have
// rolled back by itself after some errors; autocommit is then on again and nothing is sent.
void SqliteConnection::rollbackQuietly() noexcept
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Zero turns automatic checkpoints off, so the log grows until one is run explicitly or a positive
// value is set again.
void SqliteConnection::setAutoCheckpoint(int pages)
{
    if (m_db)
        sqlite3_wal_autocheckpoint(m_db, pages);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace brindle
