#pragma once

#include "core/error/user_error_sink.h"
#include "core/network/http_client.h"
#include "core/platform/secure_store.h"

#include <QString>

#include <functional>

namespace brindle {

// Adds the bearer token and the tenant header, one request at a time.
class AuthHook final : public HttpHook {
public:
    explicit AuthHook(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}
    QCoro::Task<> onRequest(HttpRequest &request) override;

private:
    std::shared_ptr<SecureStore> m_store;
    AsyncQueue m_queue;
};

// The token and tenant one session signed in with.
struct SessionCredentials {
    QString accessToken;
    QString tenantId;
};

// Adds one session's own token and tenant: what a session sends never picks up the credentials of
// a later session, even when it is still under way after its sign-out.
class SessionCredentialsHook final : public HttpHook {
public:
    explicit SessionCredentialsHook(SessionCredentials credentials) : m_credentials(std::move(credentials)) {}
    QCoro::Task<> onRequest(HttpRequest &request) override;

private:
    SessionCredentials m_credentials;
};

// Turns any 401 answer into a sign-out.
class UnauthorizedHook final : public HttpHook {
public:
    explicit UnauthorizedHook(std::function<void()> onUnauthorized) : m_callback(std::move(onUnauthorized)) {}
    void onError(const HttpRequest &, const HttpError &error) override;

private:
    std::function<void()> m_callback;
};

// Reports every failed request other than a 401 to the user.
class RequestErrorHook final : public HttpHook {
public:
    explicit RequestErrorHook(std::weak_ptr<UserErrorSink> sink) : m_sink(std::move(sink)) {}
    void onResponse(const HttpRequest &request, const HttpResponse &response) override;
    void onError(const HttpRequest &request, const HttpError &error) override;
    // What names a request for its error bar: its method and path.
    static QString requestKey(const HttpRequest &request);

    // "{path} → {status or kind}[ · {server message}]"
    static QString errorText(const HttpError &error);

private:
    std::weak_ptr<UserErrorSink> m_sink;
};

// Writes every exchange to the log with secrets masked.
class LoggingHook final : public HttpHook {
public:
    using Sink = std::function<void(const QString &)>;
    LoggingHook(QUrl baseUrl, Sink sink = {});
    QCoro::Task<> onRequest(HttpRequest &request) override;
    void onResponse(const HttpRequest &request, const HttpResponse &response) override;
    void onError(const HttpRequest &request, const HttpError &error) override;

    // Map text form of a JSON value, secrets masked.
    static QString mapText(const QJsonValue &value);
    static QString headersText(const Headers &headers);

private:
    QUrl m_baseUrl;
    Sink m_sink;
};

// The API client: base URL, JSON, 10 s connect and 30 s receive timeouts, the token and logging
// hooks. Throws std::invalid_argument for a base URL that is not https (or http on loopback).
// `clock`: taught the back end's time by its answers (none: the client's own).
std::shared_ptr<HttpClient> createApiClient(const QUrl &baseUrl, std::shared_ptr<SecureStore> store,
                                            LoggingHook::Sink logSink = {}, std::shared_ptr<TrustedClock> clock = {});
// The API client of one signed-in session: as createApiClient, with that session's credentials.
std::shared_ptr<HttpClient> createSessionClient(const QUrl &baseUrl, SessionCredentials credentials,
                                                LoggingHook::Sink logSink = {}, std::shared_ptr<TrustedClock> clock = {});
void attachUnauthorizedHook(HttpClient &client, std::function<void()> callback);
void attachRequestErrorHook(HttpClient &client, std::weak_ptr<UserErrorSink> sink);

} // namespace brindle
