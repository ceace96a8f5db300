#pragma once

#include "core/session/session_context.h"
#include "features/attendance/data/attendance_remote_datasource.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/data/geofence_status_api.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "features/attendance/presentation/attendance_bloc.h"
#include "features/attendance/presentation/attendance_history_bloc.h"

namespace brindle {

// The session's attendance: one remote data source shared by the repository and the outbox
// handler; a worker's week starts loading at once, so it is usually ready when the home opens.
struct AttendanceStack {
    std::shared_ptr<AttendanceRepositoryImpl> repository;
    std::shared_ptr<AttendanceUseCases> useCases;
    std::shared_ptr<AttendanceBloc> attendance;
    std::shared_ptr<AttendanceHistoryBloc> history;
    std::shared_ptr<GeofenceStatusApi> geofence;
    OutboxFeature outbox;

    QCoro::Task<> close() const;
};

// `remote` replaces the back end's client (a fake, a client under test); none: the session's.
AttendanceStack makeAttendanceStack(const SessionContext &context,
                                    std::shared_ptr<AttendanceRemoteDatasource> remote = nullptr);

} // namespace brindle
