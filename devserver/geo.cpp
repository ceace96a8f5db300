/*
 * Answers whether a position lies inside a circle or a polygon: each LatLng becomes a
 * QGeoCoordinate, latitude first, and a shape built for that one call does the geometry.
 */
#include "geo.h"

#include <QGeoCircle>
#include <QGeoCoordinate>
#include <QGeoPolygon>

namespace brindle::dev {

namespace {

QGeoCoordinate coordinate(LatLng p)
{
    return QGeoCoordinate(p.lat, p.lng);
}

} // namespace

bool circleContains(LatLng center, double radiusMeters, LatLng p)
{
    return QGeoCircle(coordinate(center), radiusMeters).contains(coordinate(p));
}

bool polygonContains(const QList<LatLng> &ring, LatLng p)
{
    QList<QGeoCoordinate> path;
    path.reserve(ring.size());
    for (const LatLng &corner : ring)
        path.append(coordinate(corner));
    return QGeoPolygon(path).contains(coordinate(p));
}

} // namespace brindle::dev
