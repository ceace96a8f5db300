#include "features/auth/data/auth_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthLocalDatasource> local,
                                       std::shared_ptr<BiometricService> biometric)
    : m_local(std::move(local)), m_biometric(std::move(biometric))
{
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::logout()
{
    auto local = m_local;
    co_return co_await guard([local] { return local->clearAll(); }, Origin::Device);
}

QCoro::Task<Result<std::optional<Session>>> AuthRepositoryImpl::getSession()
{
    auto local = m_local;
    co_return co_await guard([local] { return local->getSession(); }, Origin::Device);
}

QCoro::Task<bool> AuthRepositoryImpl::authenticateBiometric()
{
    auto biometric = m_biometric;
    co_return co_await biometric->authenticate();
}

QCoro::Task<bool> AuthRepositoryImpl::isBiometricLockEnabled()
{
    auto local = m_local;
    auto biometric = m_biometric;
    if (!co_await local->isBiometricEnabled())
        co_return false;
    co_return co_await biometric->isAvailable();
}

} // namespace brindle
