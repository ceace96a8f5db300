#pragma once

#include "core/sync/sync_engine.h"
#include "features/attendance/data/attendance_outbox_handler.h"

namespace brindle::test {

// A sync engine that drains attendance entries, as the session root builds it.
inline std::shared_ptr<SyncEngine> attendanceEngine(std::shared_ptr<AppDatabase> db,
                                                    std::shared_ptr<AttendanceRemoteDatasource> remote,
                                                    std::shared_ptr<ConnectivityMonitor> connectivity,
                                                    std::optional<EntryOwner> owner = std::nullopt)
{
    auto engine = std::make_shared<SyncEngine>(db, std::move(connectivity), std::weak_ptr<UserErrorSink>(), owner);
    engine->setHandler(AttendanceOutboxHandler::feature,
                       std::make_shared<AttendanceOutboxHandler>(std::make_shared<AttendanceLocalDatasource>(db),
                                                                 std::move(remote)));
    return engine;
}

} // namespace brindle::test
