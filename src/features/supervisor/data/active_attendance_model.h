#pragma once

#include "features/supervisor/domain/active_attendance.h"

#include <QJsonObject>

#include <optional>

namespace brindle::ActiveAttendanceModel {

// One open record of the back end's list; none when a member the dashboard shows is missing or
// of another type. The check-in point may be absent (a check-in by position names none).
std::optional<ActiveAttendance> fromJson(const QJsonObject &json);

} // namespace brindle::ActiveAttendanceModel
