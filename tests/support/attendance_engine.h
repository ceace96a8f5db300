#pragma once

#include "core/async/wait_for.h"
#include "core/sync/sync_engine.h"
#include "core/util/iso_time.h"
#include "features/attendance/attendance_stack.h"
#include "support/fakes.h"

#include <QUuid>

namespace brindle::test {

// The owner's attendance stack over `remote`, and a sync engine that drains its entries, built
// by the session's own entry; nothing starts loading by itself.
struct AttendanceSession {
    AttendanceStack stack;
    std::shared_ptr<SyncEngine> engine;
};
inline AttendanceSession attendanceSession(std::shared_ptr<AppDatabase> db,
                                           std::shared_ptr<AttendanceRemoteDatasource> remote,
                                           std::shared_ptr<ConnectivityMonitor> connectivity,
                                           EntryOwner owner = demoWorker(), std::weak_ptr<UserErrorSink> errors = {})
{
    SessionContext context;
    context.db = db;
    context.owner = owner;
    context.connectivity = connectivity;
    context.errors = errors;
    context.warmUp = false;
    // The engine starts as null because its handler comes out of the stack, which has to exist
    // first.
    AttendanceSession s{makeAttendanceStack(context, std::move(remote)), nullptr};
    // The context already holds its own copies of connectivity and errors, so the parameters can
    // be moved from here.
    s.engine = std::make_shared<SyncEngine>(db, std::move(connectivity), std::move(errors), owner);
    s.engine->setHandler(s.stack.outbox.feature, s.stack.outbox.handler);
    return s;
}
// For tests that need only the engine: the stack struct is dropped on return, and what the engine
// and its handler hold is all that stays.
inline std::shared_ptr<SyncEngine> attendanceEngine(std::shared_ptr<AppDatabase> db,
                                                    std::shared_ptr<AttendanceRemoteDatasource> remote,
                                                    std::shared_ptr<ConnectivityMonitor> connectivity,
                                                    EntryOwner owner = demoWorker(),
                                                    std::weak_ptr<UserErrorSink> errors = {})
{
    return attendanceSession(std::move(db), std::move(remote), std::move(connectivity), std::move(owner),
                             std::move(errors)).engine;
}

// An offline check-in as the repository stores it: the row and its outbox entry. Answers its id.
inline QString queueCheckIn(AttendanceLocalDatasource &local, const QString &site = QStringLiteral("site-oficina-reforma"),
                            const QString &userId = QStringLiteral("101"),
                            const QString &tenantId = QStringLiteral("t-demo-001"))
{
    // One id serves as the row's key and as client_id in the payload, which ties the outbox entry
    // to its row.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Read once, so the row and the payload carry the same moment.
    const QDateTime at = QDateTime::currentDateTime();
    AttendanceRecordsTableCompanion row;
    row.id = id;
    row.tenantId = tenantId;
    row.siteId = site;
    row.userId = userId;
    row.checkInAt = at;
    row.method = QStringLiteral("gps");
    const QJsonObject payload{{"client_id", id}, {"site_id", site}, {"method", "gps"}, {"check_in_at", isoUtcText(at)}};
    // Blocks until the transaction ends, so the row and its entry are both stored when the id is
    // returned.
    waitForTask(local.checkInTransaction(row, payload));
    return id;
}

// `visits` offline visits of the demo worker to "Planta Vallejo" over the last hours, from within
// its fence, each a check-in and its check-out: twice as many entries queued, in order, that the
// back end takes.
inline void queueVisits(AttendanceLocalDatasource &local, int visits)
{
    const QString site = QStringLiteral("site-planta-vallejo");
    const QJsonObject inside{{"lat", 19.4897}, {"lon", -99.1580}};
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600 * 3);
    for (int i = 0; i < visits; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime at = start.addSecs(600 * i);
        AttendanceRecordsTableCompanion row;
        row.id = id;
        row.tenantId = QStringLiteral("t-demo-001");
        row.siteId = site;
        row.userId = QStringLiteral("101");
        row.checkInAt = at;
        row.checkInLat = 19.4897;
        row.checkInLng = -99.1580;
        row.method = QStringLiteral("gps");
        const QJsonObject payload{{"client_id", id}, {"site_id", site}, {"method", "gps"},
                                  {"check_in_at", isoUtcText(at)}, {"location", inside}};
        waitForTask(local.checkInTransaction(row, payload));
        waitForTask(local.checkOutTransaction(at.addSecs(300), id));
    }
}

} // namespace brindle::test
