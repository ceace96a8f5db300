/*
 * Builds users and crews from the back end's JSON objects, giving an empty optional if any field
 * cannot be read, so no half-filled value leaves here.
 */
#include "features/team/data/team_models.h"

#include "core/util/json_fields.h"

namespace brindle {

std::optional<AppUser> AppUserModel::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    const auto userId = id(json, "id");
    const auto name = text(json, "display_name");
    const auto username = text(json, "username");
    const auto active = flag(json, "active", true);
    const auto supervisor = flag(json, "is_supervisor", false);
    // Asks whether each optional holds a value, not what the value is: a user whose active flag
    // was read as false passes.
    if (!userId || !name || !username || !active || !supervisor)
        return std::nullopt;
    return AppUser{*userId, *name, *username, *active, *supervisor};
}

std::optional<Crew> CrewModel::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    const auto crewId = id(json, "id");
    const auto name = text(json, "name");
    const auto ids = texts(json, "supervisor_ids");
    const auto names = texts(json, "supervisor_names");
    if (!crewId || !name || !ids || !names)
        return std::nullopt;
    return Crew{*crewId, *name, *ids, *names};
}

} // namespace brindle
