#include "features/team/data/team_remote_datasource.h"

#include "core/async/pause.h"

namespace brindle {

TeamRemoteDatasourceMock::TeamRemoteDatasourceMock(std::chrono::milliseconds readDelay, std::chrono::milliseconds writeDelay)
    : m_users{{QStringLiteral("u10"), QStringLiteral("Bruno Salcedo"), QStringLiteral("bsalcedo"), true, false},
              {QStringLiteral("u11"), QStringLiteral("Nuria Valcárcel"), QStringLiteral("nvalcarcel"), true, true},
              {QStringLiteral("u12"), QStringLiteral("Ovidio Zamarro"), QStringLiteral("ozamarro"), false, false},
              {QStringLiteral("u13"), QStringLiteral("Lidia Quesnel"), QStringLiteral("lquesnel"), true, true}},
      m_crews{{QStringLiteral("c1"), QStringLiteral("Cuadrilla Norte"), {QStringLiteral("u11")}, {QStringLiteral("Nuria Valcárcel")}},
              {QStringLiteral("c2"), QStringLiteral("Cuadrilla Sur"), {}, {}}},
      m_readDelay(readDelay), m_writeDelay(writeDelay)
{
}

QCoro::Task<QList<AppUser>> TeamRemoteDatasourceMock::getUsers()
{
    co_await pause(m_readDelay);
    const QList<AppUser> users = m_users; // a copy: GCC 12 would move a member named in co_return
    co_return users;
}

QCoro::Task<QList<Crew>> TeamRemoteDatasourceMock::getCrews()
{
    co_await pause(m_readDelay);
    const QList<Crew> crews = m_crews;
    co_return crews;
}

QCoro::Task<> TeamRemoteDatasourceMock::createUser(QString displayName, bool isSupervisor, QString username)
{
    co_await pause(m_readDelay);
    const int n = m_nextId++;
    m_users.append(AppUser{QStringLiteral("u%1").arg(n), displayName, username, true, isSupervisor});
}

QCoro::Task<> TeamRemoteDatasourceMock::createCrew(QString name)
{
    co_await pause(m_readDelay);
    const int n = m_nextId++;
    m_crews.append(Crew{QStringLiteral("c%1").arg(n), name, {}, {}});
}

QCoro::Task<> TeamRemoteDatasourceMock::setUserActive(QString userId, bool active)
{
    co_await pause(m_writeDelay);
    for (AppUser &user : m_users)
        if (user.id == userId) {
            user = user.withActive(active);
            break;
        }
}

QCoro::Task<> TeamRemoteDatasourceMock::assignSupervisors(QString crewId, QStringList supervisorIds)
{
    co_await pause(m_writeDelay);
    const auto crew = std::find_if(m_crews.begin(), m_crews.end(), [&](const Crew &c) { return c.id == crewId; });
    if (crew == m_crews.end())
        co_return;
    QStringList names; // in the order of the user list
    for (const AppUser &user : m_users)
        if (supervisorIds.contains(user.id))
            names << user.displayName;
    *crew = Crew{crew->id, crew->name, supervisorIds, names};
}

} // namespace brindle
