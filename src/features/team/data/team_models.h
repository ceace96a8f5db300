#pragma once

#include "features/team/domain/team.h"

#include <QJsonObject>

#include <optional>

namespace brindle {

// The back end's user and crew items; none when a member the screens show is missing or of
// another type.
namespace AppUserModel {
std::optional<AppUser> fromJson(const QJsonObject &json);
}

namespace CrewModel {
std::optional<Crew> fromJson(const QJsonObject &json);
}

} // namespace brindle
