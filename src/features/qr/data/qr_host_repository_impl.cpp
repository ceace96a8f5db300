#include "features/qr/data/qr_host_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

QCoro::Task<Result<QrHostSession>> QrHostRepositoryImpl::activate(QString checkInPointId)
{
    auto remote = m_remote;
    auto start = [remote, checkInPointId]() -> QCoro::Task<QrHostSession> {
        const QrHostStart answer = co_await remote->startSession(checkInPointId);
        co_return QrHostSession{answer.id, checkInPointId, decodeSecret(answer.secret), answer.expiresAt};
    };
    co_return co_await guard(start);
}

QCoro::Task<Result<QDateTime>> QrHostRepositoryImpl::heartbeat()
{
    auto remote = m_remote;
    auto beat = [remote]() -> QCoro::Task<QDateTime> { co_return co_await remote->heartbeat(); };
    co_return co_await guard(beat);
}

} // namespace brindle
