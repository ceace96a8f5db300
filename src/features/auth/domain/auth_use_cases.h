/*
 * Passes each sign-in call straight to an AuthRepository, so the state machine depends on the
 * abstract interface and not on how sessions are fetched or stored.
 */
#pragma once

#include "features/auth/domain/auth_repository.h"

#include <memory>

namespace brindle {

// Forwards every call unchanged; what the sign-in state machine talks to.
class AuthUseCases {
public:
    // The repository must not be null: the methods below call through it without a check.
    explicit AuthUseCases(std::shared_ptr<AuthRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<Session>> login(QString username, QString password)
    {
        // Both texts were taken by value, so they can be moved on without another copy.
        return m_repo->login(std::move(username), std::move(password));
    }
    QCoro::Task<Result<Unit>> logout() { return m_repo->logout(); }
    QCoro::Task<Result<std::optional<Session>>> getSession() { return m_repo->getSession(); }
    QCoro::Task<Result<bool>> authenticateBiometric() { return m_repo->authenticateBiometric(); }
    QCoro::Task<Result<bool>> isBiometricLockEnabled() { return m_repo->isBiometricLockEnabled(); }

private:
    std::shared_ptr<AuthRepository> m_repo;
};

} // namespace brindle
