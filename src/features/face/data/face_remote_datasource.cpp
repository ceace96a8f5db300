/*
 * Reads, creates and deletes the face enrollment over HTTP. Each call builds a request and sends
 * it through sendMapped, which turns an HttpError into a data-layer exception. Only the status
 * read looks at the answer's body; for the other two, a response without an exception is success.
 */
#include "features/face/data/face_remote_datasource.h"

#include "core/error/exceptions.h"
#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/util/iso_time.h"
#include "features/face/data/face_enrollment_status_model.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace brindle {

namespace {

// Sends one request; an HTTP error becomes a data-layer exception by the face endpoints' rule.
QCoro::Task<HttpResponse> sendMapped(std::shared_ptr<HttpClient> client, HttpRequest request)
{
    // Built on the first call and shared by later ones, with the translated text looked up then.
    static const HttpErrorTable table{
        .rules = {{403, {}, QCoreApplication::translate("FaceRemote", "Sin permiso"), HttpErrorTable::Rule::Raise::Auth}},
        .clientErrorsAsOffline = true,
        .serverMessage = false,
    };
    HttpResponse response;
    try {
        // The client came in by value, so the coroutine's own shared_ptr keeps it alive during the
        // wait.
        response = co_await client->send(std::move(request));
    } catch (const HttpError &e) {
        // This has to throw: if it returned, the default-constructed response would pass for an
        // answer.
        throwDataLayerException(e, table);
    }
    co_return response;
}

} // namespace

QCoro::Task<FaceEnrollmentStatus> FaceRemoteDatasourceImpl::getStatus()
{
    HttpRequest request;
    request.path = ApiPaths::faceStatus;
    QCoro::Task<HttpResponse> sending = sendMapped(m_client, std::move(request));
    const HttpResponse response = co_await std::move(sending);
    if (!response.body.isObject())
        throw UnreadableAnswerException(response.status);
    const QJsonObject body = response.body.toObject();
    const QJsonValue data = body.value(QStringLiteral("data"));
    // The status may come wrapped or bare. {"data": {…}} is read from the inner object, a missing
    // or null "data" from the outer one, and {"data": [1]} is refused as unreadable.
    if (data.isUndefined() || data.isNull())
        co_return FaceEnrollmentStatusModel::fromJson(body);
    if (!data.isObject())
        throw UnreadableAnswerException(response.status);
    co_return FaceEnrollmentStatusModel::fromJson(data.toObject());
}

QCoro::Task<> FaceRemoteDatasourceImpl::enroll(QDateTime consentAt, QStringList photosBase64)
{
    HttpRequest request;
    request.method = "POST";
    request.path = ApiPaths::faceEnroll;
    // QJsonObject writes its keys sorted, which is the order the back end expects
    request.body = QJsonObject{{QStringLiteral("consent"), true},
                               {QStringLiteral("consent_at"), isoUtcText(consentAt)},
                               {QStringLiteral("photos_base64"), QJsonArray::fromStringList(photosBase64)}};
    QCoro::Task<HttpResponse> sending = sendMapped(m_client, std::move(request));
    // Awaited although nothing is returned, because a failed send surfaces as an exception here.
    co_await std::move(sending);
}

QCoro::Task<> FaceRemoteDatasourceImpl::deleteEnrollment()
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = ApiPaths::faceEnrollment;
    QCoro::Task<HttpResponse> sending = sendMapped(m_client, std::move(request));
    co_await std::move(sending);
}

} // namespace brindle
