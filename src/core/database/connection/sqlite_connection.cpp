#include "core/database/connection/sqlite_connection.h"

#include <sqlite3.h>

#include <QStringList>

#include <memory>

namespace brindle {

void throwColumnType(const char *expected)
{
    throw DatabaseException(std::string("column value is not of kind ") + expected);
}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::fail(const char *what, int rc) const
{
    std::string msg = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    throw DatabaseException(msg, rc);
}

void SqliteConnection::open(const QString &path)
{
    if (m_db)
        return;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = std::string("cannot open database: ") +
                          (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseException(msg, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

void SqliteConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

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

namespace {
struct StmtDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;
} // namespace

static Stmt prepare(sqlite3 *db, const QString &sql, const std::vector<SqlValue> &params)
{
    if (!db)
        throw DatabaseException("database is closed");
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK)
        throw DatabaseException(std::string("prepare failed: ") + sqlite3_errmsg(db), rc);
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
    Stmt stmt = prepare(m_db, sql, params);
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(stmt.get());
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail("query failed", rc);
        SqlRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt.get(), c)) {
            case SQLITE_INTEGER: row.emplace_back(qint64(sqlite3_column_int64(stmt.get(), c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt.get(), c)); break;
            case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
            default: {
                auto text = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), c));
                int bytes = sqlite3_column_bytes(stmt.get(), c);
                row.emplace_back(QString::fromUtf8(text, bytes));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int SqliteConnection::execute(const QString &sql, const std::vector<SqlValue> &params)
{
    Stmt stmt = prepare(m_db, sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail("statement failed", rc);
    return sqlite3_changes(m_db);
}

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

void SqliteConnection::rollbackQuietly() noexcept
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace brindle
