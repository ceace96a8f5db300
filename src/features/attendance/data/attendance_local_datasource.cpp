#include "features/attendance/data/attendance_local_datasource.h"

#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_outbox_payload.h"

#include <QJsonDocument>

namespace brindle {

AttendanceRecordsTableData AttendanceLocalDatasource::insertCheckIn(Transaction &tx,
                                                                    const AttendanceRecordsTableCompanion &values)
{
    tx.insert<AttendanceRecordsTable>(values);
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
    change.isSynced = false;
    tx.update<AttendanceRecordsTable>(Where().eq("id", recordId), change);
    auto row = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", recordId));
    if (!row)
        throw DatabaseException("no element: no attendance record " + recordId.toStdString());
    return *row;
}

void AttendanceLocalDatasource::addToOutbox(Transaction &tx, const QString &operation, const QJsonObject &payload)
{
    OutboxTableCompanion entry;
    entry.feature = QStringLiteral("attendance");
    entry.operation = operation;
    entry.payload = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    entry.createdAt = QDateTime::currentDateTime();
    tx.insert<OutboxTable>(entry);
}

QCoro::Task<std::vector<AttendanceRecordsTableData>> AttendanceLocalDatasource::getHistory(QDateTime from, QDateTime to,
                                                                                          QString userId)
{
    auto db = m_db;
    std::function<std::vector<AttendanceRecordsTableData>(Transaction &)> read = [from, to, userId](Transaction &tx) {
        auto rows = sql::select<AttendanceRecordsTable>(
            tx.connection(), Where().eq("user_id", userId).ge("check_in_at", from).le("check_in_at", to),
            OrderBy{QStringLiteral("check_in_at"), true}, 200);
        return rows;
    };
    co_return co_await db->transaction(read);
}

QCoro::Task<std::optional<AttendanceRecordsTableData>> AttendanceLocalDatasource::getActiveRecord(QString siteId,
                                                                                                 QString userId)
{
    auto db = m_db;
    auto rows = co_await db->attendanceRecordsTable().select(
        Where().eq("site_id", siteId).eq("user_id", userId).isNull("check_out_at"));
    if (rows.empty())
        co_return std::nullopt;
    co_return rows.front();
}

QCoro::Task<std::optional<AttendanceRecordsTableData>> AttendanceLocalDatasource::getRecord(QString id)
{
    auto db = m_db;
    co_return co_await db->attendanceRecordsTable().getSingleOrNull(Where().eq("id", id));
}

QCoro::Task<std::vector<std::optional<EntryOwner>>>
AttendanceLocalDatasource::ownersOfEntries(std::vector<OutboxTableData> entries)
{
    auto db = m_db;
    // The payloads are read on the database thread too: a long queue would hold up the screen.
    std::function<std::vector<std::optional<EntryOwner>>(Transaction &)> read =
        [entries = std::move(entries)](Transaction &tx) {
            std::vector<std::optional<EntryOwner>> owners;
            owners.reserve(entries.size());
            const QStringList columns{QStringLiteral("tenant_id"), QStringLiteral("user_id")};
            for (const OutboxTableData &entry : entries) {
                const auto id = attendanceEntryRecord(entry);
                const std::vector<SqlRow> rows =
                    id ? tx.selectColumns<AttendanceRecordsTable>(columns, Where().eq("id", *id)) : std::vector<SqlRow>{};
                if (rows.empty()) {
                    owners.push_back(std::nullopt);
                    continue;
                }
                EntryOwner owner;
                fromSql(rows.front().at(0), owner.tenantId);
                fromSql(rows.front().at(1), owner.userId);
                owners.push_back(owner);
            }
            return owners;
        };
    co_return co_await db->transaction(read);
}

void AttendanceLocalDatasource::markSynced(Transaction &tx, const QString &id, const std::optional<QString> &remoteId)
{
    AttendanceRecordsTableCompanion change;
    if (remoteId)
        change.remoteId = std::optional<QString>(*remoteId);
    change.isSynced = true;
    change.refusal = std::optional<QString>();
    tx.update<AttendanceRecordsTable>(Where().eq("id", id), change);
}

QCoro::Task<> AttendanceLocalDatasource::recordRefusal(QString id, QString reason)
{
    auto db = m_db;
    AttendanceRecordsTableCompanion change;
    change.refusal = std::optional<QString>(reason);
    co_await db->attendanceRecordsTable().update(Where().eq("id", id).eq("is_synced", false), change);
}

QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::insertCheckIn(AttendanceRecordsTableCompanion values)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [values](Transaction &tx) {
        return insertCheckIn(tx, values);
    };
    co_return co_await db->transaction(work);
}

QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::checkInTransaction(AttendanceRecordsTableCompanion values,
                                                                                     QJsonObject payload)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [values, payload](Transaction &tx) {
        auto row = insertCheckIn(tx, values);
        addToOutbox(tx, QStringLiteral("check_in"), payload);
        return row;
    };
    co_return co_await db->transaction(work);
}

// The queued "check_in" entry of one client id, if it is still there.
static std::optional<qint64> checkInEntryOf(Transaction &tx, const QString &clientId)
{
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
        if (const auto entry = checkInEntryOf(tx, clientId))
            tx.remove<OutboxTable>(Where().eq("id", *entry));
        auto row = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", clientId));
        if (!row)
            throw DatabaseException("no element: no attendance record " + clientId.toStdString());
        return *row;
    };
    co_return co_await db->transaction(work);
}

QCoro::Task<bool> AttendanceLocalDatasource::hasQueuedChanges(QString exceptClientId)
{
    auto db = m_db;
    std::function<bool(Transaction &)> work = [exceptClientId](Transaction &tx) {
        const auto own = checkInEntryOf(tx, exceptClientId);
        const auto entries = tx.select<OutboxTable>(Where().eq("feature", "attendance").eq("status", "pending"));
        return std::any_of(entries.begin(), entries.end(), [&](const OutboxTableData &e) { return !own || e.id != *own; });
    };
    co_return co_await db->transaction(work);
}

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

QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::updateCheckOut(QDateTime checkOutAt, QString recordId)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [checkOutAt, recordId](Transaction &tx) {
        return updateCheckOut(tx, checkOutAt, recordId);
    };
    co_return co_await db->transaction(work);
}

QCoro::Task<AttendanceRecordsTableData> AttendanceLocalDatasource::checkOutTransaction(QDateTime checkOutAt,
                                                                                      QString recordId)
{
    auto db = m_db;
    std::function<AttendanceRecordsTableData(Transaction &)> work = [checkOutAt, recordId](Transaction &tx) {
        // A second check-out would move the time and queue a second entry.
        const auto current = tx.selectOne<AttendanceRecordsTable>(Where().eq("id", recordId));
        if (current && current->checkOutAt)
            throw RecordClosedException();
        auto row = updateCheckOut(tx, checkOutAt, recordId);
        addToOutbox(tx, QStringLiteral("check_out"),
                    QJsonObject{{QStringLiteral("record_id"), recordId},
                                {QStringLiteral("check_out_at"), isoLocalText(checkOutAt)}});
        return row;
    };
    co_return co_await db->transaction(work);
}

QCoro::Task<> AttendanceLocalDatasource::addToOutbox(QString operation, QJsonObject payload)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [operation, payload](Transaction &tx) { addToOutbox(tx, operation, payload); };
    co_await db->transaction(work);
}

} // namespace brindle
