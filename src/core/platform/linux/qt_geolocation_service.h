#pragma once

#include "core/platform/geolocation_service.h"

#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

class QGeoPositionInfoSource;

namespace brindle {

class LocationUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Positions from Qt Positioning: the system source (GeoClue2 on a Linux desktop), or an NMEA
// log file replayed as a receiver standing there, for as long as the service lives (demo and tests).
class QtGeolocationService final : public GeolocationService {
public:
    // Makes the source on first use; null: this machine has none.
    using SourceFactory = std::function<QGeoPositionInfoSource *()>;

    explicit QtGeolocationService(QString nmeaFile = {});
    // Each request waits at most `limit` for a position.
    QtGeolocationService(SourceFactory makeSource, std::chrono::milliseconds limit);
    ~QtGeolocationService() override;

    // A fix the source gave no longer ago than this is the current position.
    static constexpr std::chrono::seconds freshFix{2};

    QCoro::Task<bool> isServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition() override;

private:
    QGeoPositionInfoSource *source();

    SourceFactory m_makeSource;
    std::chrono::milliseconds m_limit;
    QGeoPositionInfoSource *m_source = nullptr;
};

} // namespace brindle
