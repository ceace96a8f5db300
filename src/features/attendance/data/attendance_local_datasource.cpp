#include "features/attendance/data/attendance_local_datasource.h"

#include "core/util/iso_time.h"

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
