#pragma once

#include "core/error/result.h"
#include "features/supervisor/domain/active_attendance.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brindle {

class SupervisorRepository {
public:
    virtual ~SupervisorRepository() = default;
    virtual QCoro::Task<Result<QList<ActiveAttendance>>> getRecords() = 0;
    virtual QCoro::Task<Result<Unit>> closeRecord(QString recordId) = 0;
};

class SupervisorUseCases {
public:
    explicit SupervisorUseCases(std::shared_ptr<SupervisorRepository> repository) : m_repo(std::move(repository)) {}

    QCoro::Task<Result<QList<SiteGroup>>> activeBySite()
    {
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
