/*
 * A thin layer between TeamBloc and the team repository, with no checks or state of its own.
 */
#pragma once

#include "features/team/domain/team_repository.h"

#include <memory>

namespace brindle {

// The team operations, passed straight through to the repository.
class TeamUseCases {
public:
    explicit TeamUseCases(std::shared_ptr<TeamRepository> repository) : m_repo(std::move(repository)) {}
    // Not a coroutine: the repository's own task is handed back, so this object is no longer
    // needed once the call returns.
    QCoro::Task<Result<QList<AppUser>>> getUsers() { return m_repo->getUsers(); }
    QCoro::Task<Result<QList<Crew>>> getCrews() { return m_repo->getCrews(); }
    QCoro::Task<Result<Unit>> createUser(QString displayName, bool isSupervisor, QString username)
    {
        // The strings are this call's own and are not read again, so they can be moved on.
        return m_repo->createUser(std::move(displayName), isSupervisor, std::move(username));
    }
    QCoro::Task<Result<Unit>> createCrew(QString name) { return m_repo->createCrew(std::move(name)); }
    QCoro::Task<Result<Unit>> setUserActive(QString userId, bool active) { return m_repo->setUserActive(std::move(userId), active); }
    QCoro::Task<Result<Unit>> assignSupervisors(QString crewId, QStringList ids)
    {
        return m_repo->assignSupervisors(std::move(crewId), std::move(ids));
    }

private:
    std::shared_ptr<TeamRepository> m_repo;
};

} // namespace brindle
