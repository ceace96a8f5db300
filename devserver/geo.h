#pragma once

#include <QList>

namespace brindle::dev {

struct LatLng {
    double lat = 0;
    double lng = 0;
};

// Geofence geometry by Qt Positioning's shapes, as a device's position would be judged.
bool circleContains(LatLng center, double radiusMeters, LatLng p);
// The ring closed or not; a point on an edge may fall either way.
bool polygonContains(const QList<LatLng> &ring, LatLng p);

} // namespace brindle::dev
