#pragma once

#include "core/platform/geolocation_service.h"

#include <QString>

class QGeoPositionInfoSource;

namespace brindle {

class LocationUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Positions from Qt Positioning: the system source (GeoClue2 on a Linux desktop), or an NMEA
// log file replayed in real time when `nmeaFile` is set (demo and tests).
class QtGeolocationService final : public GeolocationService {
public:
    explicit QtGeolocationService(QString nmeaFile = {});
    ~QtGeolocationService() override;

    QCoro::Task<bool> isServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition() override;

private:
    QGeoPositionInfoSource *source();

    QString m_nmeaFile;
    QGeoPositionInfoSource *m_source = nullptr;
};

} // namespace brindle
