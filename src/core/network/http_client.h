#pragma once

#include "core/async/completion.h"
#include "core/util/trusted_clock.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace brindle {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QString path; // relative to the base URL, or absolute
    QUrlQuery query;
    std::optional<QJsonValue> body;
    Headers headers;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // Statuses the caller reads as an answer of its own (a service the back end does not offer):
    // they still raise an HttpError, but no hook reports them to the user.
    QList<int> quietStatuses;
    // Set: the request is made ready at once but leaves the device only once this is settled
    // (and not at all when it is settled with an error, which the send then throws).
    std::shared_ptr<Completion> notBefore;
    // Set: a successful answer's body comes back as the bytes received (a picture), undecoded.
    bool rawAnswer = false;

    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
};

struct HttpResponse {
    int status = 0;
    QJsonValue body; // decoded JSON, or the raw text as a string
    QString path;
    QByteArray bytes; // the body as received, for a request that asked for it (rawAnswer)
};

// The one error type of the HTTP client.
class HttpError : public std::exception {
public:
    enum class Kind { ConnectionError, ConnectionTimeout, ReceiveTimeout, BadResponse, Cancel, Unknown };

    HttpError(Kind kind, QString path, QString message, std::optional<int> status = std::nullopt, QJsonValue body = {});

    Kind kind() const noexcept { return m_kind; }
    QString kindName() const;
    const QString &path() const noexcept { return m_path; }
    const QString &message() const noexcept { return m_message; }
    std::optional<int> status() const noexcept { return m_status; }
    bool hasResponse() const noexcept { return m_status.has_value(); }
    const QJsonValue &body() const noexcept { return m_body; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_path;
    QString m_message;
    std::optional<int> m_status;
    QJsonValue m_body;
    std::string m_what;
};

// A request, response and error hook of the chain. Every hook passes things on after its work.
class HttpHook {
public:
    virtual ~HttpHook() = default;
    virtual QCoro::Task<> onRequest(HttpRequest &request);
    virtual void onResponse(const HttpRequest &, const HttpResponse &) {}
    virtual void onError(const HttpRequest &, const HttpError &) {}
};

// The largest answer the client reads; a larger one is refused before it fills memory.
inline constexpr qint64 maxResponseBytes = 8LL * 1024 * 1024;
// How far the network stack reads ahead of the client.
inline constexpr qint64 readAheadBytes = 256LL * 1024;

struct HttpClientOptions {
    QUrl baseUrl; // empty: requests carry absolute URLs
    Headers defaultHeaders;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // Taught the back end's time by the "Date" of every answer; none: a clock of the client's own.
    std::shared_ptr<TrustedClock> clock;
};

// QNetworkAccessManager with a base URL, default headers, timeouts and an ordered hook chain.
// TLS verification is always on; redirects are followed only within the same origin, so the
// headers (the bearer token) never reach another host.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    explicit HttpClient(HttpClientOptions options);
    ~HttpClient();

    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> get(QString path, QUrlQuery query = {});
    QCoro::Task<HttpResponse> post(QString path, QJsonValue body);

    void addHook(std::shared_ptr<HttpHook> hook) { m_hooks.push_back(std::move(hook)); }
    // Inserts directly before the last hook, so the last one stays last.
    void insertBeforeLast(std::shared_ptr<HttpHook> hook);
    const std::vector<std::shared_ptr<HttpHook>> &hooks() const { return m_hooks; }

    const HttpClientOptions &options() const { return m_options; }
    const std::shared_ptr<TrustedClock> &clock() const { return m_options.clock; }
    QUrl urlFor(const HttpRequest &request) const;

private:
    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::vector<std::shared_ptr<HttpHook>> m_hooks;
};

// Lets coroutines pass one at a time, in arrival order.
class AsyncQueue {
public:
    struct Turn {
        AsyncQueue &queue;
        bool await_ready();
        void await_suspend(std::coroutine_handle<> h) { queue.m_waiting.push_back(h); }
        void await_resume() {}
    };
    Turn enter() { return Turn{*this}; }
    void leave();

private:
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

// Whether `url` may be used as the service base URL: https, or plain http on a loopback host.
bool isAcceptableBaseUrl(const QUrl &url);

} // namespace brindle
