#include "core/network/http_client.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace brindle {

// Names compare without case, as HTTP header names do. A null result means the header is absent,
// which send() relies on when it adds its defaults.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            // The spelling already in the list stays; appending instead would leave two entries
            // for one header.
            v = value;
            return;
        }
    headers.append({name, value});
}

HttpError::HttpError(Kind kind, QString path, QString message, std::optional<int> status, QJsonValue body)
    : m_kind(kind), m_path(std::move(path)), m_message(std::move(message)), m_status(status), m_body(std::move(body))
{
    // Built from the members, since the parameters have been moved from by now.
    m_what = (kindName() + QStringLiteral(" ") + m_path + QStringLiteral(": ") + m_message).toStdString();
}

QString HttpError::kindName() const
{
    switch (m_kind) {
    case Kind::ConnectionError: return QStringLiteral("connectionError");
    case Kind::ConnectionTimeout: return QStringLiteral("connectionTimeout");
    case Kind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case Kind::BadResponse: return QStringLiteral("badResponse");
    case Kind::Cancel: return QStringLiteral("cancel");
    case Kind::Unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

QCoro::Task<> HttpHook::onRequest(HttpRequest &)
{
    co_return;
}

// Taking a free queue sets m_busy and goes on without suspending; otherwise the coroutine has to
// wait. Each turn taken must end in one leave().
bool AsyncQueue::Turn::await_ready()
{
    if (queue.m_busy)
        return false;
    queue.m_busy = true;
    return true;
}

void AsyncQueue::leave()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // m_busy stays true while the turn passes on. If it were cleared here, a newcomer could take
    // the queue before next resumes, and two would be inside at once.
    auto next = m_waiting.front();
    m_waiting.pop_front();
    // The next one goes on from the event loop, not from inside this call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

bool isAcceptableBaseUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    // No name lookup is made: a host that is not a literal IP address gives a null QHostAddress,
    // so localhost is the one name that passes over http.
    const QHostAddress address(url.host());
    return url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_nam(std::make_unique<QNetworkAccessManager>())
{
    if (!m_options.clock)
        m_options.clock = std::make_shared<TrustedClock>();
}

HttpClient::~HttpClient() = default;

void HttpClient::insertBeforeLast(std::shared_ptr<HttpHook> hook)
{
    // In an empty chain the new hook becomes the last one itself, and later inserts go before it.
    if (m_hooks.empty())
        m_hooks.push_back(std::move(hook));
    else
        m_hooks.insert(m_hooks.end() - 1, std::move(hook));
}

QUrl HttpClient::urlFor(const HttpRequest &request) const
{
    // Joining as text keeps a path in the base URL, which QUrl::resolved() would replace: a base
    // path of /app/ and a request for /api/v1/brand give /app/api/v1/brand.
    QUrl url = m_options.baseUrl.isEmpty() ? QUrl(request.path)
                                           : QUrl(m_options.baseUrl.toString(QUrl::StripTrailingSlash) + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    return url;
}

static QJsonValue decodeBody(const QByteArray &raw)
{
    if (raw.isEmpty())
        return QJsonValue();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &err);
    // Text that is not a JSON object or array, even a bare 42, is kept as a string, so a
    // plain-text error answer still reaches the caller.
    if (err.error != QJsonParseError::NoError)
        return QJsonValue(QString::fromUtf8(raw));
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, QUrlQuery query)
{
    HttpRequest r;
    r.path = std::move(path);
    r.query = std::move(query);
    return send(std::move(r));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, QJsonValue body)
{
    HttpRequest r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = std::move(body);
    return send(std::move(r));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    auto self = shared_from_this(); // the client outlives every request it sends
    for (const auto &[k, v] : m_options.defaultHeaders)
        if (request.header(k).isNull())
            request.setHeader(k, v);
    const auto hooks = m_hooks;
    for (const auto &hook : hooks)
        co_await hook->onRequest(request);

    QNetworkRequest netRequest(urlFor(request));
    for (const auto &[k, v] : request.headers)
        netRequest.setRawHeader(k, v);
    // The headers travel with a redirect: one to another host would hand it the token.
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QByteArray payload;
    if (request.body) {
        const QJsonValue &b = *request.body;
        payload = b.isObject() ? QJsonDocument(b.toObject()).toJson(QJsonDocument::Compact)
                  : b.isArray() ? QJsonDocument(b.toArray()).toJson(QJsonDocument::Compact)
                                : b.toVariant().toString().toUtf8();
    }
    if (request.notBefore) {
        Completion::Awaiter ready(*request.notBefore);
        co_await ready;
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_nam->sendCustomRequest(netRequest, request.method, payload), [](QNetworkReply *r) { r->deleteLater(); });

    // Connect timeout until the request is on the wire, then the receive timeout between bytes.
    std::optional<HttpError::Kind> timedOut;
    QTimer connectTimer, receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QNetworkReply *raw = reply.get();
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = HttpError::Kind::ConnectionTimeout;
        raw->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = HttpError::Kind::ReceiveTimeout;
        raw->abort();
    });
    const auto receiveTimeout = request.receiveTimeout ? request.receiveTimeout : m_options.receiveTimeout;
    auto startReceiving = [&connectTimer, &receiveTimer, receiveTimeout] {
        connectTimer.stop();
        if (receiveTimeout && !receiveTimer.isActive())
            receiveTimer.start(*receiveTimeout);
    };
    // The network stack says when a request with a body is on the wire (or, over TLS, when the
    // connection is up); of one without a body it says nothing until the answer comes. Such a
    // request waits under the receive timeout alone, so a slow answer is never taken for a
    // connection that could not be made.
    if (m_options.connectTimeout && !payload.isEmpty())
        connectTimer.start(*m_options.connectTimeout);
    else
        startReceiving();
    QObject::connect(raw, &QNetworkReply::requestSent, raw, startReceiving);
    QObject::connect(raw, &QNetworkReply::encrypted, raw, startReceiving);

    // An oversized answer is cut off as soon as it is known: from its declared length, or from
    // the bytes read when it declares none. The network stack buffers only a little ahead of
    // what is read here, so it stops reading from the connection near the cap too.
    bool tooLarge = false;
    QByteArray received;
    auto refuseIfTooLarge = [&tooLarge, &received, raw](qint64 size) {
        if (size > maxResponseBytes && !tooLarge) {
            tooLarge = true;
            received.clear();
            raw->abort();
        }
    };
    raw->setReadBufferSize(readAheadBytes);
    auto readSome = [&tooLarge, &received, raw, refuseIfTooLarge] {
        if (tooLarge)
            return;
        received += raw->readAll();
        refuseIfTooLarge(received.size());
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, readSome);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, refuseIfTooLarge] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            refuseIfTooLarge(length.toLongLong());
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [&connectTimer, &receiveTimer, receiveTimeout, refuseIfTooLarge](qint64 arrived, qint64 total) {
                         connectTimer.stop();
                         if (receiveTimeout)
                             receiveTimer.start(*receiveTimeout);
                         refuseIfTooLarge(std::max(arrived, total));
                     });

    co_await raw;
    connectTimer.stop();
    receiveTimer.stop();
    readSome();

    const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QJsonValue body = request.rawAnswer ? QJsonValue() : decodeBody(received);
    // Fewer bytes than the answer declared: the connection ended part-way, whatever the network
    // stack made of it (a compressed answer declares the size before it is unpacked).
    const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = raw->rawHeader("Content-Encoding");
    const bool truncated = !tooLarge && declared.isValid() && (encoding.isEmpty() || encoding == "identity") &&
                           qint64(received.size()) < declared.toLongLong();
    // Only an answer in the back end's own form tells its time: a portal's page may not.
    if (statusAttr.isValid() && (body.isObject() || body.isArray()) && raw->hasRawHeader("Date"))
        m_options.clock->learn(parseHttpDate(raw->rawHeader("Date")));
    const QString path = request.path;
    // A status line says nothing of the body after it: an answer cut short by a timer or by the
    // connection is an error even when it began with 2xx. Error statuses carry a content or server
    // error of their own; only the transport's errors cut those short.
    const QNetworkReply::NetworkError netError = raw->error();
    const bool transport = (netError != QNetworkReply::NoError && netError < QNetworkReply::ContentAccessDenied) || truncated;
    const bool success = statusAttr.isValid() && statusAttr.toInt() >= 200 && statusAttr.toInt() < 300;
    std::optional<HttpError> error;
    if (tooLarge) {
        error.emplace(HttpError::Kind::BadResponse, path, QCoreApplication::translate("HttpClient", "La respuesta del servidor es demasiado grande."),
                      statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt);
    } else if (timedOut) {
        error.emplace(*timedOut, path,
                      *timedOut == HttpError::Kind::ConnectionTimeout ? QStringLiteral("The connection timed out.")
                                                                      : QStringLiteral("The response timed out."));
    } else if (statusAttr.isValid() && !transport && (!success || netError == QNetworkReply::NoError)) {
        const int status = statusAttr.toInt();
        if (success) {
            HttpResponse response{status, body, path, request.rawAnswer ? received : QByteArray()};
            for (const auto &hook : hooks)
                hook->onResponse(request, response);
            co_return response;
        }
        error.emplace(HttpError::Kind::BadResponse, path,
                      QStringLiteral("The request returned an invalid status code of %1.").arg(status), status, body);
    } else if (netError == QNetworkReply::OperationCanceledError) {
        error.emplace(HttpError::Kind::Cancel, path, raw->errorString());
    } else if (netError == QNetworkReply::TimeoutError) {
        error.emplace(HttpError::Kind::ReceiveTimeout, path, raw->errorString());
    } else if (netError != QNetworkReply::NoError || truncated) {
        error.emplace(transport ? HttpError::Kind::ConnectionError : HttpError::Kind::Unknown, path,
                      truncated && netError == QNetworkReply::NoError ? QStringLiteral("The answer ended before its end.")
                                                                      : raw->errorString());
    } else {
        error.emplace(HttpError::Kind::Unknown, path, QStringLiteral("no status in the answer"));
    }
    for (const auto &hook : hooks)
        hook->onError(request, *error);
    throw *error;
}

} // namespace brindle
