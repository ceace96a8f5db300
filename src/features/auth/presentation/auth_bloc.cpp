#include "features/auth/presentation/auth_bloc.h"

#include "core/platform/secure_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuth, "brindle.auth")

namespace brindle {

AuthBloc::AuthBloc(std::shared_ptr<AuthUseCases> useCases) : Bloc(AuthInitial{}), m_useCases(std::move(useCases)) {}

QCoro::Task<> AuthBloc::onEvent(AuthEvent event)
{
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
    std::optional<Session> session;
    try {
        auto result = co_await m_useCases->getSession();
        if (result.isValue())
            session = result.valueOrThrow();
    } catch (const std::exception &e) {
        // An unreadable store counts as no stored session.
        qCWarning(lcAuth) << "stored session could not be read:" << e.what();
    }
    if (!session) {
        publish(AuthUnauthenticated{});
        co_return;
    }
    bool locked = false;
    try {
        locked = co_await m_useCases->isBiometricLockEnabled();
    } catch (const std::exception &e) {
        qCWarning(lcAuth) << "biometric flag could not be read:" << e.what();
    }
    if (locked)
        publish(AuthLocked{*session, std::nullopt});
    else
        publish(AuthAuthenticated{*session});
}

QCoro::Task<> AuthBloc::onLoginRequested(AuthLoginRequested event)
{
    publish(AuthLoading{});
    std::optional<Result<Session>> result;
    bool keyStoreFailed = false;
    try {
        result = co_await m_useCases->login(event.username, event.password);
    } catch (const SecureStoreException &e) {
        qCWarning(lcAuth) << "the session could not be stored:" << e.what();
        keyStoreFailed = true;
    } catch (const std::exception &e) {
        // An unreadable answer must still end the loading state.
        qCWarning(lcAuth) << "sign-in failed:" << e.what();
    }
    if (!result) {
        publish(AuthError{keyStoreFailed ? keyStoreSignInMessage() : unreadableAnswerMessage()});
        co_return;
    }
    if (result->isFailure())
        publish(AuthError{result->failureValue().message()});
    else
        publish(AuthAuthenticated{result->valueOrThrow()});
}

QCoro::Task<> AuthBloc::onLogoutRequested()
{
    bool kept = false;
    try {
        co_await m_useCases->logout();
    } catch (const std::exception &e) {
        // The user asked to leave: the sign-in screen shows even if the store refused.
        qCWarning(lcAuth) << "secure store could not be emptied on sign-out:" << e.what();
        kept = true;
    }
    publish(AuthUnauthenticated{});
    // The stored session may come back at the next start: the user is told, not left to find out.
    if (kept) {
        if (auto sink = m_errors.lock())
            sink->showError(sessionKeptMessage());
    }
}

QCoro::Task<> AuthBloc::onBiometricUnlockRequested()
{
    const auto *locked = std::get_if<AuthLocked>(&state());
    if (!locked)
        co_return;
    const Session session = locked->session;
    bool passed = false;
    try {
        passed = co_await m_useCases->authenticateBiometric();
    } catch (const std::exception &e) {
        qCWarning(lcAuth) << "biometric prompt failed:" << e.what();
    }
    if (passed)
        publish(AuthAuthenticated{session});
    else
        publish(AuthLocked{session, biometricFailedMessage()});
}

} // namespace brindle
