/*
 * Turns a back-end JSON answer into a GeofenceStatus, or none when the answer has no "data"
 * object.
 */
#include "features/attendance/data/geofence_status_model.h"

#include <QJsonObject>

namespace brindle::GeofenceStatusModel {

std::optional<GeofenceStatus> fromAnswer(const QJsonValue &body)
{
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonObject o = data.toObject();
    GeofenceStatus status;
    // Comparing with a JSON true is strict: a missing member, the number 1 or the text "true" all
    // give false.
    status.inside = o.value(QStringLiteral("inside")) == QJsonValue(true);
    status.hasGeofences = o.value(QStringLiteral("has_geofences")) == QJsonValue(true);
    if (o.value(QStringLiteral("geofence_name")).isString())
        status.geofenceName = o.value(QStringLiteral("geofence_name")).toString();
    return status;
}

} // namespace brindle::GeofenceStatusModel
