#include "features/attendance/data/attendance_remote_datasource.h"

#include "core/error/exceptions.h"
#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/util/iso_time.h"
#include "core/util/json_text.h"

#include <QJsonArray>

namespace brindle {

void AttendanceRemoteDatasourceImpl::rethrowMapped(const HttpError &e)
{
    static const HttpErrorTable table{
        .rules = {{422, QStringLiteral("ERR_OUTSIDE_GEOFENCE"), outsideGeofenceMessage()}, {409, {}, openRecordMessage()}}};
    throwDataLayerException(e, table);
}

QCoro::Task<QJsonObject> AttendanceRemoteDatasourceImpl::postCheckIn(QJsonObject body)
{
    auto client = m_client;
    HttpResponse response;
    try {
        response = co_await client->post(ApiPaths::checkIn, body);
    } catch (const HttpError &e) {
        rethrowMapped(e);
    }
    if (!response.body.isObject())
        throw UnreadableAnswerException(response.status);
    const QJsonObject answer = response.body.toObject();
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (data.isUndefined() || data.isNull())
        co_return answer;
    if (!data.isObject())
        throw UnreadableAnswerException(response.status);
    co_return data.toObject();
}

static QString recordId(const QJsonObject &record)
{
    QJsonValue id = record.value(QStringLiteral("id"));
    if (id.isUndefined() || id.isNull())
        id = record.value(QStringLiteral("record_id"));
    if (id.isUndefined() || id.isNull())
        throw UnreadableAnswerException(std::nullopt);
    return idText(id);
}

QCoro::Task<QString> AttendanceRemoteDatasourceImpl::checkIn(QJsonObject body)
{
    const QJsonObject record = co_await postCheckIn(std::move(body));
    co_return recordId(record);
}

QCoro::Task<FaceCheckInAnswer> AttendanceRemoteDatasourceImpl::checkInWithFace(QJsonObject body)
{
    const QJsonObject record = co_await postCheckIn(std::move(body));
    FaceCheckInAnswer answer;
    answer.id = recordId(record);
    const QJsonValue verified = record.value(QStringLiteral("face_verified"));
    if (verified.isBool())
        answer.faceVerified = verified.toBool();
    const QJsonValue score = record.value(QStringLiteral("face_match_score"));
    if (score.isDouble())
        answer.faceMatchScore = score.toDouble();
    co_return answer;
}

QCoro::Task<> AttendanceRemoteDatasourceImpl::checkOut(QDateTime checkOutAt, QString recordId)
{
    auto client = m_client;
    QJsonObject body;
    body.insert(QStringLiteral("record_id"), recordId);
    body.insert(QStringLiteral("check_out_at"), isoUtcText(checkOutAt));
    try {
        co_await client->post(ApiPaths::checkOut, body);
    } catch (const HttpError &e) {
        rethrowMapped(e);
    }
}

QCoro::Task<QList<QJsonObject>> AttendanceRemoteDatasourceImpl::getMyRecords(QDateTime from, int limit, QDateTime to)
{
    auto client = m_client;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("from"), isoUtcText(from));
    query.addQueryItem(QStringLiteral("to"), isoUtcText(to));
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    HttpResponse response;
    try {
        response = co_await client->get(ApiPaths::recordsMine, query);
    } catch (const HttpError &e) {
        rethrowMapped(e);
    }
    if (!response.body.isObject())
        throw UnreadableAnswerException(response.status);
    QList<QJsonObject> out;
    const QJsonValue data = response.body.toObject().value(QStringLiteral("data"));
    if (data.isArray())
        for (const QJsonValue &item : data.toArray())
            if (item.isObject())
                out.append(item.toObject());
    co_return out;
}

} // namespace brindle
