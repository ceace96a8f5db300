#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <stdexcept>
#include <optional>
#include <string>

namespace brindle {

namespace messages {
// The user-facing failure texts, as sources of the translation catalogue: tests compare with them
// as they are, and text() says them in the user's language where they become a failure.
inline QString text(const char *source) { return QCoreApplication::translate("messages", source); }
inline constexpr const char *noConnection = QT_TRANSLATE_NOOP("messages", "Sin conexión a internet");
inline constexpr const char *serverError = QT_TRANSLATE_NOOP("messages", "Error del servidor");
inline constexpr const char *sessionExpired = QT_TRANSLATE_NOOP("messages", "Sesión expirada");
// The session lives only in the system key store: without it no request can be signed, and
// what was recorded stays on the device.
inline constexpr const char *keyStoreUnavailable = QT_TRANSLATE_NOOP("messages",
    "El llavero del sistema, donde se guarda la sesión, no responde. Lo que registres queda guardado en este "
    "equipo; si el aviso sigue, reinicia la aplicación para enviarlo.");
// The key store refused to keep or give back the session at sign-in or at start.
inline constexpr const char *keyStoreNotResponding =
    QT_TRANSLATE_NOOP("messages", "El llavero del sistema, donde se guarda la sesión, no responde. Intenta de nuevo.");
inline constexpr const char *storageFull = QT_TRANSLATE_NOOP("messages", "No hay espacio para guardar el registro en este equipo.");
// The local database's own faults, in words the user can act on.
inline constexpr const char *storageUnwritable = QT_TRANSLATE_NOOP("messages",
    "No se puede escribir en la carpeta de datos de la aplicación. Revisa sus permisos y el espacio libre del disco, "
    "y vuelve a abrir la aplicación.");
inline constexpr const char *storageDamaged = QT_TRANSLATE_NOOP("messages",
    "Los datos guardados en este equipo están dañados. Cierra y vuelve a abrir la aplicación para repararlos.");
inline constexpr const char *storageBusy =
    QT_TRANSLATE_NOOP("messages", "Otro programa está usando los datos de la aplicación. Intenta de nuevo en un momento.");
inline constexpr const char *storageFailed =
    QT_TRANSLATE_NOOP("messages", "No se pudieron leer o guardar los datos en este equipo. Intenta de nuevo.");
} // namespace messages

// Data-layer exceptions. Data sources throw them; repositories turn them into failures.
class AppException : public std::exception {
public:
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

protected:
    explicit AppException(QString message)
        : m_message(std::move(message)), m_what(m_message.toStdString()) {}

private:
    QString m_message;
    std::string m_what;
};

class ServerException : public AppException {
public:
    explicit ServerException(QString message, std::optional<int> statusCode = std::nullopt)
        : AppException(std::move(message)), m_statusCode(statusCode) {}
    std::optional<int> statusCode() const noexcept { return m_statusCode; }

private:
    std::optional<int> m_statusCode;
};

// The back end answered, but not in a form that can be read (not JSON, a member missing). It may
// have taken the request: a change that was written ahead stays queued.
class UnreadableAnswerException : public ServerException {
public:
    explicit UnreadableAnswerException(std::optional<int> statusCode)
        : ServerException(QCoreApplication::translate("messages", "No se pudo leer la respuesta del servidor. Intenta de nuevo."), statusCode) {}
};

// The back end has no such service (it answered that the route does not exist): the caller may
// turn to the in-app back end instead.
class ServiceNotOfferedException : public ServerException {
public:
    explicit ServiceNotOfferedException(std::optional<int> statusCode)
        : ServerException(QCoreApplication::translate("messages", "Este servidor no ofrece este servicio."), statusCode) {}
};

class NetworkException : public AppException {
public:
    explicit NetworkException(QString message) : AppException(std::move(message)) {}
};

// The session could not be read from the system key store, so the request never left. Like a
// missing connection, whatever it carried stays queued; only the message differs.
class SessionUnavailableException : public NetworkException {
public:
    SessionUnavailableException() : NetworkException(messages::text(messages::keyStoreUnavailable)) {}
};

class AuthException : public AppException {
public:
    explicit AuthException(QString message) : AppException(std::move(message)) {}
};

// An error of the local database (SQLite, or a refused typed operation).
// Not an AppException: a broken store is no answer of the back end.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const std::string &what, int code = 0)
        : std::runtime_error(what), m_code(code) {}
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace brindle
