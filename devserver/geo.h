#pragma once

#include <QList>

namespace brindle::dev {

struct LatLng {
    double lat = 0;
    double lng = 0;
};

double haversineMeters(LatLng a, LatLng b);
// Ray casting over the ring (closed or not); points on the edge may fall either way.
bool insidePolygon(LatLng p, const QList<LatLng> &ring);

} // namespace brindle::dev
