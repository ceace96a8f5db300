/*
 * Wraps each data source call in a small coroutine lambda and passes it to guard, whose answer is
 * the Result the caller gets. The source deals in bare values, and the layers above deal in
 * Results.
 */
#include "features/team/data/team_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

QCoro::Task<Result<QList<AppUser>>> TeamRepositoryImpl::getUsers()
{
    // The lambda captures this shared pointer instead of this, so the source stays alive even if
    // the repository is destroyed during the call.
    auto remote = m_remote;
    // A coroutine lambda reads its captures from the closure object, so op is a named local that
    // lives until guard has finished.
    auto op = [remote]() -> QCoro::Task<QList<AppUser>> { co_return co_await remote->getUsers(); };
    co_return co_await guard(op);
}

QCoro::Task<Result<QList<Crew>>> TeamRepositoryImpl::getCrews()
{
    auto remote = m_remote;
    auto op = [remote]() -> QCoro::Task<QList<Crew>> { co_return co_await remote->getCrews(); };
    co_return co_await guard(op);
}

QCoro::Task<Result<Unit>> TeamRepositoryImpl::createUser(QString displayName, bool isSupervisor, QString username)
{
    auto remote = m_remote;
    auto op = [remote, displayName, isSupervisor, username]() -> QCoro::Task<> {
        co_await remote->createUser(displayName, isSupervisor, username);
    };
    co_return co_await guard(op);
}

QCoro::Task<Result<Unit>> TeamRepositoryImpl::createCrew(QString name)
{
    auto remote = m_remote;
    auto op = [remote, name]() -> QCoro::Task<> { co_await remote->createCrew(name); };
    co_return co_await guard(op);
}

QCoro::Task<Result<Unit>> TeamRepositoryImpl::setUserActive(QString userId, bool active)
{
    auto remote = m_remote;
    auto op = [remote, userId, active]() -> QCoro::Task<> { co_await remote->setUserActive(userId, active); };
    co_return co_await guard(op);
}

QCoro::Task<Result<Unit>> TeamRepositoryImpl::assignSupervisors(QString crewId, QStringList supervisorIds)
{
    auto remote = m_remote;
    auto op = [remote, crewId, supervisorIds]() -> QCoro::Task<> { co_await remote->assignSupervisors(crewId, supervisorIds); };
    co_return co_await guard(op);
}

} // namespace brindle
