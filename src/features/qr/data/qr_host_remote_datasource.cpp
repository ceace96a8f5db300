/*
 * Starts, renews and ends QR host sessions over HTTP or inside the app, with a third class handing
 * each call to a chooser over two such sources. The HTTP calls raise data-layer exceptions and
 * refuse answers they cannot read. The in-app calls wait a set delay, then answer from the local
 * clock and the configured secret.
 */
#include "features/qr/data/qr_host_remote_datasource.h"

#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/network/json_answer.h"
#include "features/qr/data/qr_host_session_model.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>

namespace brindle {

QCoro::Task<QrHostStart> QrHostRemoteDatasourceImpl::startSession(QString checkInPointId)
{
    // A local copy keeps the client alive across the await even if this data source is destroyed
    // meanwhile.
    auto client = m_client;
    HttpRequest request;
    request.method = "POST";
    request.path = ApiPaths::qrHostSessions;
    request.body = QJsonObject{{QStringLiteral("check_in_point_id"), checkInPointId}};
    const HttpResponse response = co_await sendFirstAsk(client, request);
    const auto start = QrHostSessionModel::startFromJson(answerObject(response.body, response.status));
    // An answer lacking a usable id, lease end or secret fails the whole start, so no partial
    // session reaches the caller.
    if (!start)
        throw UnreadableAnswerException(response.status);
    co_return *start;
}

QCoro::Task<QDateTime> QrHostRemoteDatasourceImpl::heartbeat(QString sessionId)
{
    auto client = m_client;
    HttpResponse response;
    // named, not temporaries of the await: GCC 12 mishandles those
    const QString path = ApiPaths::qrHostSession(sessionId) + QStringLiteral("/heartbeat");
    const QJsonObject empty;
    try {
        response = co_await client->post(path, empty);
    } catch (const HttpError &e) {
        throwDataLayerException(e, HttpErrorTable{});
    }
    const auto lease = QrHostSessionModel::leaseFromJson(answerObject(response.body, response.status));
    // A reply without a readable lease end counts as a failure, not as an unchanged lease.
    if (!lease)
        throw UnreadableAnswerException(response.status);
    co_return *lease;
}

QCoro::Task<> QrHostRemoteDatasourceImpl::endSession(QString sessionId)
{
    auto client = m_client;
    HttpRequest request;
    request.method = "DELETE";
    request.path = ApiPaths::qrHostSession(sessionId);
    try {
        co_await client->send(request);
    } catch (const HttpError &e) {
        throwDataLayerException(e, HttpErrorTable{});
    }
}

QCoro::Task<QrHostStart> QrHostRemoteDatasourceChoice::startSession(QString checkInPointId)
{
    // The lambda holds its own copy of the id because this plain function can return before the
    // task finishes. Taking the source as a parameter lets the same call run on either one.
    return m_choice.run<QrHostStart>([checkInPointId](QrHostRemoteDatasource &d) { return d.startSession(checkInPointId); });
}

QCoro::Task<QDateTime> QrHostRemoteDatasourceChoice::heartbeat(QString sessionId)
{
    return m_choice.run<QDateTime>([sessionId](QrHostRemoteDatasource &d) { return d.heartbeat(sessionId); });
}

QCoro::Task<> QrHostRemoteDatasourceChoice::endSession(QString sessionId)
{
    return m_choice.run<void>([sessionId](QrHostRemoteDatasource &d) { return d.endSession(sessionId); });
}

QCoro::Task<QrHostStart> QrHostRemoteDatasourceMock::startSession(QString checkInPointId)
{
    const QString secret = m_secret; // the data source may go while this waits
    co_await QCoro::sleepFor(m_startDelay);
    // Tested after the delay, so a refusal takes as long as a successful start.
    if (secret.isEmpty())
        throw ServerException(QCoreApplication::translate("QrHostRemote", "Este servidor no ofrece el modo QR Host."));
    // The id depends only on the point: "7" gives "mock-session-7" at every start.
    co_return QrHostStart{QStringLiteral("mock-session-") + checkInPointId,
                          QDateTime::currentDateTime().addSecs(leaseSeconds), secret};
}

QCoro::Task<QDateTime> QrHostRemoteDatasourceMock::heartbeat(QString)
{
    co_await QCoro::sleepFor(m_heartbeatDelay);
    // The lease runs from now and is not added to the old one: a start at 10:00 lasts until 10:30,
    // and a heartbeat answered at 10:05 moves that to 10:35. The session id is ignored.
    co_return QDateTime::currentDateTime().addSecs(leaseSeconds);
}

} // namespace brindle
