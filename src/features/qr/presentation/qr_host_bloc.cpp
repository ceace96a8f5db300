#include <QCoreApplication>
#include "features/qr/presentation/qr_host_bloc.h"

namespace brindle {

QrHostBloc::QrHostBloc(std::shared_ptr<QrHostUseCases> useCases, std::chrono::milliseconds heartbeatEvery)
    : Bloc(QrHostInitial{}), m_useCases(std::move(useCases))
{
    m_heartbeat.setInterval(heartbeatEvery);
    QObject::connect(&m_heartbeat, &QTimer::timeout, this, [this] { add(QrHostHeartbeatTick{}); });
}

QCoro::Task<> QrHostBloc::onEvent(QrHostEvent event)
{
    if (const auto *activate = std::get_if<QrHostActivateRequested>(&event))
        co_await this->activate(activate->checkInPointId);
    else if (std::holds_alternative<QrHostHeartbeatTick>(event))
        co_await heartbeat();
    else
        co_await stop();
}

QCoro::Task<> QrHostBloc::activate(QString checkInPointId)
{
    ++m_generation;
    const quint64 mine = ++m_activations;
    publish(QrHostLoading{});
    // named before the await: no temporary lives across it
    QCoro::Task<Result<QrHostSession>> activation = m_useCases->activate(checkInPointId);
    const Result<QrHostSession> result = co_await std::move(activation);
    if (isClosed())
        co_return; // the session ended meanwhile: no state, no timer
    if (mine != m_activations)
        co_return; // a newer activation was asked for meanwhile: its answer is the one that counts
    if (result.isFailure()) {
        publish(QrHostError{result.failureValue().message()});
        co_return;
    }
    // A stop that came while this was pending does not cancel it; the restart keeps one timer.
    publish(QrHostActive{result.valueOrThrow()});
    m_heartbeat.start();
}

QCoro::Task<> QrHostBloc::heartbeat()
{
    const auto *active = std::get_if<QrHostActive>(&state());
    if (!active)
        co_return;
    const QString sessionId = active->session.sessionId;
    const quint64 generation = m_generation;
    auto useCases = m_useCases;
    const Result<QDateTime> result = co_await useCases->heartbeat(sessionId);
    if (result.isFailure()) {
        // Without an answer the code keeps rotating with the same secret. A session the back end
        // no longer has (its lease ran out) makes codes it refuses: the host says so and stops.
        const auto status = result.failureValue().statusCode();
        const auto *still = std::get_if<QrHostActive>(&state());
        if ((status == 404 || status == 410) && still && still->session.sessionId == sessionId && generation == m_generation) {
            ++m_generation;
            m_heartbeat.stop();
            publish(QrHostError{QCoreApplication::translate("QrHost", "La sesión de QR Host terminó. Vuelve a activarla.")});
        }
        co_return;
    }
    const auto *now = std::get_if<QrHostActive>(&state());
    if (!now || now->session.sessionId != sessionId || generation != m_generation)
        co_return; // stopped or replaced while the answer was on its way
    publish(QrHostActive{now->session.withExpiresAt(result.valueOrThrow())});
}

QCoro::Task<> QrHostBloc::stop()
{
    const auto *active = std::get_if<QrHostActive>(&state());
    const QString sessionId = active ? active->session.sessionId : QString();
    ++m_generation;
    m_heartbeat.stop();
    publish(QrHostInitial{});
    if (!sessionId.isEmpty())
        co_await end(sessionId);
}

QCoro::Task<> QrHostBloc::end(QString sessionId)
{
    // Not ended (no network): the back end lets the session lapse when its lease runs out.
    auto useCases = m_useCases;
    co_await useCases->end(sessionId);
}

QCoro::Task<> QrHostBloc::release()
{
    const auto *active = std::get_if<QrHostActive>(&state());
    if (!active)
        co_return;
    const QString sessionId = active->session.sessionId;
    ++m_generation;
    m_heartbeat.stop();
    co_await end(sessionId);
}

} // namespace brindle
