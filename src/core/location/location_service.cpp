/*
 * Yields one device position, or throws a LocationException with a message for the user when the
 * service is off or permission is refused.
 */
#include <QCoreApplication>
#include "core/location/location_service.h"

namespace brindle {

QCoro::Task<GeoPosition> LocationService::currentPosition()
{
    // The local copy keeps the source alive across every co_await, since no member is touched
    // after this line.
    auto geo = m_geo;
    // No position source at all reads as the location service being off.
    bool enabled = false;
    if (geo)
        enabled = co_await geo->isServiceEnabled();
    if (!enabled)
        throw LocationException(QCoreApplication::translate("Location", "Activa el GPS para registrar asistencia"));
    LocationPermission permission = co_await geo->checkPermission();
    if (permission == LocationPermission::Denied)
        permission = co_await geo->requestPermission();
    if (permission == LocationPermission::Denied)
        throw LocationException(QCoreApplication::translate("Location", "Permiso de ubicación denegado"));
    // Tested after the request as well, because asking can itself turn Denied into DeniedForever.
    if (permission == LocationPermission::DeniedForever)
        throw LocationException(QCoreApplication::translate("Location", "Permiso de ubicación bloqueado. Habilítalo en ajustes"));
    const GeoPosition position = co_await geo->currentPosition();
    co_return position;
}

} // namespace brindle
