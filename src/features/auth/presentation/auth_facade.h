#pragma once

#include "core/error/user_error_sink.h"
#include "core/network/input_limits.h"
#include "features/auth/presentation/auth_bloc.h"

#include <QObject>

#include <functional>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// Why a sign-out happens: the user asked, or the back end refused the session's token.
enum class SignOutReason { Asked, SessionExpired };

// What the sign-in screens see of the sign-in state machine, and the events they send.
class AuthFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the App root")
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString loginError READ loginError NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    // No longer user name can sign in: the back end takes none longer.
    Q_PROPERTY(int usernameMaxLength READ usernameMaxLength CONSTANT)
public:
    AuthFacade(std::shared_ptr<AuthBloc> bloc, std::weak_ptr<UserErrorSink> errors, QObject *parent = nullptr);

    // Runs before a sign-out while the session is still signed in (its queued changes can still
    // be sent with its token, unless it expired).
    void setBeforeSignOut(std::function<QCoro::Task<>(SignOutReason)> step) { m_beforeSignOut = std::move(step); }

    QString kind() const { return kindOf(m_bloc->state()); }
    bool isLoading() const { return std::holds_alternative<AuthLoading>(m_bloc->state()); }
    QString loginError() const { return m_loginError; }
    QString displayName() const;
    static int usernameMaxLength() { return inputLimits::username; }

    // The sign-in form's submit: the user name is trimmed, the password sent as typed; either
    // one empty sends nothing. Returns whether a sign-in was started.
    Q_INVOKABLE bool submitLogin(const QString &username, const QString &password);
    // The one way out of a session, whoever asks: the step before, then the sign-out.
    Q_INVOKABLE void logout() { logout(SignOutReason::Asked); }
    void logout(SignOutReason reason);
    Q_INVOKABLE void unlock();

signals:
    void changed();
    // A locked state with an error was published (once per publication); the facade has shown it.
    void lockFailed(const QString &message);

private:
    void onState();

    std::shared_ptr<AuthBloc> m_bloc;
    std::weak_ptr<UserErrorSink> m_errors;
    std::function<QCoro::Task<>(SignOutReason)> m_beforeSignOut;
    bool m_signingOut = false;
    QString m_loginError; // kept until the next submit, whatever the sign-out that follows does
};

} // namespace brindle
