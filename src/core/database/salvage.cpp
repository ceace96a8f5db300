#include "core/database/app_database.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcSalvage, "brindle.database.salvage")

namespace brindle {

namespace {

// The columns of `table` in the damaged file that the fresh table has too; none when the damaged
// file's schema cannot be read or lacks the table.
QStringList sharedColumns(SqliteConnection &from, const QString &table, const QStringList &wanted)
{
    QStringList shared;
    try {
        from.forEachRow(QStringLiteral("PRAGMA table_info(%1)").arg(sql::quote(table)), {}, [&](SqlRow &&column) {
            QString name;
            fromSql(column.at(1), name);
            if (wanted.contains(name))
                shared << name;
        });
    } catch (const DatabaseException &e) {
        qCWarning(lcSalvage) << "the layout of" << table << "cannot be read:" << e.what();
        return {};
    }
    return shared;
}

// Copies the rows of `table` that can still be read, in rowid order. Past a row or a page that
// cannot be read the reading goes on further along, one rowid beyond it and then ever further,
// so a bad page costs its own rows and not the ones after it. Returns the rows copied.
int copyReadableRows(SqliteConnection &from, SqliteConnection &into, const QString &table, const QStringList &columns)
{
    if (columns.isEmpty())
        return 0;
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << sql::quote(c);
        marks << QStringLiteral("?");
    }
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                               .arg(quoted.join(QStringLiteral(", ")), sql::quote(table));
    // A row the fresh table refuses (a required value missing, a check failing) is left out.
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                               .arg(sql::quote(table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    constexpr qint64 last = std::numeric_limits<qint64>::max();
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 skip = 0;
    int copied = 0, unreadable = 0;
    for (int attempts = 0; attempts < 10000; ++attempts) {
        try {
            from.forEachRow(select, {after + skip}, [&](SqlRow &&row) {
                qint64 rowid = after;
                fromSql(row.front(), rowid);
                after = std::max(after, rowid);
                skip = 0;
                row.erase(row.begin());
                try {
                    copied += into.execute(insert, row);
                } catch (const DatabaseException &) {
                    ++unreadable;
                }
            });
            break; // read to its end
        } catch (const DatabaseException &) {
            ++unreadable;
            skip = skip == 0 ? 1 : skip * 2;
            if (skip > last / 2 || after > last - skip)
                break;
        }
    }
    if (unreadable > 0)
        qCWarning(lcSalvage) << table << ":" << copied << "row(s) recovered," << unreadable << "place(s) could not be read";
    return copied;
}

} // namespace

DatabaseSalvage AppDatabase::salvage(SqliteConnection &into, const QString &damaged)
{
    // What only this device has: the user's records, orders and queued changes. The caches of
    // sites and points come back from the back end.
    struct Source {
        QString table;
        QStringList columns;
    };
    const Source sources[] = {
        {QString::fromUtf8(AttendanceRecordsTable::name), sql::columnNames<AttendanceRecordsTable>()},
        {QString::fromUtf8(WorkOrdersTable::name), sql::columnNames<WorkOrdersTable>()},
        {QString::fromUtf8(WorkOrderItemsTable::name), sql::columnNames<WorkOrderItemsTable>()},
        {QString::fromUtf8(OutboxTable::name), sql::columnNames<OutboxTable>()},
    };
    // Read from a copy: SQLite may change a file it opens even to read (it dropped the log of
    // an emptied one), and the kept file must stay as it was.
    const QString copy = damaged + QStringLiteral(".reading");
    const auto removeCopy = [&copy] {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(copy + QLatin1String(suffix));
    };
    removeCopy();
    DatabaseSalvage salvaged;
    if (!QFile::copy(damaged, copy) ||
        (QFile::exists(damaged + QStringLiteral("-wal")) && !QFile::copy(damaged + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))) {
        qCWarning(lcSalvage) << "nothing could be recovered from" << damaged << ": it cannot be copied to be read";
        removeCopy();
        return salvaged;
    }
    {
        SqliteConnection from;
        try {
            from.open(copy, SqliteConnection::Access::ReadOnly);
            into.exec(QStringLiteral("BEGIN IMMEDIATE"));
            int counts[4] = {};
            for (int i = 0; i < 4; ++i)
                counts[i] = copyReadableRows(from, into, sources[i].table,
                                             sharedColumns(from, sources[i].table, sources[i].columns));
            into.exec(QStringLiteral("COMMIT"));
            salvaged = DatabaseSalvage{counts[0], counts[3]};
        } catch (const std::exception &e) {
            into.rollbackQuietly();
            qCWarning(lcSalvage) << "nothing could be recovered from" << damaged << ":" << e.what();
        }
    }
    removeCopy();
    qCInfo(lcSalvage).noquote() << "recovered from" << damaged << ":" << salvaged.records << "attendance record(s),"
                                << salvaged.entries << "queued change(s)";
    return salvaged;
}

} // namespace brindle
