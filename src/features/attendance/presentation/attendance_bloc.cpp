/*
 * Handles the attendance events: publishes a loading state for the event's site, awaits the use
 * case, then publishes the answer under the same site. Reads of the open record are numbered
 * through m_latestRead, and a read that is no longer the newest ends without publishing. Check-ins
 * and check-outs raise that number too, but publish their own outcome whatever came after.
 */
#include "features/attendance/presentation/attendance_bloc.h"

namespace brindle {

static AttendanceState outcome(const QString &siteId, const Result<AttendanceRecord> &result)
{
    if (result.isFailure())
        return AttendanceError{siteId, result.failureValue().message()};
    return AttendanceSuccess{siteId, result.valueOrThrow()};
}

QCoro::Task<> AttendanceBloc::onEvent(AttendanceEvent event)
{
    // A share of its own keeps the use cases alive while this coroutine is suspended in one of
    // their calls.
    auto useCases = m_useCases;
    if (const auto *e = std::get_if<AttendanceActiveRecordRequested>(&event)) {
        const QString siteId = e->siteId;
        const quint64 request = ++m_latestRead;
        publish(AttendanceLoading{siteId});
        const auto result = co_await useCases->getActiveRecord(siteId, e->userId);
        // If read 4 is still waiting when read 5 starts, 4 finds m_latestRead at 5 and leaves the
        // screen to the newer one.
        if (request != m_latestRead)
            co_return;
        if (result.isFailure())
            publish(AttendanceError{siteId, result.failureValue().message()});
        else
            publish(AttendanceLoaded{siteId, result.valueOrThrow()});
        co_return;
    }
    // A check-in or check-out supersedes any read still under way for the screen.
    ++m_latestRead;
    if (const auto *e = std::get_if<AttendanceCheckInWithGpsRequested>(&event)) {
        const AttendanceCheckInWithGpsRequested r = *e;
        publish(AttendanceLoading{r.site.id});
        const std::optional<QString> pointId = r.checkInPoint ? std::optional<QString>(r.checkInPoint->id) : std::nullopt;
        // Only a starting value: both branches below replace it before it is published.
        Result<AttendanceRecord> result = Result<AttendanceRecord>::failure(Failure::server(QString()));
        if (r.selfieBase64)
            result = co_await useCases->checkInWithFace(pointId, r.livenessPassed, *r.selfieBase64, r.site.id,
                                                        r.tenantId, r.lat, r.lng, r.userId);
        else
            result = co_await useCases->checkInWithGps(pointId, r.site.id, r.tenantId, r.lat, r.lng, r.userId);
        publish(outcome(r.site.id, result));
        co_return;
    }
    if (const auto *e = std::get_if<AttendanceCheckInWithQrRequested>(&event)) {
        const AttendanceCheckInWithQrRequested r = *e;
        publish(AttendanceLoading{r.siteId});
        const auto result = co_await useCases->checkInWithQr(r.checkInPointId, r.siteId, r.tenantId, r.token, r.userId);
        publish(outcome(r.siteId, result));
        co_return;
    }
    // The one alternative left. An event type added to the variant without a branch above would
    // make std::get throw here.
    const AttendanceCheckOutRequested r = std::get<AttendanceCheckOutRequested>(event);
    publish(AttendanceLoading{r.siteId});
    const auto result = co_await useCases->checkOut(r.recordId);
    publish(outcome(r.siteId, result));
}

} // namespace brindle
