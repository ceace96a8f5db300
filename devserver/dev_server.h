#pragma once

#include "answers.h"
#include "dev_http.h"
#include "dev_store.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QLoggingCategory>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpServer;

Q_DECLARE_LOGGING_CATEGORY(lcDevServer)

namespace brindle::dev {

class Router;
struct ServerState;

struct DevServerSettings {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 0; // 0: any free port
    bool allowNonLoopback = false;
    QString dbFile;        // empty: in memory
    // HS256 key of the access tokens; empty: the database file's own, made at random on its first
    // start, or in memory one made at random for this process.
    QByteArray tokenKey;
    QByteArray qrSecret;   // shared secret of the in-app QR host's tokens; empty: such codes are refused
    // What "/__admin/*" requires in "X-Admin-Token"; empty: made at random.
    QByteArray adminToken;
    // PBKDF2-SHA256 iterations of a password hash (OWASP's current figure); a stored hash with
    // fewer is upgraded at its next sign-in. Only tests lower it (below the seed accounts' 20,000,
    // a fixture's sign-in upgrades nothing); the executable always keeps this figure.
    int passwordIterations = 600'000;
    ConnectionLimits limits;
    int requestLogEntries = 1000; // the request log keeps the latest ones only
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};

// How a dropped request ends: before the server acts on it, or after (the answer is lost).
enum class DropMode { BeforeProcessing, AfterProcessing };

// A request as the handlers read it, so they can also be driven without a socket.
struct DevRequest {
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Get;
    QUrl url; // its host is the Host header's (none when that is not a plain host and port)
    QByteArray body;
    QByteArray authorization; // null when the header is absent
    QByteArray tenantHeader;  // "X-Tenant-ID"; null when absent
    QByteArray adminToken;    // "X-Admin-Token"
    QByteArray origin;        // "Origin"; null when absent
    QHostAddress peer;
};

// Failed sign-ins per key (an account, a peer): the first `free` ones pass; after that each
// failure shuts the door for a delay that doubles from a second up to a quarter of an hour.
// A key's failures are forgotten an hour after its last one.
class FailureThrottle {
public:
    explicit FailureThrottle(int free) : m_free(free) {}
    // Seconds `key` must wait at `now` before it may try again; 0 when it may.
    qint64 wait(const QString &key, const QDateTime &now) const;
    void failed(const QString &key, const QDateTime &now);
    void succeeded(const QString &key) { m_entries.remove(key); }

private:
    struct Entry {
        int failures = 0;
        QDateTime last;
        QDateTime openAt;
    };
    int m_free;
    QHash<QString, Entry> m_entries;
};

struct RequestLogEntry {
    QString method;
    QString path;   // cut to its first 256 characters
    int status = 0; // 0 when the connection was dropped
};

// A faithful local stand-in for the back end: every request and answer the app speaks, with
// seed data, optional persistence and fault injection. Runs in the caller's event loop.
class DevServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit DevServer(DevServerSettings settings, QObject *parent = nullptr);
    ~DevServer() override;

    // Binds and listens; returns the port. Throws std::runtime_error when it cannot.
    quint16 start();
    QUrl baseUrl() const;
    quint16 port() const { return m_port; }
    // What "/__admin/*" requires in "X-Admin-Token".
    const QByteArray &adminToken() const { return m_settings.adminToken; }

    // Faults
    void setLatency(int milliseconds) { m_latencyMs = milliseconds; }
    void forceStatus(const QString &path, int status, int count);
    // The next request to the path gets exactly this answer.
    void forceAnswer(const QString &path, int status, const QByteArray &body, const QByteArray &contentType);
    void dropConnections(const QString &path, int count, DropMode mode = DropMode::AfterProcessing);
    // Throws std::runtime_error when the port cannot be listened on again (the server stays offline).
    void setOffline(bool offline);
    bool isOffline() const { return m_offline; }
    void clearFaults();

    // State, for tests and the demo
    DevStore &store() { return *m_store; }
    const QList<RequestLogEntry> &requestLog() const { return m_log; }
    int requestCount(const QString &method, const QString &path) const;
    QDateTime now() const { return m_settings.clock(); }
    // The back end's time from now on (a test moves it to deliver something "later").
    void setClock(std::function<QDateTime()> clock) { m_settings.clock = std::move(clock); }
    void setClockOffset(qint64 seconds)
    {
        setClock([seconds] { return QDateTime::currentDateTimeUtc().addSecs(seconds); });
    }
    const DevServerSettings &settings() const { return m_settings; }

    // A token for a seeded user, as sign-in would issue it.
    QString issueToken(const User &user) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

public:
    using Reply = brindle::dev::Reply;

    // What the handlers answer, before any fault or latency; a handler's exception escapes.
    Reply answer(const DevRequest &request);

private:
    struct Fault {
        QString path;
        int remaining = 0;
        int status = 0;
        DropMode mode = DropMode::AfterProcessing;
        QByteArray body;        // a forced answer's own body,
        QByteArray contentType; // when this is set
    };

    // Writes the answer; `close`: the connection closes once it is out.
    void send(QTcpSocket *socket, const Reply &reply, bool close = false);
    QByteArray answerBytes(const Reply &reply, bool close) const;
    // The closing answer to a request or connection refused with this status (408, 413, 431, 503).
    QByteArray refusal(int status) const;
    static bool takeFault(QList<Fault> &faults, const QString &path, Fault *out);

    DevServerSettings m_settings;
    std::unique_ptr<DevStore> m_store;
    QTcpServer *m_tcp = nullptr;
    quint16 m_port = 0;
    bool m_offline = false;
    int m_latencyMs = 0;
    QList<Fault> m_forced;
    QList<Fault> m_drops;
    QList<RequestLogEntry> m_log;
    std::unique_ptr<ServerState> m_state; // the areas' own: sign-in throttles, drawn logos
    std::unique_ptr<Router> m_router;
};

} // namespace brindle::dev
