#pragma once

#include "core/network/http_client.h"
#include "core/network/offered_or_in_app.h"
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

// The tenant's back end: its real accounts and crews. A list read that meets no such route throws
// ServiceNotOfferedException.
class TeamRemoteDatasourceImpl final : public TeamRemoteDatasource {
public:
    explicit TeamRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QList<AppUser>> getUsers() override;
    QCoro::Task<QList<Crew>> getCrews() override;
    QCoro::Task<> createUser(QString displayName, bool isSupervisor, QString username) override;
    QCoro::Task<> createCrew(QString name) override;
    QCoro::Task<> setUserActive(QString userId, bool active) override;
    QCoro::Task<> assignSupervisors(QString crewId, QStringList supervisorIds) override;

private:
    QCoro::Task<QList<QJsonObject>> readList(QString path);
    QCoro::Task<> change(QByteArray method, QString path, QJsonObject body);

    std::shared_ptr<HttpClient> m_client;
};

// The tenant's back end when it offers team management, else the in-app one.
class TeamRemoteDatasourceChoice final : public TeamRemoteDatasource {
public:
    TeamRemoteDatasourceChoice(std::shared_ptr<TeamRemoteDatasource> offered, std::shared_ptr<TeamRemoteDatasource> inApp)
        : m_choice(std::move(offered), std::move(inApp))
    {
    }

    QCoro::Task<QList<AppUser>> getUsers() override;
    QCoro::Task<QList<Crew>> getCrews() override;
    QCoro::Task<> createUser(QString displayName, bool isSupervisor, QString username) override;
    QCoro::Task<> createCrew(QString name) override;
    QCoro::Task<> setUserActive(QString userId, bool active) override;
    QCoro::Task<> assignSupervisors(QString crewId, QStringList supervisorIds) override;

private:
    OfferedOrInApp<TeamRemoteDatasource> m_choice;
};

// The in-app back end: seed users and crews, changed in memory for the life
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
