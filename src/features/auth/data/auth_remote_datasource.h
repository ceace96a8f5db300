/*
 * Declares the interface through which the repository signs in and fetches permissions, its
 * implementation over HttpClient, and two user messages that are translated at each call, so they
 * follow the translator installed at that time.
 */
#pragma once

#include <QCoreApplication>
#include "core/network/http_client.h"
#include "features/auth/data/permissions_model.h"
#include "features/auth/domain/session.h"

#include <memory>

namespace brindle {

inline QString badCredentialsMessage()
{
    return QCoreApplication::translate("AuthRemote", "Usuario o contraseña incorrectos");
}

// Used for a 403 with ERR_USER_INACTIVE, both at sign-in and in the permission lookup.
inline QString inactiveAccountMessage()
{
    return QCoreApplication::translate("AuthRemote", "Esta cuenta está desactivada. Pide a un administrador que la active.");
}

class AuthRemoteDatasource {
public:
    virtual ~AuthRemoteDatasource() = default;
    // The strings are taken by value so that the coroutine keeps its own copies across awaits.
    virtual QCoro::Task<Session> login(QString username, QString password) = 0;
    virtual QCoro::Task<AppsAndPermissions> fetchMe(QString accessToken) = 0;
};

// Sign-in and the permission lookup over the API client.
class AuthRemoteDatasourceImpl final : public AuthRemoteDatasource {
public:
    explicit AuthRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<Session> login(QString username, QString password) override;
    QCoro::Task<AppsAndPermissions> fetchMe(QString accessToken) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace brindle
