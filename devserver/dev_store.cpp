/*
 * Keeps the back end's whole state in memory and, when a database file is given, mirrors each
 * change into SQLite. Construction fills the lists from the built-in seed, then load() lays the
 * file's rows over them, so saved changes win over the seed. Lookups go through derived indexes:
 * positions for users, sites, points and crews, ids or keys for sessions, work orders and records.
 * Each save method updates memory and its index first and then, if a database is open, writes one
 * JSON document per row. SQLite is read only at start-up and by secret(); all other reads come
 * from memory.
 */
#include "dev_store.h"

#include "dev_crypto.h"
#include "seed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace brindle::dev {

namespace {

// Joins a tenant's id and an id of its own into one map key, since ids such as a site's are looked
// up per tenant. Two different pairs can't collide as long as tenant ids hold no slash.
QString key(const QString &tenantId, const QString &id)
{
    return tenantId + u'/' + id;
}

// The key of a user's row in the faces table.
QString ownerKey(const Owner &o)
{
    return o.tenantId + u'/' + QString::number(o.userId);
}

// The inverse of ownerKey(): "acme/42" gives tenant "acme" and user 42. Text without a slash, or
// with something other than a number after the last one, gives nullopt, and load() then skips that
// row.
std::optional<Owner> ownerFromKey(const QString &text)
{
    const qsizetype slash = text.lastIndexOf(u'/');
    bool ok = false;
    const qint64 user = slash < 0 ? 0 : text.mid(slash + 1).toLongLong(&ok);
    return ok ? std::optional<Owner>(Owner{text.left(slash), user}) : std::nullopt;
}

// Writes an unset value as JSON null, so that fromStorage() can tell "not checked" from a false
// result.
QJsonValue optBool(const std::optional<bool> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Copies the items at the given positions. The positions must come from an index that fits the
// list, so callers run indexLists() first.
template <typename T> QList<T> at(const QList<T> &list, const QList<qsizetype> &positions)
{
    QList<T> out;
    out.reserve(positions.size());
    for (const qsizetype i : positions)
        out.append(list[i]);
    return out;
}

} // namespace

// With an empty file name m_db stays null, and the save methods then change memory only. The seed
// has to be in place before load(), which looks for a seeded entry with the same id before it adds
// one. Seed entries are not written to the file here; a row appears once something saves that
// entry.
DevStore::DevStore(const QString &dbFile)
{
    // Orders of each tenant's installer fall due a few days after the back end first started.
    Seed seed = builtInSeed(QDateTime::currentDateTimeUtc());
    tenants = std::move(seed.tenants);
    users = std::move(seed.users);
    sites = std::move(seed.sites);
    points = std::move(seed.points);
    crews = std::move(seed.crews);
    for (const WorkOrder &o : seed.workOrders) {
        m_workOrders[key(o.tenantId, o.id)] = o;
        indexWorkOrder(o, nullptr);
    }
    if (!dbFile.isEmpty()) {
        openDb(dbFile);
        load();
    }
}

// sqlite3_close_v2 also copes with statements not yet finalized: the connection then goes away
// with the last of them.
DevStore::~DevStore()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

// ---- the seed's lists ----------------------------------------------------------------------

void DevStore::indexLists() const
{
    // Rebuilds the positions of those lists whose length differs from the length last indexed; the
    // others cost one comparison. With 3 users indexed, an append makes 4, and the next lookup
    // rebuilds. A change that keeps the length goes unnoticed here, so code that alters an indexed
    // field in place must set the count to -1, as saveUser() and saveCrew() do.
    ListIndex &x = m_lists;
    if (x.users != users.size()) {
        x.userById.clear();
        x.userByName.clear();
        x.usersOf.clear();
        for (qsizetype i = 0; i < users.size(); ++i) {
            x.userById.insert(users[i].id, i);
            // Should two users share a name, the later one in the list is found, because insert()
            // replaces the earlier position.
            x.userByName.insert(users[i].username, i);
            x.usersOf[users[i].tenantId].append(i);
        }
        x.users = users.size();
    }
    if (x.sites != sites.size()) {
        x.siteByKey.clear();
        x.sitesOf.clear();
        for (qsizetype i = 0; i < sites.size(); ++i) {
            x.siteByKey.insert(key(sites[i].tenantId, sites[i].id), i);
            x.sitesOf[sites[i].tenantId].append(i);
        }
        x.sites = sites.size();
    }
    if (x.points != points.size()) {
        x.pointByKey.clear();
        x.pointsOf.clear();
        for (qsizetype i = 0; i < points.size(); ++i) {
            x.pointByKey.insert(key(points[i].tenantId, points[i].id), i);
            // Grouped by tenant and site, unlike pointByKey just above, which is keyed by tenant
            // and the point's own id.
            x.pointsOf[key(points[i].tenantId, points[i].siteId)].append(i);
        }
        x.points = points.size();
    }
    if (x.crews != crews.size()) {
        x.crewByKey.clear();
        x.crewsOf.clear();
        for (qsizetype i = 0; i < crews.size(); ++i) {
            x.crewByKey.insert(key(crews[i].tenantId, crews[i].id), i);
            x.crewsOf[crews[i].tenantId].append(i);
        }
        x.crews = crews.size();
    }
}

const Tenant *DevStore::tenantBySlug(const QString &slug) const
{
    for (const Tenant &t : tenants) // a handful
        if (t.slug == slug)
            return &t;
    return nullptr;
}

const Tenant *DevStore::tenantById(const QString &id) const
{
    for (const Tenant &t : tenants)
        if (t.id == id)
            return &t;
    return nullptr;
}

// The pointer refers into the users list, so it holds only until the list next grows. The same
// goes for the other lookups here that return a pointer into a list.
const User *DevStore::userByName(const QString &username) const
{
    indexLists();
    const auto it = m_lists.userByName.constFind(username);
    return it == m_lists.userByName.constEnd() ? nullptr : &users[*it];
}

const User *DevStore::userById(qint64 id) const
{
    indexLists();
    const auto it = m_lists.userById.constFind(id);
    return it == m_lists.userById.constEnd() ? nullptr : &users[*it];
}

const Site *DevStore::site(const QString &tenantId, const QString &siteId) const
{
    indexLists();
    const auto it = m_lists.siteByKey.constFind(key(tenantId, siteId));
    return it == m_lists.siteByKey.constEnd() ? nullptr : &sites[*it];
}

// The pointers follow the order of the sites list; an unknown tenant gives an empty result.
QList<const Site *> DevStore::sitesOf(const QString &tenantId) const
{
    indexLists();
    QList<const Site *> out;
    for (const qsizetype i : m_lists.sitesOf.value(tenantId))
        out.append(&sites[i]);
    return out;
}

const CheckInPoint *DevStore::point(const QString &tenantId, const QString &pointId) const
{
    indexLists();
    const auto it = m_lists.pointByKey.constFind(key(tenantId, pointId));
    return it == m_lists.pointByKey.constEnd() ? nullptr : &points[*it];
}

QList<const CheckInPoint *> DevStore::pointsOf(const QString &tenantId, const QString &siteId) const
{
    indexLists();
    QList<const CheckInPoint *> out;
    for (const qsizetype i : m_lists.pointsOf.value(key(tenantId, siteId)))
        out.append(&points[i]);
    return out;
}

// User ids are looked up across all tenants, so the tenant is compared afterwards: another
// tenant's user counts as not found.
const User *DevStore::user(const QString &tenantId, qint64 id) const
{
    const User *u = userById(id);
    return u && u->tenantId == tenantId ? u : nullptr;
}

QList<User> DevStore::usersOf(const QString &tenantId) const
{
    indexLists();
    return at(users, m_lists.usersOf.value(tenantId));
}

// Replaces whatever id the caller set with the next free one. The reference returned points at the
// list's last element and is good until the next append.
const User &DevStore::addUser(User u)
{
    u.id = m_nextUserId++;
    // Has to come before saveUser(), which updates users already in the list but doesn't append
    // one.
    users.append(u);
    saveUser(u);
    return users.last();
}

void DevStore::saveUser(const User &u)
{
    indexLists();
    if (const auto it = m_lists.userById.constFind(u.id); it != m_lists.userById.constEnd()) {
        // The name and tenant indexes are built from these two fields. Replacing the user in place
        // leaves the length as it was, so indexLists() would not notice by itself; -1 can't equal
        // a length and forces the rebuild.
        if (users[*it].username != u.username || users[*it].tenantId != u.tenantId)
            m_lists.users = -1; // indexed again at the next lookup
        users[*it] = u;
    }
    if (!m_db)
        return;
    // Adds to userJson()'s fields the ones load() needs to restore the account. A field added to
    // User has to be written here or in userJson(), and read in load(), to survive a restart.
    QJsonObject o = userJson(u);
    o.insert(QStringLiteral("tenant_id"), u.tenantId);
    o.insert(QStringLiteral("password_hash"), u.passwordHash);
    o.insert(QStringLiteral("permissions"), QJsonArray::fromStringList(u.permissions));
    o.insert(QStringLiteral("apps"), QJsonArray::fromStringList(u.apps));
    o.insert(QStringLiteral("token_version"), u.tokenVersion);
    store("INSERT OR REPLACE INTO users (key, json) VALUES (?, ?)", QString::number(u.id), o);
}

QList<Crew> DevStore::crewsOf(const QString &tenantId) const
{
    indexLists();
    return at(crews, m_lists.crewsOf.value(tenantId));
}

const Crew *DevStore::crew(const QString &tenantId, const QString &id) const
{
    indexLists();
    const auto it = m_lists.crewByKey.constFind(key(tenantId, id));
    return it == m_lists.crewByKey.constEnd() ? nullptr : &crews[*it];
}

// Ids are numbered by one counter for all tenants, which load() moves past the stored crews. The
// crew is appended first, so saveCrew() finds it by its new id and only rewrites it.
const Crew &DevStore::addCrew(Crew c)
{
    c.id = QStringLiteral("crew-%1").arg(m_nextCrewId++);
    crews.append(c);
    saveCrew(c);
    return crews.last();
}

void DevStore::saveCrew(const Crew &c)
{
    // Crew ids are unique across tenants (made by this store or the seed).
    const auto known = std::find_if(crews.begin(), crews.end(), [&](const Crew &k) { return k.id == c.id; });
    // An unknown crew is appended; the longer list makes the next lookup index it.
    if (known == crews.end()) {
        crews.append(c);
    } else {
        // Crews are indexed by tenant and id. The id is the one just matched, so only a change of
        // tenant makes the index stale.
        if (known->tenantId != c.tenantId)
            m_lists.crews = -1;
        *known = c;
    }
    if (!m_db)
        return;
    QJsonObject o = crewJson(c);
    o.insert(QStringLiteral("tenant_id"), c.tenantId);
    store("INSERT OR REPLACE INTO crews (key, json) VALUES (?, ?)", c.id, o);
}

// ---- QR host sessions ------------------------------------------------------------------------

const QrHostSession *DevStore::hostSession(const QString &tenantId, const QString &id) const
{
    // Sessions are stored by id alone, so the tenant is checked here and another tenant's session
    // isn't found.
    const auto it = m_hostSessions.find(id);
    return it != m_hostSessions.end() && it->second.tenantId == tenantId ? &it->second : nullptr;
}

// Returns copies, ended and expired sessions included; the caller has to look at their times.
// Every id listed for a point must have its session in m_hostSessions, or at() throws.
QList<QrHostSession> DevStore::hostSessionsOf(const QString &tenantId, const QString &pointId) const
{
    QList<QrHostSession> out;
    for (const QString &id : m_hostSessionsAt.value(key(tenantId, pointId)))
        out.append(m_hostSessions.at(id));
    return out;
}

void DevStore::saveHostSession(const QrHostSession &s)
{
    // Takes the id off the point it was listed under before the session is overwritten, since the
    // old tenant and point are known only from the stored copy. Without this a session saved
    // twice, say at its start and at its end, would be listed twice. A saved session moves to the
    // end of its point's list.
    if (const auto was = m_hostSessions.find(s.id); was != m_hostSessions.end())
        m_hostSessionsAt[key(was->second.tenantId, was->second.pointId)].removeOne(s.id);
    m_hostSessions[s.id] = s;
    m_hostSessionsAt[key(s.tenantId, s.pointId)].append(s.id);
    if (!m_db)
        return;
    // Latin-1 maps each byte of the secret to one character, so load() gets the same bytes back
    // with toLatin1(). A session still running is stored with a null "ended_at", which load()
    // reads as unset.
    store("INSERT OR REPLACE INTO qr_host_sessions (key, json) VALUES (?, ?)", s.id,
          {{QStringLiteral("id"), s.id},
           {QStringLiteral("tenant_id"), s.tenantId},
           {QStringLiteral("user_id"), s.userId},
           {QStringLiteral("point_id"), s.pointId},
           {QStringLiteral("secret"), QString::fromLatin1(s.secret)},
           {QStringLiteral("started_at"), isoUtc(s.startedAt)},
           {QStringLiteral("expires_at"), isoUtc(s.expiresAt)},
           {QStringLiteral("ended_at"), s.endedAt ? QJsonValue(isoUtc(*s.endedAt)) : QJsonValue(QJsonValue::Null)}});
}

// ---- work orders -----------------------------------------------------------------------------

void DevStore::indexWorkOrder(const WorkOrder &o, const WorkOrder *was)
{
    // Files the order under its assignee. `was` is the stored version, null for a new order, and
    // must still hold its old values: when an order passes from user 5 to user 7, its key leaves
    // 5's set and enters 7's.
    const QString k = key(o.tenantId, o.id);
    if (was)
        m_workOrdersOf[Owner{was->tenantId, was->assigneeId}].remove(k);
    m_workOrdersOf[Owner{o.tenantId, o.assigneeId}].insert(k);
}

QList<WorkOrder> DevStore::workOrdersOf(const QString &tenantId, qint64 assigneeId) const
{
    QList<WorkOrder> out;
    for (const QString &k : m_workOrdersOf.value(Owner{tenantId, assigneeId}))
        out.append(m_workOrders.at(k));
    // by due date, then id: the set's order is no order
    std::sort(out.begin(), out.end(), [](const WorkOrder &a, const WorkOrder &b) {
        // Ids compare as text, so with equal due dates "w10" comes before "w2".
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.id < b.id;
    });
    return out;
}

const WorkOrder *DevStore::workOrder(const QString &tenantId, const QString &id) const
{
    const auto it = m_workOrders.find(key(tenantId, id));
    return it == m_workOrders.end() ? nullptr : &it->second;
}

void DevStore::saveWorkOrder(const WorkOrder &o)
{
    const QString k = key(o.tenantId, o.id);
    const auto was = m_workOrders.find(k);
    // Must run before the assignment below, which overwrites the old assignee that `was` points
    // to.
    indexWorkOrder(o, was == m_workOrders.end() ? nullptr : &was->second);
    m_workOrders[k] = o;
    if (!m_db)
        return;
    QJsonObject json = workOrderJson(o);
    json.insert(QStringLiteral("tenant_id"), o.tenantId);
    json.insert(QStringLiteral("assigned_to_id"), o.assigneeId);
    store("INSERT OR REPLACE INTO work_orders (key, json) VALUES (?, ?)", k, json);
}

// Looks up tenant, then change id, without adding an entry for either. nullopt means no answer has
// been kept for this change.
std::optional<ChangeAnswer> DevStore::changeAnswer(const QString &tenantId, const QString &changeId) const
{
    const auto tenant = m_changeAnswers.constFind(tenantId);
    if (tenant == m_changeAnswers.constEnd())
        return std::nullopt;
    const auto it = tenant->constFind(changeId);
    return it == tenant->constEnd() ? std::nullopt : std::optional<ChangeAnswer>(*it);
}

QList<ChangeAnswer> DevStore::changeAnswersOf(const QString &tenantId) const
{
    return m_changeAnswers.value(tenantId).values();
}

// A later answer to the same change id replaces the earlier one. The body goes to the file as
// base64, because a JSON string holds text and the body's bytes must come back exactly.
void DevStore::saveChangeAnswer(const QString &tenantId, const QString &changeId, const ChangeAnswer &a)
{
    m_changeAnswers[tenantId].insert(changeId, a);
    if (m_db)
        store("INSERT OR REPLACE INTO change_answers (key, json) VALUES (?, ?)", key(tenantId, changeId),
              {{QStringLiteral("user_id"), a.userId},
               {QStringLiteral("status"), a.status},
               {QStringLiteral("body"), QString::fromLatin1(a.body.toBase64())},
               {QStringLiteral("target"), a.target}});
}

// ---- records ---------------------------------------------------------------------------------

void DevStore::indexRecord(const Record &r, const Record *was)
{
    // Keeps four indexes in step with one record: ids by owner, id by client id, the owner's open
    // record, and the tenant's open ones. `was` is the version stored so far, null for a new
    // record, and its entries are taken out before those of `r` go in.
    const Owner owner{r.tenantId, r.userId};
    if (was) {
        const Owner before{was->tenantId, was->userId};
        if (!(before == owner))
            m_recordsOf[before].erase(was->id);
        // Drops the old client id only when it really changes; otherwise the insert below just
        // writes the same entry again.
        if (was->clientId != r.clientId || was->tenantId != r.tenantId)
            m_byClientId.remove(key(was->tenantId, was->clientId));
        // Compares ids instead of asking whether `was` was open. When a stored record is edited in
        // place, `was` and `r` are one object whose status may already be closed, and its open
        // entry must still go. -1 stands for an owner without an open record.
        if (m_openOf.value(before, -1) == was->id) {
            m_openOf.remove(before);
            m_openIn[was->tenantId].remove(was->id);
        }
    }
    m_recordsOf[owner].insert(r.id);
    m_byClientId.insert(key(r.tenantId, r.clientId), r.id);
    // An open record taken out just above is put back here, so saving it again changes nothing,
    // while any other status leaves it out of both open indexes.
    if (r.status == QLatin1String("open")) {
        m_openOf.insert(owner, r.id);
        m_openIn[r.tenantId].insert(r.id);
    }
}

// Copies of the tenant's open records, earliest check-in first and then by id, which gives a fixed
// order whatever the order of the index.
QList<Record> DevStore::openRecords(const QString &tenantId) const
{
    QList<Record> out;
    for (const qint64 id : m_openIn.value(tenantId))
        out.append(m_records.at(id));
    std::sort(out.begin(), out.end(), [](const Record &a, const Record &b) {
        return a.checkInAt != b.checkInAt ? a.checkInAt < b.checkInAt : a.id < b.id;
    });
    return out;
}

const Record *DevStore::recordByClientId(const QString &tenantId, const QString &clientId) const
{
    const auto it = m_byClientId.constFind(key(tenantId, clientId));
    return it == m_byClientId.constEnd() ? nullptr : &m_records.at(*it);
}

const Record *DevStore::record(const QString &tenantId, qint64 id) const
{
    auto it = m_records.find(id);
    return it != m_records.end() && it->second.tenantId == tenantId ? &it->second : nullptr;
}

// Answers from m_openOf without going through the owner's records; null when none is open.
const Record *DevStore::openRecordOf(const QString &tenantId, qint64 userId) const
{
    const auto it = m_openOf.constFind(Owner{tenantId, userId});
    return it == m_openOf.constEnd() ? nullptr : &m_records.at(*it);
}

// Looks the owner up without adding an entry, so asking about a user without records leaves the
// index alone.
QList<Record> DevStore::recordsOf(const QString &tenantId, qint64 userId) const
{
    QList<Record> out;
    const auto ids = m_recordsOf.constFind(Owner{tenantId, userId});
    if (ids == m_recordsOf.constEnd())
        return out;
    out.reserve(qsizetype(ids->size()));
    for (const qint64 id : *ids)
        out.append(m_records.at(id));
    return out;
}

QList<Record> DevStore::allRecords() const
{
    QList<Record> out;
    for (const auto &[id, r] : m_records)
        out.append(r);
    return out;
}

// Assigns the id, overwriting any the caller set, then stores and indexes the record. The
// reference is to the stored record itself: after changing it, call saveRecord() so that the open
// index and the file follow.
Record &DevStore::addRecord(Record r)
{
    r.id = m_nextRecordId++;
    auto &stored = m_records[r.id] = std::move(r);
    indexRecord(stored, nullptr);
    // saveRecord() finds the record already stored and indexes it again, which changes nothing;
    // the call is here for its database write.
    if (m_db)
        saveRecord(stored);
    return stored;
}

// A user without an enrollment gets a default-constructed one, not an error.
FaceEnrollment DevStore::face(const QString &tenantId, qint64 userId) const
{
    return m_faces.value(Owner{tenantId, userId});
}

// ---- persistence: one JSON document per record / enrollment --------------------------------

static QByteArray storageJson(const Record &r)
{
    // Extends recordJson()'s object with what fromStorage() also needs. The first answer is base64
    // so that its exact bytes survive in JSON text.
    QJsonObject o = recordJson(r);
    o.insert(QStringLiteral("user_id"), r.userId);
    o.insert(QStringLiteral("liveness_passed"), optBool(r.livenessPassed));
    o.insert(QStringLiteral("first_answer"), QString::fromLatin1(r.firstAnswer.toBase64()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Rebuilds a record from storageJson()'s object. Optional fields are set only when the stored
// value has the expected type, so null or a missing field leaves them unset instead of turning
// into false, zero or empty text.
static Record fromStorage(const QJsonObject &o)
{
    Record r;
    // Ids pass through a double, which is exact for whole numbers up to 2^53.
    r.id = qint64(o.value(QStringLiteral("id")).toDouble());
    r.clientId = o.value(QStringLiteral("client_id")).toString();
    r.tenantId = o.value(QStringLiteral("tenant_id")).toString();
    r.siteId = o.value(QStringLiteral("site_id")).toString();
    if (o.value(QStringLiteral("check_in_point_id")).isString())
        r.checkInPointId = o.value(QStringLiteral("check_in_point_id")).toString();
    r.userId = qint64(o.value(QStringLiteral("user_id")).toDouble());
    r.checkInAt = parseIsoTime(o.value(QStringLiteral("check_in_at")).toString());
    if (o.value(QStringLiteral("check_out_at")).isString())
        r.checkOutAt = parseIsoTime(o.value(QStringLiteral("check_out_at")).toString());
    r.method = o.value(QStringLiteral("check_in_method")).toString();
    const QJsonValue loc = o.value(QStringLiteral("check_in_location"));
    if (loc.isObject())
        r.location = LatLng{loc[QStringLiteral("lat")].toDouble(), loc[QStringLiteral("lon")].toDouble()};
    if (o.value(QStringLiteral("liveness_passed")).isBool())
        r.livenessPassed = o.value(QStringLiteral("liveness_passed")).toBool();
    if (o.value(QStringLiteral("face_verified")).isBool())
        r.faceVerified = o.value(QStringLiteral("face_verified")).toBool();
    if (o.value(QStringLiteral("face_match_score")).isDouble())
        r.faceMatchScore = o.value(QStringLiteral("face_match_score")).toDouble();
    r.status = o.value(QStringLiteral("status")).toString();
    r.firstAnswer = QByteArray::fromBase64(o.value(QStringLiteral("first_answer")).toString().toLatin1());
    return r;
}

// Runs one or more statements and throws at the first that fails. SQLite allocates the message, so
// it is copied into a std::string before being freed.
void DevStore::exec(const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

void DevStore::openDb(const QString &file)
{
    // The file holds the token key and the QR host sessions' secrets: the owner's alone, an older
    // one too. SQLite gives its journal files the database file's mode.
    constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        if (QFile::exists(file + QLatin1String(suffix)))
            QFile::setPermissions(file + QLatin1String(suffix), ownerOnly);
    // Creates the file empty with the owner's rights before SQLite opens it, because SQLite would
    // otherwise create it with its own default mode. SQLite takes an empty file as a new database.
    if (QFile created(file); !created.exists() && !created.open(QIODevice::WriteOnly, ownerOnly))
        throw std::runtime_error("cannot create " + file.toStdString());
    if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    // With WAL, synchronous=FULL syncs the log at each commit, so a stored row survives a power
    // cut. IF NOT EXISTS lets the same statements run on a new file and on an existing one.
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
         "CREATE TABLE IF NOT EXISTS records (id INTEGER PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS faces (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS users (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS crews (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS qr_host_sessions (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS work_orders (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS change_answers (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL);");
}

// Declared ahead because secret() uses it before its definition.
static void upsert(sqlite3 *db, const char *sql, const QByteArray &key, qint64 intKey, const QByteArray &json);

// Returns the secret kept under this name, making it on the first call, so that later starts with
// the same file get the same value. Needs an open database. The value is stored as hex: 32 random
// bytes become 64 characters.
QByteArray DevStore::secret(const QString &name)
{
    const QByteArray key = name.toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT value FROM secrets WHERE name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    QByteArray value;
    if (sqlite3_step(st) == SQLITE_ROW)
        value = QByteArray::fromHex(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (!value.isEmpty())
        return value;
    value = randomBytes(32);
    // A plain INSERT, unlike the other writes: a name that already has a row makes it throw
    // instead of replacing the value.
    upsert(m_db, "INSERT INTO secrets (name, value) VALUES (?, ?)", key, 0, value.toHex());
    return value;
}

// Anything but an array gives an empty list, and an item that isn't a string becomes an empty one.
static QStringList textList(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &item : v.toArray())
        out << item.toString();
    return out;
}

// Every stored JSON row of a keyed table.
static QList<QJsonObject> rowsOf(sqlite3 *db, const char *sql)
{
    QList<QJsonObject> out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // The text belongs to SQLite and lasts only until the next step or finalize, so QByteArray
    // copies it first.
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append(QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))).object());
    sqlite3_finalize(st);
    return out;
}

// Lays the stored rows over the seed, table by table, and moves each id counter past the highest
// id found. It fills the lists and indexes directly instead of calling the save methods, which
// would write every row back.
void DevStore::load()
{
    for (const QJsonObject &o : rowsOf(m_db, "SELECT json FROM users")) {
        User u;
        // User ids are stored as text, whereas record ids are JSON numbers.
        u.id = o.value(QStringLiteral("id")).toString().toLongLong();
        u.tenantId = o.value(QStringLiteral("tenant_id")).toString();
        u.username = o.value(QStringLiteral("username")).toString();
        u.displayName = o.value(QStringLiteral("display_name")).toString();
        u.passwordHash = o.value(QStringLiteral("password_hash")).toString();
        u.permissions = textList(o.value(QStringLiteral("permissions")));
        u.apps = textList(o.value(QStringLiteral("apps")));
        u.active = o.value(QStringLiteral("active")).toBool(true);
        u.tokenVersion = o.value(QStringLiteral("token_version")).toInt(0);
        auto known = std::find_if(users.begin(), users.end(), [&](const User &k) { return k.id == u.id; });
        if (known != users.end()) {
            // a seed account keeps its seed rights; its switch, token version and password hash
            // (upgraded at a sign-in) are kept
            known->active = u.active;
            known->tokenVersion = u.tokenVersion;
            // A stored hash for which hashIterations() gives no positive count is ignored, so the
            // account keeps the seed's password hash.
            if (hashIterations(u.passwordHash) > 0)
                known->passwordHash = u.passwordHash;
        } else
            users.append(u);
        // A stored user 41 makes 42 the next id at least, so addUser() doesn't hand out an id
        // already in the file.
        m_nextUserId = std::max(m_nextUserId, u.id + 1);
    }
    for (const QJsonObject &o : rowsOf(m_db, "SELECT json FROM crews")) {
        const Crew c{o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("tenant_id")).toString(),
                     o.value(QStringLiteral("name")).toString(), textList(o.value(QStringLiteral("supervisor_ids"))),
                     textList(o.value(QStringLiteral("supervisor_names")))};
        auto known = std::find_if(crews.begin(), crews.end(), [&](const Crew &k) { return k.id == c.id; });
        // Unlike a seeded user, a seeded crew is replaced as a whole by its stored row.
        if (known != crews.end())
            *known = c;
        else
            crews.append(c);
        // "crew-7" gives 7, so the next number is at least 8. A suffix that isn't a number counts
        // as 0 and can't lower the counter.
        if (c.id.startsWith(QLatin1String("crew-")))
            m_nextCrewId = std::max(m_nextCrewId, c.id.mid(5).toInt() + 1);
    }
    for (const QJsonObject &o : rowsOf(m_db, "SELECT json FROM work_orders")) {
        WorkOrder w;
        w.id = o.value(QStringLiteral("id")).toString();
        w.tenantId = o.value(QStringLiteral("tenant_id")).toString();
        w.assigneeId = qint64(o.value(QStringLiteral("assigned_to_id")).toDouble());
        w.title = o.value(QStringLiteral("title")).toString();
        w.siteId = o.value(QStringLiteral("site_id")).toString();
        w.status = o.value(QStringLiteral("status")).toString();
        w.dueAt = parseIsoTime(o.value(QStringLiteral("due_date")).toString());
        if (o.value(QStringLiteral("notes")).isString())
            w.blockageReason = o.value(QStringLiteral("notes")).toString();
        for (const QJsonValue &i : o.value(QStringLiteral("items")).toArray()) {
            // The item's status is reduced to a flag: "installed" is true, any other text false.
            WorkOrderItem item{i[QStringLiteral("id")].toString(), i[QStringLiteral("description")].toString(),
                               qint64(i[QStringLiteral("quantity")].toDouble()),
                               i[QStringLiteral("status")].toString() == QLatin1String("installed"), std::nullopt};
            if (i[QStringLiteral("notes")].isString())
                item.notes = i[QStringLiteral("notes")].toString();
            w.items.append(item);
        }
        // The order may be a seeded one, already indexed under the seed's assignee. Passing that
        // version moves it to the stored assignee instead of listing it under both.
        const auto was = m_workOrders.find(key(w.tenantId, w.id));
        indexWorkOrder(w, was == m_workOrders.end() ? nullptr : &was->second);
        m_workOrders[key(w.tenantId, w.id)] = w;
    }
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT key, json FROM change_answers", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // "tenant/change id": tenant ids hold no slash, change ids may
            const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            const qsizetype slash = stored.indexOf(u'/');
            const QJsonObject o =
                QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))).object();
            // Split at the first slash: "acme/a/b" is tenant "acme" and change "a/b".
            // ownerFromKey() can use the last slash because what follows it there is a number.
            m_changeAnswers[stored.left(slash)].insert(stored.mid(slash + 1), ChangeAnswer{qint64(o.value(QStringLiteral("user_id")).toDouble()),
                                                     o.value(QStringLiteral("status")).toInt(),
                                                     QByteArray::fromBase64(o.value(QStringLiteral("body")).toString().toLatin1()),
                                                     o.value(QStringLiteral("target")).toString()});
        }
        sqlite3_finalize(st);
    }
    for (const QJsonObject &o : rowsOf(m_db, "SELECT json FROM qr_host_sessions")) {
        QrHostSession s;
        s.id = o.value(QStringLiteral("id")).toString();
        s.tenantId = o.value(QStringLiteral("tenant_id")).toString();
        s.userId = qint64(o.value(QStringLiteral("user_id")).toDouble());
        s.pointId = o.value(QStringLiteral("point_id")).toString();
        s.secret = o.value(QStringLiteral("secret")).toString().toLatin1();
        s.startedAt = parseIsoTime(o.value(QStringLiteral("started_at")).toString());
        s.expiresAt = parseIsoTime(o.value(QStringLiteral("expires_at")).toString());
        if (o.value(QStringLiteral("ended_at")).isString())
            s.endedAt = parseIsoTime(o.value(QStringLiteral("ended_at")).toString());
        m_hostSessions[s.id] = s;
        // A plain append can't list an id twice here, since saveHostSession() stores one row per
        // session id.
        m_hostSessionsAt[key(s.tenantId, s.pointId)].append(s.id);
    }

    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT json FROM records", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        Record r = fromStorage(QJsonDocument::fromJson(QByteArray(text)).object());
        m_nextRecordId = std::max(m_nextRecordId, r.id + 1);
        const auto was = m_records.find(r.id);
        // Indexed before the move below, which leaves `r` without its contents.
        indexRecord(r, was == m_records.end() ? nullptr : &was->second);
        m_records[r.id] = std::move(r);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(m_db, "SELECT key, json FROM faces", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto owner = ownerFromKey(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        const QJsonObject o =
            QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))).object();
        FaceEnrollment f;
        f.enrolled = o.value(QStringLiteral("enrolled")).toBool();
        f.model = o.value(QStringLiteral("model")).toString();
        f.consentAt = parseIsoTime(o.value(QStringLiteral("consent_at")).toString());
        f.validationStatus = o.value(QStringLiteral("validation_status")).toString();
        // A row whose key doesn't name a tenant and a numeric user is passed over.
        if (owner)
            m_faces.insert(*owner, f);
    }
    sqlite3_finalize(st);
}

// Writes one row with two parameters: the key and the text beside it. A null `key` means that
// `intKey` is bound, as the records table needs; an empty but non-null one is still bound as text.
// SQLITE_TRANSIENT makes SQLite copy the bytes.
static void upsert(sqlite3 *db, const char *sql, const QByteArray &key, qint64 intKey, const QByteArray &json)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (key.isNull())
        sqlite3_bind_int64(st, 1, intKey);
    else
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, json.constData(), int(json.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // A failed prepare leaves the statement null, and stepping that also returns an error, so this
    // one check covers both. The caller has already changed memory by then; the exception means
    // that the row was not stored.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("cannot store: ") + sqlite3_errmsg(db));
}

// The text-keyed form of upsert(): `sql` must take the key first and the JSON second.
void DevStore::store(const char *sql, const QString &key, const QJsonObject &json)
{
    upsert(m_db, sql, key.toUtf8(), 0, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Stores a new or changed record. The index is updated first, while the map still holds the old
// version that indexRecord() compares with.
void DevStore::saveRecord(const Record &r)
{
    if (const auto was = m_records.find(r.id); was == m_records.end()) {
        indexRecord(r, nullptr);
        m_records[r.id] = r;
    } else {
        indexRecord(r, &was->second);
        // `r` may be the stored record itself, as when addRecord() calls this; there is then
        // nothing to copy.
        if (&was->second != &r)
            was->second = r;
    }
    if (m_db)
        upsert(m_db, "INSERT OR REPLACE INTO records (id, json) VALUES (?, ?)", QByteArray(), r.id, storageJson(r));
}

// Replaces the user's whole enrollment; fields left at their defaults in `f` are not filled in
// from the old one.
void DevStore::setFace(const QString &tenantId, qint64 userId, const FaceEnrollment &f)
{
    const Owner owner{tenantId, userId};
    m_faces.insert(owner, f);
    if (m_db)
        upsert(m_db, "INSERT OR REPLACE INTO faces (key, json) VALUES (?, ?)", ownerKey(owner).toUtf8(), 0,
               QJsonDocument(faceJson(f)).toJson(QJsonDocument::Compact));
}

} // namespace brindle::dev
