#include "features/auth/presentation/auth_facade.h"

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
    m_loginError.clear();
    Q_EMIT changed();
    m_bloc->add(AuthLoginRequested{user, password});
    return true;
}

void AuthFacade::logout()
{
    m_bloc->add(AuthLogoutRequested{});
}

void AuthFacade::unlock()
{
    m_bloc->add(AuthBiometricUnlockRequested{});
}

} // namespace brindle
