#pragma once

#include "core/async/bloc.h"
#include "features/qr/domain/qr_host_use_cases.h"

#include <QTimer>

#include <chrono>

namespace brindle {

struct QrHostActivateRequested {
    static constexpr const char *kind = "activateRequested";
    QString checkInPointId;
    QString toString() const
    {
        return QStringLiteral("QrHostEvent.activateRequested(checkInPointId: %1)").arg(checkInPointId);
    }
    bool operator==(const QrHostActivateRequested &) const = default;
};
struct QrHostHeartbeatTick {
    static constexpr const char *kind = "heartbeatTick";
    QString toString() const { return QStringLiteral("QrHostEvent.heartbeatTick()"); }
    bool operator==(const QrHostHeartbeatTick &) const = default;
};
struct QrHostStopRequested {
    static constexpr const char *kind = "stopRequested";
    QString toString() const { return QStringLiteral("QrHostEvent.stopRequested()"); }
    bool operator==(const QrHostStopRequested &) const = default;
};
using QrHostEvent = std::variant<QrHostActivateRequested, QrHostHeartbeatTick, QrHostStopRequested>;

struct QrHostInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("QrHostState.initial()"); }
    bool operator==(const QrHostInitial &) const = default;
};
struct QrHostLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("QrHostState.loading()"); }
    bool operator==(const QrHostLoading &) const = default;
};
struct QrHostActive {
    static constexpr const char *kind = "active";
    QrHostSession session;
    QString toString() const { return QStringLiteral("QrHostState.active(session: %1)").arg(session.toString()); }
    bool operator==(const QrHostActive &) const = default;
};
struct QrHostError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("QrHostState.error(message: %1)").arg(message); }
    bool operator==(const QrHostError &) const = default;
};
using QrHostState = std::variant<QrHostInitial, QrHostLoading, QrHostActive, QrHostError>;

// The device's host session: activation, a heartbeat that renews the lease every minute while
// active, and a stop that also ends the session at the back end. One heartbeat timer at most, and none once the state machine is closed.
class QrHostBloc final : public Bloc<QrHostState, QrHostEvent> {
public:
    explicit QrHostBloc(std::shared_ptr<QrHostUseCases> useCases,
                        std::chrono::milliseconds heartbeatEvery = std::chrono::seconds(60));

    bool heartbeatRunning() const { return m_heartbeat.isActive(); }
    // Ends the active session at the back end, as the signed-in session ends.
    QCoro::Task<> release();

protected:
    QCoro::Task<> onEvent(QrHostEvent event) override;
    void onClose() override { m_heartbeat.stop(); }

private:
    QCoro::Task<> activate(QString checkInPointId);
    QCoro::Task<> heartbeat();
    QCoro::Task<> stop();
    QCoro::Task<> end(QString sessionId);

    std::shared_ptr<QrHostUseCases> m_useCases;
    QTimer m_heartbeat;
    // Bumped by every activation and stop: a heartbeat answer that crossed one is stale.
    quint64 m_generation = 0;
    // The newest activation asked for: an older one that answers later is dropped.
    quint64 m_activations = 0;
};

} // namespace brindle
