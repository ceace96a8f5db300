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
    // Whether the person at the device passed the system's biometric prompt.
    virtual QCoro::Task<Result<bool>> authenticateBiometric() = 0;
    virtual QCoro::Task<Result<bool>> isBiometricLockEnabled() = 0;
};

} // namespace brindle
