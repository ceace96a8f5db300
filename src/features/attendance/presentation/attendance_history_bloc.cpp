/*
 * Loads the history of a date range and publishes loading, then the records or the error; a load
 * overtaken by a newer one ends without publishing, so a slow answer cannot replace the newer
 * range.
 */
#include "features/attendance/presentation/attendance_history_bloc.h"

namespace brindle {

QCoro::Task<> AttendanceHistoryBloc::onEvent(AttendanceHistoryEvent event)
{
    auto useCases = m_useCases;
    const AttendanceHistoryLoadRequested r = std::get<AttendanceHistoryLoadRequested>(event);
    const quint64 request = ++m_latest;
    publish(AttendanceHistoryLoading{});
    const auto result = co_await useCases->getHistory(r.from, r.to, r.userId);
    if (request != m_latest)
        co_return;
    if (result.isFailure())
        publish(AttendanceHistoryError{result.failureValue().message()});
    else
        publish(AttendanceHistoryLoaded{result.valueOrThrow().records, result.valueOrThrow().cutAt});
}

} // namespace brindle
