#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brindle {

struct GeoPoint {
    double lat = 0;
    double lng = 0;
    QString toString() const;
    bool operator==(const GeoPoint &) const = default;
};

// A site's geofence: none, a circle or a polygon.
struct Geofence {
    enum class Kind { None, Circle, Polygon };
    Kind kind = Kind::None;
    GeoPoint center;
    double radiusMeters = 0;
    QList<GeoPoint> points;

    static Geofence none() { return {}; }
    static Geofence circle(GeoPoint c, double r) { return {Kind::Circle, c, r, {}}; }
    static Geofence polygon(QList<GeoPoint> p) { return {Kind::Polygon, {}, 0, std::move(p)}; }
    QString toString() const;
    bool operator==(const Geofence &) const = default;
};

struct GeofenceStatus {
    bool inside = false;
    bool hasGeofences = false;
    std::optional<QString> geofenceName;
    bool operator==(const GeofenceStatus &) const = default;
};

// A stored geofence text that cannot be decoded, or a back-end member of the wrong type.
class GeofenceFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace GeoJson {
std::optional<GeoPoint> readPoint(const QJsonValue &value);
QList<GeoPoint> readPolygon(const QJsonValue &value);
} // namespace GeoJson

// Great-circle distance in metres (haversine, mean earth radius).
double distanceBetween(double lat1, double lng1, double lat2, double lng2);

Geofence geofenceFromBackend(const QJsonValue &site);
std::optional<QString> geofenceToStored(const Geofence &geofence);
Geofence geofenceFromStored(const std::optional<QString> &text);

} // namespace brindle
