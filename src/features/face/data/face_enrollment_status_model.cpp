/*
 * Reads the back end's face enrollment JSON into a FaceEnrollmentStatus, leaving a field at its
 * default when its member is missing or unusable.
 */
#include "features/face/data/face_enrollment_status_model.h"

#include "core/util/iso_time.h"

namespace brindle {

static std::optional<QString> text(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

FaceEnrollmentStatus FaceEnrollmentStatusModel::fromJson(const QJsonObject &json)
{
    FaceEnrollmentStatus status;
    // Only a JSON true counts; 1 or "true" reads as not enrolled.
    status.enrolled = json.value(QStringLiteral("enrolled")) == QJsonValue(true);
    status.modelVersion = text(json, QStringLiteral("model"));
    // The second key is tried only when "model" is not text. An empty "model" text still wins.
    if (!status.modelVersion)
        status.modelVersion = text(json, QStringLiteral("model_version"));
    if (const auto consent = text(json, QStringLiteral("consent_at"))) {
        const QDateTime at = parseIsoToLocal(*consent);
        // A date that cannot be parsed leaves the consent time unset.
        if (at.isValid())
            status.consentAt = at;
    }
    const auto validation = text(json, QStringLiteral("validation_status"));
    // Matches the text against the enum names, case included. A missing or unknown text matches
    // none and leaves notEnrolled.
    for (const auto known : {FaceValidationStatus::pending, FaceValidationStatus::approved, FaceValidationStatus::rejected})
        if (validation == faceValidationStatusName(known))
            status.validationStatus = known;
    return status;
}

} // namespace brindle
