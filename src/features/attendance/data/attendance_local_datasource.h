#pragma once

#include "core/util/trusted_clock.h"

#include "core/error/exceptions.h"

#include "core/database/app_database.h"
#include "core/sync/outbox_handler.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>

#include <memory>

namespace brindle {

Q_DECLARE_LOGGING_CATEGORY(lcAttendanceStore)

// A check-out of a record that already has one.
class RecordClosedException : public AppException {
public:
    RecordClosedException() : AppException(QCoreApplication::translate("AttendanceLocal", "Esta asistencia ya tiene check-out.")) {}
};

// The only code that reads and writes attendance rows and queues attendance changes.
class AttendanceLocalDatasource {
public:
    static inline const QString feature = QStringLiteral("attendance");
    // The member of a queued entry that keeps where its moment lay on the device's clocks; it
    // stays on the device.
    static inline const QString deviceClockKey = QStringLiteral("device_clock");

    explicit AttendanceLocalDatasource(std::shared_ptr<AppDatabase> db) : m_db(std::move(db)) {}

    // The owner's newest rows of the range, at most historyLimit.
    static constexpr int historyLimit = 200;
    QCoro::Task<std::vector<AttendanceRecordsTableData>> getHistory(QDateTime from, QDateTime to, EntryOwner owner);
    // The owner's record at the site without a check-out; a check-in refused for good is none.
    QCoro::Task<std::optional<AttendanceRecordsTableData>> getActiveRecord(QString siteId, EntryOwner owner);
    QCoro::Task<std::optional<AttendanceRecordsTableData>> getRecord(QString id);
    // The back end holds the row's change: it is synced, and its back-end id is set when given.
    // A row that is gone is left alone.
    static void markSynced(Transaction &tx, const QString &id, const std::optional<QString> &remoteId);
    // The times a record was sent with, once they were placed by the back end's clock.
    static void placeTimes(Transaction &tx, const QString &id, const std::optional<QDateTime> &checkInAt,
                           const std::optional<QDateTime> &checkOutAt);
    // `entry`, about the row `recordId`, will never be taken, for `reason`: the row keeps the
    // reason (a synced row is left alone). With `entryLeaves` (a refusal of the back end) the
    // entry leaves the outbox, with any check-out of a refused check-in. One transaction.
    QCoro::Task<> recordRefusal(OutboxTableData entry, QString recordId, QString reason, bool entryLeaves);
    QCoro::Task<AttendanceRecordsTableData> insertCheckIn(AttendanceRecordsTableCompanion values);
    // The row and its "check_in" outbox entry, together or not at all.
    QCoro::Task<AttendanceRecordsTableData> checkInTransaction(AttendanceRecordsTableCompanion values, QJsonObject payload);
    // The back end took a check-in that was written ahead: the row is synced and its queued entry
    // goes, together.
    QCoro::Task<AttendanceRecordsTableData> markCheckInAccepted(QString clientId, QString remoteId);
    // The back end refused a check-in that was written ahead: the row and its entry go, together.
    QCoro::Task<> dropRefusedCheckIn(QString clientId);
    QCoro::Task<AttendanceRecordsTableData> updateCheckOut(QDateTime checkOutAt, QString recordId);
    // Records the back end closed without this device (a supervisor's close), by back-end id: an
    // owner's synced row still open here takes the back end's check-out. One transaction.
    QCoro::Task<> takeClosesFromBackEnd(QList<QPair<QString, QDateTime>> closed, EntryOwner owner);
    // Whether pending attendance changes of `owner` other than `exceptClientId`'s check-in still
    // wait in the outbox.
    QCoro::Task<bool> hasQueuedChanges(EntryOwner owner, QString exceptClientId);
    // The check-out and its "check_out" outbox entry, together or not at all.
    // `moment`: where the check-out lay on the device's clocks, kept with the entry so its time can
    // be placed again if the wall clock was wrong. Never before the record's check-in.
    QCoro::Task<AttendanceRecordsTableData> checkOutTransaction(QDateTime checkOutAt, QString recordId,
                                                                std::optional<ClockMoment> moment = std::nullopt);

    // The same steps inside a running transaction.
    static AttendanceRecordsTableData insertCheckIn(Transaction &tx, const AttendanceRecordsTableCompanion &values);
    static AttendanceRecordsTableData updateCheckOut(Transaction &tx, const QDateTime &checkOutAt, const QString &recordId);

private:
    std::shared_ptr<AppDatabase> m_db;
};

} // namespace brindle
