/*
 * Turns the calls of the attendance state machines into calls on the repository: the check-ins are
 * packed into a request struct, the rest pass their arguments on. None of these methods is a
 * coroutine; each returns the repository's own task, so waiting and failing happen there.
 * Arguments are taken by value and moved along, so the caller's strings need not outlive the call
 * while the task is suspended.
 */
#pragma once

#include "features/attendance/domain/attendance_repository.h"

namespace brindle {

// What the attendance state machines call; the repository does the work.
class AttendanceUseCases {
public:
    explicit AttendanceUseCases(std::shared_ptr<AttendanceRepository> repository) : m_repo(std::move(repository)) {}

    // Leaves method at its default, Gps, and qrToken unset. The position always goes in as present
    // values, so 0, 0 counts as a position and not as an unknown one.
    QCoro::Task<Result<AttendanceRecord>> checkInWithGps(std::optional<QString> checkInPointId, QString siteId,
                                                         QString tenantId, double lat, double lng, QString userId)
    {
        CheckInRequest r;
        r.checkInPointId = std::move(checkInPointId);
        r.siteId = std::move(siteId);
        r.tenantId = std::move(tenantId);
        r.userId = std::move(userId);
        r.lat = lat;
        r.lng = lng;
        return m_repo->checkIn(std::move(r));
    }

    // A GPS check-in that carries a selfie; liveness false when not known.
    QCoro::Task<Result<AttendanceRecord>> checkInWithFace(std::optional<QString> checkInPointId,
                                                          std::optional<bool> livenessPassed, QString selfieBase64,
                                                          QString siteId, QString tenantId, double lat, double lng,
                                                          QString userId)
    {
        FaceCheckInRequest f;
        f.checkInPointId = std::move(checkInPointId);
        // The request holds a plain bool, so from here on an unknown liveness and a failed one
        // look the same.
        f.livenessPassed = livenessPassed.value_or(false);
        f.selfieBase64 = std::move(selfieBase64);
        f.siteId = std::move(siteId);
        f.tenantId = std::move(tenantId);
        f.lat = lat;
        f.lng = lng;
        f.userId = std::move(userId);
        return m_repo->checkInWithFace(std::move(f));
    }

    // Leaves lat and lng unset. The method has to be set here, since a CheckInRequest starts out
    // as Gps.
    QCoro::Task<Result<AttendanceRecord>> checkInWithQr(std::optional<QString> checkInPointId, QString siteId,
                                                        QString tenantId, QString token, QString userId)
    {
        CheckInRequest r;
        r.checkInPointId = std::move(checkInPointId);
        r.method = CheckInMethod::Qr;
        r.siteId = std::move(siteId);
        r.tenantId = std::move(tenantId);
        r.qrToken = std::move(token);
        r.userId = std::move(userId);
        return m_repo->checkIn(std::move(r));
    }

    QCoro::Task<Result<AttendanceRecord>> checkOut(QString recordId) { return m_repo->checkOut(std::move(recordId)); }
    QCoro::Task<Result<std::optional<AttendanceRecord>>> getActiveRecord(QString siteId, QString userId)
    {
        return m_repo->getActiveRecord(std::move(siteId), std::move(userId));
    }
    QCoro::Task<Result<AttendanceHistory>> getHistory(QDateTime from, QDateTime to, QString userId)
    {
        // 200 is the record limit of one request. A source that gives that many may hold older
        // ones, which the answer tells through cutAt.
        return m_repo->getHistory(std::move(from), 200, std::move(to), std::move(userId));
    }
    QCoro::Task<Result<std::optional<GeofenceStatus>>> geofenceStatus(QString siteId, double lat, double lng)
    {
        return m_repo->geofenceStatus(std::move(siteId), lat, lng);
    }

private:
    std::shared_ptr<AttendanceRepository> m_repo;
};

} // namespace brindle
