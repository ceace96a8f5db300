/*
 * Runs face enrollment requests and publishes their progress as states. A successful enroll or
 * delete is followed by a fresh status read, so the loaded state comes from that read and not from
 * the change's own answer. A failed read counts down and queues another; m_generation marks which
 * read is the latest and m_attempt sets the pause.
 */
#include "features/face/presentation/face_bloc.h"

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <limits>

namespace brindle {

static QCoro::Task<> oneSecond()
{
    co_await QCoro::sleepFor(std::chrono::seconds(1));
}

FaceBloc::FaceBloc(std::shared_ptr<FaceUseCases> useCases, Tick tick)
    : Bloc(FaceInitial{}), m_useCases(std::move(useCases)), m_tick(tick ? std::move(tick) : Tick(oneSecond))
{
}

int FaceBloc::retryPauseSeconds(int attempt)
{
    // The exponent is capped before the power: 2^attempt itself would overflow after some
    // thirty failures and the countdown would spin.
    constexpr int maxSeconds = 60;
    constexpr int maxExponent = 6; // 2^6 = 64, the first power above the cap
    // Attempt 1 gives 2 and 5 gives 32; 6 gives 64, cut to 60, and 40 is clamped to 6 first. Zero
    // or less gives 1.
    return std::min(1 << std::clamp(attempt, 0, maxExponent), maxSeconds);
}

QCoro::Task<> FaceBloc::onEvent(FaceEvent event)
{
    if (std::holds_alternative<FaceStatusRequested>(event)) {
        co_await readStatus();
        co_return;
    }
    publish(FaceSubmitting{});
    // started (and named) before it is awaited: no temporary lives across the await
    QCoro::Task<Result<Unit>> change = startChange(event);
    const Result<Unit> done = co_await std::move(change);
    if (done.isFailure()) {
        publish(FaceError{done.failureValue().message()});
        co_return;
    }
    co_await readStatus();
}

QCoro::Task<Result<Unit>> FaceBloc::startChange(const FaceEvent &event)
{
    if (const auto *enroll = std::get_if<FaceEnrollRequested>(&event))
        return m_useCases->enroll(enroll->consentAt, enroll->selfiesBase64);
    // Whatever is not an enroll ends up as a delete, so onEvent must take status requests out
    // first.
    return m_useCases->deleteEnrollment();
}

QCoro::Task<> FaceBloc::readStatus()
{
    const quint64 generation = ++m_generation;
    publish(FaceLoading{});
    auto useCases = m_useCases;
    QCoro::Task<Result<FaceEnrollmentStatus>> reading = useCases->getStatus();
    const Result<FaceEnrollmentStatus> status = co_await std::move(reading);
    // Checked before m_attempt is touched, so an outdated answer neither resets nor raises the
    // count.
    if (!isCurrent(generation))
        co_return;
    if (status.isValue()) {
        m_attempt = 0;
        publish(FaceLoaded{status.valueOrThrow()});
        co_return;
    }
    if (m_attempt < std::numeric_limits<int>::max())
        ++m_attempt;
    const QString message = status.failureValue().message();
    const Tick tick = m_tick;
    for (int seconds = retryPauseSeconds(m_attempt); seconds >= 1; --seconds) {
        if (!isCurrent(generation))
            co_return;
        publish(FaceRetrying{message, seconds, m_attempt});
        QCoro::Task<> waiting = tick();
        co_await std::move(waiting);
    }
    // Queued as an event instead of called directly, so endless retries do not nest coroutines.
    if (isCurrent(generation))
        add(FaceStatusRequested{});
}

} // namespace brindle
