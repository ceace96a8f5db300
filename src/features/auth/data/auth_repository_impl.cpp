#include "features/auth/data/auth_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDatasource> remote,
                                       std::shared_ptr<AuthLocalDatasource> local,
                                       std::shared_ptr<BiometricService> biometric)
    : m_remote(std::move(remote)), m_local(std::move(local)), m_biometric(std::move(biometric))
{
}

QCoro::Task<Result<Session>> AuthRepositoryImpl::login(QString username, QString password)
{
    auto remote = m_remote;
    auto local = m_local;
    auto biometric = m_biometric;
    std::exception_ptr error;
    try {
        Session session = co_await remote->login(username, password);
        try {
            const AppsAndPermissions me = co_await remote->fetchMe(session.accessToken);
            session.apps = me.apps;
            session.permissions = me.permissions;
        } catch (...) {
            // A failed permission lookup never fails the sign-in: the token's lists stay.
        }
        co_await local->saveSession(session);
        const bool available = co_await biometric->isAvailable();
        co_await local->setBiometricEnabled(available);
        co_return Result<Session>::value(session);
    } catch (const AppException &) {
        error = std::current_exception();
    }
    co_return Result<Session>::failure(mapExceptionToFailure(error, Origin::Remote));
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::logout()
{
    auto local = m_local;
    // Lambdas are named before the await: GCC 12 destroys temporaries of a co_await
    // expression twice.
    auto op = [local] { return local->clearAll(); };
    co_return co_await guard(op, Origin::Device);
}

QCoro::Task<Result<std::optional<Session>>> AuthRepositoryImpl::getSession()
{
    auto local = m_local;
    auto op = [local] { return local->getSession(); };
    co_return co_await guard(op, Origin::Device);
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
    const bool enabled = co_await local->isBiometricEnabled();
    if (!enabled)
        co_return false;
    const bool available = co_await biometric->isAvailable();
    co_return available;
}

} // namespace brindle
