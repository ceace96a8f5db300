#include "core/database/app_database.h"

namespace brindle {

AppDatabase::AppDatabase(std::shared_ptr<DatabaseConnection> connection) : m_conn(std::move(connection))
{
    m_conn->setSetup(&AppDatabase::migrate);
}

QCoro::Task<> AppDatabase::customStatement(QString text) const
{
    return m_conn->run<void>([text = std::move(text)](SqliteConnection &c) { c.exec(text); });
}

QCoro::Task<std::vector<SqlRow>> AppDatabase::customSelect(QString text) const
{
    return m_conn->run<std::vector<SqlRow>>([text = std::move(text)](SqliteConnection &c) { return c.query(text); });
}

QCoro::Task<> AppDatabase::deferredBatch(std::function<void(Transaction &)> body) const
{
    return m_conn->run<void>([body = std::move(body)](SqliteConnection &c) { atomically<void>(c, body); },
                             DatabaseConnection::Commits::Deferred);
}

QCoro::Task<> AppDatabase::makeDurable() const
{
    return m_conn->run<void>([](SqliteConnection &c) {
        // A checkpoint flushes the log before it copies it into the database, then the database.
        const std::vector<SqlRow> rows = c.query(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
        qint64 busy = 0;
        if (!rows.empty() && !rows.front().empty())
            fromSql(rows.front().front(), busy);
        if (busy != 0)
            throw DatabaseException("the log could not be flushed to the disk");
    });
}

static void createAll(SqliteConnection &conn)
{
    conn.exec(sql::createTableSql<SitesTable>());
    conn.exec(sql::createTableSql<CheckInPointsTable>());
    conn.exec(sql::createTableSql<AttendanceRecordsTable>());
    conn.exec(sql::createTableSql<WorkOrdersTable>());
    conn.exec(sql::createTableSql<WorkOrderItemsTable>());
    conn.exec(sql::createTableSql<OutboxTable>());
}

// Columns added after a file of this schema version may have been written: added in place, so
// no row is lost (a version change would empty the attendance records, unsent ones included).
static void addLateColumns(SqliteConnection &conn)
{
    const auto columns = conn.query(QStringLiteral("PRAGMA table_info(attendance_records_table)"));
    bool hasRefusal = columns.empty();
    for (const SqlRow &column : columns) {
        QString name;
        fromSql(column.at(1), name);
        hasRefusal = hasRefusal || name == QLatin1String("refusal");
    }
    if (!hasRefusal)
        conn.exec(QStringLiteral("ALTER TABLE attendance_records_table ADD COLUMN refusal TEXT"));
}

void AppDatabase::migrate(SqliteConnection &conn)
{
    qint64 version = 0;
    fromSql(conn.query(QStringLiteral("PRAGMA user_version")).at(0).at(0), version);
    if (version == schemaVersion) {
        addLateColumns(conn);
        return;
    }
    // One atomic step: a crash mid-migration leaves the old file as it was.
    conn.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (version != 0) {
            // Any other version: the cached and attendance tables come back empty with the
            // current columns; work orders, items and the outbox keep their rows.
            conn.exec(QStringLiteral("DROP TABLE IF EXISTS projects_table;"
                                     "DROP TABLE IF EXISTS sites_table;"
                                     "DROP TABLE IF EXISTS check_in_points_table;"
                                     "DROP TABLE IF EXISTS attendance_records_table;"));
        }
        createAll(conn);
        conn.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
        conn.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        conn.rollbackQuietly();
        throw;
    }
}

} // namespace brindle
