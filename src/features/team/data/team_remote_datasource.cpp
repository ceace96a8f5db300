/*
 * Reads and changes the tenant's users and crews through one interface with three implementations.
 * The one over HTTP sends both list reads through readList and readAll, and its four changes
 * through change, so each kind of request is handled in one place. The choice forwards a call to
 * the back end or to the in-app datasource, as m_choice decides. The in-app one answers from two
 * lists in memory after a wait and applies changes to those lists.
 */
#include "features/team/data/team_remote_datasource.h"

#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/network/json_answer.h"
#include "features/team/data/team_models.h"

#include <QCoro/QCoroTimer>

namespace brindle {

QCoro::Task<QList<QJsonObject>> TeamRemoteDatasourceImpl::readList(QString path)
{
    // The coroutine's own share of the client keeps it alive until the answer is in, even if the
    // datasource is dropped meanwhile.
    auto client = m_client;
    HttpRequest request;
    request.path = path;
    const HttpResponse response = co_await sendFirstAsk(client, request);
    co_return listItems(response.body, response.status);
}

// Every item read by `read`, or none of them: an item that cannot be read makes the answer unreadable.
template <typename T, typename Read>
static QList<T> readAll(const QList<QJsonObject> &items, Read read)
{
    QList<T> out;
    for (const QJsonObject &item : items) {
        const std::optional<T> value = read(item);
        // With three items of which the second cannot be read, the first is dropped as well, so a
        // caller never gets a shortened list.
        if (!value)
            throw UnreadableAnswerException(200);
        out.append(*value);
    }
    return out;
}

// The paths are named constants, not temporaries of the awaits (GCC 12 mishandles those).
QCoro::Task<QList<AppUser>> TeamRemoteDatasourceImpl::getUsers()
{
    const QList<QJsonObject> items = co_await readList(ApiPaths::teamUsers);
    co_return readAll<AppUser>(items, AppUserModel::fromJson);
}

QCoro::Task<QList<Crew>> TeamRemoteDatasourceImpl::getCrews()
{
    const QList<QJsonObject> items = co_await readList(ApiPaths::teamCrews);
    co_return readAll<Crew>(items, CrewModel::fromJson);
}

QCoro::Task<> TeamRemoteDatasourceImpl::change(QByteArray method, QString path, QJsonObject body)
{
    auto client = m_client;
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    HttpResponse response;
    try {
        response = co_await client->send(request);
    } catch (const HttpError &e) {
        throwDataLayerException(e, HttpErrorTable{});
    }
    // Outside the try, so anything this throws about the answer reaches the caller without passing
    // through the HTTP error mapping.
    confirmation(response.body, response.status);
}

QCoro::Task<> TeamRemoteDatasourceImpl::createUser(QString displayName, bool isSupervisor, QString username)
{
    QJsonObject body{{QStringLiteral("display_name"), displayName},
                     {QStringLiteral("username"), username},
                     {QStringLiteral("is_supervisor"), isSupervisor}};
    const QByteArray method = "POST";
    co_await change(method, ApiPaths::teamUsers, body);
}

QCoro::Task<> TeamRemoteDatasourceImpl::createCrew(QString name)
{
    QJsonObject body{{QStringLiteral("name"), name}};
    const QByteArray method = "POST";
    co_await change(method, ApiPaths::teamCrews, body);
}

QCoro::Task<> TeamRemoteDatasourceImpl::setUserActive(QString userId, bool active)
{
    QJsonObject body{{QStringLiteral("active"), active}};
    const QByteArray method = "PATCH";
    const QString path = ApiPaths::teamUser(userId);
    co_await change(method, path, body);
}

QCoro::Task<> TeamRemoteDatasourceImpl::assignSupervisors(QString crewId, QStringList supervisorIds)
{
    // The whole list goes out, not the difference from the last one; with no ids the member is an
    // empty array.
    QJsonObject body{{QStringLiteral("supervisor_ids"), QJsonArray::fromStringList(supervisorIds)}};
    const QByteArray method = "PUT";
    const QString path = ApiPaths::crewSupervisors(crewId);
    co_await change(method, path, body);
}

QCoro::Task<QList<AppUser>> TeamRemoteDatasourceChoice::getUsers()
{
    return m_choice.run<QList<AppUser>>([](TeamRemoteDatasource &d) { return d.getUsers(); });
}

QCoro::Task<QList<Crew>> TeamRemoteDatasourceChoice::getCrews()
{
    return m_choice.run<QList<Crew>>([](TeamRemoteDatasource &d) { return d.getCrews(); });
}

QCoro::Task<> TeamRemoteDatasourceChoice::createUser(QString displayName, bool isSupervisor, QString username)
{
    // Captured by value, because the parameters are gone once this function, which is no
    // coroutine, has returned. The lambda passes copies on, so it can run more than once with the
    // same values.
    return m_choice.run<void>([=](TeamRemoteDatasource &d) { return d.createUser(displayName, isSupervisor, username); });
}

QCoro::Task<> TeamRemoteDatasourceChoice::createCrew(QString name)
{
    return m_choice.run<void>([=](TeamRemoteDatasource &d) { return d.createCrew(name); });
}

QCoro::Task<> TeamRemoteDatasourceChoice::setUserActive(QString userId, bool active)
{
    return m_choice.run<void>([=](TeamRemoteDatasource &d) { return d.setUserActive(userId, active); });
}

QCoro::Task<> TeamRemoteDatasourceChoice::assignSupervisors(QString crewId, QStringList supervisorIds)
{
    return m_choice.run<void>([=](TeamRemoteDatasource &d) { return d.assignSupervisors(crewId, supervisorIds); });
}

// The seed ids stay below 100, where m_nextId starts, so a created id cannot meet one. The
// supervisor name in c1 is written out by hand and must match the user with that id.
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
    // The lists are used after the sleep, so this object must outlive the task, here and in the
    // other in-app operations.
    co_await QCoro::sleepFor(m_readDelay);
    const QList<AppUser> users = m_users; // a copy: GCC 12 would move a member named in co_return
    co_return users;
}

QCoro::Task<QList<Crew>> TeamRemoteDatasourceMock::getCrews()
{
    co_await QCoro::sleepFor(m_readDelay);
    const QList<Crew> crews = m_crews;
    co_return crews;
}

QCoro::Task<> TeamRemoteDatasourceMock::createUser(QString displayName, bool isSupervisor, QString username)
{
    co_await QCoro::sleepFor(m_readDelay);
    // No await lies between taking the id and the append, so creations that overlap in the sleep
    // still get different ids. A user created first becomes u100, a crew after it c101.
    const int n = m_nextId++;
    m_users.append(AppUser{QStringLiteral("u%1").arg(n), displayName, username, true, isSupervisor});
}

QCoro::Task<> TeamRemoteDatasourceMock::createCrew(QString name)
{
    co_await QCoro::sleepFor(m_readDelay);
    const int n = m_nextId++;
    m_crews.append(Crew{QStringLiteral("c%1").arg(n), name, {}, {}});
}

QCoro::Task<> TeamRemoteDatasourceMock::setUserActive(QString userId, bool active)
{
    co_await QCoro::sleepFor(m_writeDelay);
    // An unknown id changes nothing and still ends normally. Crews keep the ids and names of a
    // supervisor who is switched off.
    for (AppUser &user : m_users)
        if (user.id == userId) {
            user = user.withActive(active);
            break;
        }
}

QCoro::Task<> TeamRemoteDatasourceMock::assignSupervisors(QString crewId, QStringList supervisorIds)
{
    co_await QCoro::sleepFor(m_writeDelay);
    // Looked up after the sleep and used with no further await: a crew appended in between could
    // move the list's storage and leave the iterator dangling.
    const auto crew = std::find_if(m_crews.begin(), m_crews.end(), [&](const Crew &c) { return c.id == crewId; });
    if (crew == m_crews.end())
        co_return;
    // For supervisorIds u13, u11 the crew keeps that order, while the names come out as u11's,
    // then u13's. An id with no user stays in the ids but adds no name, so the two lists can
    // differ in length.
    QStringList names; // in the order of the user list
    for (const AppUser &user : m_users)
        if (supervisorIds.contains(user.id))
            names << user.displayName;
    *crew = Crew{crew->id, crew->name, supervisorIds, names};
}

} // namespace brindle
