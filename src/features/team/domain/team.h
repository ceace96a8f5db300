#pragma once

#include "core/error/result.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

namespace brindle {

// A person of the tenant as team management sees them.
struct AppUser {
    QString id;
    QString displayName;
    QString username;
    bool active = true;
    bool isSupervisor = false;

    AppUser withActive(bool value) const
    {
        AppUser copy = *this;
        copy.active = value;
        return copy;
    }
    QString toString() const
    {
        return QStringLiteral("AppUser(id: %1, displayName: %2, username: %3, active: %4, isSupervisor: %5)")
            .arg(id, displayName, username, active ? QStringLiteral("true") : QStringLiteral("false"),
                 isSupervisor ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const AppUser &) const = default;
};

// A work crew ("cuadrilla") and its supervisors: ids in the order assigned, names in the order of
// the user list when they were assigned.
struct Crew {
    QString id;
    QString name;
    QStringList supervisorIds;
    QStringList supervisorNames;

    QString toString() const
    {
        return QStringLiteral("Crew(id: %1, name: %2, supervisorIds: [%3], supervisorNames: [%4])")
            .arg(id, name, supervisorIds.join(QStringLiteral(", ")), supervisorNames.join(QStringLiteral(", ")));
    }
    bool operator==(const Crew &) const = default;
};

class TeamRepository {
public:
    virtual ~TeamRepository() = default;
    virtual QCoro::Task<Result<QList<AppUser>>> getUsers() = 0;
    virtual QCoro::Task<Result<QList<Crew>>> getCrews() = 0;
    virtual QCoro::Task<Result<Unit>> createUser(QString displayName, bool isSupervisor, QString username) = 0;
    virtual QCoro::Task<Result<Unit>> createCrew(QString name) = 0;
    virtual QCoro::Task<Result<Unit>> setUserActive(QString userId, bool active) = 0;
    virtual QCoro::Task<Result<Unit>> assignSupervisors(QString crewId, QStringList supervisorIds) = 0;
};

// The team operations, passed straight through to the repository.
class TeamUseCases {
public:
    explicit TeamUseCases(std::shared_ptr<TeamRepository> repository) : m_repo(std::move(repository)) {}
    QCoro::Task<Result<QList<AppUser>>> getUsers() { return m_repo->getUsers(); }
    QCoro::Task<Result<QList<Crew>>> getCrews() { return m_repo->getCrews(); }
    QCoro::Task<Result<Unit>> createUser(QString displayName, bool isSupervisor, QString username)
    {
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
