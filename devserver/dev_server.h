#pragma once

#include "dev_data.h"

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

struct DevServerSettings {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 0; // 0: any free port
    bool allowNonLoopback = false;
    QString dbFile;        // empty: in memory
    QByteArray tokenKey;   // HS256 key of the access tokens
    QByteArray qrSecret;   // shared secret of the in-app QR host's tokens; empty: such codes are refused
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};

// The development token key, printed as such when used.
QByteArray defaultTokenKey();

// How a dropped request ends: before the server acts on it, or after (the answer is lost).
enum class DropMode { BeforeProcessing, AfterProcessing };

// A request as the handlers read it, so they can also be driven without a socket.
struct DevRequest {
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Get;
    QUrl url;
    QByteArray body;
    QByteArray authorization; // null when the header is absent
    QByteArray tenantHeader;  // "X-Tenant-ID"; null when absent
    QHostAddress peer;
};

struct RequestLogEntry {
    QString method;
    QString path;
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
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<QPair<QByteArray, QByteArray>> headers;
    };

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

    void send(QTcpSocket *socket, const Reply &reply);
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
    QHash<QString, QByteArray> m_logos;

    friend class Handlers;
};

} // namespace brindle::dev
