/*
 * Wires one session's attendance objects together from its context and opens screens on them. The
 * repository and the outbox handler get the same local store, remote source and clock, so both
 * work on the same rows and judge time alike. The blocs reach the repository through the use
 * cases, and a screen opened here shares the stack's bloc rather than making its own. tellRefusals
 * and sendWhenQueued add callbacks to objects that already exist, so they are called after
 * makeAttendanceStack.
 */
#include "features/attendance/attendance_stack.h"

#include "core/async/detached.h"

#include "features/attendance/data/attendance_outbox_handler.h"
#include "features/attendance/presentation/attendance_home_controller.h"
#include "features/attendance/presentation/check_in_controller.h"
#include "features/attendance/presentation/check_in_texts.h"
#include "features/attendance/presentation/history_rows.h"

namespace brindle {

AttendanceStack makeAttendanceStack(const SessionContext &c, std::shared_ptr<AttendanceRemoteDatasource> remote)
{
    if (!remote)
        remote = std::make_shared<AttendanceRemoteDatasourceImpl>(c.api);
    auto local = std::make_shared<AttendanceLocalDatasource>(c.db);
    AttendanceStack s;
    s.context = c;
    s.repository = std::make_shared<AttendanceRepositoryImpl>(local, remote, c.owner.tenantId, AttendanceRepositoryImpl::uuidV4(),
                                                              std::make_shared<GeofenceStatusApi>(c.quiet), c.clock);
    s.useCases = std::make_shared<AttendanceUseCases>(s.repository);
    s.attendance = std::make_shared<AttendanceBloc>(s.useCases);
    s.attendance->setErrorSink(c.errors);
    s.history = std::make_shared<AttendanceHistoryBloc>(s.useCases);
    s.history->setErrorSink(c.errors);
    s.sender = std::make_shared<AttendanceOutboxHandler>(local, remote, c.clock);
    // The outbox feature and `sender` refer to one handler, so a callback set later by
    // tellRefusals also covers entries sent through the feature.
    s.outbox = {AttendanceOutboxHandler::feature, s.sender};
    // Whole days are asked for, from the start of the first to the end of the last, because the
    // stored check-in times carry a time of day. A supervisor's session skips this load.
    if (c.warmUp && !c.supervisor) {
        const HistoryRange week = defaultHistoryRange(QDate::currentDate());
        s.history->add(AttendanceHistoryLoadRequested{c.owner.userId, startOfDay(week.start), endOfDay(week.end)});
    }
    return s;
}

QObject *AttendanceStack::openCheckIn(const Site &site, SitePointPicker *points) const
{
    CheckInController::Deps deps;
    deps.attendance = attendance;
    deps.picker = points;
    deps.location = context.location;
    deps.useCases = useCases;
    deps.network = context.connectivity;
    deps.notify = context.notify;
    deps.errors = context.errors;
    return new CheckInController(std::move(deps), site, context.owner.userId, context.owner.tenantId);
}

AttendanceHomeController *AttendanceStack::openHome(SitePointPicker *sites, std::weak_ptr<SyncEngine> engine, QString displayName,
                                   bool canManageTeam, std::function<QObject *()> openTeam, TimesheetSources timesheet) const
{
    AttendanceHomeController::Deps deps;
    deps.history = history;
    deps.sites = sites;
    deps.connectivity = context.connectivity;
    deps.clock = std::make_shared<WallClock>(context.clock);
    deps.userId = context.owner.userId;
    deps.displayName = std::move(displayName);
    deps.canManageTeam = canManageTeam;
    // Only a weak reference is captured, so an open home does not keep the engine alive. The lock
    // holds it for the length of one flush; once the engine is gone, the call does nothing.
    deps.syncNow = [engine]() -> QCoro::Task<> {
        if (auto e = engine.lock())
            co_await e->flush();
    };
    deps.deliveries = engine.lock().get();
    deps.notify = context.notify;
    deps.errors = context.errors;
    deps.openTeam = std::move(openTeam);
    deps.timesheet = std::move(timesheet);
    return new AttendanceHomeController(std::move(deps));
}

void AttendanceStack::tellRefusals(std::function<QString(const QString &)> siteName,
                                   std::function<void(const RefusedChange &)> told) const
{
    // `siteName` may be empty, but `told` is called unchecked and must hold a function.
    sender->setOnRefused([siteName = std::move(siteName), told = std::move(told)](const AttendanceOutboxHandler::Refused &r) {
        const QString site = siteName ? siteName(r.siteId) : QString();
        told(RefusedChange{r.owner, r.recordId, r.at, refusedRecordSummary(r.checkOut),
                           refusedRecordText(r.checkOut, r.at, site, r.reason)});
    });
}

void AttendanceStack::sendWhenQueued(const std::shared_ptr<SyncEngine> &engine) const
{
    repository->setOnQueued(sendWhenOnline(engine, context.connectivity, context.errors));
}

QCoro::Task<> AttendanceStack::close() const
{
    // Local copies keep both blocs alive while this coroutine is suspended, even if the stack goes
    // first.
    auto a = attendance;
    auto h = history;
    if (a)
        co_await a->close();
    if (h)
        co_await h->close();
}

} // namespace brindle
