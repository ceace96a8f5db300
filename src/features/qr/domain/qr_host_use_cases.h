/*
 * Forwards host-session calls from the presentation layer to the repository, handing back the
 * repository's own task and Result untouched, so failures reach the caller as the repository
 * reported them.
 */
#pragma once

#include "features/qr/domain/qr_host_repository.h"

#include <memory>

namespace brindle {

class QrHostUseCases {
public:
    explicit QrHostUseCases(std::shared_ptr<QrHostRepository> repository) : m_repo(std::move(repository)) {}
    QCoro::Task<Result<QrHostSession>> activate(QString checkInPointId) { return m_repo->activate(std::move(checkInPointId)); }
    QCoro::Task<Result<QDateTime>> heartbeat(QString sessionId) { return m_repo->heartbeat(std::move(sessionId)); }
    QCoro::Task<Result<Unit>> end(QString sessionId) { return m_repo->end(std::move(sessionId)); }

private:
    std::shared_ptr<QrHostRepository> m_repo;
};

} // namespace brindle
