/*
 * Computes great-circle distance in metres and tests whether a point lies in a ring, both from
 * coordinates in degrees and without shared state.
 */
#include "geo.h"

#include <cmath>

namespace brindle::dev {

double haversineMeters(LatLng a, LatLng b)
{
    constexpr double r = 6371000.0;
    constexpr double rad = M_PI / 180.0;
    const double dLat = (b.lat - a.lat) * rad, dLng = (b.lng - a.lng) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.lat * rad) * std::cos(b.lat * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2 * r * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

bool insidePolygon(LatLng p, const QList<LatLng> &ring)
{
    bool inside = false;
    const qsizetype n = ring.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const LatLng &a = ring[i], &b = ring[j];
        // Only an edge whose ends lie on different sides of p.lat counts, so horizontal edges are
        // skipped and the division never meets zero.
        if ((a.lat > p.lat) != (b.lat > p.lat) &&
            p.lng < (b.lng - a.lng) * (p.lat - a.lat) / (b.lat - a.lat) + a.lng)
            inside = !inside;
    }
    return inside;
}

} // namespace brindle::dev
