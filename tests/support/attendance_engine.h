#pragma once

#include "core/sync/sync_engine.h"
#include "core/async/wait_for.h"
#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_outbox_handler.h"
#include "support/fakes.h"

#include <QUuid>

namespace brindle::test {

// A sync engine that drains the owner's attendance entries, as the session root builds it.
inline std::shared_ptr<SyncEngine> attendanceEngine(std::shared_ptr<AppDatabase> db,
                                                    std::shared_ptr<AttendanceRemoteDatasource> remote,
                                                    std::shared_ptr<ConnectivityMonitor> connectivity,
                                                    EntryOwner owner = demoWorker(),
                                                    std::weak_ptr<UserErrorSink> errors = {})
{
    auto engine = std::make_shared<SyncEngine>(db, std::move(connectivity), std::move(errors), owner);
    engine->setHandler(AttendanceOutboxHandler::feature,
                       std::make_shared<AttendanceOutboxHandler>(std::make_shared<AttendanceLocalDatasource>(db),
                                                                 std::move(remote)));
    return engine;
}

// An offline check-in as the repository stores it: the row and its outbox entry. Answers its id.
inline QString queueCheckIn(AttendanceLocalDatasource &local, const QString &site = QStringLiteral("site-oficina-reforma"),
                            const QString &userId = QStringLiteral("101"),
                            const QString &tenantId = QStringLiteral("t-demo-001"))
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime at = QDateTime::currentDateTime();
    AttendanceRecordsTableCompanion row;
    row.id = id;
    row.tenantId = tenantId;
    row.siteId = site;
    row.userId = userId;
    row.checkInAt = at;
    row.method = QStringLiteral("gps");
    const QJsonObject payload{{"client_id", id}, {"site_id", site}, {"method", "gps"}, {"check_in_at", isoUtcText(at)}};
    waitForTask(local.checkInTransaction(row, payload));
    return id;
}

} // namespace brindle::test
