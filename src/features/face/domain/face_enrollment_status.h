/*
 * Describes a worker's face enrollment and names its validation states. The names serve both the
 * text form and the JSON reader, which compares them with the back end's text.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brindle {

// notEnrolled is the default and also stands for a text the reader does not know.
enum class FaceValidationStatus { notEnrolled, pending, approved, rejected };

// Changing one of these texts also changes which answers FaceEnrollmentStatusModel recognises.
inline QString faceValidationStatusName(FaceValidationStatus status)
{
    switch (status) {
    case FaceValidationStatus::notEnrolled: return QStringLiteral("notEnrolled");
    case FaceValidationStatus::pending: return QStringLiteral("pending");
    case FaceValidationStatus::approved: return QStringLiteral("approved");
    case FaceValidationStatus::rejected: return QStringLiteral("rejected");
    }
    // Reached only by a value outside the enum. With no default case above, compilers can warn
    // when a new state is left out.
    return QStringLiteral("notEnrolled");
}

// The worker's face enrollment as the back end keeps it.
struct FaceEnrollmentStatus {
    bool enrolled = false;
    std::optional<QString> modelVersion;
    // Unset when the answer has no readable consent time.
    std::optional<QDateTime> consentAt;
    FaceValidationStatus validationStatus = FaceValidationStatus::notEnrolled;

    // Absent optionals are written as null.
    QString toString() const
    {
        return QStringLiteral("FaceEnrollmentStatus(enrolled: %1, modelVersion: %2, consentAt: %3, validationStatus: "
                              "FaceValidationStatus.%4)")
            .arg(enrolled ? QStringLiteral("true") : QStringLiteral("false"), modelVersion.value_or(QStringLiteral("null")),
                 consentAt ? consentAt->toString(Qt::ISODateWithMs) : QStringLiteral("null"),
                 faceValidationStatusName(validationStatus));
    }
    bool operator==(const FaceEnrollmentStatus &) const = default;
};

} // namespace brindle
