/*
 * Joins the remote sign-in, the local store and the biometric service into operations that report
 * failure as a Result. Each method wraps its work in a lambda and runs it through guard, with an
 * origin that tells server work from device work. The lambdas capture shared pointers and not this
 * object, so an operation can finish after the repository is gone.
 */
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
    // A lambda coroutine reads its captures from the closure object, not from its own frame, so op
    // needs a name and must live until the task has finished.
    auto op = [remote, local, biometric, username, password]() -> QCoro::Task<Session> {
        Session session = co_await remote->login(username, password);
        // A failed permission lookup never fails the sign-in: the token's lists stay.
        auto lookUp = [remote, token = session.accessToken] { return remote->fetchMe(token); };
        // This inner guard keeps a lookup error from reaching the outer one, which would turn the
        // whole sign-in into a failure.
        const Result<AppsAndPermissions> me = co_await guard(lookUp, Origin::Remote);
        // A successful lookup replaces both lists, even with empty ones. This comes before the
        // save, so the stored session holds the final lists.
        if (me.isValue()) {
            session.apps = me.valueOrThrow().apps;
            session.permissions = me.valueOrThrow().permissions;
        }
        co_await local->saveSession(session);
        const bool available = co_await biometric->isAvailable();
        // Each sign-in sets the flag anew from what the device offers at that moment, overwriting
        // the earlier value.
        co_await local->setBiometricEnabled(available);
        co_return session;
    };
    co_return co_await guard(op, Origin::Remote);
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

QCoro::Task<Result<bool>> AuthRepositoryImpl::authenticateBiometric()
{
    auto biometric = m_biometric;
    auto op = [biometric] { return biometric->authenticate(); };
    co_return co_await guard(op, Origin::Device);
}

QCoro::Task<Result<bool>> AuthRepositoryImpl::isBiometricLockEnabled()
{
    auto local = m_local;
    auto biometric = m_biometric;
    auto op = [local, biometric]() -> QCoro::Task<bool> {
        // With the flag off the device is not asked. With it on, availability is checked again,
        // since it may have changed since sign-in.
        if (!co_await local->isBiometricEnabled())
            co_return false;
        co_return co_await biometric->isAvailable();
    };
    co_return co_await guard(op, Origin::Device);
}

} // namespace brindle
