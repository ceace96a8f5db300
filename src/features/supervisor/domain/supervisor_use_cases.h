/*
 * Fetches the active records and has groupBySite arrange them for the dashboard; a close goes to
 * the repository unchanged.
 */
#pragma once

#include "features/supervisor/domain/supervisor_repository.h"

#include <memory>

namespace brindle {

class SupervisorUseCases {
public:
    explicit SupervisorUseCases(std::shared_ptr<SupervisorRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<QList<SiteGroup>>> activeBySite()
    {
        // The coroutine keeps its own reference, so the repository outlives the await even if this
        // object is destroyed meanwhile.
        auto repo = m_repo;
        const Result<QList<ActiveAttendance>> records = co_await repo->getRecords();
        if (records.isFailure())
            co_return Result<QList<SiteGroup>>::failure(records.failureValue());
        co_return Result<QList<SiteGroup>>::value(groupBySite(records.valueOrThrow()));
    }
    QCoro::Task<Result<Unit>> closeRecord(QString recordId) { return m_repo->closeRecord(std::move(recordId)); }

private:
    std::shared_ptr<SupervisorRepository> m_repo;
};

} // namespace brindle
