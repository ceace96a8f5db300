// The tenant's users and crews.
#include "areas.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;

// Readers of attendance may list the users too; creating or changing them takes one of the two
// managing permissions.
Reply teamUsers(Call &c)
{
    if (!c.caller.canAny({"user.manage", "tenant.admin", "attendance.read"}))
        return forbidden();
    QJsonArray out;
    for (const User &u : c.store.usersOf(c.caller.tenantId))
        out.append(userJson(u));
    return data(200, out);
}

// Adds a user to the caller's own tenant. The tenant is taken from the session, so one named in
// the body has no effect.
Reply createUser(Call &c)
{
    if (!c.caller.canAny({"user.manage", "tenant.admin"}))
        return forbidden();
    const auto body = bodyObject(c.request);
    if (!body)
        return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
    // A missing value or one that is not a string turns into an empty string, so the checks below
    // refuse it as they would a blank one.
    const QString name = body->value(QStringLiteral("display_name")).toString().trimmed();
    const QString username = body->value(QStringLiteral("username")).toString().trimmed();
    if (name.isEmpty() || name.size() > 120)
        return invalid(QStringLiteral("El nombre es obligatorio"));
    // Static, so the pattern is built once and shared by later calls. Its lower bound of one
    // character also refuses an empty name.
    static const QRegularExpression usernameRule(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    if (!usernameRule.match(username).hasMatch())
        return invalid(QStringLiteral("El usuario sólo admite letras, números, punto, guion y guion bajo"));
    // The lookup takes no tenant: a name is taken if a user of another tenant has it. Sign-in
    // finds users by name alone, so names have to be unique across tenants.
    if (c.store.userByName(username))
        return error(409, QStringLiteral("ERR_USERNAME_TAKEN"), QStringLiteral("Ese nombre de usuario ya existe"));
    User u;
    u.tenantId = c.caller.tenantId;
    u.username = username;
    u.displayName = name;
    u.permissions = {QStringLiteral("attendance.check_in")};
    // Only a JSON true makes a supervisor; the text "true" or the number 1 counts as false.
    if (body->value(QStringLiteral("is_supervisor")).toBool(false))
        u.permissions << QStringLiteral("attendance.read") << QStringLiteral("attendance.close")
                      << QStringLiteral("attendance.check_in_point.qr_host");
    // The answer is built from what the store returns, not from u, which was filled in here
    // without an id.
    return data(201, userJson(c.store.addUser(u)));
}

// Switches a user of the tenant on or off; active is the only field of the body that is read.
Reply patchUser(Call &c)
{
    if (!c.caller.canAny({"user.manage", "tenant.admin"}))
        return forbidden();
    // Text that is not a number converts to 0, which is then looked up like any other id.
    const User *found = c.store.user(c.caller.tenantId, c.param("user").toLongLong());
    if (!found)
        return notFound(QStringLiteral("Usuario no encontrado"));
    const auto body = bodyObject(c.request);
    // active must be present and a real boolean, so a body without it cannot switch an account off
    // by default.
    if (!body || !body->value(QStringLiteral("active")).isBool())
        return invalid(QStringLiteral("active debe ser verdadero o falso"));
    const bool active = body->value(QStringLiteral("active")).toBool();
    // Nobody locks themselves out, nor a tenant administrator without being one.
    if (!active && (found->id == c.caller.user->id ||
                    (found->can(QStringLiteral("tenant.admin")) && !c.caller.canAny({"tenant.admin"}))))
        return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("No puedes desactivar esta cuenta"));
    // The change is made on a copy and reaches the store only through saveUser.
    User u = *found;
    // The version rises only on the step from active to inactive. Going off, on and off again
    // takes it from 3 to 4 to 5, while repeating the same request leaves it alone. authenticate()
    // compares it with the token's "ver".
    if (u.active && !active)
        ++u.tokenVersion; // the tokens issued so far stay void, also once it is switched on again
    u.active = active;
    c.store.saveUser(u);
    return data(200, userJson(u));
}

Reply teamCrews(Call &c)
{
    if (!c.caller.canAny({"user.manage", "tenant.admin", "attendance.read"}))
        return forbidden();
    QJsonArray out;
    for (const Crew &crew : c.store.crewsOf(c.caller.tenantId))
        out.append(crewJson(crew));
    return data(200, out);
}

Reply createCrew(Call &c)
{
    if (!c.caller.canAny({"user.manage", "tenant.admin"}))
        return forbidden();
    const auto body = bodyObject(c.request);
    // No body, a name that is not text and a blank name all end as an empty string and share one
    // refusal.
    const QString name = body ? body->value(QStringLiteral("name")).toString().trimmed() : QString();
    if (name.isEmpty() || name.size() > 120)
        return invalid(QStringLiteral("El nombre de la cuadrilla es obligatorio"));
    return data(201, crewJson(c.store.addCrew(Crew{{}, c.caller.tenantId, name, {}, {}})));
}

// Replaces the crew's whole supervisor list with the one given; it does not add to it. An empty
// list is valid and leaves the crew without supervisors.
Reply assignSupervisors(Call &c)
{
    if (!c.caller.canAny({"user.manage", "tenant.admin"}))
        return forbidden();
    const Crew *found = c.store.crew(c.caller.tenantId, c.param("crew"));
    if (!found)
        return notFound(QStringLiteral("Cuadrilla no encontrada"));
    const auto body = bodyObject(c.request);
    if (!body || !body->value(QStringLiteral("supervisor_ids")).isArray())
        return invalid(QStringLiteral("supervisor_ids debe ser una lista"));
    // Entries that are not strings and repeated ones are dropped: ["9", 7, "9", "7"] gives 9, 7.
    QStringList given;
    for (const QJsonValue &v : body->value(QStringLiteral("supervisor_ids")).toArray())
        if (v.isString() && !given.contains(v.toString()))
            given << v.toString();
    // Ids in the order given, names in user-list order; ids of no user of the tenant are left out.
    Crew crew = *found;
    crew.supervisorIds.clear();
    crew.supervisorNames.clear();
    // One snapshot of the users serves both loops, so ids and names are drawn from the same
    // people.
    const QList<User> people = c.store.usersOf(c.caller.tenantId);
    // Ids are compared as text, so "07" does not match user 7.
    for (const QString &id : given)
        if (std::any_of(people.begin(), people.end(), [&](const User &u) { return QString::number(u.id) == id; }))
            crew.supervisorIds << id;
    // Given 9, 7 with user 7 listed first, the ids stay 9, 7 but the names come as those of 7,
    // then 9. The two lists must not be paired by position.
    for (const User &u : people)
        if (crew.supervisorIds.contains(QString::number(u.id)))
            crew.supervisorNames << u.displayName;
    c.store.saveCrew(crew);
    return data(200, crewJson(crew));
}

} // namespace

// The handlers read c.caller, so their routes go through add() and not addOpen().
void addTeamRoutes(Router &router)
{
    router.add(M::Get, QStringLiteral("/api/v1/team/users"), teamUsers);
    router.add(M::Post, QStringLiteral("/api/v1/team/users"), createUser);
    router.add(M::Patch, QStringLiteral("/api/v1/team/users/{user}"), patchUser);
    router.add(M::Get, QStringLiteral("/api/v1/team/crews"), teamCrews);
    router.add(M::Post, QStringLiteral("/api/v1/team/crews"), createCrew);
    router.add(M::Put, QStringLiteral("/api/v1/team/crews/{crew}/supervisors"), assignSupervisors);
}

} // namespace brindle::dev
