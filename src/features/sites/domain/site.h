#pragma once

#include "core/location/geofence.h"

#include <QString>

#include <optional>
#include <variant>

namespace brindle {

// A place where the tenant's workers register attendance.
struct Site {
    QString id;
    QString tenantId; // the session's tenant, never read from an answer
    QString name;
    std::optional<QString> address;
    Geofence geofence;
    bool faceVerificationRequired = false;

    QString toString() const;
    bool operator==(const Site &) const = default;
};

// A named spot inside a site, with a position and a radius in whole metres.
struct CheckInPoint {
    QString id;
    QString tenantId;
    QString siteId;
    QString name;
    double lat = 0;
    double lng = 0;
    int radiusMeters = 50;

    QString toString() const;
    bool operator==(const CheckInPoint &) const = default;
};

// The site a state answers for: the `siteId` of its alternative, empty for one that names none
// (an initial state). Screens shared by all sites drop another site's late answers by it.
template<typename... States>
QString siteOf(const std::variant<States...> &state)
{
    return std::visit(
        [](const auto &s) -> QString {
            if constexpr (requires { s.siteId; })
                return s.siteId;
            else
                return QString();
        },
        state);
}

} // namespace brindle
