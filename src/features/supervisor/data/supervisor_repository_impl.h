/*
 * Offers the supervisor repository interface, with its Result answers, over whichever datasource
 * it is given: the back end, the in-app one or the choice between them.
 */
#pragma once

#include "features/supervisor/data/supervisor_remote_datasource.h"
#include "features/supervisor/domain/supervisor_repository.h"

#include <memory>

namespace brindle {

class SupervisorRepositoryImpl final : public SupervisorRepository {
public:
    explicit SupervisorRepositoryImpl(std::shared_ptr<SupervisorRemoteDatasource> remote) : m_remote(std::move(remote)) {}

    QCoro::Task<Result<QList<ActiveAttendance>>> getRecords() override;
    QCoro::Task<Result<Unit>> closeRecord(QString recordId) override;

private:
    std::shared_ptr<SupervisorRemoteDatasource> m_remote;
};

} // namespace brindle
