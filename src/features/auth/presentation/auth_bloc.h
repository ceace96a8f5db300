/*
 * Defines the events and states of the sign-in state machine and the bloc that joins them. Both
 * are plain value types held in a variant, each with a fixed kind text, a text form and
 * member-by-member equality. A session check leads through AuthLoading to AuthUnauthenticated,
 * AuthLocked or AuthAuthenticated; a sign-in leads through AuthLoading to AuthAuthenticated or
 * AuthError.
 */
#pragma once

#include <QCoreApplication>
#include "core/async/bloc.h"
#include "features/auth/domain/auth_use_cases.h"

#include <variant>

namespace brindle {

struct AuthSessionChecked {
    static constexpr const char *kind = "sessionChecked";
    QString toString() const { return QStringLiteral("AuthEvent.sessionChecked()"); }
    bool operator==(const AuthSessionChecked &) const = default;
};
struct AuthLoginRequested {
    static constexpr const char *kind = "loginRequested";
    QString username;
    QString password;
    // never shows the password
    QString toString() const { return QStringLiteral("AuthEvent.loginRequested(username: %1)").arg(username); }
    bool operator==(const AuthLoginRequested &) const = default;
};
struct AuthLogoutRequested {
    static constexpr const char *kind = "logoutRequested";
    QString toString() const { return QStringLiteral("AuthEvent.logoutRequested()"); }
    bool operator==(const AuthLogoutRequested &) const = default;
};
// Acts only while the state is AuthLocked; in any other state the handler returns without
// publishing.
struct AuthBiometricUnlockRequested {
    static constexpr const char *kind = "biometricUnlockRequested";
    QString toString() const { return QStringLiteral("AuthEvent.biometricUnlockRequested()"); }
    bool operator==(const AuthBiometricUnlockRequested &) const = default;
};
using AuthEvent = std::variant<AuthSessionChecked, AuthLoginRequested, AuthLogoutRequested, AuthBiometricUnlockRequested>;

struct AuthInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("AuthState.initial()"); }
    bool operator==(const AuthInitial &) const = default;
};
// Published at the start of the session check and of a sign-in; sign-out and unlocking go without
// it.
struct AuthLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("AuthState.loading()"); }
    bool operator==(const AuthLoading &) const = default;
};
struct AuthAuthenticated {
    static constexpr const char *kind = "authenticated";
    Session session;
    QString toString() const { return QStringLiteral("AuthState.authenticated(session: %1)").arg(session.toString()); }
    bool operator==(const AuthAuthenticated &) const = default;
};
struct AuthLocked {
    static constexpr const char *kind = "locked";
    Session session;
    // Holds nullopt when a stored session first opens locked, and the failure message after an
    // unlock that did not pass.
    std::optional<QString> error;
    QString toString() const
    {
        // Both values go into one arg call, which replaces them in a single pass; with chained
        // calls a %2 inside the session text would be replaced by the error.
        return QStringLiteral("AuthState.locked(session: %1, error: %2)")
            .arg(session.toString(), error.value_or(QStringLiteral("null")));
    }
    bool operator==(const AuthLocked &) const = default;
};
// Reached when no session is stored, when the stored one cannot be read, and after a sign-out,
// whatever the store answered.
struct AuthUnauthenticated {
    static constexpr const char *kind = "unauthenticated";
    QString toString() const { return QStringLiteral("AuthState.unauthenticated()"); }
    bool operator==(const AuthUnauthenticated &) const = default;
};
struct AuthError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("AuthState.error(message: %1)").arg(message); }
    bool operator==(const AuthError &) const = default;
};
using AuthState = std::variant<AuthInitial, AuthLoading, AuthAuthenticated, AuthLocked, AuthUnauthenticated, AuthError>;

// The sign-in state machine.
class AuthBloc final : public Bloc<AuthState, AuthEvent> {
public:
    explicit AuthBloc(std::shared_ptr<AuthUseCases> useCases);

    // Goes to the error sink and not into a state, because the state after a sign-out is
    // AuthUnauthenticated, which has no message field.
    static QString sessionKeptMessage()
    {
        return QCoreApplication::translate("AuthBloc", "Se cerró la sesión, pero el llavero del sistema no respondió y la sesión guardada no se pudo borrar.");
    }
    static QString biometricFailedMessage()
    {
        return QCoreApplication::translate("AuthBloc", "No se pudo verificar tu identidad. Intenta de nuevo.");
    }

protected:
    QCoro::Task<> onEvent(AuthEvent event) override;

private:
    QCoro::Task<> onSessionChecked();
    // Takes the event by value so that the credentials live in the coroutine frame across the
    // await.
    QCoro::Task<> onLoginRequested(AuthLoginRequested event);
    QCoro::Task<> onLogoutRequested();
    QCoro::Task<> onBiometricUnlockRequested();

    std::shared_ptr<AuthUseCases> m_useCases;
};

} // namespace brindle
