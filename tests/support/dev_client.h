#pragma once

#include "core/async/wait_for.h"
#include "dev_crypto.h"
#include "dev_server.h"
#include "support/dev_settings.h"

#include <QCoro/QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace brindle::test {

struct DevAnswer {
    int status = 0; // 0: no answer at all
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QJsonObject body;
    QByteArray raw;
    QByteArray retryAfter;
};

// A plain client of the development back end's contract: real HTTP over loopback.
struct DevClient {
    QNetworkAccessManager nam;
    QUrl base;
    QByteArray token;
    QByteArray tenant;
    QByteArray adminToken;

    QCoro::Task<DevAnswer> call(QByteArray method, QString path, QJsonObject body = {}, bool withBody = false)
    {
        QNetworkRequest req(base.resolved(QUrl(path)));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        req.setTransferTimeout(5000);
        if (!token.isEmpty())
            req.setRawHeader("Authorization", "Bearer " + token);
        if (!tenant.isEmpty())
            req.setRawHeader("X-Tenant-ID", tenant);
        if (!adminToken.isEmpty())
            req.setRawHeader("X-Admin-Token", adminToken);
        const QByteArray payload = withBody ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
        std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(req, method, payload));
        co_await reply.get();
        DevAnswer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.error = reply->error();
        a.raw = reply->readAll();
        a.body = QJsonDocument::fromJson(a.raw).object();
        a.retryAfter = reply->rawHeader("Retry-After");
        co_return a;
    }
    DevAnswer get(const QString &path) { return waitForTask(call("GET", path)); }
    DevAnswer post(const QString &path, const QJsonObject &body) { return waitForTask(call("POST", path, body, true)); }
    DevAnswer send(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        return waitForTask(call(method, path, body, !body.isEmpty()));
    }
};

// One connection written byte for byte, for what a well-behaved client never sends. The server
// runs on this thread, so every wait turns the event loop, for at most five seconds.
struct RawConnection {
    QTcpSocket socket;
    QByteArray received;

    explicit RawConnection(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        // connected, or already closed again by a server that turned it away
        until([this] { return socket.state() != QAbstractSocket::ConnectingState && socket.state() != QAbstractSocket::HostLookupState; });
    }
    void write(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    template <typename Done>
    bool until(Done done, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired()) {
            QTest::qWait(5);
            received += socket.readAll();
        }
        received += socket.readAll();
        return done();
    }
    bool closedByServer() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // Whether one whole answer has arrived.
    bool answered() const
    {
        const qsizetype end = received.indexOf("\r\n\r\n");
        return end >= 0 && received.size() >= end + 4 + header("Content-Length").toLongLong();
    }
    // The status of the answer, once it is in (0: none, or the connection closed without one).
    int status()
    {
        until([this] { return answered() || closedByServer(); });
        return answered() ? received.mid(9, 3).toInt() : 0;
    }
    QByteArray header(const QByteArray &name) const
    {
        const QByteArray head = received.left(received.indexOf("\r\n\r\n"));
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    bool waitForServerToClose(int ms = 5000)
    {
        return until([this] { return closedByServer(); }, ms);
    }
};

// The development back end in-process on a clock of the test's own, and a client of it.
struct DevFixture {
    QDateTime clock = QDateTime::fromString(QStringLiteral("2026-12-15T15:00:00Z"), Qt::ISODate);
    dev::DevServer server;
    DevClient client;

    explicit DevFixture(QByteArray sharedQrSecret = {}, QString dbFile = {},
                        const std::function<void(dev::DevServerSettings &)> &adjust = {})
        : server([&] {
              dev::DevServerSettings s = plainDevSettings();
              s.clock = [this] { return clock; };
              s.qrSecret = sharedQrSecret;
              s.dbFile = dbFile;
              if (adjust)
                  adjust(s);
              return s;
          }())
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        server.start();
        client.base = server.baseUrl();
        client.adminToken = server.adminToken();
    }
    void signIn(const char *username)
    {
        const dev::User *u = server.store().userByName(QString::fromLatin1(username));
        client.token = server.issueToken(*u).toLatin1();
        client.tenant = u->tenantId.toLatin1();
    }
    // A host session of `point` started by the supervisor at the current clock: its id and key.
    QPair<QString, QByteArray> startHost(const QString &point)
    {
        signIn("supervisor");
        const auto started = client.post(QStringLiteral("/api/v1/attendance/qr-host/sessions"), {{"check_in_point_id", point}});
        const QJsonObject data = started.body.value("data").toObject();
        return {data.value("id").toString(), data.value("secret").toString().toLatin1()};
    }
    QJsonObject gpsCheckIn(const QString &clientId, const QString &site, double lat, double lng)
    {
        return {{"client_id", clientId}, {"site_id", site}, {"method", "gps"},
                {"check_in_at", dev::isoUtc(clock)}, {"location", QJsonObject{{"lon", lng}, {"lat", lat}}}};
    }
};

} // namespace brindle::test
