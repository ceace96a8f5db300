/*
 * Declares the authentication repository over three shared collaborators: the server calls, the
 * secure store and the biometric service. It keeps no session in memory, so a session is read from
 * the store on each request. Failures come back inside the Result the methods return.
 */
#pragma once

#include "core/auth/biometric_service.h"
#include "features/auth/data/auth_local_datasource.h"
#include "features/auth/data/auth_remote_datasource.h"
#include "features/auth/domain/auth_repository.h"

namespace brindle {

class AuthRepositoryImpl final : public AuthRepository {
public:
    AuthRepositoryImpl(std::shared_ptr<AuthRemoteDatasource> remote, std::shared_ptr<AuthLocalDatasource> local,
                       std::shared_ptr<BiometricService> biometric);

    QCoro::Task<Result<Session>> login(QString username, QString password) override;
    QCoro::Task<Result<Unit>> logout() override;
    QCoro::Task<Result<std::optional<Session>>> getSession() override;
    QCoro::Task<Result<bool>> authenticateBiometric() override;
    QCoro::Task<Result<bool>> isBiometricLockEnabled() override;

private:
    std::shared_ptr<AuthRemoteDatasource> m_remote;
    std::shared_ptr<AuthLocalDatasource> m_local;
    std::shared_ptr<BiometricService> m_biometric;
};

} // namespace brindle
