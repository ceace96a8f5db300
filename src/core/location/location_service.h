#pragma once

#include "core/platform/geolocation_service.h"

#include <memory>
#include <stdexcept>

namespace brindle {

// What the position service reports to the user; not a data-layer exception.
class LocationException : public std::runtime_error {
public:
    explicit LocationException(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// One current device position, after the service and permission checks.
class LocationService {
public:
    explicit LocationService(std::shared_ptr<GeolocationService> geolocation) : m_geo(std::move(geolocation)) {}
    QCoro::Task<GeoPosition> currentPosition();

private:
    std::shared_ptr<GeolocationService> m_geo;
};

} // namespace brindle
