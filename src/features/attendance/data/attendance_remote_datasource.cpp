/*
 * Sends attendance calls as HTTP requests and hands back ids, face answers or raw record objects.
 * In each request only the await sits inside the try: an HttpError goes through rethrowMapped,
 * while the answer is read after it, so errors from reading a body are not mapped here. Both
 * check-ins share postCheckIn and differ in what they take from the record.
 */
#include "features/attendance/data/attendance_remote_datasource.h"

#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/network/json_answer.h"
#include "core/util/iso_time.h"

namespace brindle {

void AttendanceRemoteDatasourceImpl::rethrowMapped(const HttpError &e)
{
    static const HttpErrorTable table{
        .rules = {{422, QStringLiteral("ERR_OUTSIDE_GEOFENCE"), outsideGeofenceMessage()}, {409, {}, openRecordMessage()}}};
    throwDataLayerException(e, table);
}

QCoro::Task<QJsonObject> AttendanceRemoteDatasourceImpl::postCheckIn(QJsonObject body)
{
    // Copied into the coroutine frame, so the client outlives the await even if this datasource
    // does not.
    auto client = m_client;
    HttpResponse response;
    try {
        response = co_await client->post(ApiPaths::checkIn, body);
    } catch (const HttpError &e) {
        // Does not return, so the answer below is read only after a post that succeeded.
        rethrowMapped(e);
    }
    co_return AttendanceAnswerModel::checkInRecord(response.body, response.status);
}

QCoro::Task<QString> AttendanceRemoteDatasourceImpl::checkIn(QJsonObject body)
{
    const QJsonObject record = co_await postCheckIn(std::move(body));
    co_return AttendanceAnswerModel::recordId(record);
}

QCoro::Task<FaceCheckInAnswer> AttendanceRemoteDatasourceImpl::checkInWithFace(QJsonObject body)
{
    const QJsonObject record = co_await postCheckIn(std::move(body));
    co_return AttendanceAnswerModel::faceCheckIn(record);
}

QCoro::Task<> AttendanceRemoteDatasourceImpl::checkOut(QDateTime checkOutAt, QString recordId,
                                                      std::shared_ptr<Completion> notBefore)
{
    auto client = m_client;
    QJsonObject body;
    // The back end's id of the record, which the outbox handler finds from the device's id first.
    body.insert(QStringLiteral("record_id"), recordId);
    body.insert(QStringLiteral("check_out_at"), isoUtcText(checkOutAt));
    HttpRequest request;
    request.method = "POST";
    request.path = ApiPaths::checkOut;
    request.body = std::move(body);
    request.notBefore = std::move(notBefore);
    HttpResponse response;
    try {
        response = co_await client->send(std::move(request));
    } catch (const HttpError &e) {
        rethrowMapped(e);
    }
    confirmation(response.body, response.status);
}

QCoro::Task<QList<QJsonObject>> AttendanceRemoteDatasourceImpl::getMyRecords(QDateTime from, int limit, QDateTime to)
{
    auto client = m_client;
    QUrlQuery query;
    // Both bounds go out in UTC: 09:00 at UTC-5 is sent as 14:00.
    query.addQueryItem(QStringLiteral("from"), isoUtcText(from));
    query.addQueryItem(QStringLiteral("to"), isoUtcText(to));
    // The repository's getHistory compares the number of records with this limit: 50 given for 50
    // asked may leave out older ones, 49 does not.
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    HttpResponse response;
    try {
        response = co_await client->get(ApiPaths::recordsMine, query);
    } catch (const HttpError &e) {
        rethrowMapped(e);
    }
    co_return AttendanceAnswerModel::recordList(response.body, response.status);
}

} // namespace brindle
