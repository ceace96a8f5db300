/*
 * Converts site boundaries between back-end JSON, the compact JSON kept on the device, and
 * Geofence values, and measures distances in metres. Back-end input is read leniently, with
 * several key names and nestings, while the stored form has fixed keys. An absent or unsupported
 * shape becomes Geofence::none(), but a value that must be a number and is not throws
 * GeofenceFormatError, so callers have to expect both outcomes.
 */
#include "core/location/geofence.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace brindle {

QString GeoPoint::toString() const
{
    // Numbers are printed with QString's default of six significant digits, so this text is no
    // substitute for geofenceToStored.
    return QStringLiteral("GeoPoint(lat: %1, lng: %2)").arg(lat).arg(lng);
}

QString Geofence::toString() const
{
    switch (kind) {
    case Kind::None: return QStringLiteral("Geofence.none()");
    case Kind::Circle:
        return QStringLiteral("Geofence.circle(center: %1, radiusMeters: %2)").arg(center.toString()).arg(radiusMeters);
    case Kind::Polygon: {
        QStringList p;
        for (const auto &pt : points)
            p << pt.toString();
        return QStringLiteral("Geofence.polygon(points: [%1])").arg(p.join(QStringLiteral(", ")));
    }
    }
    return {};
}

static double number(const QJsonValue &v)
{
    if (!v.isDouble())
        throw GeofenceFormatError("a coordinate is not a number");
    return v.toDouble();
}

std::optional<GeoPoint> GeoJson::readPoint(const QJsonValue &value)
{
    QJsonValue list = value;
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        QJsonValue lng;
        // The first key with a non-null value wins, even if that value is not a number.
        for (const char *key : {"lon", "lng", "longitude"}) {
            lng = o.value(QLatin1String(key));
            if (!lng.isUndefined() && !lng.isNull())
                break;
        }
        QJsonValue lat = o.value(QStringLiteral("lat"));
        if (lat.isUndefined() || lat.isNull())
            lat = o.value(QStringLiteral("latitude"));
        // If either one is not a number, the object is not refused yet: its coordinates array gets
        // a try, as in a GeoJSON point.
        if (lat.isDouble() && lng.isDouble())
            return GeoPoint{lat.toDouble(), lng.toDouble()};
        list = o.value(QStringLiteral("coordinates"));
    }
    if (list.isArray() && list.toArray().size() >= 2) {
        const QJsonArray a = list.toArray();
        return GeoPoint{number(a[1]), number(a[0])}; // GeoJSON order: longitude first
    }
    return std::nullopt;
}

QList<GeoPoint> GeoJson::readPolygon(const QJsonValue &value)
{
    QJsonValue v = value.isObject() ? value.toObject().value(QStringLiteral("coordinates")) : value;
    if (v.isArray() && !v.toArray().isEmpty()) {
        const QJsonValue first = v.toArray().first();
        // Looks two levels down to tell a polygon from a bare ring. In [[[0,0],[0,1],[1,1],[0,0]]]
        // the first element holds arrays, so it becomes the ring; in [[0,0],[0,1],[1,1]] it holds
        // numbers, so the list is used as it is.
        if (first.isArray() && !first.toArray().isEmpty() && first.toArray().first().isArray())
            v = first; // a GeoJSON polygon: its outer ring
    }
    QList<GeoPoint> out;
    if (!v.isArray())
        return out;
    // Items that do not look like a point are skipped, but a pair with a non-numeric member
    // throws. A closing point equal to the first is kept.
    for (const QJsonValue &item : v.toArray())
        if (auto p = readPoint(item))
            out.append(*p);
    return out;
}

Geofence geofenceFromBackend(const QJsonValue &siteValue)
{
    const QJsonObject site = siteValue.toObject();
    // A single geofence takes precedence; only when it is missing or null does the first entry of
    // geofences count.
    QJsonValue g = site.value(QStringLiteral("geofence"));
    if ((g.isUndefined() || g.isNull()) && site.value(QStringLiteral("geofences")).isArray() &&
        !site.value(QStringLiteral("geofences")).toArray().isEmpty())
        g = site.value(QStringLiteral("geofences")).toArray().first();
    if (!g.isObject())
        return Geofence::none();
    const QJsonObject o = g.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("polygon")) {
        QJsonValue source = o.value(QStringLiteral("boundary"));
        if (source.isUndefined() || source.isNull())
            source = o.value(QStringLiteral("coordinates"));
        const auto points = GeoJson::readPolygon(source);
        // Fewer than three points enclose no area, so the site is treated as having no fence.
        return points.size() >= 3 ? Geofence::polygon(points) : Geofence::none();
    }
    if (type == QLatin1String("circle")) {
        const auto centre = GeoJson::readPoint(o.value(QStringLiteral("center")));
        QJsonValue radius = o.value(QStringLiteral("radius_m"));
        if (radius.isUndefined() || radius.isNull())
            radius = o.value(QStringLiteral("radius_meters"));
        if (!centre || radius.isUndefined() || radius.isNull())
            return Geofence::none();
        return Geofence::circle(*centre, number(radius));
    }
    return Geofence::none();
}

static QJsonObject latLng(const GeoPoint &p)
{
    return {{QStringLiteral("lat"), p.lat}, {QStringLiteral("lng"), p.lng}};
}

// No fence gives nullopt instead of JSON text, and geofenceFromStored reads nullopt back as none.
std::optional<QString> geofenceToStored(const Geofence &g)
{
    QJsonObject o;
    switch (g.kind) {
    case Geofence::Kind::None: return std::nullopt;
    case Geofence::Kind::Circle:
        o = {{QStringLiteral("type"), QStringLiteral("circle")},
             {QStringLiteral("center"), latLng(g.center)},
             {QStringLiteral("radius_meters"), g.radiusMeters}};
        break;
    case Geofence::Kind::Polygon: {
        QJsonArray points;
        for (const auto &p : g.points)
            points.append(latLng(p));
        o = {{QStringLiteral("type"), QStringLiteral("polygon")}, {QStringLiteral("points"), points}};
        break;
    }
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Stricter than readPoint: only lat and lng are accepted, and a missing one throws through
// number().
static GeoPoint storedPoint(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    return GeoPoint{number(o.value(QStringLiteral("lat"))), number(o.value(QStringLiteral("lng")))};
}

Geofence geofenceFromStored(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return Geofence::none();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        throw GeofenceFormatError("stored geofence is not JSON");
    // A bare array of points is also accepted as a polygon, though geofenceToStored writes an
    // object with a type.
    if (doc.isArray()) {
        const QJsonArray items = doc.array();
        if (items.size() < 3)
            return Geofence::none();
        QList<GeoPoint> points;
        for (const auto &item : items)
            points.append(storedPoint(item));
        return Geofence::polygon(points);
    }
    const QJsonObject o = doc.object();
    const QString type = o.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("circle"))
        return Geofence::circle(storedPoint(o.value(QStringLiteral("center"))), number(o.value(QStringLiteral("radius_meters"))));
    if (type == QLatin1String("polygon")) {
        QList<GeoPoint> points;
        for (const auto &item : o.value(QStringLiteral("points")).toArray())
            points.append(storedPoint(item));
        return Geofence::polygon(points);
    }
    return Geofence::none();
}

// Haversine formula on a sphere; arguments are in degrees and the result is in metres. From
// latitude 0 to 1 on one meridian, dLat is about 0.01745 and the result about 111195 m.
double distanceBetween(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double earthRadius = 6371000.0;
    constexpr double rad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    // The difference needs no wrapping at the 180th meridian: from 179 to -179 it is -358 degrees,
    // and the squared sine of half of that equals the one for 2 degrees.
    const double dLng = (lng2 - lng1) * rad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return earthRadius * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

} // namespace brindle
