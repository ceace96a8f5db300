#pragma once

#include "core/location/geofence.h"
#include "features/attendance/presentation/attendance_bloc.h"

namespace brindle {

// What the check-in screen shows above the point selector.
struct GeofenceBanner {
    enum class Kind { None, Checking, Inside, Outside };
    Kind kind = Kind::None;
    QString text;
    bool operator==(const GeofenceBanner &) const = default;
};
GeofenceBanner geofenceBanner(bool checking, const std::optional<GeofenceStatus> &status);

// The message bar for a new attendance state, if it calls for one.
struct CheckInMessage {
    QString text;
    bool error = false;
    bool operator==(const CheckInMessage &) const = default;
};
std::optional<CheckInMessage> checkInMessage(const AttendanceState &state, const std::optional<GeofenceStatus> &status);

// A record the back end refused for good, told to its owner: "Tu check-in de las 08:02 en Planta
// Vallejo fue rechazado: <reason>" (without " en …" when the site is not known), and its title.
QString refusedRecordText(bool checkOut, const QDateTime &at, const QString &siteName, const QString &reason);
QString refusedRecordSummary(bool checkOut);

// "Desde 07:05": the check-in time on a 24-hour clock.
QString sinceText(const QDateTime &checkInAt);

} // namespace brindle
