#pragma once

#include "core/database/connection/database_connection.h"
#include "core/database/tables/attendance_records_table.h"
#include "core/database/tables/check_in_points_table.h"
#include "core/database/tables/outbox_table.h"
#include "core/database/tables/sites_table.h"
#include "core/database/tables/work_order_items_table.h"
#include "core/database/tables/work_orders_table.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brindle {

// Asynchronous access to one table: every call is one job on the database thread.
template<typename Table>
class TableAccessor {
public:
    using Data = typename Table::Data;
    using Companion = typename Table::Companion;

    explicit TableAccessor(std::shared_ptr<DatabaseConnection> conn) : m_conn(std::move(conn)) {}

    QCoro::Task<std::vector<Data>> select(Where where = {}, std::optional<OrderBy> order = std::nullopt,
                                          std::optional<int> limit = std::nullopt) const
    {
        return m_conn->run<std::vector<Data>>([where = std::move(where), order, limit](SqliteConnection &c) {
            return sql::select<Table>(c, where, order, limit);
        });
    }
    // Exactly one row; anything else is an error.
    QCoro::Task<Data> getSingle(Where where) const
    {
        return m_conn->run<Data>([where = std::move(where)](SqliteConnection &c) {
            auto rows = Transaction(c).selectOne<Table>(where);
            if (!rows)
                throw DatabaseException(std::string("no row in ") + Table::name);
            return std::move(*rows);
        });
    }
    QCoro::Task<std::optional<Data>> getSingleOrNull(Where where) const
    {
        return m_conn->run<std::optional<Data>>(
            [where = std::move(where)](SqliteConnection &c) { return Transaction(c).selectOne<Table>(where); });
    }
    QCoro::Task<qint64> insert(Companion row) const
    {
        return m_conn->run<qint64>([row = std::move(row)](SqliteConnection &c) { return sql::insert<Table>(c, row); });
    }
    QCoro::Task<qint64> insertOrUpdate(Companion row) const
    {
        return m_conn->run<qint64>(
            [row = std::move(row)](SqliteConnection &c) { return sql::insert<Table>(c, row, true); });
    }
    QCoro::Task<int> update(Where where, Companion row) const
    {
        return m_conn->run<int>([where = std::move(where), row = std::move(row)](SqliteConnection &c) {
            return sql::update<Table>(c, where, row);
        });
    }
    QCoro::Task<int> remove(Where where) const
    {
        return m_conn->run<int>([where = std::move(where)](SqliteConnection &c) { return sql::remove<Table>(c, where); });
    }

private:
    std::shared_ptr<DatabaseConnection> m_conn;
};

// The one local database: six tables, schema version 4.
class AppDatabase {
public:
    static constexpr int schemaVersion = 4;

    explicit AppDatabase(std::shared_ptr<DatabaseConnection> connection);

    TableAccessor<SitesTable> sitesTable() const { return TableAccessor<SitesTable>(m_conn); }
    TableAccessor<CheckInPointsTable> checkInPointsTable() const { return TableAccessor<CheckInPointsTable>(m_conn); }
    TableAccessor<AttendanceRecordsTable> attendanceRecordsTable() const
    {
        return TableAccessor<AttendanceRecordsTable>(m_conn);
    }
    TableAccessor<WorkOrdersTable> workOrdersTable() const { return TableAccessor<WorkOrdersTable>(m_conn); }
    TableAccessor<WorkOrderItemsTable> workOrderItemsTable() const
    {
        return TableAccessor<WorkOrderItemsTable>(m_conn);
    }
    TableAccessor<OutboxTable> outboxTable() const { return TableAccessor<OutboxTable>(m_conn); }

    // Runs `body` atomically as one job: committed when it returns, rolled back when it throws.
    template<typename R>
    QCoro::Task<R> transaction(std::function<R(Transaction &)> body) const
    {
        return m_conn->run<R>([body = std::move(body)](SqliteConnection &c) -> R { return atomically<R>(c, body); });
    }
    // A batch is one atomic job too.
    QCoro::Task<> batch(std::function<void(Transaction &)> body) const { return transaction<void>(std::move(body)); }

    // A batch whose commit is not flushed to the disk: it survives a crash of the process, not
    // one of the machine, until makeDurable() or any ordinary commit after it returns (they
    // flush the whole log). For bookkeeping that, if lost, only repeats work the back end
    // already recognises.
    QCoro::Task<> deferredBatch(std::function<void(Transaction &)> body) const;
    // Flushes every commit made so far to the disk.
    QCoro::Task<> makeDurable() const;

    // Opens the file if it is not open yet and tries a write (rolled back): throws the
    // database's error when the file or its folder cannot be written.
    QCoro::Task<> checkWritable() const;

    // Raw SQL without parameters; for the migration and for tests.
    QCoro::Task<> customStatement(QString sql) const;
    QCoro::Task<std::vector<SqlRow>> customSelect(QString sql) const;

    QCoro::Task<> close() const { return m_conn->close(); }

    // Whether the first open found the file unreadable and started afresh (DatabaseConnection).
    DatabaseNotices *notices() const { return m_conn->notices(); }
    std::optional<DatabaseRecovery> recovery() const { return m_conn->recovery(); }

    // The creation and upgrade steps, run once on the database thread when the file opens.
    static void migrate(SqliteConnection &conn);
    // Copies what can still be read of a damaged file (attendance records, work orders and their
    // items, queued changes, each with its owner) into the fresh database. Never throws.
    static DatabaseSalvage salvage(SqliteConnection &into, const QString &damaged);

private:
    // On the database thread: `body` in one transaction, committed or rolled back.
    template<typename R>
    static R atomically(SqliteConnection &c, const std::function<R(Transaction &)> &body)
    {
        c.execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            Transaction tx(c);
            if constexpr (std::is_void_v<R>) {
                body(tx);
                c.execute(QStringLiteral("COMMIT"));
            } else {
                R result = body(tx);
                c.execute(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            c.rollbackQuietly();
            throw;
        }
    }

    std::shared_ptr<DatabaseConnection> m_conn;
};

} // namespace brindle
