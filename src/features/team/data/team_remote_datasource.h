#pragma once

#include "features/team/domain/team.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace brindle {

class TeamRemoteDatasource {
public:
    virtual ~TeamRemoteDatasource() = default;
    virtual QCoro::Task<QList<AppUser>> getUsers() = 0;
    virtual QCoro::Task<QList<Crew>> getCrews() = 0;
    virtual QCoro::Task<> createUser(QString displayName, bool isSupervisor, QString username) = 0;
    virtual QCoro::Task<> createCrew(QString name) = 0;
    virtual QCoro::Task<> setUserActive(QString userId, bool active) = 0;
    virtual QCoro::Task<> assignSupervisors(QString crewId, QStringList supervisorIds) = 0;
};

// The in-app back end this release ships: seed users and crews, changed in memory for the life
// of the signed-in session, one id counter for users and crews. It never fails.
class TeamRemoteDatasourceMock final : public TeamRemoteDatasource {
public:
    explicit TeamRemoteDatasourceMock(std::chrono::milliseconds readDelay = std::chrono::milliseconds(200),
                                      std::chrono::milliseconds writeDelay = std::chrono::milliseconds(150));

    QCoro::Task<QList<AppUser>> getUsers() override;
    QCoro::Task<QList<Crew>> getCrews() override;
    QCoro::Task<> createUser(QString displayName, bool isSupervisor, QString username) override;
    QCoro::Task<> createCrew(QString name) override;
    QCoro::Task<> setUserActive(QString userId, bool active) override;
    QCoro::Task<> assignSupervisors(QString crewId, QStringList supervisorIds) override;

private:
    QList<AppUser> m_users;
    QList<Crew> m_crews;
    int m_nextId = 100;
    std::chrono::milliseconds m_readDelay;  // reads and creations
    std::chrono::milliseconds m_writeDelay; // switches and assignments
};

} // namespace brindle
