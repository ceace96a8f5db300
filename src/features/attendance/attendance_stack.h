#pragma once

#include "core/session/session_context.h"
#include "core/sync/sync_engine.h"
#include "features/attendance/data/attendance_outbox_handler.h"
#include "features/attendance/data/attendance_remote_datasource.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "features/attendance/presentation/attendance_bloc.h"
#include "features/attendance/presentation/attendance_home_controller.h"
#include "features/attendance/presentation/attendance_history_bloc.h"
#include "features/attendance/presentation/timesheet_export.h"
#include "features/sites/picker/site_point_picker.h"

namespace brindle {

// The session's attendance: one remote data source shared by the repository and the outbox
// handler; a worker's week starts loading at once, so it is usually ready when the home opens.
struct AttendanceStack {
    std::shared_ptr<AttendanceRepositoryImpl> repository;
    std::shared_ptr<AttendanceUseCases> useCases;
    std::shared_ptr<AttendanceBloc> attendance;
    std::shared_ptr<AttendanceHistoryBloc> history;
    OutboxFeature outbox;
    std::shared_ptr<AttendanceOutboxHandler> sender; // the outbox's handler
    SessionContext context;

    // The check-in screen of `site`, choosing among its points with `points` (taken over).
    QObject *openCheckIn(const Site &site, SitePointPicker *points) const;
    // The worker's home: `sites` (taken over) names the rows' sites; `engine` sends the queue on
    // "Sincronizar" and reports what it delivered; `openTeam` opens the team screen; `timesheet`
    // gives an exported timesheet what the feature does not hold.
    AttendanceHomeController *openHome(SitePointPicker *sites, std::weak_ptr<SyncEngine> engine, QString displayName,
                                       bool canManageTeam, std::function<QObject *()> openTeam,
                                       TimesheetSources timesheet = {}) const;
    // A record refused for good is told through `told`, with the name of its site as `siteName`
    // gives it (empty: unknown).
    void tellRefusals(std::function<QString(const QString &siteId)> siteName,
                      std::function<void(const RefusedChange &)> told) const;
    // A change queued behind older ones (or a check-out) starts a pass of `engine` at once while
    // online, rather than wait for a network change.
    void sendWhenQueued(const std::shared_ptr<SyncEngine> &engine) const;
    QCoro::Task<> close() const;
};

// `remote` replaces the back end's client (a fake, a client under test); none: the session's.
AttendanceStack makeAttendanceStack(const SessionContext &context,
                                    std::shared_ptr<AttendanceRemoteDatasource> remote = nullptr);

} // namespace brindle
