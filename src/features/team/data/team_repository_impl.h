/*
 * Implements the domain's team repository over a data source known only by its interface, so back
 * end and in-app source are used alike. It caches nothing: each read asks the source again.
 */
#pragma once

#include "features/team/data/team_remote_datasource.h"
#include "features/team/domain/team_repository.h"

#include <memory>

namespace brindle {

class TeamRepositoryImpl final : public TeamRepository {
public:
    explicit TeamRepositoryImpl(std::shared_ptr<TeamRemoteDatasource> remote) : m_remote(std::move(remote)) {}

    QCoro::Task<Result<QList<AppUser>>> getUsers() override;
    QCoro::Task<Result<QList<Crew>>> getCrews() override;
    QCoro::Task<Result<Unit>> createUser(QString displayName, bool isSupervisor, QString username) override;
    QCoro::Task<Result<Unit>> createCrew(QString name) override;
    QCoro::Task<Result<Unit>> setUserActive(QString userId, bool active) override;
    QCoro::Task<Result<Unit>> assignSupervisors(QString crewId, QStringList supervisorIds) override;

private:
    // Shared because each running call holds its own reference and may outlast this object.
    std::shared_ptr<TeamRemoteDatasource> m_remote;
};

} // namespace brindle
