/*
 * Signs in and looks up permissions over the HTTP client, turning each answer into a Session or an
 * AppsAndPermissions. HTTP failures go through rethrowMapped, where the two calls differ only in
 * the text for a 401; login also turns an answer it cannot read into UnreadableAnswerException.
 */
#include "features/auth/data/auth_remote_datasource.h"

#include "core/error/exceptions.h"
#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "features/auth/data/session_model.h"

namespace brindle {

namespace {

// Sign-in errors: 401 is the given message, a deactivated account says so; no answer or any other
// status below 500 reads as no connection; 500 and above as a server error.
[[noreturn]] void rethrowMapped(const HttpError &e, const QString &unauthorized)
{
    HttpErrorTable table;
    table.unauthorized = unauthorized;
    table.rules = {{403, QStringLiteral("ERR_USER_INACTIVE"), inactiveAccountMessage(), HttpErrorTable::Rule::Raise::Auth}};
    table.clientErrorsAsOffline = true;
    table.serverMessage = false;
    throwDataLayerException(e, table);
}

} // namespace

QCoro::Task<Session> AuthRemoteDatasourceImpl::login(QString username, QString password)
{
    auto client = m_client;
    QJsonObject credentials;
    credentials.insert(QStringLiteral("username"), username);
    credentials.insert(QStringLiteral("password"), password);
    HttpResponse response;
    try {
        response = co_await client->post(ApiPaths::login, credentials);
    } catch (const HttpError &e) {
        // rethrowMapped does not return, so the code below runs only with a response that arrived.
        rethrowMapped(e, badCredentialsMessage());
    }
    if (!response.body.isObject())
        throw UnreadableAnswerException(response.status);
    QJsonObject body = response.body.toObject();
    const QJsonValue name = body.value(QStringLiteral("username"));
    // A missing, null or empty name is filled with the one typed in. fromJson prefers the answer
    // over the token's claims, so a typed "ana" becomes the session's username even when the token
    // carries another.
    if (name.isUndefined() || name.isNull() || (name.isString() && name.toString().isEmpty()))
        body.insert(QStringLiteral("username"), username);
    Session session;
    try {
        session = SessionModel::fromJson(body);
    } catch (const SessionFormatError &) {
        throw UnreadableAnswerException(response.status);
    }
    co_return session;
}

QCoro::Task<AppsAndPermissions> AuthRemoteDatasourceImpl::fetchMe(QString accessToken)
{
    auto client = m_client;
    HttpRequest request;
    request.path = ApiPaths::mePermissions;
    // The token comes from the caller: during sign-in the repository makes this call before the
    // session is stored.
    request.setHeader("Authorization", "Bearer " + accessToken.toUtf8());
    HttpResponse response;
    try {
        response = co_await client->send(request);
    } catch (const HttpError &e) {
        rethrowMapped(e, messages::text(messages::sessionExpired));
    }
    co_return PermissionsModel::fromAnswer(response.body);
}

} // namespace brindle
