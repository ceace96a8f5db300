/*
 * Runs each datasource call under guard, which yields the Result that callers get.
 */
#include "features/supervisor/data/supervisor_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

QCoro::Task<Result<QList<ActiveAttendance>>> SupervisorRepositoryImpl::getRecords()
{
    auto remote = m_remote;
    // A lambda coroutine reads its captures from the closure, so the closure is a named local that
    // outlives the call; its copy of the pointer keeps the datasource alive.
    auto read = [remote]() -> QCoro::Task<QList<ActiveAttendance>> { co_return co_await remote->getRecords(); };
    co_return co_await guard(read);
}

QCoro::Task<Result<Unit>> SupervisorRepositoryImpl::closeRecord(QString recordId)
{
    auto remote = m_remote;
    auto close = [remote, recordId]() -> QCoro::Task<> { co_await remote->closeRecord(recordId); };
    co_return co_await guard(close);
}

} // namespace brindle
