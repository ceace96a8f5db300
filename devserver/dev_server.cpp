/*
 * Runs the development back end over HTTP: it listens, turns each parsed request into a
 * DevRequest, has the router answer it and writes the reply bytes itself. Control runs from
 * handleRequest through the injected faults to answer and then send, which cooperates with the
 * connection's guard. Callers can queue faults per path, add latency or take the whole server
 * offline; these settings and the request log are shared by all requests. The constructor settles
 * the signing key before any token is issued, and start must succeed before baseUrl is of use. A
 * separate throttle makes repeated failures wait ever longer.
 */
#include "dev_server.h"

#include "areas/areas.h"
#include "dev_crypto.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDevServer, "brindle.devserver")

namespace brindle::dev {

namespace {

// These words go into the request log, and requestCount compares against them exactly.
QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    default: return QStringLiteral("OTHER");
    }
}

// RFC 9110's IMF-fixdate, as every answer's "Date" carries it.
QByteArray httpDate(const QDateTime &t)
{
    // The C locale keeps day and month names English on any system. "GMT" is literal text in the
    // pattern, so the time must be converted to UTC first.
    return QLocale::c().toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Content Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // forceStatus accepts any number, so an unlisted status still needs some phrase to form a
    // status line.
    default: return "Status";
    }
}

// The signing key of a back end without a file: one per process, so a token outlives a restart
// of an in-memory back end within it (tests restart one) and opens no other process's.
const QByteArray &processTokenKey()
{
    static const QByteArray key = randomBytes(32);
    return key;
}

// A Host header's host when it is a plain host with an optional port; empty otherwise.
QString hostOf(const QByteArray &header)
{
    // Group 1 holds a bracketed IPv6 address, group 2 any other host: "[::1]:8080" gives "::1" and
    // "LocalHost:80" gives "localhost". A header with a slash or an "@" does not match and gives
    // an empty host.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9.-]+))(?::\d{1,5})?\s*$)"));
    const auto m = form.match(QString::fromLatin1(header));
    return m.hasMatch() ? (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLower() : QString();
}

bool wantsClose(const QByteArray &connection)
{
    // The header is a comma-separated list compared without case, so "keep-alive, Close" counts as
    // a wish to close.
    for (const QByteArray &token : connection.split(','))
        if (token.trimmed().compare("close", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The store is opened from m_settings, since the parameter has been moved from by then; m_settings
// must therefore stay declared ahead of m_store.
DevServer::DevServer(DevServerSettings settings, QObject *parent)
    : QAbstractHttpServer(parent),
      m_settings(std::move(settings)),
      m_store(std::make_unique<DevStore>(m_settings.dbFile)),
      m_state(std::make_unique<ServerState>()),
      m_router(std::make_unique<Router>(authenticate))
{
    // The order the areas come in is the order their routes are tried.
    addAdminRoutes(*m_router);
    addAuthRoutes(*m_router);
    addAttendanceRoutes(*m_router);
    addSupervisionRoutes(*m_router);
    addTeamRoutes(*m_router);
    addWorkOrderRoutes(*m_router);
    addQrHostRoutes(*m_router);
    // A configured key wins. Otherwise a back end with a file takes its key from the store, which
    // the initialiser list has already opened.
    if (m_settings.tokenKey.isEmpty())
        m_settings.tokenKey = m_settings.dbFile.isEmpty() ? processTokenKey() : m_store->secret(QStringLiteral("token_key"));
    if (m_settings.adminToken.isEmpty())
        m_settings.adminToken = randomBytes(32).toHex();
}

DevServer::~DevServer() = default;

quint16 DevServer::start()
{
    // Checked before any socket exists, so a refused address is never listened on, even briefly.
    if (!isLoopback(m_settings.address) && !m_settings.allowNonLoopback)
        throw std::runtime_error("refusing to listen on a non-loopback address without --allow-non-loopback");
    m_tcp = new GuardedTcpServer(this, m_settings.limits, [this](int status) { return refusal(status); }, this);
    if (!m_tcp->listen(m_settings.address, m_settings.port))
        throw std::runtime_error("cannot listen: " + m_tcp->errorString().toStdString());
    // The port is read back because a configured port of 0 lets the system choose one. setOffline
    // listens on this number again, so clients find the server where they left it.
    m_port = m_tcp->serverPort();
    bind(m_tcp);
    return m_port;
}

QUrl DevServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_settings.address.toString());
    url.setPort(m_port);
    return url;
}

QString DevServer::issueToken(const User &user) const
{
    const qint64 now = m_settings.clock().toSecsSinceEpoch();
    // Permissions and apps are a snapshot from the moment of signing. The token runs for 8 hours,
    // 28,800 seconds after "iat", by the configured clock.
    return signJwt({{QStringLiteral("sub"), QString::number(user.id)},
                    {QStringLiteral("tenant_id"), user.tenantId},
                    {QStringLiteral("display_name"), user.displayName},
                    {QStringLiteral("username"), user.username},
                    {QStringLiteral("permissions"), QJsonArray::fromStringList(user.permissions)},
                    {QStringLiteral("apps"), QJsonArray::fromStringList(user.apps)},
                    {QStringLiteral("ver"), user.tokenVersion},
                    {QStringLiteral("iat"), now},
                    {QStringLiteral("exp"), now + 8 * 3600}},
                   m_settings.tokenKey);
}

void DevServer::forceStatus(const QString &path, int status, int count)
{
    // The empty content type is a signal: handleRequest then answers with the standard error body
    // for this status.
    m_forced.append({path, count, status, DropMode::AfterProcessing, {}, {}});
}

void DevServer::forceAnswer(const QString &path, int status, const QByteArray &body, const QByteArray &contentType)
{
    // The content type must not be empty, or handleRequest ignores the body and sends the standard
    // error instead.
    m_forced.append({path, 1, status, DropMode::AfterProcessing, body, contentType});
}

void DevServer::dropConnections(const QString &path, int count, DropMode mode)
{
    m_drops.append({path, count, 0, mode, {}, {}});
}

void DevServer::clearFaults()
{
    // The queues are emptied before going online, as setOffline throws when the port cannot be
    // taken again; the faults are gone even then.
    m_latencyMs = 0;
    m_forced.clear();
    m_drops.clear();
    setOffline(false);
}

void DevServer::setOffline(bool offline)
{
    if (offline == m_offline || !m_tcp)
        return;
    m_offline = offline;
    if (offline) {
        // Closing the listener leaves accepted connections open, so they are aborted one by one
        // below.
        m_tcp->close(); // new connections are refused
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
        for (QTcpSocket *socket : m_tcp->findChildren<QTcpSocket *>())
            socket->abort();
    } else if (!m_tcp->listen(m_settings.address, m_port)) {
        // Still offline: a stand-in that silently stays away would pass for a long outage.
        m_offline = true;
        throw std::runtime_error("the development back end cannot listen again on port " + std::to_string(m_port) +
                                 ": " + m_tcp->errorString().toStdString());
    }
}

int DevServer::requestCount(const QString &method, const QString &path) const
{
    // Counts only what the log still holds: old entries fall out at its cap, and paths are stored
    // cut to 256 characters, so a longer path never matches.
    return int(std::count_if(m_log.begin(), m_log.end(),
                             [&](const RequestLogEntry &e) { return e.method == method && e.path == path; }));
}

bool DevServer::takeFault(QList<Fault> &faults, const QString &path, Fault *out)
{
    for (qsizetype i = 0; i < faults.size(); ++i) {
        // Faults for one path are used in the order they were added: two of status 500 followed by
        // one of 503 answer 500, 500, 503.
        if (faults[i].path != path)
            continue;
        *out = faults[i];
        // The copy above is taken first because removal destroys the entry. A fault added with a
        // count of 0 still fires once.
        if (--faults[i].remaining <= 0)
            faults.removeAt(i);
        return true;
    }
    return false;
}

DevServer::Reply DevServer::answer(const DevRequest &request)
{
    // An exception from a handler passes through here to handleRequest, which turns it into a 500.
    Call call{*this, *m_store, *m_state, request, {}, {}};
    return m_router->dispatch(call);
}

QByteArray DevServer::answerBytes(const Reply &reply, bool close) const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                     reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    // The body is already encoded, so size() counts bytes, as the header requires, even with
    // accented letters.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Date: " + httpDate(now()) + "\r\n";
    for (const auto &h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += reply.body;
    return out;
}

QByteArray DevServer::refusal(int status) const
{
    switch (status) {
    case 408:
        return answerBytes(error(408, QStringLiteral("ERR_REQUEST_TIMEOUT"), QStringLiteral("La petición tardó demasiado en llegar")), true);
    case 413:
        return answerBytes(error(413, QStringLiteral("ERR_BODY_TOO_LARGE"), QStringLiteral("El cuerpo de la petición es demasiado grande")), true);
    case 431:
        return answerBytes(error(431, QStringLiteral("ERR_HEADERS_TOO_LARGE"), QStringLiteral("Las cabeceras de la petición son demasiado grandes")), true);
    // Serves 503 and any status not listed above, and asks the client to wait one second before
    // trying again.
    default: {
        Reply busy = error(503, QStringLiteral("ERR_BUSY"), QStringLiteral("El servidor está ocupado. Vuelve a intentarlo en unos segundos."));
        busy.headers.append(qMakePair(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("1")));
        return answerBytes(busy, true);
    }
    }
}

void DevServer::send(QTcpSocket *socket, const Reply &reply, bool close)
{
    // Written by hand so an answer can also be sent later, after the request object is gone.
    ConnectionGuard *guard = ConnectionGuard::of(socket);
    // The guard has already written its own refusal and is closing; a second answer would run on
    // after it.
    if (guard && guard->refused())
        return;
    // The write comes before answered(), which may start the disconnect; otherwise it restarts the
    // idle timer if no further bytes have come in.
    socket->write(answerBytes(reply, close));
    if (guard)
        guard->answered(close);
    else if (close)
        socket->disconnectFromHost();
}

bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QElapsedTimer timer;
    timer.start();
    // Done before anything else, so the request timer cannot fire a 408 while a handler is
    // working, and the byte counts start afresh for the next request.
    if (ConnectionGuard *guard = ConnectionGuard::of(socket))
        guard->requestTaken();
    const QString method = methodName(request.method());
    const QString path = request.url().path();
    const bool close = wantsClose(request.value("Connection"));
    auto logLine = [&](int status, const char *note) {
        // Room is made before appending. The emptiness check ends the loop when the cap is 0, in
        // which case the log holds just the latest entry.
        while (!m_log.isEmpty() && m_log.size() >= m_settings.requestLogEntries)
            m_log.removeFirst();
        m_log.append({method, path.left(256), status});
        qCInfo(lcDevServer).noquote() << method << path << (status ? QString::number(status) : QStringLiteral("-"))
                                      << QStringLiteral("%1ms").arg(timer.elapsed()) << note;
    };
    auto drop = [&](const char *note) {
        logLine(0, note);
        QPointer<QTcpSocket> s(socket);
        // The abort waits for the event loop because this runs inside the handling of that
        // socket's own data. The QPointer covers a socket deleted in the meantime.
        QTimer::singleShot(0, this, [s] {
            if (s)
                s->abort();
        });
    };

    Fault fault;
    const bool dropping = takeFault(m_drops, path, &fault);
    // Returning here leaves a forced answer for the same path queued for a later request. A drop
    // after processing instead lets the handler's changes stand and loses only the answer, so the
    // client cannot tell whether its request took effect.
    if (dropping && fault.mode == DropMode::BeforeProcessing) {
        drop("(dropped before processing)");
        return true;
    }
    Reply reply;
    Fault forced;
    // A forced answer replaces the router's: no handler runs and no data changes.
    if (takeFault(m_forced, path, &forced)) {
        reply = forced.contentType.isEmpty()
                    ? error(forced.status, QStringLiteral("ERR_FORCED"), QStringLiteral("Falla forzada del servidor de desarrollo"))
                    : Reply{forced.status, forced.body, forced.contentType, {}};
    } else {
        try {
            QUrl url = request.url();
            url.setHost(hostOf(request.value("Host"))); // the Host header's, or none
            const DevRequest read{request.method(), url, request.body(), request.value("Authorization"),
                                  request.value("X-Tenant-ID"), request.value("X-Admin-Token"), request.value("Origin"),
                                  socket->peerAddress()};
            reply = answer(read);
        } catch (const std::exception &e) {
            // The exception's text goes to the log only; the client gets a general message.
            qCWarning(lcDevServer) << "handler failed:" << e.what();
            reply = error(500, QStringLiteral("ERR_INTERNAL"), QStringLiteral("Error interno"));
        }
    }
    if (dropping) {
        drop("(dropped after processing)");
        return true;
    }
    // Logged before any latency is added, so the time shown is that of the handling alone, and
    // requestCount sees the request before a delayed answer leaves.
    logLine(reply.status, forced.status ? "(forced)" : "");
    if (m_latencyMs <= 0) {
        send(socket, reply, close);
        return true;
    }
    // A slow answer: keep what is needed and answer later, if the client is still there.
    QPointer<QTcpSocket> s(socket);
    // The reply and the close flag are captured by value, since this call's locals and the request
    // are gone when the timer fires.
    QTimer::singleShot(m_latencyMs, this, [this, s, reply, close] {
        if (s && s->state() == QAbstractSocket::ConnectedState)
            send(s, reply, close);
    });
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Q_UNUSED(request);
    send(socket, error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Ruta no encontrada")));
}

qint64 FailureThrottle::wait(const QString &key, const QDateTime &now) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || !it->openAt.isValid() || it->openAt <= now)
        return 0;
    // Rounded up, so a key still blocked never reads as 0: 1 ms left gives 1 second, 1,500 ms give
    // 2.
    return (now.msecsTo(it->openAt) + 999) / 1000;
}

void FailureThrottle::failed(const QString &key, const QDateTime &now)
{
    constexpr qint64 forgetAfterSeconds = 3600;
    constexpr qint64 longestSeconds = 15 * 60;
    constexpr qsizetype keptKeys = 10'000; // guessing over many names fills no memory
    // Only a new key arriving at a full table makes room. Entries quiet for over an hour go first;
    // if none were, the one whose last failure is oldest goes, so the table never grows past the
    // cap.
    if (m_entries.size() >= keptKeys && !m_entries.contains(key)) {
        m_entries.removeIf([&](const auto &e) { return e.value().last.secsTo(now) > forgetAfterSeconds; });
        if (m_entries.size() >= keptKeys) {
            auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                           [](const Entry &a, const Entry &b) { return a.last < b.last; });
            m_entries.erase(oldest);
        }
    }
    // Taken after the clean-up, since erasing could invalidate the reference. A new key gets a
    // blank entry, whose invalid time skips the reset below.
    Entry &e = m_entries[key];
    if (e.last.isValid() && e.last.secsTo(now) > forgetAfterSeconds)
        e = Entry{};
    e.last = now;
    // The first m_free failures cost nothing, then the wait doubles. With m_free at 5, the 6th
    // failure waits 1 second, the 7th 2, the 15th 512, and the 16th would wait 1,024 but is held
    // to 900. Capping the exponent at 20 keeps the shift in range however many failures pile up.
    if (++e.failures > m_free)
        e.openAt = now.addSecs(std::min<qint64>(longestSeconds, qint64(1) << std::min(e.failures - m_free - 1, 20)));
}

} // namespace brindle::dev
