#pragma once

#include "features/attendance/data/attendance_local_datasource.h"
#include "features/attendance/data/attendance_remote_datasource.h"
#include "features/attendance/data/geofence_status_api.h"
#include "features/attendance/domain/attendance_repository.h"

#include <functional>

namespace brindle {

// Check-in online first with an offline fallback; check-out always local first; history merged.
class AttendanceRepositoryImpl final : public AttendanceRepository {
public:
    using UuidGenerator = std::function<QString()>;

    // Without `geofence`, no geofence status is known; without `clock`, the device's clock is taken
    // as it is.
    AttendanceRepositoryImpl(std::shared_ptr<AttendanceLocalDatasource> local,
                             std::shared_ptr<AttendanceRemoteDatasource> remote, QString tenantId, UuidGenerator uuid,
                             std::shared_ptr<GeofenceStatusApi> geofence = nullptr,
                             std::shared_ptr<TrustedClock> clock = nullptr);

    QCoro::Task<Result<AttendanceRecord>> checkIn(CheckInRequest request) override;
    QCoro::Task<Result<AttendanceRecord>> checkInWithFace(FaceCheckInRequest request) override;
    QCoro::Task<Result<AttendanceRecord>> checkOut(QString recordId) override;
    QCoro::Task<Result<std::optional<AttendanceRecord>>> getActiveRecord(QString siteId, QString userId) override;
    QCoro::Task<Result<AttendanceHistory>> getHistory(QDateTime from, int limit, QDateTime to,
                                                      QString userId) override;
    QCoro::Task<Result<std::optional<GeofenceStatus>>> geofenceStatus(QString siteId, double lat, double lng) override;

    static UuidGenerator uuidV4();

    // Called when a change was queued (a check-out, or a check-in behind older changes), so
    // that the queue goes now.
    void setOnQueued(std::function<void()> onQueued) { m_onQueued = std::move(onQueued); }

private:
    std::shared_ptr<AttendanceLocalDatasource> m_local;
    std::shared_ptr<AttendanceRemoteDatasource> m_remote;
    QString m_tenantId; // the session's: local reads never show another tenant's records
    UuidGenerator m_uuid;
    std::shared_ptr<GeofenceStatusApi> m_geofence;
    std::shared_ptr<TrustedClock> m_clock;
    std::function<void()> m_onQueued;
};

} // namespace brindle
