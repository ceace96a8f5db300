#pragma once

#include "core/network/http_client.h"
#include "core/network/offered_or_in_app.h"
#include "features/qr/domain/qr_host_session.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace brindle {

// The back end of host sessions.
class QrHostRemoteDatasource {
public:
    virtual ~QrHostRemoteDatasource() = default;
    virtual QCoro::Task<QrHostStart> startSession(QString checkInPointId) = 0;
    virtual QCoro::Task<QDateTime> heartbeat(QString sessionId) = 0;
    virtual QCoro::Task<> endSession(QString sessionId) = 0;
};

// The tenant's back end: each session gets a secret of its own, which it stops accepting once the
// session ends. A start that meets no such route throws ServiceNotOfferedException.
class QrHostRemoteDatasourceImpl final : public QrHostRemoteDatasource {
public:
    explicit QrHostRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QrHostStart> startSession(QString checkInPointId) override;
    QCoro::Task<QDateTime> heartbeat(QString sessionId) override;
    QCoro::Task<> endSession(QString sessionId) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

// The tenant's back end when it offers host sessions, else the in-app one.
class QrHostRemoteDatasourceChoice final : public QrHostRemoteDatasource {
public:
    QrHostRemoteDatasourceChoice(std::shared_ptr<QrHostRemoteDatasource> offered, std::shared_ptr<QrHostRemoteDatasource> inApp)
        : m_choice(std::move(offered), std::move(inApp))
    {
    }

    QCoro::Task<QrHostStart> startSession(QString checkInPointId) override;
    QCoro::Task<QDateTime> heartbeat(QString sessionId) override;
    QCoro::Task<> endSession(QString sessionId) override;

private:
    OfferedOrInApp<QrHostRemoteDatasource> m_choice;
};

// The in-app back end, for a back end that issues no host sessions: every session gets the shared
// secret the verifying back end also holds, and a 30-minute lease. Without a configured secret it
// cannot start one; otherwise it never fails. Stopping is local.
class QrHostRemoteDatasourceMock final : public QrHostRemoteDatasource {
public:
    explicit QrHostRemoteDatasourceMock(QString sharedSecret, std::chrono::milliseconds startDelay = std::chrono::milliseconds(250),
                                        std::chrono::milliseconds heartbeatDelay = std::chrono::milliseconds(100))
        : m_secret(std::move(sharedSecret)), m_startDelay(startDelay), m_heartbeatDelay(heartbeatDelay)
    {
    }

    QCoro::Task<QrHostStart> startSession(QString checkInPointId) override;
    QCoro::Task<QDateTime> heartbeat(QString sessionId) override;
    QCoro::Task<> endSession(QString) override { co_return; }

    static constexpr int leaseSeconds = 1800;

private:
    QString m_secret;
    std::chrono::milliseconds m_startDelay;
    std::chrono::milliseconds m_heartbeatDelay;
};

} // namespace brindle
