/*
 * Puts the back end's attendance calls behind an abstract interface, so the repository and the
 * outbox handler depend on that rather than on the HTTP client. The implementation shares one
 * client among its calls and keeps no other state. Calls therefore need no order here, except that
 * a check-out can be given a completion to wait for.
 */
#pragma once

#include "core/network/http_client.h"
#include "features/attendance/data/attendance_answer_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>

#include <memory>

namespace brindle {

// The back end's attendance record endpoints. Failures are the data-layer exceptions.
class AttendanceRemoteDatasource {
public:
    virtual ~AttendanceRemoteDatasource() = default;
    // Gives the back end's record id. A retry must carry the same client_id in `body`, as that is
    // what makes a replay idempotent.
    virtual QCoro::Task<QString> checkIn(QJsonObject body) = 0;
    virtual QCoro::Task<FaceCheckInAnswer> checkInWithFace(QJsonObject body) = 0;
    // `notBefore`: the request leaves the device only once it is settled (HttpRequest::notBefore).
    virtual QCoro::Task<> checkOut(QDateTime checkOutAt, QString recordId, std::shared_ptr<Completion> notBefore) = 0;
    // Left as raw objects because the repository also reads each one's client_id, to match it with
    // a check-in still queued on the device.
    virtual QCoro::Task<QList<QJsonObject>> getMyRecords(QDateTime from, int limit, QDateTime to) = 0;
};

class AttendanceRemoteDatasourceImpl final : public AttendanceRemoteDatasource {
public:
    explicit AttendanceRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QString> checkIn(QJsonObject body) override;
    QCoro::Task<FaceCheckInAnswer> checkInWithFace(QJsonObject body) override;
    QCoro::Task<> checkOut(QDateTime checkOutAt, QString recordId, std::shared_ptr<Completion> notBefore) override;
    QCoro::Task<QList<QJsonObject>> getMyRecords(QDateTime from, int limit, QDateTime to) override;

    // HTTP client error -> data-layer exception.
    [[noreturn]] static void rethrowMapped(const HttpError &error);

    // Paired with status 422 and ERR_OUTSIDE_GEOFENCE in rethrowMapped's table.
    static QString outsideGeofenceMessage()
    {
        return QCoreApplication::translate("AttendanceRemote", "Estás fuera de la cobertura de los puntos de registro. Si crees que esto es un error, "
                              "contacta a tu supervisor.");
    }
    // Paired with status 409 there.
    static QString openRecordMessage()
    {
        return QCoreApplication::translate("AttendanceRemote", "Tienes una entrada abierta. Haz check-out antes de iniciar otra.");
    }

private:
    QCoro::Task<QJsonObject> postCheckIn(QJsonObject body);
    std::shared_ptr<HttpClient> m_client;
};

} // namespace brindle
