#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brindle::test {

// One HTTP/1.1 answer that closes its connection; the length is declared unless told otherwise.
inline QByteArray rawAnswer(const QByteArray &statusLine, const QByteArray &extraHeaders, const QByteArray &body,
                            bool declareLength = true)
{
    QByteArray out = "HTTP/1.1 " + statusLine + "\r\n" + extraHeaders + "Connection: close\r\n";
    if (declareLength)
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// A bare loopback listener for what the development back end does not send (redirects,
// oversized answers): it notes each request's head and answers it with `answer`.
struct RawServer {
    std::function<QByteArray(const QByteArray &head)> answer = [](const QByteArray &) {
        return rawAnswer("200 OK", "Content-Type: application/json\r\n", "{}");
    };
    // Set: the answer goes out in these steps instead, each after its delay; the connection is
    // closed after the last one only when `closeAtEnd`.
    struct Step {
        int delayMs = 0;
        QByteArray bytes;
    };
    std::vector<Step> script;
    bool closeAtEnd = true;
    // Set: after this head, a body of `streamed` bytes (none: without end) goes out only as fast
    // as the client takes it, so `sent` is what the client's side of the connection accepted.
    std::optional<QByteArray> streamHead;
    std::optional<qint64> streamed;
    qint64 sent = 0;
    QList<QByteArray> heads;
    struct Connection {
        QByteArray received;
        bool answered = false;
        qint64 bodyLeft = -1; // -1: without end
    };
    QTcpServer tcp;

    RawServer()
    {
        QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this] {
            while (QTcpSocket *socket = tcp.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto connection = std::make_shared<Connection>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection] {
                    connection->received += socket->readAll();
                    const qsizetype end = connection->received.indexOf("\r\n\r\n");
                    if (end < 0 || connection->answered)
                        return;
                    connection->answered = true; // one request per connection
                    heads << connection->received.left(end);
                    if (streamHead) {
                        stream(socket, connection);
                        return;
                    }
                    if (script.empty()) {
                        socket->write(answer(heads.last()));
                        socket->disconnectFromHost();
                        return;
                    }
                    play(socket, 0);
                });
            }
        });
        if (!tcp.listen(QHostAddress::LocalHost))
            qFatal("no free loopback port");
    }
    QUrl url(const QString &path = {}) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(QString::number(tcp.serverPort()), path));
    }
    void play(QTcpSocket *socket, std::size_t step)
    {
        QPointer<QTcpSocket> alive(socket);
        if (step == script.size()) {
            if (closeAtEnd)
                socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(script[step].delayMs, socket, [this, alive, step] {
            if (!alive)
                return;
            alive->write(script[step].bytes);
            alive->flush();
            play(alive, step + 1);
        });
    }
    void stream(QTcpSocket *socket, const std::shared_ptr<Connection> &connection)
    {
        connection->bodyLeft = streamed.value_or(-1);
        // One piece waits in the socket at a time: the next goes once the system took it.
        const auto next = [socket, connection] {
            static const QByteArray piece(64 * 1024, 'x');
            if (connection->bodyLeft == 0) {
                socket->disconnectFromHost();
                return;
            }
            const qint64 size = connection->bodyLeft < 0 ? piece.size() : std::min<qint64>(piece.size(), connection->bodyLeft);
            if (connection->bodyLeft > 0)
                connection->bodyLeft -= size;
            socket->write(piece.constData(), size);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, next](qint64 n) {
            sent += n;
            if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
                next();
        });
        socket->write(*streamHead);
    }
};

} // namespace brindle::test
