/*
 * The interface between the team logic and its data; a failure is carried in the Result.
 */
#pragma once

#include "core/error/result.h"
#include "features/team/domain/team.h"

#include <QCoro/QCoroTask>

namespace brindle {

class TeamRepository {
public:
    virtual ~TeamRepository() = default;
    virtual QCoro::Task<Result<QList<AppUser>>> getUsers() = 0;
    virtual QCoro::Task<Result<QList<Crew>>> getCrews() = 0;
    // Writes give Unit, not the new item, so the caller reads the lists again, as TeamBloc does.
    virtual QCoro::Task<Result<Unit>> createUser(QString displayName, bool isSupervisor, QString username) = 0;
    virtual QCoro::Task<Result<Unit>> createCrew(QString name) = 0;
    virtual QCoro::Task<Result<Unit>> setUserActive(QString userId, bool active) = 0;
    virtual QCoro::Task<Result<Unit>> assignSupervisors(QString crewId, QStringList supervisorIds) = 0;
};

} // namespace brindle
