#include "core/database/app_database.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMigration, "brindle.database.migration")

namespace brindle {

AppDatabase::AppDatabase(std::shared_ptr<DatabaseConnection> connection) : m_conn(std::move(connection))
{
    m_conn->setSetup(&AppDatabase::migrate);
    m_conn->setSalvage(&AppDatabase::salvage);
}

QCoro::Task<> AppDatabase::customStatement(QString text) const
{
    return m_conn->run<void>([text = std::move(text)](SqliteConnection &c) { c.exec(text); });
}

QCoro::Task<std::vector<SqlRow>> AppDatabase::customSelect(QString text) const
{
    return m_conn->run<std::vector<SqlRow>>([text = std::move(text)](SqliteConnection &c) { return c.query(text); });
}

QCoro::Task<> AppDatabase::checkWritable() const
{
    return m_conn->run<void>([](SqliteConnection &c) {
        // A file opened read-only answers reads and begins transactions; only a write tells.
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            c.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
        } catch (...) {
            c.rollbackQuietly();
            throw;
        }
        c.rollbackQuietly();
    });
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

static QStringList columnsOf(SqliteConnection &conn, const QString &table)
{
    QStringList names;
    for (const SqlRow &column : conn.query(QStringLiteral("PRAGMA table_info(%1)").arg(sql::quote(table)))) {
        QString name;
        fromSql(column.at(1), name);
        names << name;
    }
    return names;
}

// Rebuilds `Table` with its current columns and key, keeping the rows of the old one (the columns
// both have; `keep`, a condition on the old rows, picks which). A row that does not fit the new
// table (a required column it never had) is left out.
template<typename Table>
static void rebuild(SqliteConnection &conn, const QString &keep = QStringLiteral("1"),
                    const QHash<QString, QString> &computed = {})
{
    const QString table = QString::fromUtf8(Table::name);
    const QString old = table + QStringLiteral("_old");
    const QStringList had = columnsOf(conn, table);
    conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sql::quote(old)));
    conn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sql::quote(table), sql::quote(old)));
    conn.exec(sql::createTableSql<Table>());
    QStringList into, from;
    for (const QString &column : sql::columnNames<Table>()) {
        if (computed.contains(column)) {
            into << sql::quote(column);
            from << computed.value(column);
        } else if (had.contains(column)) {
            into << sql::quote(column);
            from << sql::quote(column);
        }
    }
    conn.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) SELECT %3 FROM %4 AS old WHERE %5")
                  .arg(sql::quote(table), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")),
                       sql::quote(old), keep));
    conn.exec(QStringLiteral("DROP TABLE %1").arg(sql::quote(old)));
}

// The record an attendance entry is about, and the order (or item) a work-order entry is about,
// read from its payload in SQL; NULL when the payload is not JSON.
static const QString attendanceRecordOfEntry = QStringLiteral(
    "CASE WHEN json_valid(payload) THEN json_extract(payload, CASE operation WHEN 'check_out' THEN '$.record_id' "
    "ELSE '$.client_id' END) END");
static const QString workOrderOfEntry = QStringLiteral(
    "CASE WHEN NOT json_valid(payload) THEN NULL WHEN operation = 'complete_item' THEN "
    "(SELECT i.work_order_id FROM work_order_items_table i WHERE i.id = json_extract(payload, '$.item_id') LIMIT 1) "
    "ELSE json_extract(payload, '$.id') END");

// Every queued entry gets its owner, read from what it is about; an entry whose owner cannot be
// read keeps none and is never sent, as whoever signs in or otherwise.
static void giveEntriesTheirOwner(SqliteConnection &conn)
{
    if (!columnsOf(conn, QStringLiteral("outbox_table")).contains(QStringLiteral("tenant_id")))
        conn.exec(QStringLiteral("ALTER TABLE outbox_table ADD COLUMN tenant_id TEXT"));
    conn.exec(QStringLiteral("ALTER TABLE outbox_table ADD COLUMN user_id TEXT"));
    for (const char *column : {"tenant_id", "user_id"}) {
        conn.exec(QStringLiteral("UPDATE outbox_table SET %1 = (SELECT r.%1 FROM attendance_records_table r WHERE r.id = "
                                 "%2) WHERE feature = 'attendance'")
                      .arg(QLatin1String(column), attendanceRecordOfEntry));
        conn.exec(QStringLiteral("UPDATE outbox_table SET %1 = (SELECT o.%2 FROM work_orders_table o WHERE o.id = %3 "
                                 "LIMIT 1) WHERE feature = 'work_orders'")
                      .arg(QLatin1String(column),
                           QLatin1String(column == std::string("user_id") ? "assigned_to_id" : "tenant_id"),
                           workOrderOfEntry));
    }
    qint64 unowned = 0;
    fromSql(conn.query(QStringLiteral("SELECT count(*) FROM outbox_table WHERE tenant_id IS NULL OR user_id IS NULL"))
                .at(0)
                .at(0),
            unowned);
    if (unowned > 0)
        qCWarning(lcMigration) << unowned << "queued change(s) set aside: whose they are cannot be told, so they are "
                                             "kept and never sent";
}

// Upgrades made after files of this schema version were written, in place and idempotent.
static void upgradeInPlace(SqliteConnection &conn)
{
    if (!columnsOf(conn, QStringLiteral("attendance_records_table")).contains(QStringLiteral("refusal")))
        conn.exec(QStringLiteral("ALTER TABLE attendance_records_table ADD COLUMN refusal TEXT"));
    if (!columnsOf(conn, QStringLiteral("work_orders_table")).contains(QStringLiteral("refusal")))
        conn.exec(QStringLiteral("ALTER TABLE work_orders_table ADD COLUMN refusal TEXT"));
    // Before the caches change keys: a work-order entry's owner is read from its order.
    if (!columnsOf(conn, QStringLiteral("outbox_table")).contains(QStringLiteral("user_id")))
        giveEntriesTheirOwner(conn);
    // Cached rows are each one user's: keyed by tenant and user as well as id.
    if (!columnsOf(conn, QStringLiteral("sites_table")).contains(QStringLiteral("user_id"))) {
        conn.exec(QStringLiteral("DROP TABLE sites_table; DROP TABLE check_in_points_table;"));
        conn.exec(sql::createTableSql<SitesTable>());
        conn.exec(sql::createTableSql<CheckInPointsTable>());
    }
    if (!columnsOf(conn, QStringLiteral("work_order_items_table")).contains(QStringLiteral("user_id"))) {
        rebuild<WorkOrderItemsTable>(
            conn, QStringLiteral("1"),
            {{QStringLiteral("user_id"),
              QStringLiteral("COALESCE((SELECT o.assigned_to_id FROM work_orders_table o WHERE o.id = old.work_order_id "
                             "LIMIT 1), '')")}});
        rebuild<WorkOrdersTable>(conn);
    }
}

void AppDatabase::migrate(SqliteConnection &conn)
{
    qint64 version = 0;
    fromSql(conn.query(QStringLiteral("PRAGMA user_version")).at(0).at(0), version);
    // One atomic step: a crash mid-migration leaves the old file as it was.
    conn.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (version != 0 && version != schemaVersion) {
            // Any other version: the caches come back empty; attendance records keep the unsent
            // ones (queued entries refer to them) with the current columns; work orders, items and
            // the outbox keep their rows.
            conn.exec(QStringLiteral("DROP TABLE IF EXISTS projects_table;"
                                     "DROP TABLE IF EXISTS sites_table;"
                                     "DROP TABLE IF EXISTS check_in_points_table;"));
            // Kept: what is not sent yet, and what a queued entry is about (a sent check-in whose
            // check-out still waits).
            const QStringList had = columnsOf(conn, QStringLiteral("attendance_records_table"));
            const QStringList queue = columnsOf(conn, QStringLiteral("outbox_table"));
            QStringList keep;
            if (had.contains(QStringLiteral("is_synced")))
                keep << QStringLiteral("old.is_synced = 0");
            if (queue.contains(QStringLiteral("payload")) && queue.contains(QStringLiteral("operation")) &&
                queue.contains(QStringLiteral("feature")))
                keep << QStringLiteral("old.id IN (SELECT %1 FROM outbox_table WHERE feature = 'attendance')")
                            .arg(attendanceRecordOfEntry);
            if (!had.isEmpty())
                rebuild<AttendanceRecordsTable>(conn, had.contains(QStringLiteral("is_synced"))
                                                          ? keep.join(QStringLiteral(" OR "))
                                                          : QStringLiteral("1"));
        }
        createAll(conn);
        if (version != 0)
            upgradeInPlace(conn);
        if (version != schemaVersion)
            conn.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
        conn.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        conn.rollbackQuietly();
        throw;
    }
}

} // namespace brindle
