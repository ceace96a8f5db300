#pragma once

#include "core/database/sql_value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace brindle {

// A plain, synchronous SQLite connection. Used only on the database thread.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    enum class Access { ReadWrite, ReadOnly };
    // ReadWrite creates the file when it is missing; ReadOnly never writes to it.
    void open(const QString &path, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const noexcept { return m_db != nullptr; }

    // Runs SQL text that takes no parameters (DDL, pragmas, BEGIN/COMMIT). May hold several
    // statements.
    void exec(const QString &sql);
    // One statement with bound parameters; returns every result row.
    std::vector<SqlRow> query(const QString &sql, const std::vector<SqlValue> &params = {});
    // The same, handing each row over as it is read: an error stops the reading, the rows before
    // it already handed over.
    void forEachRow(const QString &sql, const std::vector<SqlValue> &params, const std::function<void(SqlRow &&)> &onRow);
    // One statement with bound parameters; returns the number of changed rows.
    int execute(const QString &sql, const std::vector<SqlValue> &params = {});
    qint64 lastInsertRowId() const;
    // Pages in the log after which a commit also checkpoints it; 0 turns that off.
    static constexpr int autoCheckpointPages = 1000;
    void setAutoCheckpoint(int pages);

    // Why the open file cannot serve as a database (not SQLite, cut short, failing its integrity
    // check), or none when it reads well. Any other error (a lock, an I/O fault) is thrown: the
    // file itself may be sound.
    std::optional<QString> damage();
    // Ends a transaction that an error left open. SQLite may have rolled it back already (a full
    // disk does), and a failing rollback must not hide the error that led to it.
    void rollbackQuietly() noexcept;

private:
    class Lease;
    Lease prepare(const QString &sql, const std::vector<SqlValue> &params);
    [[noreturn]] void fail(const char *what, int rc) const;
    sqlite3 *m_db = nullptr;
    // Prepared statements by their text, ready to run again: the same few statements run over
    // and over, and parsing them is a good part of what a small transaction costs.
    QHash<QString, sqlite3_stmt *> m_statements;
};

} // namespace brindle
