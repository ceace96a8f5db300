#pragma once

#include "core/error/result.h"
#include "features/auth/domain/session.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brindle {

class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<Result<Session>> login(QString username, QString password) = 0;
    virtual QCoro::Task<Result<Unit>> logout() = 0;
    virtual QCoro::Task<Result<std::optional<Session>>> getSession() = 0;
    virtual QCoro::Task<bool> authenticateBiometric() = 0;
    virtual QCoro::Task<bool> isBiometricLockEnabled() = 0;
};

// Forwards every call unchanged; what the sign-in state machine talks to.
class AuthUseCases {
public:
    explicit AuthUseCases(std::shared_ptr<AuthRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<Session>> login(QString username, QString password)
    {
        return m_repo->login(std::move(username), std::move(password));
    }
    QCoro::Task<Result<Unit>> logout() { return m_repo->logout(); }
    QCoro::Task<Result<std::optional<Session>>> getSession() { return m_repo->getSession(); }
    QCoro::Task<bool> authenticateBiometric() { return m_repo->authenticateBiometric(); }
    QCoro::Task<bool> isBiometricLockEnabled() { return m_repo->isBiometricLockEnabled(); }

private:
    std::shared_ptr<AuthRepository> m_repo;
};

} // namespace brindle
