#include "features/supervisor/data/supervisor_remote_datasource.h"

#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/network/json_answer.h"
#include "features/supervisor/data/active_attendance_model.h"

#include <QCoro/QCoroTimer>

namespace brindle {

QCoro::Task<QList<ActiveAttendance>> SupervisorRemoteDatasourceImpl::getRecords()
{
    auto client = m_client;
    HttpRequest request;
    request.path = ApiPaths::activeRecords;
    const HttpResponse response = co_await sendFirstAsk(client, request);
    QList<ActiveAttendance> records;
    for (const QJsonObject &item : listItems(response.body, response.status)) {
        const auto record = ActiveAttendanceModel::fromJson(item);
        // One unreadable record fails the whole read, so a supervisor is not shown a list that
        // silently lacks someone.
        if (!record)
            throw UnreadableAnswerException(response.status);
        records.append(*record);
    }
    co_return records;
}

QCoro::Task<> SupervisorRemoteDatasourceImpl::closeRecord(QString recordId)
{
    auto client = m_client;
    // named, not temporaries of the await: GCC 12 mishandles those
    const QString path = ApiPaths::closeRecord(recordId);
    const QJsonObject empty;
    // Declared outside the try because the answer is checked after it; exceptions from that check
    // do not pass through the HttpError mapping.
    HttpResponse response;
    try {
        response = co_await client->post(path, empty);
    } catch (const HttpError &e) {
        throwDataLayerException(e, HttpErrorTable{});
    }
    confirmation(response.body, response.status);
}

QCoro::Task<QList<ActiveAttendance>> SupervisorRemoteDatasourceChoice::getRecords()
{
    return m_choice.run<QList<ActiveAttendance>>([](SupervisorRemoteDatasource &d) { return d.getRecords(); });
}

QCoro::Task<> SupervisorRemoteDatasourceChoice::closeRecord(QString recordId)
{
    // The lambda is no coroutine: it just starts closeRecord and hands back its task. The id is
    // passed on by value, so that task does not depend on the lambda's capture.
    return m_choice.run<void>([recordId](SupervisorRemoteDatasource &d) { return d.closeRecord(recordId); });
}

QList<ActiveAttendance> SupervisorRemoteDatasourceMock::seed(const QDateTime &now)
{
    const QString north = QStringLiteral("Sitio Centro Comercial Norte");
    const QString entrance = QStringLiteral("Entrada principal");
    // The offsets are seconds before now: 7980 is 2 h 13 min, 2820 is 47 min and 3900 is 1 h 5
    // min. Two records share the first site and one has the second, so grouping gives groups of
    // two and one.
    return {
        {QStringLiteral("a1"), QStringLiteral("u10"), QStringLiteral("Bruno Salcedo"), QStringLiteral("s1"), north,
         entrance, now.addSecs(-7980), std::nullopt},
        {QStringLiteral("a2"), QStringLiteral("u11"), QStringLiteral("Nuria Valcárcel"), QStringLiteral("s1"), north,
         QStringLiteral("Acceso bodega"), now.addSecs(-2820), std::nullopt},
        {QStringLiteral("a3"), QStringLiteral("u12"), QStringLiteral("Ovidio Zamarro"), QStringLiteral("s2"),
         QStringLiteral("Residencial Las Palmas"), entrance, now.addSecs(-3900), std::nullopt},
    };
}

QCoro::Task<QList<ActiveAttendance>> SupervisorRemoteDatasourceMock::getRecords()
{
    // The wait comes before m_closed is read, so a close that finishes meanwhile counts: with the
    // default delays, a read and a close started together end with the record gone, as 150 ms is
    // less than 250 ms.
    co_await QCoro::sleepFor(m_readDelay);
    QList<ActiveAttendance> open;
    // Times are taken afresh on each read, so a seed record is equally old every time it is
    // fetched.
    for (const ActiveAttendance &r : seed(QDateTime::currentDateTime()))
        if (!m_closed.contains(r.id))
            open.append(r);
    co_return open;
}

QCoro::Task<> SupervisorRemoteDatasourceMock::closeRecord(QString recordId)
{
    co_await QCoro::sleepFor(m_closeDelay);
    // Closing an id twice or an unknown id changes nothing in the list and raises no error.
    m_closed.insert(recordId);
}

} // namespace brindle
