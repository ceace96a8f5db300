#pragma once

#include "app/message_presenter.h"
#include "core/network/http_client.h"
#include "core/platform/secure_store.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace brindle {



// Adds the bearer token and the tenant header, one request at a time.
class AuthInterceptor final : public HttpHook {
public:
    explicit AuthInterceptor(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}
    QCoro::Task<> onRequest(HttpRequest &request) override;

private:
    std::shared_ptr<SecureStore> m_store;
    AsyncQueue m_queue;
};

// Turns any 401 answer into a sign-out.
class UnauthorizedInterceptor final : public HttpHook {
public:
    explicit UnauthorizedInterceptor(std::function<void()> onUnauthorized) : m_callback(std::move(onUnauthorized)) {}
    void onError(const HttpRequest &, const HttpError &error) override;

private:
    std::function<void()> m_callback;
};

// Shows every failed request other than a 401 in a copyable message bar.
class ErrorToastInterceptor final : public HttpHook {
public:
    explicit ErrorToastInterceptor(MessagePresenter *presenter) : m_presenter(presenter) {}
    void onError(const HttpRequest &request, const HttpError &error) override;

    // "{path} → {status or kind}[ · {server message}]"
    static QString errorText(const HttpError &error);

private:
    QPointer<MessagePresenter> m_presenter;
};

// Writes every exchange to the log with secrets masked.
class LoggingInterceptor final : public HttpHook {
public:
    using Sink = std::function<void(const QString &)>;
    LoggingInterceptor(QUrl baseUrl, Sink sink = {});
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
std::shared_ptr<HttpClient> createApiClient(const QUrl &baseUrl, std::shared_ptr<SecureStore> store,
                                            LoggingInterceptor::Sink logSink = {});
void attachUnauthorizedInterceptor(HttpClient &client, std::function<void()> callback);
void attachErrorToastInterceptor(HttpClient &client, MessagePresenter *presenter);

} // namespace brindle
