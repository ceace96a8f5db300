#pragma once

#include "core/error/result.h"
#include "features/qr/domain/qr_host_session.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brindle {

class QrHostRepository {
public:
    virtual ~QrHostRepository() = default;
    virtual QCoro::Task<Result<QrHostSession>> activate(QString checkInPointId) = 0;
    // The session's new lease end.
    virtual QCoro::Task<Result<QDateTime>> heartbeat() = 0;
};

class QrHostUseCases {
public:
    explicit QrHostUseCases(std::shared_ptr<QrHostRepository> repository) : m_repo(std::move(repository)) {}
    QCoro::Task<Result<QrHostSession>> activate(QString checkInPointId) { return m_repo->activate(std::move(checkInPointId)); }
    QCoro::Task<Result<QDateTime>> heartbeat() { return m_repo->heartbeat(); }

private:
    std::shared_ptr<QrHostRepository> m_repo;
};

} // namespace brindle
