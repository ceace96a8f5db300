#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>

namespace brindle {

enum class LocationPermission { Denied, DeniedForever, WhileInUse, Always, Undetermined };

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0; // metres, 0 when unknown
    QDateTime timestamp;
    bool operator==(const GeoPosition &) const = default;
};

// The device's position service.
class GeolocationService {
public:
    virtual ~GeolocationService() = default;
    virtual QCoro::Task<bool> isServiceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // One current position with high accuracy.
    virtual QCoro::Task<GeoPosition> currentPosition() = 0;
};

} // namespace brindle
