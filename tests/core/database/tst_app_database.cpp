/*
 * Runs the app's SQLite store against real files in throwaway directories: creating and migrating
 * the schema, typed reads and writes, transactions, connection settings, file permissions and
 * recovery of damaged files. Most tests open a database through a path callback and pass each task
 * to waitForTask, so one statement has finished before the next line runs. Tests about earlier or
 * damaged files build the file first, then let AppDatabase open it. Opening is lazy, so migration
 * and recovery happen on the first statement; signal connections and expected log messages
 * therefore have to be in place before it.
 */
#include "core/async/wait_for.h"
#include "core/database/app_database.h"
#include "support/fakes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;


namespace {

// A new database in its own temporary directory for one test. The member order matters: `db` is
// initialised from `dir`, so `dir` must come first, and it is then also destroyed last, after the
// database has let go of its file.
struct Fixture {
    test::TempAppDataDirectory dir;
    std::shared_ptr<AppDatabase> db = open();

    std::shared_ptr<AppDatabase> open()
    {
        // The path is worked out now and captured by value, because the callback runs later, when
        // the first statement opens the file.
        const QString path = dir.documentsPath();
        return std::make_shared<AppDatabase>(openConnection([path] { return path; }));
    }
    QString file() const { return dir.filePath(QStringLiteral("brindle_go.sqlite")); }
    // Waits for the close to finish so that no file is in use when the directory goes.
    // closedDatabaseRefusesStatements has already closed its database by this point, so a second
    // close has to be harmless.
    ~Fixture() { waitForTask(db->close()); }
};

// Parses an ISO time, with or without milliseconds. A text ending in Z gives a UTC value, which
// still compares equal to a local one for the same instant; a text that does not parse gives an
// invalid QDateTime, not an error.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

qint64 scalar(AppDatabase &db, const QString &sql)
{
    qint64 v = -1;
    fromSql(waitForTask(db.customSelect(sql)).at(0).at(0), v);
    return v;
}

// An entry with just the columns this test file has to supply. Id, status, attempts and owner stay
// unset, so what a test reads back for them comes from the database; tests that need an owner add
// it themselves.
OutboxTableCompanion outboxEntry(const QString &op)
{
    OutboxTableCompanion c;
    c.feature = QStringLiteral("attendance");
    c.operation = op;
    c.payload = QStringLiteral("{}");
    c.createdAt = at("2026-03-01T10:00:00.000Z");
    return c;
}

// Two orders made here differ in their id alone, which lets a test change one and use the other as
// the reference for what should have stayed the same.
WorkOrdersTableCompanion workOrder(const QString &id)
{
    WorkOrdersTableCompanion c;
    c.id = id;
    c.tenantId = QStringLiteral("t1");
    c.title = QStringLiteral("Instalar antena");
    c.siteId = QStringLiteral("s1");
    c.assignedToId = QStringLiteral("7");
    c.status = QStringLiteral("pending");
    c.dueDate = at("2026-03-05T00:00:00Z");
    c.notes = std::optional<QString>(QStringLiteral("llevar escalera"));
    c.updatedAt = at("2026-03-01T10:00:00Z");
    return c;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table instead,
// and the slot it is named after runs once per row of it.
class TstAppDatabase : public QObject {
    Q_OBJECT
private slots:
    // A stored real read into a whole-number column: its whole part, or, beyond the integers (a
    // damaged file), a column-kind error rather than an undefined conversion.
    void realsInIntegerColumns()
    {
        qint64 out = 0;
        // The fraction is cut off, not rounded: 42.9 gives 42, not 43.
        fromSql(SqlValue(42.9), out);
        QCOMPARE(out, 42);
        // A qint64 ends near 9.22e18 in size, so the first value is too large, the second too far
        // below zero, and NaN has no whole part at all.
        for (const double beyond : {1.77e35, -1e19, std::nan("")})
            QVERIFY_THROWS_EXCEPTION(DatabaseException, fromSql(SqlValue(beyond), out));
        // Dates are stored as whole seconds, so reading one from a real needs the same range
        // check.
        QDateTime at;
        QVERIFY_THROWS_EXCEPTION(DatabaseException, fromSql(SqlValue(1e300), at));
    }

    void opensLazilyAndCreatesSchema()
    {
        Fixture f;
        QVERIFY(!QFile::exists(f.file())); // nothing before the first statement
        // This query is the first statement, so it is what creates the file. A new file gets
        // schema version 4 straight away.
        QCOMPARE(scalar(*f.db, QStringLiteral("PRAGMA user_version")), 4);
        QVERIFY(QFile::exists(f.file()));
        // Ordering by rowid lists the tables in the order they were created. sqlite_sequence is
        // left out because SQLite adds it by itself for AUTOINCREMENT keys.
        QStringList tables;
        for (const auto &row : waitForTask(f.db->customSelect(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"))))
            tables << std::get<QString>(row.at(0));
        QCOMPARE(tables, (QStringList{"sites_table", "check_in_points_table", "attendance_records_table",
                                      "work_orders_table", "work_order_items_table", "outbox_table"}));
        // durability settings of the connection
        QCOMPARE(std::get<QString>(waitForTask(f.db->customSelect(QStringLiteral("PRAGMA journal_mode"))).at(0).at(0)),
                 QStringLiteral("wal"));
        // 2 is FULL: in WAL mode the log is synced at each commit, so a change the user was told
        // is saved survives a power cut.
        QCOMPARE(scalar(*f.db, QStringLiteral("PRAGMA synchronous")), 2);
        // the outbox key is AUTOINCREMENT
        const auto ddl = waitForTask(f.db->customSelect(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'outbox_table'")));
        // The keyword shows only in the table's own SQL. Without it SQLite may hand the id of a
        // deleted last row to the next entry; defaultsAndRequiredColumns checks the effect.
        QVERIFY(std::get<QString>(ddl.at(0).at(0)).contains(QLatin1String("PRIMARY KEY AUTOINCREMENT")));
    }

    // A file written by an earlier app, of another schema version or of this one before entries
    // carried their owner: nothing queued is lost, every entry gets its owner from what it is
    // about, and an entry whose owner cannot be told is kept and never sent.
    void migratesEarlierFiles_data()
    {
        // One file body serves all three rows and just its user_version differs: 3 and 5 lie on
        // either side of the current 4, while the middle row has the right number but lacks the
        // owner columns.
        QTest::addColumn<int>("version");
        QTest::newRow("older") << 3;
        QTest::newRow("same, before owners") << 4;
        QTest::newRow("newer") << 5;
    }
    void migratesEarlierFiles()
    {
        QFETCH(int, version);
        test::TempAppDataDirectory dir;
        const QString file = dir.filePath(QStringLiteral("brindle_go.sqlite"));
        {
            SqliteConnection old;
            old.open(file);
            // An old schema: sites, order items and queue entries have no user_id, and
            // projects_table is a table the current schema lacks. The queue covers the ways to an
            // owner: a check-in names its record as client_id, a check-out as record_id, a start
            // names a work order, and a completed item leads through its order. The entry about
            // "gone" and the one that is not JSON lead nowhere.
            old.exec(QStringLiteral(
                "CREATE TABLE projects_table (id TEXT PRIMARY KEY);"
                "CREATE TABLE sites_table (id TEXT NOT NULL, tenant_id TEXT NOT NULL, name TEXT NOT NULL, address TEXT, "
                "geofence_json TEXT, face_verification_required INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL, "
                "PRIMARY KEY (id));"
                "INSERT INTO sites_table VALUES ('s1', 't1', 'Bodega', NULL, NULL, 0, 1);"
                "CREATE TABLE check_in_points_table (id TEXT NOT NULL, tenant_id TEXT NOT NULL, site_id TEXT NOT NULL, "
                "name TEXT NOT NULL, lat REAL NOT NULL, lng REAL NOT NULL, radius_meters INTEGER NOT NULL DEFAULT 50, "
                "updated_at INTEGER NOT NULL, PRIMARY KEY (id));"
                "CREATE TABLE attendance_records_table (id TEXT NOT NULL, tenant_id TEXT NOT NULL, site_id TEXT NOT NULL, "
                "check_in_point_id TEXT, user_id TEXT NOT NULL, check_in_at INTEGER NOT NULL, check_out_at INTEGER, "
                "method TEXT NOT NULL, check_in_lat REAL, check_in_lng REAL, liveness_passed INTEGER, face_verified INTEGER, "
                "face_match_score REAL, remote_id TEXT, is_synced INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (id));"
                // a1: an unsent check-in; a2: an unsent check-in and its check-out, of another user; a3: sent.
                "INSERT INTO attendance_records_table (id, tenant_id, site_id, user_id, check_in_at, method, is_synced) "
                "VALUES ('a1', 't1', 's1', '101', 1765800000, 'gps', 0);"
                "INSERT INTO attendance_records_table (id, tenant_id, site_id, user_id, check_in_at, check_out_at, method, "
                "is_synced) VALUES ('a2', 't1', 's1', '102', 1765800000, 1765803600, 'gps', 0);"
                "INSERT INTO attendance_records_table (id, tenant_id, site_id, user_id, check_in_at, method, remote_id, "
                "is_synced) VALUES ('a3', 't1', 's1', '101', 1765700000, 'gps', '900', 1);"
                // a4: its check-in reached the back end, its check-out is still queued.
                "INSERT INTO attendance_records_table (id, tenant_id, site_id, user_id, check_in_at, method, remote_id, "
                "is_synced) VALUES ('a4', 't1', 's1', '101', 1765600000, 'gps', '901', 1);"
                "CREATE TABLE work_orders_table (id TEXT NOT NULL, tenant_id TEXT NOT NULL, title TEXT NOT NULL, "
                "site_id TEXT NOT NULL, assigned_to_id TEXT NOT NULL, status TEXT NOT NULL, due_date INTEGER NOT NULL, "
                "notes TEXT, updated_at INTEGER NOT NULL, PRIMARY KEY (id));"
                "INSERT INTO work_orders_table VALUES ('w1','t1','T','s1','7','in_progress',1,NULL,1);"
                "CREATE TABLE work_order_items_table (id TEXT NOT NULL, work_order_id TEXT NOT NULL, tenant_id TEXT NOT NULL, "
                "description TEXT NOT NULL, quantity INTEGER NOT NULL, status TEXT NOT NULL, notes TEXT, PRIMARY KEY (id));"
                "INSERT INTO work_order_items_table VALUES ('i1','w1','t1','Antena',2,'installed','ok');"
                "CREATE TABLE outbox_table (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, feature TEXT NOT NULL, "
                "operation TEXT NOT NULL, payload TEXT NOT NULL, status TEXT NOT NULL DEFAULT 'pending', "
                "attempts INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL);"
                "INSERT INTO outbox_table (feature, operation, payload, created_at) VALUES "
                "('attendance', 'check_in', '{\"client_id\":\"a1\"}', 1),"
                "('attendance', 'check_in', '{\"client_id\":\"a2\"}', 1),"
                "('attendance', 'check_out', '{\"record_id\":\"a2\",\"check_out_at\":\"2025-12-15T07:00:00.000\"}', 1),"
                "('work_orders', 'start', '{\"id\":\"w1\"}', 1),"
                "('work_orders', 'complete_item', '{\"item_id\":\"i1\",\"notes\":\"ok\"}', 1),"
                "('attendance', 'check_out', '{\"record_id\":\"gone\"}', 1),"
                "('attendance', 'check_in', 'not json', 1),"
                "('attendance', 'check_out', '{\"record_id\":\"a4\",\"check_out_at\":\"2025-12-13T07:00:00.000\"}', 1);"));
            // The number is stamped on the finished file, so AppDatabase meets an existing
            // database of that version and not an empty one to set up.
            old.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        for (int pass = 0; pass < 2; ++pass) { // opening again changes nothing
            // Capturing `dir` by reference is fine here, since the directory outlives the database
            // of each pass.
            auto db = std::make_shared<AppDatabase>(openConnection([&dir] { return dir.documentsPath(); }));
            // A file of version 5 is brought to 4 as well, so a newer file is converted rather
            // than refused.
            QCOMPARE(scalar(*db, QStringLiteral("PRAGMA user_version")), 4);
            // A table the schema does not know is dropped along with a foreign version, but left
            // alone in a file that already says 4.
            QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'projects_table'")),
                     version == 4 ? 1 : 0);
            // The old site s1 is gone in all three cases, version 4 included, so pass 0 finds 0
            // rows. Pass 1 finds 1, which shows that a second opening does not empty the table
            // again.
            QCOMPARE(waitForTask(db->sitesTable().select()).size(), size_t(pass)); // s2 from pass 0
            // With version 3 or 5 just a3 goes: it was sent and no entry mentions it. a4 was sent
            // too but must stay, because its queued check-out carries no user and gets 101 from
            // that record.
            QStringList records;
            for (const auto &r : waitForTask(db->attendanceRecordsTable().select({}, OrderBy{QStringLiteral("id")})))
                records << r.id + u':' + r.userId;
            // A sent record of another version is the back end's; one unsent, or one a queued entry
            // is about, is kept whatever the version.
            QCOMPARE(records, (version == 4 ? QStringList{"a1:101", "a2:102", "a3:101", "a4:101"}
                                            : QStringList{"a1:101", "a2:102", "a4:101"}));
            // A dash stands for a missing owner. The third entry names a2 and so gets 102; the
            // fourth names w1, assigned to 7; the fifth goes from i1 to w1 and ends at 7 too.
            // Entries without an owner keep the status pending, so it is the empty owner that sets
            // them apart.
            QStringList owners;
            for (const auto &e : waitForTask(db->outboxTable().select({}, OrderBy{QStringLiteral("id")})))
                owners << QStringLiteral("%1 %2/%3 %4")
                              .arg(e.operation, e.tenantId.value_or("-"), e.userId.value_or("-"), e.status);
            QCOMPARE(owners, (QStringList{"check_in t1/101 pending", "check_in t1/102 pending", "check_out t1/102 pending",
                                          "start t1/7 pending", "complete_item t1/7 pending", "check_out -/- pending",
                                          "check_in -/- pending", "check_out t1/101 pending"}));
            const auto items = waitForTask(db->workOrderItemsTable().select());
            // Work done on the device must outlast the migration: the item keeps its note, and
            // takes its new owner column from the order it belongs to.
            QCOMPARE(items.size(), size_t(1));
            QCOMPARE(items[0].userId, QStringLiteral("7"));
            QCOMPARE(items[0].notes, std::optional<QString>(QStringLiteral("ok")));
            QCOMPARE(waitForTask(db->workOrdersTable().select()).at(0).status, QStringLiteral("in_progress"));
            // the recreated cache has the current columns
            SitesTableCompanion site;
            site.id = QStringLiteral("s2");
            site.tenantId = QStringLiteral("t1");
            site.userId = QStringLiteral("101");
            site.name = QStringLiteral("Bodega");
            site.updatedAt = QDateTime::currentDateTime();
            // Inserted in the first pass alone, so that the second can tell whether reopening kept
            // the row.
            if (pass == 0)
                waitForTask(db->sitesTable().insert(site));
            // The next pass opens the same file, so this connection has to be finished with it
            // first.
            waitForTask(db->close());
        }
    }

    // A version-4 file written before the refusal column keeps every row and gains the column.
    void currentVersionGainsLateColumns()
    {
        test::TempAppDataDirectory dir;
        const QString file = dir.filePath(QStringLiteral("brindle_go.sqlite"));
        {
            SqliteConnection old;
            old.open(file);
            // The file holds this one table and already says version 4, so the version number
            // gives no hint that a column is absent; the table itself has to be looked at.
            old.exec(QStringLiteral(
                "CREATE TABLE attendance_records_table (id TEXT NOT NULL PRIMARY KEY, tenant_id TEXT NOT NULL, "
                "site_id TEXT NOT NULL, check_in_point_id TEXT, user_id TEXT NOT NULL, check_in_at INTEGER NOT NULL, "
                "check_out_at INTEGER, method TEXT NOT NULL, check_in_lat REAL, check_in_lng REAL, "
                "liveness_passed INTEGER, face_verified INTEGER, face_match_score REAL, remote_id TEXT, "
                "is_synced INTEGER NOT NULL DEFAULT 0);"
                "INSERT INTO attendance_records_table (id, tenant_id, site_id, user_id, check_in_at, method) "
                "VALUES ('a1', 't1', 's1', '101', 1765800000, 'gps');"
                "PRAGMA user_version = 4;"));
        }
        for (int pass = 0; pass < 2; ++pass) {
            auto db = std::make_shared<AppDatabase>(openConnection([&dir] { return dir.documentsPath(); }));
            const auto rows = waitForTask(db->attendanceRecordsTable().select());
            QCOMPARE(rows.size(), size_t(1));
            QCOMPARE(rows.front().id, QStringLiteral("a1"));
            // In pass 0 the old row reads null in the new column and is then given "no". Pass 1
            // must read "no" back, which would fail if opening added the column afresh or reset
            // its contents.
            QCOMPARE(rows.front().refusal, pass == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("no")));
            AttendanceRecordsTableCompanion refused;
            refused.refusal = std::optional<QString>(QStringLiteral("no"));
            waitForTask(db->attendanceRecordsTable().update(Where().eq("id", "a1"), refused));
            waitForTask(db->close());
        }
    }

    void timestampsAreWholeSecondsInLocalTime()
    {
        Fixture f;
        auto a = outboxEntry(QStringLiteral("a"));
        a.createdAt = at("2026-03-01T10:00:00.250Z");
        auto b = outboxEntry(QStringLiteral("b"));
        // Both fractions are cut, not rounded: .999 stays in second 10:00:00 and does not become
        // 10:00:01, so the two rows end up with equal times.
        b.createdAt = at("2026-03-01T10:00:00.999Z");
        waitForTask(f.db->outboxTable().insert(a));
        waitForTask(f.db->outboxTable().insert(b));
        const auto rows = waitForTask(f.db->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
        QCOMPARE(rows.at(0).createdAt, at("2026-03-01T10:00:00.000Z"));
        QCOMPARE(rows.at(0).createdAt, rows.at(1).createdAt);
        // Comparing two QDateTime values compares instants and ignores their zone, so the checks
        // above would pass for UTC as well; local time needs a check of its own.
        QCOMPARE(rows.at(0).createdAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(rows.at(0).createdAt.time().msec(), 0);
        // Reads the raw column, past the typed row, to pin the stored form: seconds since 1970,
        // not milliseconds or text.
        QCOMPARE(scalar(*f.db, QStringLiteral("SELECT created_at FROM outbox_table LIMIT 1")),
                 at("2026-03-01T10:00:00Z").toSecsSinceEpoch());
    }

    void booleanColumnsRejectOtherValues()
    {
        // The values 2 and -1 go in as raw SQL, past the typed companions, so the refusal has to
        // come from the database itself.
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 waitForTask(f.db->customStatement(QStringLiteral(
                                     "INSERT INTO attendance_records_table (id, tenant_id, site_id, user_id, "
                                     "check_in_at, method, is_synced) VALUES ('r', 't', 's', 'u', 1, 'gps', 2)"))));
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 waitForTask(f.db->customStatement(QStringLiteral(
                                     "INSERT INTO sites_table (id, tenant_id, name, updated_at, "
                                     "face_verification_required) VALUES ('s', 't', 'n', 1, -1)"))));
        // A refused insert must leave nothing behind.
        QVERIFY(waitForTask(f.db->attendanceRecordsTable().select()).empty());
    }

    void defaultsAndRequiredColumns()
    {
        Fixture f;
        for (int i = 0; i < 3; ++i)
            waitForTask(f.db->outboxTable().insert(outboxEntry(QString::number(i))));
        // outboxEntry sets neither status nor attempts, so "pending" and 0 are the table's
        // defaults; three inserts into a new table get the ids 1, 2 and 3.
        auto rows = waitForTask(f.db->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows.at(0).status, QStringLiteral("pending"));
        QCOMPARE(rows.at(0).attempts, 0);
        QCOMPARE(rows.at(2).id, 3);
        // ids of deleted rows are never reused
        waitForTask(f.db->outboxTable().remove(Where().eq("id", qint64(3))));
        // insert returns the new row's id. Entry 3 was the last one and is deleted, yet the next
        // gets 4, so an id seen once never comes to mean another entry.
        QCOMPARE(waitForTask(f.db->outboxTable().insert(outboxEntry(QStringLiteral("next")))), 4);

        CheckInPointsTableCompanion point;
        point.id = QStringLiteral("c1");
        point.tenantId = QStringLiteral("t1");
        point.userId = QStringLiteral("101");
        point.siteId = QStringLiteral("s1");
        point.name = QStringLiteral("Puerta");
        point.lat = 19.4;
        point.lng = -99.1;
        point.updatedAt = QDateTime::currentDateTime();
        waitForTask(f.db->checkInPointsTable().insert(point));
        // `point` leaves radiusMeters unset, so the 50 comes from the table.
        QCOMPARE(waitForTask(f.db->checkInPointsTable().getSingle(Where().eq("id", "c1"))).radiusMeters, 50);

        SitesTableCompanion site;
        site.id = QStringLiteral("s1");
        site.tenantId = QStringLiteral("t1");
        site.userId = QStringLiteral("101");
        site.name = QStringLiteral("Planta");
        site.updatedAt = QDateTime::currentDateTime();
        waitForTask(f.db->sitesTable().insert(site));
        const auto stored = waitForTask(f.db->sitesTable().getSingle(Where().eq("id", "s1")));
        // Neither field was set on `site`: the flag falls back to false, while the address, which
        // has no default, stays null and not an empty text.
        QCOMPARE(stored.faceVerificationRequired, false);
        QCOMPARE(stored.address, std::nullopt);

        // a required column without a default must be given
        SitesTableCompanion partial;
        partial.id = QStringLiteral("s2");
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.db->sitesTable().insert(partial)));
        // A column name cannot be bound like a value; it becomes part of the statement's text.
        // Anything that is not a column name has to end in an error.
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 waitForTask(f.db->sitesTable().select(Where().eq("name; DROP TABLE x", 1))));

        // some columns only, as stored, in the order named; only the table's own columns
        std::function<std::vector<SqlRow>(Transaction &)> some = [](Transaction &tx) {
            return tx.selectColumns<SitesTable>({QStringLiteral("address"), QStringLiteral("name")},
                                                Where().eq("id", "s1"));
        };
        const std::vector<SqlRow> picked = waitForTask(f.db->transaction(some));
        QCOMPARE(picked.size(), std::size_t(1));
        // The address was asked for first and so sits at index 0. A null arrives as
        // std::monostate, which keeps it apart from an empty text.
        QVERIFY(std::holds_alternative<std::monostate>(picked[0].at(0)));
        QCOMPARE(std::get<QString>(picked[0].at(1)), QStringLiteral("Planta"));
        // Starts with a real column name but goes on with more SQL, so it has to be judged as a
        // whole to be refused.
        std::function<std::vector<SqlRow>(Transaction &)> foreign = [](Transaction &tx) {
            return tx.selectColumns<SitesTable>({QStringLiteral("name FROM sites; --")});
        };
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.db->transaction(foreign)));
    }

    void partialUpdatesChangeOnlyGivenColumns()
    {
        Fixture f;
        // w1 and w2 start out the same, so w2 shows what the untouched columns of w1 should still
        // hold.
        waitForTask(f.db->workOrdersTable().insert(workOrder(QStringLiteral("w1"))));
        waitForTask(f.db->workOrdersTable().insert(workOrder(QStringLiteral("w2"))));
        WorkOrdersTableCompanion change;
        change.status = QStringLiteral("in_progress");
        change.updatedAt = at("2026-03-02T08:00:00Z");
        // update returns the number of rows it changed, so 1 also shows that the condition kept w2
        // out.
        QCOMPARE(waitForTask(f.db->workOrdersTable().update(Where().eq("id", "w1"), change)), 1);
        const auto w1 = waitForTask(f.db->workOrdersTable().getSingle(Where().eq("id", "w1")));
        const auto w2 = waitForTask(f.db->workOrdersTable().getSingle(Where().eq("id", "w2")));
        QCOMPARE(w1.status, QStringLiteral("in_progress"));
        QCOMPARE(w1.updatedAt, at("2026-03-02T08:00:00Z"));
        QCOMPARE(w1.title, w2.title);
        QCOMPARE(w1.notes, std::optional<QString>(QStringLiteral("llevar escalera")));
        QCOMPARE(w1.dueDate, w2.dueDate);
        QCOMPARE(w2.status, QStringLiteral("pending"));
        // present-with-null clears a nullable column
        WorkOrdersTableCompanion clear;
        // An unset field means "leave this column", as the update of w1 showed by keeping its
        // notes. Clearing a column therefore needs a value that is present and holds null.
        clear.notes = presentNull<QString>();
        waitForTask(f.db->workOrdersTable().update(Where().eq("id", "w2"), clear));
        QCOMPARE(waitForTask(f.db->workOrdersTable().getSingle(Where().eq("id", "w2"))).notes, std::nullopt);
    }

    void transactionsAndBatchesAreAtomic()
    {
        Fixture f;
        // Both inserts have succeeded when this throws, so two empty tables afterwards mean that
        // earlier work was undone in both, not that it never ran.
        auto failing = [](Transaction &tx) {
            tx.insert<OutboxTable>(outboxEntry(QStringLiteral("check_in")));
            tx.insert<WorkOrdersTable>(workOrder(QStringLiteral("w1")));
            throw std::runtime_error("power cut");
        };
        // The callback's exception travels through the task to whoever awaits it, so a caller can
        // react to the failure.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, waitForTask(f.db->transaction<void>(failing)));
        QVERIFY(waitForTask(f.db->outboxTable().select()).empty());
        QVERIFY(waitForTask(f.db->workOrdersTable().select()).empty());

        // a batch of upserts: existing keys get their given columns updated
        waitForTask(f.db->workOrdersTable().insert(workOrder(QStringLiteral("w1"))));
        // w1 is already stored, so a plain insert would clash on its key. The batch updates w1 and
        // adds w2, which gives two rows, not three.
        auto renamed = workOrder(QStringLiteral("w1"));
        renamed.title = QStringLiteral("Cambiar antena");
        waitForTask(f.db->batch([renamed](Transaction &tx) {
            tx.insertAllOrUpdate<WorkOrdersTable>({renamed, workOrder(QStringLiteral("w2"))});
        }));
        const auto rows = waitForTask(f.db->workOrdersTable().select({}, OrderBy{QStringLiteral("id")}));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows.at(0).title, QStringLiteral("Cambiar antena"));

        const qint64 id = waitForTask(f.db->transaction<qint64>(
            [](Transaction &tx) { return tx.insert<OutboxTable>(outboxEntry(QStringLiteral("x"))); }));
        // The entry inserted before the simulated power cut had its id undone with it: this one is
        // the first to be committed and gets 1, not 2. The value also shows that a transaction
        // hands its callback's result to the caller.
        QCOMPARE(id, 1);
    }

    // Unflushed batches commit without a sync and without a checkpoint, also when one fails;
    // whatever comes after them (a read, a write, a failed batch) is flushed and checkpointed again.
    void deferredBatchesLeaveLaterWorkFlushed()
    {
        Fixture f;
        using Mode = QPair<qint64, qint64>; // synchronous, pages before a checkpoint
        // Reads the settings over the transaction's own connection, from inside the batch, because
        // they are put back for whatever runs next and could not be seen from outside.
        auto mode = [](Transaction &tx) {
            auto one = [&tx](const QString &pragma) { return std::get<qint64>(tx.connection().query(pragma).at(0).at(0)); };
            return Mode(one(QStringLiteral("PRAGMA synchronous")), one(QStringLiteral("PRAGMA wal_autocheckpoint")));
        };
        QList<Mode> seen;
        auto record = [&seen, mode](Transaction &tx) { seen << mode(tx); };
        waitForTask(f.db->deferredBatch(record));
        waitForTask(f.db->deferredBatch(record));
        // The settings are noted before the throw, so the failing batch counts in `seen` too. The
        // two queries after it then check that the failure did not leave the connection unflushed.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, waitForTask(f.db->deferredBatch([&seen, mode](Transaction &tx) {
            seen << mode(tx);
            throw std::runtime_error("refused");
        })));
        QCOMPARE(scalar(*f.db, QStringLiteral("PRAGMA synchronous")), 2);
        QCOMPARE(scalar(*f.db, QStringLiteral("PRAGMA wal_autocheckpoint")), 1000);
        waitForTask(f.db->deferredBatch(record));
        // Follows a deferred batch directly, with no read in between, so an ordinary batch must
        // get the flushed settings by itself.
        waitForTask(f.db->batch(record));
        // Synchronous 1 is NORMAL, which in WAL mode commits without a sync; a limit of 0 pages
        // turns automatic checkpoints off.
        const Mode deferred(1, 0);
        const Mode flushed(2, 1000);
        // In order: two deferred batches, the one that throws, one more after the queries, and the
        // ordinary batch.
        QCOMPARE(seen, (QList<Mode>{deferred, deferred, deferred, deferred, flushed}));
    }

    void statementsRunInIssueOrderOffTheUiThreadBehindIt()
    {
        Fixture f;
        // The tasks are kept, not awaited, so all the inserts are issued before any result is
        // asked for.
        std::vector<QCoro::Task<qint64>> pending;
        for (int i = 0; i < 50; ++i)
            pending.push_back(f.db->outboxTable().insert(outboxEntry(QString::number(i))));
        // Waits for the select alone. It can see 50 rows only if statements run in the order they
        // were issued, and the operations, equal to their position by id, show the same for the
        // inserts.
        const auto rows = waitForTask(f.db->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
        QCOMPARE(rows.size(), size_t(50)); // queued after all 50 inserts
        for (int i = 0; i < 50; ++i)
            QCOMPARE(rows.at(size_t(i)).operation, QString::number(i));
        QThread *dbThread = nullptr;
        int dbNice = 0;
        // Writing to locals by reference from another thread works because waitForTask returns
        // only after the callback has run.
        waitForTask(f.db->transaction<void>([&dbThread, &dbNice](Transaction &) {
            dbThread = QThread::currentThread();
            // On Linux the nice value belongs to a thread, so asking with the thread's id gives
            // the database thread's own value and not that of the whole process.
            dbNice = getpriority(PRIO_PROCESS, gettid());
        }));
        QVERIFY(dbThread && dbThread != QThread::currentThread());
        // The UI thread wins a core over the database thread's work.
        QCOMPARE(dbNice, std::min(getpriority(PRIO_PROCESS, gettid()) + 10, 19));
    }

    // A file that cannot be read is moved aside byte for byte, its log with it, and a fresh
    // database takes its place at once; a sound file opens as it is.
    void unreadableFileIsKeptAndReplaced_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sound") << "none";
        QTest::newRow("not SQLite") << "random";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("corrupted page") << "page";
        QTest::newRow("emptied, log left") << "empty";
    }
    void unreadableFileIsKeptAndReplaced()
    {
        QFETCH(QString, damage);
        test::TempAppDataDirectory dir;
        const QString file = dir.filePath(QStringLiteral("brindle_go.sqlite"));
        const auto openDb = [&dir] {
            const QString path = dir.documentsPath();
            return std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        };
        {
            auto db = openDb(); // a sound file of many pages
            waitForTask(db->batch([](Transaction &tx) {
                for (int i = 0; i < 300; ++i)
                    tx.insert<OutboxTable>(outboxEntry(QString(200, QLatin1Char('x')) + QString::number(i)));
            }));
            waitForTask(db->close());
        }
        // A file that is absent or cannot be opened reads as empty here.
        const auto contents = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        QByteArray bytes = contents(file);
        // 300 entries of more than 200 characters come to over 60,000 bytes, well past these
        // 32,768, so there are enough pages to damage one in the middle.
        QVERIFY(bytes.size() > 8 * 4096);
        QByteArray wal;
        // A fixed seed makes the same noise on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        const auto noise = [&random](qsizetype size) {
            QByteArray b(size, Qt::Uninitialized);
            for (char &c : b)
                c = char(random.bounded(256));
            return b;
        };
        if (damage == QLatin1String("random")) {
            bytes = noise(bytes.size());
            wal = noise(8192);
        } else if (damage == QLatin1String("truncated")) {
            // The first half stays as it was, so the file still begins like a proper database and
            // the damage shows only further on.
            bytes.truncate(bytes.size() / 2);
        } else if (damage == QLatin1String("empty")) {
            // SQLite takes a file of zero length for a valid, empty database, so the log left
            // beside it is the one sign that there was data.
            bytes.clear();
            wal = noise(8192);
        } else if (damage == QLatin1String("page")) {
            // Overwrites the start of the middle page and keeps the file's length. With 20 pages
            // the offset is 4096 * 10 = 40960, where the eleventh page begins.
            bytes.replace(4096 * (bytes.size() / 4096 / 2), 64, QByteArray(64, '\xff'));
        }
        write(file, bytes);
        if (!wal.isEmpty())
            write(file + QLatin1String("-wal"), wal);

        auto db = openDb();
        QObject receiver;
        QStringList reported;
        // Connected before the first statement, because the recovery it reports happens while that
        // statement opens the file.
        QObject::connect(db->notices(), &DatabaseNotices::recovered, &receiver,
                         [&reported](const QString &keptAt, int, int) { reported << keptAt; });
        // ignoreMessage also fails the test when the message does not come, so it is set up only
        // where damage is expected.
        if (damage != QLatin1String("none"))
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Local data could not be read .*kept at")));
        waitForTask(db->outboxTable().insert(outboxEntry(QStringLiteral("after")))); // the first statement opens
        const qint64 rows = scalar(*db, QStringLiteral("SELECT count(*) FROM outbox_table"));
        const QStringList aside =
            QDir(dir.documentsPath()).entryList(QStringList{QStringLiteral("brindle_go.sqlite.damaged-*")}, QDir::Files);
        if (damage == QLatin1String("none")) {
            // The 300 entries written before plus the one called "after".
            QCOMPARE(rows, 301);
            QVERIFY(aside.isEmpty());
            QVERIFY(!db->recovery());
            // A report could still be waiting in the event loop; delivering it first gives the
            // emptiness check below its meaning.
            QCoreApplication::processEvents();
            QVERIFY(reported.isEmpty());
            waitForTask(db->close());
            return;
        }
        QVERIFY(db->recovery());
        // The 1 is the entry inserted above, and the rest are those brought over from the damaged
        // file, so the sum holds however many could be read.
        QCOMPARE(rows, 1 + db->recovery()->salvaged.entries); // a fresh database, usable at once
        QCOMPARE(scalar(*db, QStringLiteral("PRAGMA user_version")), 4);
        const QString kept = db->recovery()->keptAt;
        QCOMPARE(QFileInfo(kept).absolutePath(), QFileInfo(file).absolutePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^brindle_go\\.sqlite\\.damaged-\\d{8}-\\d{6}$"))
                     .match(QFileInfo(kept).fileName())
                     .hasMatch(),
                 qPrintable(kept));
        QVERIFY(aside.contains(QFileInfo(kept).fileName()));
        // `bytes` is the damaged content as written, so this also shows that trying to open the
        // file did not alter it before it was moved.
        QVERIFY(contents(kept) == bytes);
        if (!wal.isEmpty())
            QVERIFY(contents(kept + QLatin1String("-wal")) == wal);
        // The notice may arrive through the event loop, later than the statement's result, hence
        // the waiting comparison.
        QTRY_COMPARE(reported, QStringList{kept});
        waitForTask(db->close());
    }

    // What the device keeps is its user's alone, whatever the umask: a fresh install is created
    // owner-only, and an earlier install's folder and files (the database, its log and shared
    // memory, a damaged file set aside) are tightened when the database opens.
    void dataStaysWithItsUser_data()
    {
        QTest::addColumn<bool>("earlierInstall");
        QTest::newRow("fresh install") << false;
        QTest::newRow("earlier install") << true;
    }
    void dataStaysWithItsUser()
    {
        QFETCH(bool, earlierInstall);
        // With this umask new files would normally get 0644 and new folders 0755, readable by
        // others, so owner-only modes must come from the app. The umask belongs to the whole
        // process; the guard restores it even when a failed check leaves the test early.
        const mode_t umaskBefore = umask(022);
        const auto restoreUmask = qScopeGuard([umaskBefore] { umask(umaskBefore); });
        QTemporaryDir root;
        // A folder that does not exist yet: in the fresh case, opening the database has to create
        // it.
        const QString folder = root.filePath(QStringLiteral("data"));
        const QString file = QDir(folder).filePath(QStringLiteral("brindle_go.sqlite"));
        const QString aside = file + QStringLiteral(".damaged-20250101-000000");
        // Gives the permission bits, or -1 for a missing path, which matches no expected mode and
        // so fails the check.
        const auto modeOf = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        SqliteConnection earlier; // an earlier app still has the file open: its log and shared memory exist
        if (earlierInstall) {
            QVERIFY(QDir().mkpath(folder));
            // QFile::Permissions has one hex digit each for owner, user, group and others, so
            // 0x7755 is mode 0755.
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
            earlier.open(file);
            earlier.exec(QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE t (k INTEGER); INSERT INTO t VALUES (1);"));
            QFile damaged(aside);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            // These checks make sure the earlier install really starts out readable by others;
            // otherwise the test could pass with nothing tightened.
            QCOMPARE(modeOf(aside), 0644);
            QCOMPARE(modeOf(file), 0644);
            QCOMPARE(modeOf(file + QStringLiteral("-wal")), 0644);
            QCOMPARE(modeOf(folder), 0755);
        }
        auto db = std::make_shared<AppDatabase>(openConnection([folder] { return folder; }));
        waitForTask(db->outboxTable().insert(outboxEntry(QStringLiteral("check_in"))));
        QCOMPARE(modeOf(folder), 0700);
        // Looked at while the database is open, because SQLite normally removes the log and shared
        // memory when the last connection closes.
        QStringList files{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
        if (earlierInstall)
            files << aside;
        for (const QString &path : files)
            QVERIFY2(modeOf(path) == 0600, qPrintable(QStringLiteral("%1: %2").arg(path).arg(modeOf(path), 0, 8)));
        waitForTask(db->close());
        earlier.close();
    }

    // What can still be read of a damaged file comes back into the fresh one, each row under its
    // owner and queued changes in their order: a bad page of the queue costs only the entries on
    // it. The kept file stays as it was, with nothing new beside it.
    void damagedFileGivesBackWhatCanBeRead()
    {
        test::TempAppDataDirectory dir;
        const QString file = dir.filePath(QStringLiteral("brindle_go.sqlite"));
        const auto openDb = [&dir] {
            const QString path = dir.documentsPath();
            return std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        };
        std::vector<AttendanceRecordsTableData> records;
        std::vector<OutboxTableData> entries;
        qint64 queueFirstPage = 0, queueLastPage = 0;
        {
            auto db = openDb();
            waitForTask(db->batch([](Transaction &tx) {
                // The three records differ in what recovery must keep: the last belongs to user 8,
                // the others to 7, and just the first is marked as sent.
                for (int i = 0; i < 3; ++i) {
                    AttendanceRecordsTableCompanion r;
                    r.id = QStringLiteral("rec-%1").arg(i);
                    r.tenantId = QStringLiteral("t1");
                    r.siteId = QStringLiteral("s1");
                    r.userId = i == 2 ? QStringLiteral("8") : QStringLiteral("7");
                    r.checkInAt = at("2026-03-01T08:00:00Z").addSecs(i * 3600);
                    r.method = QStringLiteral("gps");
                    r.isSynced = i == 0;
                    tx.insert<AttendanceRecordsTable>(r);
                }
            }));
            // The queue is still empty, so pages added from here on hold its entries. Counting
            // pages before and after the second batch gives the range in which to place the
            // damage.
            queueFirstPage = scalar(*db, QStringLiteral("PRAGMA page_count")) + 1;
            waitForTask(db->batch([](Transaction &tx) {
                for (int i = 0; i < 300; ++i) {
                    OutboxTableCompanion e = outboxEntry(QStringLiteral("check_out"));
                    e.payload = QStringLiteral("{\"record_id\":\"rec-%1\",\"pad\":\"%2\"}").arg(i).arg(QString(200, u'x'));
                    e.tenantId = std::optional<QString>(QStringLiteral("t1"));
                    // Owners alternate, so a recovery that gave all entries to one user would fail
                    // the row by row comparison.
                    e.userId = std::optional<QString>(i % 2 ? QStringLiteral("8") : QStringLiteral("7"));
                    tx.insert<OutboxTable>(e);
                }
            }));
            queueLastPage = scalar(*db, QStringLiteral("PRAGMA page_count"));
            records = waitForTask(db->attendanceRecordsTable().select({}, OrderBy{QStringLiteral("id")}));
            entries = waitForTask(db->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
            waitForTask(db->close());
        }
        QVERIFY(queueLastPage - queueFirstPage > 10);
        QByteArray bytes;
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Pages count from 1, so page n starts at 4096 * (n - 1). For a queue on pages 20 to
            // 40 this hits page 30, at offset 118784.
            f.seek(4096 * ((queueFirstPage + queueLastPage) / 2 - 1)); // a page of the queue
            f.write(QByteArray(64, '\xff'));
            f.seek(0);
            // Taken after the damage, to compare with the kept file at the end.
            bytes = f.readAll();
        }

        auto db = openDb();
        QObject receiver;
        QList<QList<int>> reported;
        QObject::connect(db->notices(), &DatabaseNotices::recovered, &receiver,
                         [&reported](const QString &, int r, int e) { reported << QList<int>{r, e}; });
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Local data could not be read")));
        // This select is the first statement: it opens the file, sets off the recovery, and then
        // reads from the fresh database.
        const auto back = waitForTask(db->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
        QVERIFY(db->recovery());
        const DatabaseSalvage salvaged = db->recovery()->salvaged;
        // The records were written before the queue grew, on pages away from the damaged one, so
        // all three must come back.
        QCOMPARE(salvaged.records, 3);
        QCOMPARE(waitForTask(db->attendanceRecordsTable().select({}, OrderBy{QStringLiteral("id")})), records);
        QCOMPARE(salvaged.entries, int(back.size()));
        // One 4096-byte page holds fewer than 20 of these entries, so more than 250 must survive.
        // Fewer than 300 shows that the damage did hit the queue.
        QVERIFY2(back.size() > 250 && back.size() < 300, qPrintable(QString::number(back.size())));
        // The original ids run from 1 to 300 without gaps, so the entry with id n is found at
        // index n - 1.
        for (const OutboxTableData &e : back)
            QCOMPARE(e, entries.at(size_t(e.id - 1))); // same id, owner, payload and state
        QCOMPARE(back.back().id, 300); // entries after the bad page too
        QTRY_COMPARE(reported, (QList<QList<int>>{{3, salvaged.entries}}));

        waitForTask(db->outboxTable().insert(outboxEntry(QStringLiteral("next"))));
        // Numbering goes on after the highest id brought back: the new entry gets 301 and does not
        // fill a gap left by a lost one.
        QCOMPARE(scalar(*db, QStringLiteral("SELECT max(id) FROM outbox_table")), 301);
        const QString kept = db->recovery()->keptAt;
        QFile keptFile(kept);
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QVERIFY(keptFile.readAll() == bytes);
        const QString keptName = QFileInfo(kept).fileName();
        // The listed names are the database, the kept file, and the log and shared memory of each.
        // Any other file would be something the recovery left lying about.
        for (const QString &name : QDir(dir.documentsPath()).entryList(QDir::Files))
            QVERIFY2(QStringList({"brindle_go.sqlite", "brindle_go.sqlite-wal", "brindle_go.sqlite-shm", keptName,
                                  keptName + "-wal", keptName + "-shm"})
                         .contains(name),
                     qPrintable(name));
        waitForTask(db->close());
    }

    // A statement run again (it is kept prepared) takes its new values, still works after it
    // failed, sees columns added since it was first run, and leaves no read open that would
    // hold up a checkpoint of another connection; closing and reopening starts clean.
    void statementsRunAgainWithTheirNewValues()
    {
        test::TempAppDataDirectory dir;
        const QString file = dir.filePath(QStringLiteral("kept.sqlite"));
        SqliteConnection c;
        c.open(file);
        c.exec(QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT NOT NULL);"));
        const QString insert = QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?)");
        const QString read = QStringLiteral("SELECT * FROM t WHERE k = ?");
        // Joins the cells of the rows found with commas and writes null as a word, so "3,c,null"
        // shows a column that is there but empty. No row gives an empty text.
        const auto text = [&c, &read](qint64 k) {
            const auto rows = c.query(read, {k});
            QStringList out;
            for (const auto &row : rows) {
                for (const auto &value : row) {
                    QString cell = QStringLiteral("null");
                    if (!std::holds_alternative<std::monostate>(value))
                        fromSql(value, cell);
                    out << cell;
                }
            }
            return out.join(u',');
        };
        QCOMPARE(c.execute(insert, {qint64(1), QStringLiteral("a")}), 1);
        QCOMPARE(c.execute(insert, {qint64(2), QStringLiteral("b")}), 1);
        QCOMPARE(text(1), QStringLiteral("1,a"));
        QCOMPARE(text(2), QStringLiteral("2,b"));
        QCOMPARE(text(3), QString());
        // Key 1 is taken, so the statement fails while running, after its values were bound.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, c.execute(insert, {qint64(1), QStringLiteral("again")}));
        // One value for two placeholders. SQLite keeps bound values when a statement is reset, so
        // the text from the run before must not slip into the place left open.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, c.execute(insert, {qint64(4)}));
        // The same statement again, right after two failures: neither may leave it unusable.
        QCOMPARE(c.execute(insert, {qint64(3), QStringLiteral("c")}), 1);
        c.exec(QStringLiteral("ALTER TABLE t ADD COLUMN w TEXT"));
        // The SELECT * was first run with two columns and must now return three, so its kept form
        // has to follow the changed table.
        QCOMPARE(text(3), QStringLiteral("3,c,null"));

        SqliteConnection other;
        other.open(file);
        qint64 busy = -1;
        // The first column of the result is 1 if something blocked the checkpoint. TRUNCATE needs
        // all readers to be done with the log, so a select left unfinished on `c` would show here.
        fromSql(other.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).at(0).at(0), busy);
        QCOMPARE(busy, 0);
        other.close();

        c.close();
        c.open(file);
        // Prepared statements belong to the connection that made them, so after a close the same
        // SQL has to be prepared anew.
        QCOMPARE(text(2), QStringLiteral("2,b,null"));
    }

    void closedDatabaseRefusesStatements()
    {
        Fixture f;
        // Makes sure the database has really been opened. The select after the close must then
        // fail, and not open the file again as a first statement would.
        waitForTask(f.db->outboxTable().insert(outboxEntry(QStringLiteral("a"))));
        waitForTask(f.db->close());
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.db->outboxTable().select()));
    }
};

// Runs the tests with an event loop but without a display, which nothing here needs.
QTEST_GUILESS_MAIN(TstAppDatabase)
#include "tst_app_database.moc"
