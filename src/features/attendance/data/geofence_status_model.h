#pragma once

#include "core/location/geofence.h"

#include <QJsonValue>

#include <optional>

namespace brindle::GeofenceStatusModel {

// The status of a geofence status answer's "data" object; none when there is no such object.
// Lenient and never throws: a member of another type reads as false or absent.
std::optional<GeofenceStatus> fromAnswer(const QJsonValue &body);

} // namespace brindle::GeofenceStatusModel
