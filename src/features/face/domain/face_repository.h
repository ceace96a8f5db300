/*
 * Sets the contract between the face use cases and the data layer: calls are asynchronous and
 * report failure in their Result.
 */
#pragma once

#include "core/error/result.h"
#include "features/face/domain/face_enrollment_status.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace brindle {

class FaceRepository {
public:
    virtual ~FaceRepository() = default;
    // Gives the status on success, including when the worker is not enrolled.
    virtual QCoro::Task<Result<FaceEnrollmentStatus>> getStatus() = 0;
    // `selfiesBase64`: one base64 text per photo.
    virtual QCoro::Task<Result<Unit>> enroll(QDateTime consentAt, QStringList selfiesBase64) = 0;
    // Returns no new status; FaceBloc reads it again afterwards.
    virtual QCoro::Task<Result<Unit>> deleteEnrollment() = 0;
};

} // namespace brindle
