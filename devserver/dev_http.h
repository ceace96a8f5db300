#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace brindle::dev {

// What one client may make the server hold or wait for.
struct ConnectionLimits {
    // The largest request body. The largest the app sends is a face enrollment of up to ten
    // photos in base64; this leaves each of them more than a megabyte.
    qint64 maxBodyBytes = 16LL * 1024 * 1024;
    // The request line and headers together: the app's, bearer token included, take under 2 KiB.
    qint64 maxHeaderBytes = 32 * 1024;
    // Connections open at once. The app opens at most six (the network stack's limit per host);
    // this leaves room for a few devices and tools, well inside a small descriptor limit.
    int maxConnections = 64;
    // A kept-alive connection with no request under way is closed after this long.
    int idleTimeoutMs = 30'000;
    // A request must have arrived whole this long after its first byte (a trickle is cut off).
    int requestTimeoutMs = 30'000;
};

// The whole HTTP answer the server sends, closing, when it refuses a connection or a request
// for one of these statuses: 408, 413, 431, 503.
using Refusal = std::function<QByteArray(int status)>;

// Watches one connection ahead of the HTTP parser: it counts the bytes of the request under way
// (the parser buffers a body whole) and refuses one past the caps, and closes the connection when
// it stays idle or a request trickles in.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    // `parser`: the object whose readyRead handler parses the requests; refused, it reads no more.
    ConnectionGuard(QTcpSocket *socket, QObject *parser, const ConnectionLimits &limits, Refusal refusal,
                    std::shared_ptr<int> open);
    ~ConnectionGuard() override;

    static ConnectionGuard *of(QTcpSocket *socket);

    // The server has the whole request: it is no longer timed.
    void requestTaken();
    // Its answer is written: the connection waits for the next request, or closes.
    void answered(bool close);
    bool refused() const { return m_refused; }

private:
    void onReadyRead();
    void refuse(int status);
    void closeAfterWrite();
    void release();

    QTcpSocket *m_socket;
    QObject *m_parser;
    ConnectionLimits m_limits;
    Refusal m_refusal;
    std::shared_ptr<int> m_open; // connections counted against the cap
    bool m_counted = true;
    bool m_refused = false;
    QByteArray m_head;      // the request's first bytes, until the end of its headers
    qint64 m_headEnd = -1;  // where its body starts; -1 until the headers are in
    qint64 m_received = 0;  // bytes of the request so far
    QTimer m_idle;
    QTimer m_request;
};

// A TCP server that gives every connection a guard, and answers 503 to one past the cap.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(QObject *parser, const ConnectionLimits &limits, Refusal refusal, QObject *parent);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QObject *m_parser;
    ConnectionLimits m_limits;
    Refusal m_refusal;
    std::shared_ptr<int> m_open = std::make_shared<int>(0);
};

} // namespace brindle::dev
