/*
 * Reads one open attendance record from JSON, all or nothing: a field that cannot be read gives no
 * record instead of a partial one.
 */
#include "features/supervisor/data/active_attendance_model.h"

#include "core/util/json_fields.h"

namespace brindle::ActiveAttendanceModel {

std::optional<ActiveAttendance> fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    // Not named id, which would hide the helper of that name.
    const auto recordId = id(json, "id");
    const auto userId = id(json, "user_id");
    const auto userName = text(json, "user_name");
    const auto siteId = id(json, "site_id");
    const auto siteName = text(json, "site_name");
    const auto pointName = optionalText(json, "check_in_point_name");
    const auto checkInAt = moment(json, "check_in_at");
    if (!recordId || !userId || !userName || !siteId || !siteName || !pointName || !checkInAt)
        return std::nullopt;
    // The order follows the struct's fields; swapping two of the strings would still compile. An
    // open record has no check-out time.
    return ActiveAttendance{*recordId, *userId, *userName, *siteId, *siteName, *pointName, *checkInAt, std::nullopt};
}

} // namespace brindle::ActiveAttendanceModel
