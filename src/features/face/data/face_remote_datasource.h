#pragma once

#include "core/network/http_client.h"
#include "features/face/domain/face_enrollment_status.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

namespace brindle {

class FaceRemoteDatasource {
public:
    virtual ~FaceRemoteDatasource() = default;
    virtual QCoro::Task<FaceEnrollmentStatus> getStatus() = 0;
    virtual QCoro::Task<> enroll(QDateTime consentAt, QStringList photosBase64) = 0;
    virtual QCoro::Task<> deleteEnrollment() = 0;
};

// The face endpoints over the API client. A 403 is a refusal of rights ("Sin permiso"), and every
// other status below 500 reads as no connection.
class FaceRemoteDatasourceImpl final : public FaceRemoteDatasource {
public:
    explicit FaceRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<FaceEnrollmentStatus> getStatus() override;
    QCoro::Task<> enroll(QDateTime consentAt, QStringList photosBase64) override;
    QCoro::Task<> deleteEnrollment() override;

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace brindle
