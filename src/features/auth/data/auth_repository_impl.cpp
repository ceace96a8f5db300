/*
 * Joins the remote source, the local store and the biometric service into the operations the app
 * calls, and runs them through guard, which hands back a Result. Sign-in has a fixed order: remote
 * login, permission lookup, saving the session, then the biometric flag.
 */
#include "features/auth/data/auth_repository_impl.h"

#include "core/error/guard.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuthRepository, "brindle.auth.repository")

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
    // op stays a named local because a coroutine lambda keeps its captures in the lambda object,
    // not in the coroutine frame; if op were gone while the task is suspended, the sources and the
    // credentials would dangle.
    auto op = [remote, local, biometric, username, password]() -> QCoro::Task<Session> {
        Session session = co_await remote->login(username, password);
        // A failed permission lookup never fails the sign-in: the token's lists stay.
        auto lookUp = [remote, token = session.accessToken] { return remote->fetchMe(token); };
        const Result<AppsAndPermissions> me = co_await guard(lookUp, Origin::Remote);
        // On success the lookup's lists replace the ones from the token, even when they are empty.
        if (me.isValue()) {
            session.apps = me.valueOrThrow().apps;
            session.permissions = me.valueOrThrow().permissions;
        }
        // Saved after the lists are settled, so the stored session carries the same lists as the
        // returned one. A store that throws here fails the whole sign-in.
        co_await local->saveSession(session);
        // Each sign-in that gets this far sets the lock flag anew from what the device offers.
        const bool available = co_await biometric->isAvailable();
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
    auto readFlag = [local] { return local->isBiometricEnabled(); };
    const Result<bool> flag = co_await guard(readFlag, Origin::Device);
    // A flag that cannot be read counts as set: the lock fails closed. Either way a device that
    // cannot check biometrics offers no lock.
    if (flag.isFailure())
        qCWarning(lcAuthRepository) << "biometric flag could not be read, counted as set:"
                                    << flag.failureValue().message();
    else if (!flag.valueOrThrow())
        co_return Result<bool>::value(false);
    // Reached with a flag that is true or unreadable; the device's own answer then decides.
    auto available = [biometric] { return biometric->isAvailable(); };
    co_return co_await guard(available, Origin::Device);
}

} // namespace brindle
