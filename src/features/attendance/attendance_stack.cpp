#include "features/attendance/attendance_stack.h"

#include "features/attendance/data/attendance_outbox_handler.h"
#include "features/attendance/presentation/history_rows.h"

namespace brindle {

AttendanceStack makeAttendanceStack(const SessionContext &c, std::shared_ptr<AttendanceRemoteDatasource> remote)
{
    if (!remote)
        remote = std::make_shared<AttendanceRemoteDatasourceImpl>(c.api);
    auto local = std::make_shared<AttendanceLocalDatasource>(c.db);
    AttendanceStack s;
    s.repository = std::make_shared<AttendanceRepositoryImpl>(local, remote, c.owner.tenantId,
                                                              AttendanceRepositoryImpl::uuidV4());
    s.useCases = std::make_shared<AttendanceUseCases>(s.repository);
    s.attendance = std::make_shared<AttendanceBloc>(s.useCases);
    s.attendance->setErrorSink(c.errors);
    s.history = std::make_shared<AttendanceHistoryBloc>(s.useCases);
    s.history->setErrorSink(c.errors);
    s.geofence = std::make_shared<GeofenceStatusApi>(c.quiet);
    s.outbox = {AttendanceOutboxHandler::feature, std::make_shared<AttendanceOutboxHandler>(local, remote)};
    if (c.warmUp && !c.supervisor) {
        const HistoryRange week = defaultHistoryRange(QDate::currentDate());
        s.history->add(AttendanceHistoryLoadRequested{c.owner.userId, startOfDay(week.start), endOfDay(week.end)});
    }
    return s;
}

QCoro::Task<> AttendanceStack::close() const
{
    auto a = attendance;
    auto h = history;
    if (a)
        co_await a->close();
    if (h)
        co_await h->close();
}

} // namespace brindle
