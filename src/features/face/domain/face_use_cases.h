/*
 * Passes the face calls unchanged to a FaceRepository, keeping FaceBloc apart from the data layer.
 */
#pragma once

#include "features/face/domain/face_repository.h"

#include <memory>

namespace brindle {

class FaceUseCases {
public:
    // The repository is used without a check, so it must not be null.
    explicit FaceUseCases(std::shared_ptr<FaceRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<FaceEnrollmentStatus>> getStatus() { return m_repo->getStatus(); }
    QCoro::Task<Result<Unit>> enroll(QDateTime consentAt, QStringList selfiesBase64)
    {
        // Moved on, since both arguments are this call's own copies.
        return m_repo->enroll(std::move(consentAt), std::move(selfiesBase64));
    }
    QCoro::Task<Result<Unit>> deleteEnrollment() { return m_repo->deleteEnrollment(); }

private:
    std::shared_ptr<FaceRepository> m_repo;
};

} // namespace brindle
