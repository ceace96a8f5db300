/*
 * Runs each data source call inside guard, which turns its outcome into a Result, and builds the
 * session entity from the start answer.
 */
#include "features/qr/data/qr_host_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

QCoro::Task<Result<QrHostSession>> QrHostRepositoryImpl::activate(QString checkInPointId)
{
    auto remote = m_remote;
    // The closure is a named local because its coroutine reads the captures from it after
    // suspending, so it has to outlive the await.
    auto start = [remote, checkInPointId]() -> QCoro::Task<QrHostSession> {
        const QrHostStart answer = co_await remote->startSession(checkInPointId);
        // The start answer carries no check-in point, so the session takes the one asked for.
        co_return QrHostSession{answer.id, checkInPointId, decodeSecret(answer.secret), answer.expiresAt};
    };
    co_return co_await guard(start);
}

QCoro::Task<Result<QDateTime>> QrHostRepositoryImpl::heartbeat(QString sessionId)
{
    auto remote = m_remote;
    auto beat = [remote, sessionId]() -> QCoro::Task<QDateTime> { co_return co_await remote->heartbeat(sessionId); };
    co_return co_await guard(beat);
}

QCoro::Task<Result<Unit>> QrHostRepositoryImpl::end(QString sessionId)
{
    auto remote = m_remote;
    auto stop = [remote, sessionId]() -> QCoro::Task<> { co_await remote->endSession(sessionId); };
    co_return co_await guard(stop);
}

} // namespace brindle
