/*
 * Supplies the hooks that sign, log and report HttpClient traffic, and the factories that chain
 * them. The credentials hook comes first and LoggingHook last, so the log shows the headers as
 * they are sent; the attach functions insert in between to keep that order. HttpClient::send
 * awaits each onRequest in turn, then calls onResponse or onError on the same chain. An exception
 * from onRequest ends the send before anything reaches the network, and no onError runs for it.
 */
#include "core/network/api_hooks.h"

#include "core/error/exceptions.h"
#include "core/network/secret_masking.h"
#include "core/platform/secure_keys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdio>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcKeyStore, "brindle.keystore")

namespace brindle {

QCoro::Task<> AuthHook::onRequest(HttpRequest &request)
{
    auto store = m_store;
    // Store reads happen one request at a time, in arrival order. Every enter needs exactly one
    // leave on each way out, or the requests queued behind would wait forever.
    co_await m_queue.enter();
    bool unavailable = false;
    try {
        const auto token = co_await store->read(keys::accessToken);
        if (token)
            request.setHeader("Authorization", "Bearer " + token->toUtf8());
        const auto tenant = co_await store->read(keys::tenantId);
        // An empty tenant counts as none, so no blank header is sent.
        if (tenant && !tenant->isEmpty())
            request.setHeader("X-Tenant-ID", tenant->toUtf8());
    } catch (const SecureStoreException &e) {
        // Sent unsigned, it would come back as a 401 and sign the user out: it is not sent.
        qCWarning(lcKeyStore) << "the session could not be read for" << request.path << ":" << e.what();
        // Only noted here: the throw waits until the queue has been left below.
        unavailable = true;
    } catch (...) {
        m_queue.leave();
        throw;
    }
    m_queue.leave();
    if (unavailable)
        throw SessionUnavailableException();
}

void UnauthorizedHook::onError(const HttpRequest &, const HttpError &error)
{
    // A timeout or lost connection has no status, and an empty optional never equals 401, so being
    // offline does not sign the user out.
    if (error.status() == 401 && m_callback)
        m_callback();
}

static std::optional<QString> serverMessage(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject o = body.toObject();
    // "message" wins over "error", and a null counts as missing: {"message": null, "error": "x"}
    // gives "x". A value that is not a string is written out by mapText, so {"message": {"code":
    // 5}} gives "{code: 5}".
    QJsonValue v = o.value(QStringLiteral("message"));
    if (v.isUndefined() || v.isNull())
        v = o.value(QStringLiteral("error"));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v.isString() ? v.toString() : LoggingHook::mapText(v);
}

// A 500 on /sites whose body has the message "Falla" gives "/sites → 500 · Falla"; a receive
// timeout has no status or body and gives "/sites → receiveTimeout".
QString RequestErrorHook::errorText(const HttpError &error)
{
    QString status = error.status() ? QString::number(*error.status()) : error.kindName();
    if (const auto message = serverMessage(error.body()))
        status += QStringLiteral(" · ") + *message;
    // Shown, and copied by "Copiar": a token the server put in its message stays hidden.
    return maskSecrets(error.path() + QStringLiteral(" → ") + status);
}

// The separate query is left out, so GET /sites shares one key whatever request.query holds.
QString RequestErrorHook::requestKey(const HttpRequest &request)
{
    return QString::fromLatin1(request.method) + u' ' + request.path;
}

void RequestErrorHook::onResponse(const HttpRequest &request, const HttpResponse &)
{
    // Success is reported under the same key as a failure, which lets the sink match the two. The
    // sink is held weakly: once it is gone, reports are dropped.
    if (auto sink = m_sink.lock())
        sink->requestSucceeded(requestKey(request));
}

void RequestErrorHook::onError(const HttpRequest &request, const HttpError &error)
{
    // A failure without a status cannot be quieted by quietStatuses, so timeouts are still
    // reported.
    if (error.status() == 401 || (error.status() && request.quietStatuses.contains(*error.status())))
        return;
    if (auto sink = m_sink.lock())
        sink->showFailedRequest(errorText(error), requestKey(request));
}

LoggingHook::LoggingHook(QUrl baseUrl, Sink sink) : m_baseUrl(std::move(baseUrl)), m_sink(std::move(sink))
{
    // Guarantees a callable sink, so the logging methods call it unchecked; an empty std::function
    // would throw. Flushing each line keeps the output current when stdout is buffered.
    if (!m_sink)
        m_sink = [](const QString &line) {
            std::fputs(line.toUtf8().constData(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
}

// Recurses through objects and arrays: {"a": 1, "b": [true, null]} becomes "{a: 1, b: [true,
// null]}". Under a secret key the whole value is replaced, nested content included, without
// descending into it.
QString LoggingHook::mapText(const QJsonValue &value)
{
    if (value.isObject()) {
        QStringList parts;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            parts << it.key() + QStringLiteral(": ") + (isSecretName(it.key()) ? maskedSecret : mapText(it.value()));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue &v : value.toArray())
            parts << mapText(v);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Fifteen significant digits print 0.1 as 0.1 and keep whole numbers of up to 15 digits free
    // of an exponent.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return maskSecrets(value.toString());
}

QString LoggingHook::headersText(const Headers &headers)
{
    QStringList parts;
    for (const auto &[k, v] : headers)
        parts << QString::fromLatin1(k) + QStringLiteral(": ") +
                     (isSecretName(QString::fromLatin1(k)) ? maskedSecret : maskSecrets(QString::fromUtf8(v)));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Raw text bodies may hold anything: one that names a secret is not written at all.
static QString bodyText(const QJsonValue &body)
{
    // The client's decodeBody hands over a string when an answer is not valid JSON; there are no
    // keys to mask by, so the text is judged as a whole.
    if (body.isString()) {
        const QString s = body.toString();
        return namesSecret(s) ? maskedSecret : maskSecrets(s);
    }
    return LoggingHook::mapText(body);
}

QCoro::Task<> LoggingHook::onRequest(HttpRequest &request)
{
    const QString base = m_baseUrl.toString(QUrl::StripTrailingSlash);
    m_sink(QString());
    // The three texts go into one arg call, so a percent sequence such as %20 in the path is not
    // taken for a placeholder.
    m_sink(QStringLiteral("→ [HTTP] %1 %2%3").arg(QString::fromLatin1(request.method), base, maskSecrets(request.path)));
    m_sink(QStringLiteral("   Headers: ") + headersText(request.headers));
    if (request.body)
        m_sink(QStringLiteral("   Body: ") + bodyText(*request.body));
    co_return;
}

void LoggingHook::onResponse(const HttpRequest &, const HttpResponse &response)
{
    m_sink(QString());
    m_sink(QStringLiteral("← [HTTP] %1 %2").arg(response.status).arg(maskSecrets(response.path)));
    m_sink(QStringLiteral("   Response: ") + bodyText(response.body));
}

void LoggingHook::onError(const HttpRequest &, const HttpError &error)
{
    const QString base = m_baseUrl.toString(QUrl::StripTrailingSlash);
    m_sink(QString());
    m_sink(QStringLiteral("✗ [HTTP ERROR] %1 %2%3")
               .arg(error.status() ? QString::number(*error.status()) : QStringLiteral("null"), base,
                    maskSecrets(error.path())));
    m_sink(QStringLiteral("   Type: ") + error.kindName());
    m_sink(QStringLiteral("   Message: ") + maskSecrets(error.message()));
    // Timeouts and oversized answers carry a null body, and get no response line.
    if (error.hasResponse() && !error.body().isUndefined() && !error.body().isNull())
        m_sink(QStringLiteral("   Response: ") + bodyText(error.body()));
}

// Reads no store, so it needs no queue and cannot fail on an unreadable session. An empty value
// leaves its header unset.
QCoro::Task<> SessionCredentialsHook::onRequest(HttpRequest &request)
{
    if (!m_credentials.accessToken.isEmpty())
        request.setHeader("Authorization", "Bearer " + m_credentials.accessToken.toUtf8());
    if (!m_credentials.tenantId.isEmpty())
        request.setHeader("X-Tenant-ID", m_credentials.tenantId.toUtf8());
    co_return;
}

// The API client's shape with `credentials` as its first hook.
static std::shared_ptr<HttpClient> apiClientWith(const QUrl &baseUrl, std::shared_ptr<HttpHook> credentials,
                                                 LoggingHook::Sink logSink, std::shared_ptr<TrustedClock> clock)
{
    // Checked before any client exists, so credentials never go out over plain http to a remote
    // host.
    if (!isAcceptableBaseUrl(baseUrl))
        throw std::invalid_argument("the service base URL must use https (plain http only on loopback): " +
                                    baseUrl.toString().toStdString());
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    // Applied by send only where the request has not set the same header itself.
    options.defaultHeaders = {{"Content-Type", "application/json"}};
    options.connectTimeout = std::chrono::seconds(10);
    // Restarted whenever data arrives, so it limits silence and not the whole download; a request
    // may carry its own value.
    options.receiveTimeout = std::chrono::seconds(30);
    options.clock = std::move(clock);
    auto client = std::make_shared<HttpClient>(options);
    client->addHook(std::move(credentials));
    client->addHook(std::make_shared<LoggingHook>(baseUrl, std::move(logSink)));
    return client;
}

std::shared_ptr<HttpClient> createApiClient(const QUrl &baseUrl, std::shared_ptr<SecureStore> store,
                                            LoggingHook::Sink logSink, std::shared_ptr<TrustedClock> clock)
{
    // The hook reads the store at each request, so a changed token is used without building a new
    // client.
    return apiClientWith(baseUrl, std::make_shared<AuthHook>(std::move(store)), std::move(logSink), std::move(clock));
}

std::shared_ptr<HttpClient> createSessionClient(const QUrl &baseUrl, SessionCredentials credentials,
                                                LoggingHook::Sink logSink, std::shared_ptr<TrustedClock> clock)
{
    return apiClientWith(baseUrl, std::make_shared<SessionCredentialsHook>(std::move(credentials)), std::move(logSink),
                         std::move(clock));
}

void attachUnauthorizedHook(HttpClient &client, std::function<void()> callback)
{
    // Relies on LoggingHook already being last. A send under way works on its own copy of the
    // chain, so the new hook affects later sends only.
    client.insertBeforeLast(std::make_shared<UnauthorizedHook>(std::move(callback)));
}

void attachRequestErrorHook(HttpClient &client, std::weak_ptr<UserErrorSink> sink)
{
    client.insertBeforeLast(std::make_shared<RequestErrorHook>(std::move(sink)));
}

} // namespace brindle
