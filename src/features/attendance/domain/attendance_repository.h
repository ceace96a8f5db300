#pragma once

#include "core/location/geofence.h"
#include "core/error/result.h"
#include "features/attendance/domain/attendance_record.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brindle {

// Serves both methods: a GPS request fills lat and lng, a QR request fills qrToken, and the other
// side stays empty.
struct CheckInRequest {
    std::optional<QString> checkInPointId;
    CheckInMethod method = CheckInMethod::Gps;
    QString siteId;
    QString tenantId;
    QString userId;
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<QString> qrToken;
};

struct FaceCheckInRequest {
    std::optional<QString> checkInPointId;
    bool livenessPassed = false;
    QString selfieBase64;
    QString siteId;
    QString tenantId;
    // Not optional, so a position left unset reads as 0, 0 and cannot be told from a real one.
    double lat = 0;
    double lng = 0;
    QString userId;
};

// A range's records, newest first. A source that gave as many records as it was asked for may
// hold older ones too (each gives its newest): up to `cutAt`, the oldest check-in such a source
// gave, the list may lack records.
struct AttendanceHistory {
    QList<AttendanceRecord> records;
    std::optional<QDateTime> cutAt;
    bool operator==(const AttendanceHistory &) const = default;
};

class AttendanceRepository {
public:
    virtual ~AttendanceRepository() = default;
    virtual QCoro::Task<Result<AttendanceRecord>> checkIn(CheckInRequest request) = 0;
    virtual QCoro::Task<Result<AttendanceRecord>> checkInWithFace(FaceCheckInRequest request) = 0;
    virtual QCoro::Task<Result<AttendanceRecord>> checkOut(QString recordId) = 0;
    virtual QCoro::Task<Result<std::optional<AttendanceRecord>>> getActiveRecord(QString siteId, QString userId) = 0;
    virtual QCoro::Task<Result<AttendanceHistory>> getHistory(QDateTime from, int limit, QDateTime to,
                                                              QString userId) = 0;
    // Whether a position is inside the site's geofences, as the back end judges it; none when unknown.
    virtual QCoro::Task<Result<std::optional<GeofenceStatus>>> geofenceStatus(QString siteId, double lat, double lng) = 0;
};

} // namespace brindle
