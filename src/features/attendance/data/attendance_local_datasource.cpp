/*
 * Keeps attendance rows and their outbox entries in step in the local database. The static steps
 * work inside a transaction that is already running, and the coroutines wrap such steps in one of
 * their own, so a row and its queued entry change together. A row and its "check_in" entry are
 * tied by the client id, which is the row's id and the payload's "client_id"; a check-out entry
 * names the row by "record_id". Check-in and check-out queue work, and acceptance, refusal or a
 * close by the back end later settles it.
 */
#include "features/attendance/data/attendance_local_datasource.h"

#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_outbox_payload.h"

#include <QJsonDocument>

namespace brindle {

Q_LOGGING_CATEGORY(lcAttendanceStore, "brindle.attendance.store")

AttendanceRecordsTableData AttendanceLocalDatasource::insertCheckIn(Transaction &tx,
                                                                    const AttendanceRecordsTableCompanion &values)
{
    tx.insert<AttendanceRecordsTable>(values);
    // The row is read back so the caller gets what the table now holds. `values` must carry an id,
    // since the lookup goes by it.
    auto row = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", values.id.value_or(QString())));
    if (!row)
        throw DatabaseException("no element: the inserted attendance row was not found");
    return *row;
}

AttendanceRecordsTableData AttendanceLocalDatasource::updateCheckOut(Transaction &tx, const QDateTime &checkOutAt,
                                                                     const QString &recordId)
{
    AttendanceRecordsTableCompanion change;
    change.checkOutAt = std::optional<QDateTime>(checkOutAt);
    // The new check-out is a change the back end has not seen, so even a row synced at check-in
    // counts as unsynced again until markSynced.
    change.isSynced = false;
    tx.update<AttendanceRecordsTable>(Where().eq("id", recordId), change);
    // An update that matches no row does not fail by itself; this read is what turns an unknown id
    // into an exception.
    auto row = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", recordId));
    if (!row)
        throw DatabaseException("no element: no attendance record " + recordId.toStdString());
    return *row;
}

QCoro::Task<std::vector<AttendanceRecordsTableData>> AttendanceLocalDatasource::getHistory(QDateTime from, QDateTime to,
                                                                                          EntryOwner owner)
{
    // The coroutine holds its own reference to the database and takes its arguments by value, so
    // neither this object nor the caller's variables must outlive the wait. The other coroutines
    // here do the same.
    auto db = m_db;
    std::function<std::vector<AttendanceRecordsTableData>(Transaction &)> read = [from, to, owner](Transaction &tx) {
        // Both ends of the range are included. The order matters because of the limit: with 250
        // rows in the range, the newest 200 come back and the oldest 50 are left out.
        auto rows = sql::select<AttendanceRecordsTable>(
            tx.connection(),
            Where().eq("tenant_id", owner.tenantId).eq("user_id", owner.userId).ge("check_in_at", from).le("check_in_at", to),
            OrderBy{QStringLiteral("check_in_at"), true}, historyLimit);
        return rows;
    };
    co_return co_await db->transaction(read);
}

// Synced and unsynced rows count alike, so a check-in still waiting in the outbox can already be
// closed. An open record at another site is not found.
QCoro::Task<std::optional<AttendanceRecordsTableData>> AttendanceLocalDatasource::getActiveRecord(QString siteId,
                                                                                                 EntryOwner owner)
{
    auto db = m_db;
    // A check-in refused for good never opened anything: the worker may check in again.
    const Where open =
        Where().eq("tenant_id", owner.tenantId).eq("user_id", owner.userId).eq("site_id", siteId).isNull("check_out_at").isNull("refusal");
    auto rows = co_await db->attendanceRecordsTable().select(open);
    if (rows.empty())
        co_return std::nullopt;
    co_return rows.front();
}

QCoro::Task<std::optional<AttendanceRecordsTableData>> AttendanceLocalDatasource::getRecord(QString id)
{
    auto db = m_db;
    co_return co_await db->attendanceRecordsTable().getSingleOrNull(Where().eq("id", id));
}

void AttendanceLocalDatasource::markSynced(Transaction &tx, const QString &id, const std::optional<QString> &remoteId)
{
    AttendanceRecordsTableCompanion change;
    // Without a back-end id the column is left out of the update, so an id stored earlier stays.
    if (remoteId)
        change.remoteId = std::optional<QString>(*remoteId);
    change.isSynced = true;
    // An acceptance overrides an earlier refusal; if the reason stayed, getActiveRecord would go
    // on passing over the row while it is open.
    change.refusal = std::optional<QString>();
    tx.update<AttendanceRecordsTable>(Where().eq("id", id), change);
}

void AttendanceLocalDatasource::placeTimes(Transaction &tx, const QString &id, const std::optional<QDateTime> &checkInAt,
                                           const std::optional<QDateTime> &checkOutAt)
{
    // With neither time given there is no column to write. A single given time leaves the other as
    // it was.
    if (!checkInAt && !checkOutAt)
        return;
    AttendanceRecordsTableCompanion change;
    if (checkInAt)
        change.checkInAt = *checkInAt;
    if (checkOutAt)
        change.checkOutAt = std::optional<QDateTime>(*checkOutAt);
    tx.update<AttendanceRecordsTable>(Where().eq("id", id), change);
}

QCoro::Task<> AttendanceLocalDatasource::recordRefusal(OutboxTableData entry, QString recordId, QString reason,
                                                      bool entryLeaves)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [entry, recordId, reason, entryLeaves](Transaction &tx) {
        AttendanceRecordsTableCompanion change;
        change.refusal = std::optional<QString>(reason);
        // The is_synced condition keeps a late refusal from marking a record the back end already
        // holds.
        tx.update<AttendanceRecordsTable>(Where().eq("id", recordId).eq("is_synced", false), change);
        // When the entry stays, only the reason is noted and the outbox is untouched.
        if (!entryLeaves)
            return;
        tx.remove<OutboxTable>(Where().eq("id", entry.id));
        // A refused check-out takes nothing else with it, because its check-in stands on its own.
        if (entry.operation != QLatin1String("check_in"))
            return;
        // A check-out of a record the back end never took cannot be sent either.
        for (const OutboxTableData &other : tx.select<OutboxTable>(Where().eq("feature", feature).eq("operation", "check_out"))) {
            // Entries are matched by the record they name. If the check-in of record A is refused
            // while check-outs of A and B are queued, A's check-out goes and B's stays.
            if (attendanceEntryRecord(other) != recordId)
                continue;
            tx.remove<OutboxTable>(Where().eq("id", other.id));
            qCInfo(lcAttendanceStore) << "queued check-out" << other.id << "dropped: the check-in of record" << recordId
                                      << "was refused for good";
        }
    };
    co_await db->transaction(work);
}

// Writes the row alone, with no outbox entry, so nothing is queued to send it; checkInTransaction
// is the one that queues.
QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::insertCheckIn(AttendanceRecordsTableCompanion values)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [values](Transaction &tx) {
        return insertCheckIn(tx, values);
    };
    co_return co_await db->transaction(work);
}

// The payload's "client_id" must equal the row's id, because markCheckInAccepted and
// dropRefusedCheckIn find the queued entry by it.
QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::checkInTransaction(AttendanceRecordsTableCompanion values,
                                                                                     QJsonObject payload)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [values, payload](Transaction &tx) {
        auto row = insertCheckIn(tx, values);
        // The owner comes from the stored row, so the entry cannot belong to anyone else than the
        // record does.
        outbox::add(tx, feature, QStringLiteral("check_in"), payload, EntryOwner{row.tenantId, row.userId});
        return row;
    };
    co_return co_await db->transaction(work);
}

// The queued "check_in" entry of one client id, if it is still there.
static std::optional<qint64> checkInEntryOf(Transaction &tx, const QString &clientId)
{
    // The client id lies inside the payload's JSON text, so the query narrows by feature and
    // operation and each payload is then parsed in turn.
    const auto entries = tx.select<OutboxTable>(Where().eq("feature", "attendance").eq("operation", "check_in"));
    for (const auto &e : entries)
        if (QJsonDocument::fromJson(e.payload.toUtf8()).object().value(QStringLiteral("client_id")).toString() == clientId)
            return e.id;
    return std::nullopt;
}

QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::markCheckInAccepted(QString clientId, QString remoteId)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [clientId, remoteId](Transaction &tx) {
        AttendanceRecordsTableCompanion change;
        change.remoteId = std::optional<QString>(remoteId);
        change.isSynced = true;
        change.refusal = std::optional<QString>();
        tx.update<AttendanceRecordsTable>(Where().eq("id", clientId), change);
        // The entry goes in the same transaction as the synced mark; left behind, it would have
        // the outbox send an accepted check-in again. Finding no entry is fine.
        if (const auto entry = checkInEntryOf(tx, clientId))
            tx.remove<OutboxTable>(Where().eq("id", *entry));
        auto row = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", clientId));
        if (!row)
            throw DatabaseException("no element: no attendance record " + clientId.toStdString());
        return *row;
    };
    co_return co_await db->transaction(work);
}

QCoro::Task<> AttendanceLocalDatasource::takeClosesFromBackEnd(QList<QPair<QString, QDateTime>> closed, EntryOwner owner)
{
    if (closed.isEmpty())
        co_return;
    auto db = m_db;
    std::function<int(Transaction &)> work = [closed, owner](Transaction &tx) {
        for (const auto &[remoteId, checkOutAt] : closed) {
            AttendanceRecordsTableCompanion change;
            change.checkOutAt = std::optional<QDateTime>(checkOutAt);
            // The conditions protect local work: a row with an unsent change is not synced and is
            // skipped, and a check-out already present is never overwritten. Taking the same list
            // twice therefore changes nothing more. The row stays synced, as the time came from
            // the back end.
            tx.update<AttendanceRecordsTable>(Where()
                                                  .eq("remote_id", remoteId)
                                                  .eq("tenant_id", owner.tenantId)
                                                  .eq("user_id", owner.userId)
                                                  .eq("is_synced", true)
                                                  .isNull("check_out_at"),
                                              change);
        }
        return 0;
    };
    co_await db->transaction(work);
}

QCoro::Task<bool> AttendanceLocalDatasource::hasQueuedChanges(EntryOwner owner, QString exceptClientId)
{
    auto db = m_db;
    std::function<bool(Transaction &)> work = [owner, exceptClientId](Transaction &tx) {
        // Empty when that check-in is not queued, and then each pending entry of the owner counts.
        const auto own = checkInEntryOf(tx, exceptClientId);
        // Only the id is read, since the comparison needs nothing else from the entries.
        const auto entries = tx.selectColumns<OutboxTable>(
            {QStringLiteral("id")}, outbox::ownedBy(owner).eq("feature", feature).eq("status", outbox::pending));
        // With entries 4 and 6 pending and 4 the excepted check-in, 6 makes this true; with 4
        // alone it is false, as it is for an empty queue.
        return std::any_of(entries.begin(), entries.end(), [&](const SqlRow &e) {
            qint64 id = 0;
            fromSql(e.at(0), id);
            return !own || id != *own;
        });
    };
    co_return co_await db->transaction(work);
}

// Unlike recordRefusal, which keeps the row with its reason, this leaves no trace of the check-in
// on the device. A row or entry that is already gone is no error.
QCoro::Task<> AttendanceLocalDatasource::dropRefusedCheckIn(QString clientId)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [clientId](Transaction &tx) {
        tx.remove<AttendanceRecordsTable>(Where().eq("id", clientId));
        if (const auto entry = checkInEntryOf(tx, clientId))
            tx.remove<OutboxTable>(Where().eq("id", *entry));
    };
    co_await db->transaction(work);
}

// Changes the row alone: it queues nothing and does not look for an earlier check-out, as
// checkOutTransaction does.
QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::updateCheckOut(QDateTime checkOutAt, QString recordId)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [checkOutAt, recordId](Transaction &tx) {
        return updateCheckOut(tx, checkOutAt, recordId);
    };
    co_return co_await db->transaction(work);
}

QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::checkOutTransaction(QDateTime checkOutAt,
                                                                                      QString recordId,
                                                                                      std::optional<ClockMoment> moment)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [checkOutAt, recordId, moment](Transaction &tx) {
        // A second check-out would move the time and queue a second entry.
        const auto current = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", recordId));
        // The check runs in the same transaction as the write, so no other check-out can slip in
        // between. A missing record passes here and makes updateCheckOut throw below.
        if (current && current->checkOutAt)
            throw RecordClosedException();
        // A clock set back since the check-in must not end a record before it began.
        const QDateTime at = current && current->checkInAt > checkOutAt ? current->checkInAt : checkOutAt;
        // The adjusted time goes to the row and the payload alike. For a check-in at 09:00 and a
        // clock now showing 08:50, both get 09:00, a record of no length.
        auto row = updateCheckOut(tx, at, recordId);
        // In UTC with its zone: a zone change or the hour repeated when clocks go back, before
        // the entry is sent, cannot shift it.
        QJsonObject payload{{QStringLiteral("record_id"), recordId}, {QStringLiteral("check_out_at"), isoUtcText(at)}};
        if (moment) {
            ClockMoment kept = *moment;
            // The moment takes the adjusted time too, so it agrees with "check_out_at", while its
            // place on the boot clock stays as measured and can still be used to place it again.
            kept.at = at;
            payload.insert(deviceClockKey, kept.toJson());
        }
        outbox::add(tx, feature, QStringLiteral("check_out"), payload, EntryOwner{row.tenantId, row.userId});
        return row;
    };
    co_return co_await db->transaction(work);
}

} // namespace brindle
