#pragma once

#include "features/face/domain/face_enrollment_status.h"

#include <QJsonObject>

namespace brindle {

struct FaceEnrollmentStatusModel {
    // Lenient: a member of an unexpected JSON type reads as absent.
    static FaceEnrollmentStatus fromJson(const QJsonObject &json);
};

} // namespace brindle
