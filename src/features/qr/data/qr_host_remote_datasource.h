#pragma once

#include "features/qr/domain/qr_host_session.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace brindle {

// The back end of host sessions. Stopping is local: there is no stop call.
class QrHostRemoteDatasource {
public:
    virtual ~QrHostRemoteDatasource() = default;
    virtual QCoro::Task<QrHostStart> startSession(QString checkInPointId) = 0;
    virtual QCoro::Task<QDateTime> heartbeat() = 0;
};

// The in-app back end this release ships: every session gets the shared secret the verifying
// back end also holds, and a 30-minute lease. It never fails.
class QrHostRemoteDatasourceMock final : public QrHostRemoteDatasource {
public:
    explicit QrHostRemoteDatasourceMock(QString sharedSecret, std::chrono::milliseconds startDelay = std::chrono::milliseconds(250),
                                        std::chrono::milliseconds heartbeatDelay = std::chrono::milliseconds(100))
        : m_secret(std::move(sharedSecret)), m_startDelay(startDelay), m_heartbeatDelay(heartbeatDelay)
    {
    }

    QCoro::Task<QrHostStart> startSession(QString checkInPointId) override;
    QCoro::Task<QDateTime> heartbeat() override;

    static constexpr int leaseSeconds = 1800;

private:
    QString m_secret;
    std::chrono::milliseconds m_startDelay;
    std::chrono::milliseconds m_heartbeatDelay;
};

} // namespace brindle
