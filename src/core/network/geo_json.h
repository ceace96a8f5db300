#pragma once

#include <QJsonObject>

namespace brindle::GeoJson {
// The "location" of a check-in: {"lon": lng, "lat": lat}.
inline QJsonObject position(double lat, double lng)
{
    return QJsonObject{{QStringLiteral("lon"), lng}, {QStringLiteral("lat"), lat}};
}
} // namespace brindle::GeoJson
