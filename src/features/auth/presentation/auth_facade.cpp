/*
 * Turns the sign-in bloc's states into properties and signals for the screens, and their calls
 * into events added to the bloc. A state change reaches onState, which keeps the login error and
 * reports a lock error before emitting changed; the other getters read the bloc's current state.
 */
#include "features/auth/presentation/auth_facade.h"

#include "core/async/detached.h"

#include <QPointer>

namespace brindle {

AuthFacade::AuthFacade(std::shared_ptr<AuthBloc> bloc, std::weak_ptr<UserErrorSink> errors, QObject *parent)
    : QObject(parent), m_bloc(std::move(bloc)), m_errors(std::move(errors))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &AuthFacade::onState);
}

QString AuthFacade::displayName() const
{
    if (const auto *a = std::get_if<AuthAuthenticated>(&m_bloc->state()))
        return a->session.displayName;
    if (const auto *l = std::get_if<AuthLocked>(&m_bloc->state()))
        return l->session.displayName;
    return {};
}

void AuthFacade::onState()
{
    const AuthState &s = m_bloc->state();
    if (const auto *e = std::get_if<AuthError>(&s))
        m_loginError = e->message;
    if (const auto *l = std::get_if<AuthLocked>(&s); l && l->error) {
        // The sink is held weakly: once it is gone the message is not shown, but lockFailed still
        // goes out.
        if (auto errors = m_errors.lock())
            errors->showError(*l->error);
        Q_EMIT lockFailed(*l->error);
    }
    Q_EMIT changed();
}

bool AuthFacade::submitLogin(const QString &username, const QString &password)
{
    const QString user = username.trimmed();
    if (user.isEmpty() || password.isEmpty())
        return false;
    // Cleared before the event is added, so an error published for this attempt is not wiped.
    m_loginError.clear();
    Q_EMIT changed();
    m_bloc->add(AuthLoginRequested{user, password});
    return true;
}

void AuthFacade::logout(SignOutReason reason)
{
    if (!m_beforeSignOut) {
        m_bloc->add(AuthLogoutRequested{});
        return;
    }
    if (m_signingOut)
        return; // one sign-out at a time
    m_signingOut = true;
    // The lambda captures nothing because its object dies when logout returns; parameters live in
    // the coroutine frame. The shared bloc still gets the event if the facade is destroyed during
    // the wait.
    auto signOut = [](QPointer<AuthFacade> self, std::function<QCoro::Task<>(SignOutReason)> before,
                      std::shared_ptr<AuthBloc> bloc, SignOutReason reason) -> QCoro::Task<> {
        std::exception_ptr error;
        try {
            co_await before(reason);
        } catch (...) {
            error = std::current_exception(); // the sign-out goes ahead all the same
        }
        bloc->add(AuthLogoutRequested{});
        if (self)
            self->m_signingOut = false;
        // Rethrown last, so a failing step cannot leave m_signingOut set.
        if (error)
            std::rethrow_exception(error);
    };
    runDetached(signOut(QPointer<AuthFacade>(this), m_beforeSignOut, m_bloc, reason), this, m_errors);
}

void AuthFacade::unlock()
{
    m_bloc->add(AuthBiometricUnlockRequested{});
}

} // namespace brindle
