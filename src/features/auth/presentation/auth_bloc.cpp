/*
 * Runs the sign-in state machine: onEvent hands each event to one handler, which awaits the use
 * cases and publishes the next state. A stored session opens locked when the biometric lock is on
 * or cannot be checked, and a passed biometric prompt moves it to authenticated. The handlers read
 * failures from Result values and answer them with a state, a log line or a message to the user.
 */
#include "features/auth/presentation/auth_bloc.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuth, "brindle.auth")

namespace brindle {

AuthBloc::AuthBloc(std::shared_ptr<AuthUseCases> useCases) : Bloc(AuthInitial{}), m_useCases(std::move(useCases)) {}

QCoro::Task<> AuthBloc::onEvent(AuthEvent event)
{
    // The last branch takes whatever is left, so a new type added to AuthEvent needs its own
    // branch above it, or it would start a biometric unlock.
    if (std::holds_alternative<AuthSessionChecked>(event))
        co_await onSessionChecked();
    else if (const auto *login = std::get_if<AuthLoginRequested>(&event))
        co_await onLoginRequested(*login);
    else if (std::holds_alternative<AuthLogoutRequested>(event))
        co_await onLogoutRequested();
    else
        co_await onBiometricUnlockRequested();
}

QCoro::Task<> AuthBloc::onSessionChecked()
{
    publish(AuthLoading{});
    const Result<std::optional<Session>> stored = co_await m_useCases->getSession();
    // An unreadable store counts as no stored session.
    if (stored.isFailure())
        qCWarning(lcAuth) << "stored session could not be read:" << stored.failureValue().message();
    const std::optional<Session> session = stored.isValue() ? stored.valueOrThrow() : std::nullopt;
    if (!session) {
        publish(AuthUnauthenticated{});
        co_return;
    }
    const Result<bool> locked = co_await m_useCases->isBiometricLockEnabled();
    // Not knowing whether the lock is on keeps the session locked.
    if (locked.isFailure())
        qCWarning(lcAuth) << "biometric lock could not be checked, the session opens locked:"
                          << locked.failureValue().message();
    // isFailure() is tested first so that valueOrThrow() is reached only with a value.
    if (locked.isFailure() || locked.valueOrThrow())
        publish(AuthLocked{*session, std::nullopt});
    else
        publish(AuthAuthenticated{*session});
}

QCoro::Task<> AuthBloc::onLoginRequested(AuthLoginRequested event)
{
    publish(AuthLoading{});
    const Result<Session> result = co_await m_useCases->login(event.username, event.password);
    if (result.isFailure())
        publish(AuthError{result.failureValue().message()});
    else
        publish(AuthAuthenticated{result.valueOrThrow()});
}

QCoro::Task<> AuthBloc::onLogoutRequested()
{
    const Result<Unit> cleared = co_await m_useCases->logout();
    // The user asked to leave: the sign-in screen shows even if the store refused.
    publish(AuthUnauthenticated{});
    // A sign-out that is only marked as owed also arrives as a value, so the warning below is for
    // one that was neither completed nor marked.
    if (cleared.isValue())
        co_return;
    qCWarning(lcAuth) << "secure store could not be emptied on sign-out:" << cleared.failureValue().message();
    // The stored session may come back at the next start: the user is told, not left to find out.
    if (auto sink = m_errors.lock())
        sink->showError(sessionKeptMessage());
}

QCoro::Task<> AuthBloc::onBiometricUnlockRequested()
{
    const auto *locked = std::get_if<AuthLocked>(&state());
    if (!locked)
        co_return;
    // Copied before the await: locked points into the current state, which another publish could
    // replace in the meantime.
    const Session session = locked->session;
    const Result<bool> passed = co_await m_useCases->authenticateBiometric();
    // A check that failed and one that was not passed end alike: still locked, now with a message,
    // and the unlock can be requested again.
    if (passed.isValue() && passed.valueOrThrow())
        publish(AuthAuthenticated{session});
    else
        publish(AuthLocked{session, biometricFailedMessage()});
}

} // namespace brindle
