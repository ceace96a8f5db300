#include "dev_http.h"

#include <QTcpSocket>

#include <algorithm>

namespace brindle::dev {

namespace {

// The declared body length of a request head; -1 when it declares none (or a chunked body).
qint64 declaredLength(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 n = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
            return ok ? n : -1;
        }
    }
    return -1;
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, QObject *parser, const ConnectionLimits &limits, Refusal refusal,
                                 std::shared_ptr<int> open)
    : QObject(socket), m_socket(socket), m_parser(parser), m_limits(limits), m_refusal(std::move(refusal)),
      m_open(std::move(open))
{
    ++*m_open;
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_limits.idleTimeoutMs);
    m_request.setSingleShot(true);
    m_request.setInterval(m_limits.requestTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { closeAfterWrite(); });
    connect(&m_request, &QTimer::timeout, this, [this] { refuse(408); });
    // Connected before the parser's handler (which the server connects once this socket is taken),
    // so every chunk is counted before the parser reads it.
    connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        m_idle.stop();
        m_request.stop();
        release();
    });
    m_idle.start();
}

ConnectionGuard::~ConnectionGuard()
{
    release();
}

ConnectionGuard *ConnectionGuard::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<ConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ConnectionGuard::release()
{
    if (m_counted) {
        m_counted = false;
        --*m_open;
    }
}

void ConnectionGuard::onReadyRead()
{
    if (m_refused) {
        // Whatever else the client sends is dropped, not kept.
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->readAll();
        return;
    }
    // Only what the parser has not read yet: it reads all there is each time.
    const qint64 fresh = m_socket->bytesAvailable();
    if (fresh <= 0)
        return;
    if (m_received == 0) {
        m_idle.stop();
        m_request.start();
    }
    if (m_headEnd < 0) {
        const qsizetype from = std::max<qsizetype>(0, m_head.size() - 3);
        m_head += m_socket->peek(std::min(fresh, m_limits.maxHeaderBytes + 4 - m_head.size()));
        const qsizetype end = m_head.indexOf("\r\n\r\n", from);
        if (end < 0 ? m_head.size() > m_limits.maxHeaderBytes : end + 4 > m_limits.maxHeaderBytes)
            return refuse(431);
        if (end >= 0) {
            m_headEnd = end + 4;
            if (declaredLength(m_head.left(end)) > m_limits.maxBodyBytes)
                return refuse(413); // before the body is sent
            m_head.clear();
        }
    }
    m_received += fresh;
    if (m_headEnd >= 0 && m_received - m_headEnd > m_limits.maxBodyBytes)
        refuse(413); // a chunked body, or more than was declared
}

void ConnectionGuard::requestTaken()
{
    m_request.stop();
    m_head.clear();
    m_headEnd = -1;
    m_received = 0;
}

void ConnectionGuard::answered(bool close)
{
    if (close)
        closeAfterWrite();
    else if (m_received == 0 && !m_refused)
        m_idle.start();
}

void ConnectionGuard::refuse(int status)
{
    if (m_refused)
        return;
    m_refused = true;
    m_idle.stop();
    m_request.stop();
    QObject::disconnect(m_socket, &QTcpSocket::readyRead, m_parser, nullptr);
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->readAll();
    m_socket->write(m_refusal(status));
    closeAfterWrite();
}

void ConnectionGuard::closeAfterWrite()
{
    m_idle.stop();
    // The parser forgets a socket it could not parse; this one is deleted once closed either way.
    connect(m_socket, &QAbstractSocket::disconnected, m_socket, &QObject::deleteLater, Qt::UniqueConnection);
    m_socket->disconnectFromHost();
}

GuardedTcpServer::GuardedTcpServer(QObject *parser, const ConnectionLimits &limits, Refusal refusal, QObject *parent)
    : QTcpServer(parent), m_parser(parser), m_limits(limits), m_refusal(std::move(refusal))
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (*m_open >= m_limits.maxConnections) {
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(m_refusal(503));
        socket->disconnectFromHost();
        return;
    }
    new ConnectionGuard(socket, m_parser, m_limits, m_refusal, m_open);
    addPendingConnection(socket);
}

} // namespace brindle::dev
