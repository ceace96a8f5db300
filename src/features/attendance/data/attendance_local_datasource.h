#pragma once

#include "core/error/exceptions.h"

#include "core/database/app_database.h"
#include "core/sync/outbox_handler.h"

#include <QJsonObject>

#include <memory>

namespace brindle {

// A check-out of a record that already has one.
class RecordClosedException : public AppException {
public:
    RecordClosedException() : AppException(QStringLiteral("Esta asistencia ya tiene check-out.")) {}
};

// The only code that reads and writes attendance rows and queues attendance changes.
class AttendanceLocalDatasource {
public:
    explicit AttendanceLocalDatasource(std::shared_ptr<AppDatabase> db) : m_db(std::move(db)) {}

    QCoro::Task<std::vector<AttendanceRecordsTableData>> getHistory(QDateTime from, QDateTime to, QString userId);
    QCoro::Task<std::optional<AttendanceRecordsTableData>> getActiveRecord(QString siteId, QString userId);
    QCoro::Task<std::optional<AttendanceRecordsTableData>> getRecord(QString id);
    // The tenant and user of the record each queued entry is about, in order; none when the
    // entry names no record or its record is not stored. One job for the whole list.
    QCoro::Task<std::vector<std::optional<EntryOwner>>> ownersOfEntries(std::vector<OutboxTableData> entries);
    // The back end holds the row's change: it is synced, and its back-end id is set when given.
    // A row that is gone is left alone.
    static void markSynced(Transaction &tx, const QString &id, const std::optional<QString> &remoteId);
    // The back end refused the row's queued change for good, for `reason`. A synced row is left alone.
    QCoro::Task<> recordRefusal(QString id, QString reason);
    QCoro::Task<AttendanceRecordsTableData> insertCheckIn(AttendanceRecordsTableCompanion values);
    // The row and its "check_in" outbox entry, together or not at all.
    QCoro::Task<AttendanceRecordsTableData> checkInTransaction(AttendanceRecordsTableCompanion values, QJsonObject payload);
    // The back end took a check-in that was written ahead: the row is synced and its queued entry
    // goes, together.
    QCoro::Task<AttendanceRecordsTableData> markCheckInAccepted(QString clientId, QString remoteId);
    // The back end refused a check-in that was written ahead: the row and its entry go, together.
    QCoro::Task<> dropRefusedCheckIn(QString clientId);
    QCoro::Task<AttendanceRecordsTableData> updateCheckOut(QDateTime checkOutAt, QString recordId);
    // Whether pending attendance changes other than `exceptClientId`'s check-in still wait in the outbox.
    QCoro::Task<bool> hasQueuedChanges(QString exceptClientId);
    // The check-out and its "check_out" outbox entry, together or not at all.
    QCoro::Task<AttendanceRecordsTableData> checkOutTransaction(QDateTime checkOutAt, QString recordId);
    QCoro::Task<> addToOutbox(QString operation, QJsonObject payload);

    // The same steps inside a running transaction.
    static AttendanceRecordsTableData insertCheckIn(Transaction &tx, const AttendanceRecordsTableCompanion &values);
    static AttendanceRecordsTableData updateCheckOut(Transaction &tx, const QDateTime &checkOutAt, const QString &recordId);
    static void addToOutbox(Transaction &tx, const QString &operation, const QJsonObject &payload);

private:
    std::shared_ptr<AppDatabase> m_db;
};

} // namespace brindle
