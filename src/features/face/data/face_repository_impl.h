/*
 * Declares the FaceRepository that works over a FaceRemoteDatasource; it keeps no status between
 * calls, so each read goes to the data source.
 */
#pragma once

#include "features/face/data/face_remote_datasource.h"
#include "features/face/domain/face_repository.h"

#include <memory>

namespace brindle {

class FaceRepositoryImpl final : public FaceRepository {
public:
    explicit FaceRepositoryImpl(std::shared_ptr<FaceRemoteDatasource> remote) : m_remote(std::move(remote)) {}

    QCoro::Task<Result<FaceEnrollmentStatus>> getStatus() override;
    QCoro::Task<Result<Unit>> enroll(QDateTime consentAt, QStringList selfiesBase64) override;
    QCoro::Task<Result<Unit>> deleteEnrollment() override;

private:
    // Must not be null; it is shared so that running calls can hold it too.
    std::shared_ptr<FaceRemoteDatasource> m_remote;
};

} // namespace brindle
