#include "dev_data.h"

#include "dev_crypto.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace brindle::dev {

namespace {

QJsonValue optText(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
QJsonValue optBool(const std::optional<bool> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
QJsonValue optDouble(const std::optional<double> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonObject latLng(LatLng p)
{
    return {{QStringLiteral("lat"), p.lat}, {QStringLiteral("lng"), p.lng}};
}

QString ownerKey(const QString &tenantId, qint64 userId)
{
    return tenantId + QLatin1Char('/') + QString::number(userId);
}

} // namespace

QJsonObject recordJson(const Record &r)
{
    QJsonObject o{
        {QStringLiteral("id"), r.id},
        {QStringLiteral("client_id"), r.clientId},
        {QStringLiteral("tenant_id"), r.tenantId},
        {QStringLiteral("site_id"), r.siteId},
        {QStringLiteral("check_in_point_id"), optText(r.checkInPointId)},
        {QStringLiteral("user_id"), QString::number(r.userId)},
        {QStringLiteral("check_in_at"), isoUtc(r.checkInAt)},
        {QStringLiteral("check_out_at"), r.checkOutAt ? QJsonValue(isoUtc(*r.checkOutAt)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("check_in_method"), r.method},
        {QStringLiteral("face_verified"), optBool(r.faceVerified)},
        {QStringLiteral("face_match_score"), optDouble(r.faceMatchScore)},
        {QStringLiteral("status"), r.status},
    };
    o.insert(QStringLiteral("check_in_location"),
             r.location ? QJsonValue(QJsonObject{{QStringLiteral("lat"), r.location->lat}, {QStringLiteral("lon"), r.location->lng}})
                        : QJsonValue(QJsonValue::Null));
    return o;
}

QJsonObject siteJson(const Site &s)
{
    QJsonArray fences;
    for (const Geofence &g : s.geofences) {
        if (g.kind == Geofence::Kind::Circle) {
            fences.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("circle")},
                                      {QStringLiteral("name"), g.name},
                                      {QStringLiteral("center"), latLng(g.center)},
                                      {QStringLiteral("radius_m"), g.radiusMeters}});
        } else {
            QJsonArray ring;
            for (const LatLng &p : g.ring)
                ring.append(QJsonArray{p.lng, p.lat}); // GeoJSON order
            ring.append(QJsonArray{g.ring.first().lng, g.ring.first().lat});
            fences.append(QJsonObject{
                {QStringLiteral("type"), QStringLiteral("polygon")},
                {QStringLiteral("name"), g.name},
                {QStringLiteral("boundary"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("Polygon")}, {QStringLiteral("coordinates"), QJsonArray{ring}}}}});
        }
    }
    return {{QStringLiteral("id"), s.id},
            {QStringLiteral("name"), s.name},
            {QStringLiteral("address"), s.address.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.address)},
            {QStringLiteral("face_verification_required"), s.faceVerificationRequired},
            {QStringLiteral("geofences"), fences}};
}

QJsonObject pointJson(const CheckInPoint &p)
{
    return {{QStringLiteral("id"), p.id},
            {QStringLiteral("site_id"), p.siteId},
            {QStringLiteral("name"), p.name},
            {QStringLiteral("lat"), p.lat},
            {QStringLiteral("lng"), p.lng},
            {QStringLiteral("radius_meters"), p.radiusMeters}};
}

QJsonObject faceJson(const FaceEnrollment &f)
{
    return {{QStringLiteral("enrolled"), f.enrolled},
            {QStringLiteral("model"), f.model.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(f.model)},
            {QStringLiteral("consent_at"), f.consentAt.isValid() ? QJsonValue(isoUtc(f.consentAt)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("validation_status"), f.validationStatus}};
}

QJsonObject userJson(const User &u)
{
    return {{QStringLiteral("id"), QString::number(u.id)},
            {QStringLiteral("display_name"), u.displayName},
            {QStringLiteral("username"), u.username},
            {QStringLiteral("active"), u.active},
            {QStringLiteral("is_supervisor"), u.isSupervisor()}};
}

QJsonObject crewJson(const Crew &c)
{
    return {{QStringLiteral("id"), c.id},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("supervisor_ids"), QJsonArray::fromStringList(c.supervisorIds)},
            {QStringLiteral("supervisor_names"), QJsonArray::fromStringList(c.supervisorNames)}};
}

QJsonObject workOrderJson(const WorkOrder &o)
{
    QJsonArray items;
    for (const WorkOrderItem &i : o.items)
        items.append(QJsonObject{{QStringLiteral("id"), i.id},
                                 {QStringLiteral("work_order_id"), o.id},
                                 {QStringLiteral("description"), i.description},
                                 {QStringLiteral("quantity"), i.quantity},
                                 {QStringLiteral("status"), i.installed ? QStringLiteral("installed") : QStringLiteral("pending")},
                                 {QStringLiteral("notes"), optText(i.notes)}});
    return {{QStringLiteral("id"), o.id},
            {QStringLiteral("title"), o.title},
            {QStringLiteral("site_id"), o.siteId},
            {QStringLiteral("assigned_to_id"), QString::number(o.assigneeId)},
            {QStringLiteral("status"), o.status},
            {QStringLiteral("due_date"), isoUtc(o.dueAt)},
            {QStringLiteral("notes"), optText(o.blockageReason)},
            {QStringLiteral("items"), items}};
}

DevStore::DevStore(const QString &dbFile)
{
    seed();
    if (!dbFile.isEmpty()) {
        openDb(dbFile);
        load();
    }
}

DevStore::~DevStore()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

void DevStore::seed()
{
    tenants = {
        {QStringLiteral("t-demo-001"), QStringLiteral("demo"), QStringLiteral("Constructora Demo"),
         QStringLiteral("/static/logos/demo.png")},
        {QStringLiteral("t-norbeck-002"), QStringLiteral("norbeck"), QStringLiteral("Norbeck Servicios"),
         QStringLiteral("/static/logos/norbeck.png")},
        {QStringLiteral("t-sinlogo-003"), QStringLiteral("sinlogo"), QStringLiteral("Empresa Sin Logo"), QString()},
    };
    const QString demo = tenants[0].id, norbeck = tenants[1].id;
    // Passwords are only ever stored as salted PBKDF2 hashes (the README lists the demo ones).
    users = {
        {101, demo, QStringLiteral("trabajador"), QStringLiteral("Ana Trabajadora"),
         QStringLiteral("pbkdf2-sha256$20000$d82671adc8167260b29a729b6bef961f$bc3259f9bdb00d53c7de86eafed13a968167ceb4b5dfa719482a9889d38adcd7"),
         {QStringLiteral("attendance.check_in")}, {}},
        {102, demo, QStringLiteral("supervisor"), QStringLiteral("Luis Supervisor"),
         QStringLiteral("pbkdf2-sha256$20000$c2f05e354cc68006e670e0344ee32d49$47a10d2a7425d5cedfd478bde6dc6034ab03588f3d6f02ab3609cfc351f62d66"),
         {QStringLiteral("attendance.check_in"), QStringLiteral("attendance.read"), QStringLiteral("attendance.close"),
          QStringLiteral("attendance.check_in_point.qr_host"), QStringLiteral("user.manage")},
         {QStringLiteral("attendance"), QStringLiteral("work_orders")}},
        {103, demo, QStringLiteral("admin"), QStringLiteral("Marta Administradora"),
         QStringLiteral("pbkdf2-sha256$20000$21a2a1848668e99792488dcf577a81d3$4381f42a1f13e314f23bc497dbcf03571b5dca373d980ede794107275e80c644"),
         {QStringLiteral("tenant.admin")}, {}},
        {201, norbeck, QStringLiteral("operario"), QStringLiteral("Jorge Operario"),
         QStringLiteral("pbkdf2-sha256$20000$bf66bcf7cf2e75767c63c1d33954c926$820394bf84fd5712b1a0b63e7deb3c8181d14caedb19b4dd32f666fc3c193e89"),
         {QStringLiteral("attendance.check_in")}, {QStringLiteral("attendance")}},
    };

    Geofence vallejo{Geofence::Kind::Circle, QStringLiteral("Perímetro planta"), {19.4897, -99.1580}, 150, {}};
    Geofence cedis{Geofence::Kind::Polygon, QStringLiteral("Patio de maniobras"), {}, 0,
                   {{19.5400, -99.1965}, {19.5402, -99.1935}, {19.5378, -99.1932}, {19.5376, -99.1962}}};
    Geofence apodaca{Geofence::Kind::Circle, QStringLiteral("Planta Apodaca"), {25.7810, -100.1880}, 200, {}};
    sites = {
        {QStringLiteral("site-planta-vallejo"), demo, QStringLiteral("Planta Vallejo"),
         QStringLiteral("Poniente 140 #720, Industrial Vallejo, CDMX"), {vallejo}, false},
        {QStringLiteral("site-cedis-tlalnepantla"), demo, QStringLiteral("CEDIS Tlalnepantla"),
         QStringLiteral("Av. Mario Colín 12, Tlalnepantla, Edo. Méx."), {cedis}, false},
        {QStringLiteral("site-oficina-reforma"), demo, QStringLiteral("Oficina Reforma"),
         QStringLiteral("Paseo de la Reforma 250, Juárez, CDMX"), {}, false},
        {QStringLiteral("site-norbeck-apodaca"), norbeck, QStringLiteral("Planta Apodaca"),
         QStringLiteral("Carretera Miguel Alemán km 24, Apodaca, N.L."), {apodaca}, true},
    };
    points = {
        {QStringLiteral("cp-vallejo-acceso"), demo, sites[0].id, QStringLiteral("Acceso principal"), 19.4899, -99.1583, 50},
        {QStringLiteral("cp-vallejo-almacen"), demo, sites[0].id, QStringLiteral("Almacén"), 19.4893, -99.1575, 30},
        {QStringLiteral("cp-cedis-anden"), demo, sites[1].id, QStringLiteral("Andén 3"), 19.5389, -99.1948, 40},
        {QStringLiteral("cp-reforma-recepcion"), demo, sites[2].id, QStringLiteral("Recepción"), 19.4270, -99.1677, 25},
        {QStringLiteral("cp-apodaca-puerta"), norbeck, sites[3].id, QStringLiteral("Puerta 1"), 25.7812, -100.1878, 60},
    };
    // Orders of each tenant's installer, due a few days after the back end first started.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto order = [&](const char *id, const QString &tenant, qint64 assignee, const char *title, const QString &site,
                           const char *status, int days, QList<WorkOrderItem> items) {
        const WorkOrder o{QString::fromLatin1(id), tenant, assignee, QString::fromUtf8(title), site, QString::fromLatin1(status),
                          now.addDays(days), std::nullopt, std::move(items)};
        m_workOrders[o.tenantId + u'/' + o.id] = o;
    };
    const auto item = [](const char *id, const char *description, qint64 quantity, bool installed = false) {
        return WorkOrderItem{QString::fromLatin1(id), QString::fromUtf8(description), quantity, installed, std::nullopt};
    };
    order("ot-1001", demo, 101, "Instalación closet alcoba principal", sites[0].id, "pending", 1,
          {item("ot-1001-1", "Closet melamina blanco 2.4m", 1), item("ot-1001-2", "Puertas corredizas (par)", 2),
           item("ot-1001-3", "Cajonera interna", 1)});
    order("ot-1002", demo, 101, "Cocina integral apto 302", sites[1].id, "in_progress", 2,
          {item("ot-1002-1", "Mueble inferior 3.0m", 1, true), item("ot-1002-2", "Mueble superior 3.0m", 1),
           item("ot-1002-3", "Mesón cuarzo", 1)});
    order("ot-1003", demo, 101, "Vestier residencia Las Palmas", sites[2].id, "pending", 4,
          {item("ot-1003-1", "Módulo vestier en L", 1), item("ot-1003-2", "Espejo de cuerpo entero", 1)});
    order("ot-2001", norbeck, 201, "Anaqueles bodega Apodaca", sites[3].id, "pending", 3,
          {item("ot-2001-1", "Anaquel metálico 2m", 4)});
    crews = {
        {QStringLiteral("crew-norte"), demo, QStringLiteral("Cuadrilla Norte"), {QStringLiteral("102")},
         {QStringLiteral("Luis Supervisor")}},
        {QStringLiteral("crew-sur"), demo, QStringLiteral("Cuadrilla Sur"), {}, {}},
        {QStringLiteral("crew-apodaca"), norbeck, QStringLiteral("Cuadrilla Apodaca"), {}, {}},
    };
}

const Tenant *DevStore::tenantBySlug(const QString &slug) const
{
    for (const Tenant &t : tenants)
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

const User *DevStore::userByName(const QString &username) const
{
    for (const User &u : users)
        if (u.username == username)
            return &u;
    return nullptr;
}

const User *DevStore::userById(qint64 id) const
{
    for (const User &u : users)
        if (u.id == id)
            return &u;
    return nullptr;
}

const Site *DevStore::site(const QString &tenantId, const QString &siteId) const
{
    for (const Site &s : sites)
        if (s.id == siteId && s.tenantId == tenantId)
            return &s;
    return nullptr;
}

const CheckInPoint *DevStore::point(const QString &tenantId, const QString &pointId) const
{
    for (const CheckInPoint &p : points)
        if (p.id == pointId && p.tenantId == tenantId)
            return &p;
    return nullptr;
}

const User *DevStore::user(const QString &tenantId, qint64 id) const
{
    const User *u = userById(id);
    return u && u->tenantId == tenantId ? u : nullptr;
}

QList<User> DevStore::usersOf(const QString &tenantId) const
{
    QList<User> out;
    for (const User &u : users)
        if (u.tenantId == tenantId)
            out.append(u);
    return out;
}

const User &DevStore::addUser(User u)
{
    u.id = m_nextUserId++;
    users.append(u);
    saveUser(u);
    return users.last();
}

void DevStore::saveUser(const User &u)
{
    for (User &known : users)
        if (known.id == u.id)
            known = u;
    if (!m_db)
        return;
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
    QList<Crew> out;
    for (const Crew &c : crews)
        if (c.tenantId == tenantId)
            out.append(c);
    return out;
}

const Crew *DevStore::crew(const QString &tenantId, const QString &id) const
{
    for (const Crew &c : crews)
        if (c.id == id && c.tenantId == tenantId)
            return &c;
    return nullptr;
}

const Crew &DevStore::addCrew(Crew c)
{
    c.id = QStringLiteral("crew-%1").arg(m_nextCrewId++);
    crews.append(c);
    saveCrew(c);
    return crews.last();
}

void DevStore::saveCrew(const Crew &c)
{
    bool known = false;
    for (Crew &k : crews)
        if (k.id == c.id) {
            k = c;
            known = true;
        }
    if (!known)
        crews.append(c);
    if (!m_db)
        return;
    QJsonObject o = crewJson(c);
    o.insert(QStringLiteral("tenant_id"), c.tenantId);
    store("INSERT OR REPLACE INTO crews (key, json) VALUES (?, ?)", c.id, o);
}

const QrHostSession *DevStore::hostSession(const QString &tenantId, const QString &id) const
{
    const auto it = m_hostSessions.find(id);
    return it != m_hostSessions.end() && it->second.tenantId == tenantId ? &it->second : nullptr;
}

QList<QrHostSession> DevStore::hostSessionsOf(const QString &tenantId, const QString &pointId) const
{
    QList<QrHostSession> out;
    for (const auto &[id, s] : m_hostSessions)
        if (s.tenantId == tenantId && s.pointId == pointId)
            out.append(s);
    return out;
}

void DevStore::saveHostSession(const QrHostSession &s)
{
    m_hostSessions[s.id] = s;
    if (!m_db)
        return;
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

QList<WorkOrder> DevStore::workOrdersOf(const QString &tenantId, qint64 assigneeId) const
{
    QList<WorkOrder> out;
    for (const auto &[key, o] : m_workOrders)
        if (o.tenantId == tenantId && o.assigneeId == assigneeId)
            out.append(o);
    std::sort(out.begin(), out.end(), [](const WorkOrder &a, const WorkOrder &b) { return a.dueAt < b.dueAt; });
    return out;
}

const WorkOrder *DevStore::workOrder(const QString &tenantId, const QString &id) const
{
    const auto it = m_workOrders.find(tenantId + u'/' + id);
    return it == m_workOrders.end() ? nullptr : &it->second;
}

void DevStore::saveWorkOrder(const WorkOrder &o)
{
    m_workOrders[o.tenantId + u'/' + o.id] = o;
    if (!m_db)
        return;
    QJsonObject json = workOrderJson(o);
    json.insert(QStringLiteral("tenant_id"), o.tenantId);
    json.insert(QStringLiteral("assigned_to_id"), o.assigneeId);
    store("INSERT OR REPLACE INTO work_orders (key, json) VALUES (?, ?)", o.tenantId + u'/' + o.id, json);
}

std::optional<ChangeAnswer> DevStore::changeAnswer(const QString &tenantId, const QString &changeId) const
{
    const auto it = m_changeAnswers.constFind(tenantId + u'/' + changeId);
    return it == m_changeAnswers.constEnd() ? std::nullopt : std::optional<ChangeAnswer>(*it);
}

QList<ChangeAnswer> DevStore::changeAnswersOf(const QString &tenantId) const
{
    const QString prefix = tenantId + u'/';
    QList<ChangeAnswer> out;
    for (auto it = m_changeAnswers.constBegin(); it != m_changeAnswers.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out.append(it.value());
    return out;
}

void DevStore::saveChangeAnswer(const QString &tenantId, const QString &changeId, const ChangeAnswer &a)
{
    const QString key = tenantId + u'/' + changeId;
    m_changeAnswers.insert(key, a);
    if (m_db)
        store("INSERT OR REPLACE INTO change_answers (key, json) VALUES (?, ?)", key,
              {{QStringLiteral("user_id"), a.userId},
               {QStringLiteral("status"), a.status},
               {QStringLiteral("body"), QString::fromLatin1(a.body.toBase64())},
               {QStringLiteral("target"), a.target}});
}

QList<Record> DevStore::openRecords(const QString &tenantId) const
{
    QList<Record> out;
    for (const qint64 id : m_openOf)
        if (const Record &r = m_records.at(id); r.tenantId == tenantId)
            out.append(r);
    std::sort(out.begin(), out.end(), [](const Record &a, const Record &b) {
        return a.checkInAt != b.checkInAt ? a.checkInAt < b.checkInAt : a.id < b.id;
    });
    return out;
}

const Record *DevStore::recordByClientId(const QString &tenantId, const QString &clientId) const
{
    const auto it = m_byClientId.constFind(tenantId + u'/' + clientId);
    return it == m_byClientId.constEnd() ? nullptr : &m_records.at(*it);
}

const Record *DevStore::record(const QString &tenantId, qint64 id) const
{
    auto it = m_records.find(id);
    return it != m_records.end() && it->second.tenantId == tenantId ? &it->second : nullptr;
}

const Record *DevStore::openRecordOf(const QString &tenantId, qint64 userId) const
{
    const auto it = m_openOf.constFind(ownerKey(tenantId, userId));
    return it == m_openOf.constEnd() ? nullptr : &m_records.at(*it);
}

void DevStore::index(const Record &r)
{
    m_byClientId.insert(r.tenantId + u'/' + r.clientId, r.id);
    const QString owner = ownerKey(r.tenantId, r.userId);
    if (r.status == QLatin1String("open"))
        m_openOf.insert(owner, r.id);
    else if (m_openOf.value(owner, -1) == r.id)
        m_openOf.remove(owner);
}

QList<Record> DevStore::recordsOf(const QString &tenantId, qint64 userId) const
{
    QList<Record> out;
    for (const auto &[id, r] : m_records)
        if (r.tenantId == tenantId && r.userId == userId)
            out.append(r);
    return out;
}

QList<Record> DevStore::allRecords() const
{
    QList<Record> out;
    for (const auto &[id, r] : m_records)
        out.append(r);
    return out;
}

Record &DevStore::addRecord(Record r)
{
    r.id = m_nextRecordId++;
    auto &stored = m_records[r.id] = std::move(r);
    saveRecord(stored);
    return stored;
}

FaceEnrollment DevStore::face(const QString &tenantId, qint64 userId) const
{
    return m_faces.value(ownerKey(tenantId, userId));
}

// ---- persistence: one JSON document per record / enrollment --------------------------------

static QByteArray storageJson(const Record &r)
{
    QJsonObject o = recordJson(r);
    o.insert(QStringLiteral("user_id"), r.userId);
    o.insert(QStringLiteral("liveness_passed"), optBool(r.livenessPassed));
    o.insert(QStringLiteral("first_answer"), QString::fromLatin1(r.firstAnswer.toBase64()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

static Record fromStorage(const QJsonObject &o)
{
    Record r;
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
    if (QFile created(file); !created.exists() && !created.open(QIODevice::WriteOnly, ownerOnly))
        throw std::runtime_error("cannot create " + file.toStdString());
    if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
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

static void upsert(sqlite3 *db, const char *sql, const QByteArray &key, qint64 intKey, const QByteArray &json);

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
    upsert(m_db, "INSERT INTO secrets (name, value) VALUES (?, ?)", key, 0, value.toHex());
    return value;
}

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
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append(QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))).object());
    sqlite3_finalize(st);
    return out;
}

void DevStore::load()
{
    for (const QJsonObject &o : rowsOf(m_db, "SELECT json FROM users")) {
        User u;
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
            if (hashIterations(u.passwordHash) > 0)
                known->passwordHash = u.passwordHash;
        } else
            users.append(u);
        m_nextUserId = std::max(m_nextUserId, u.id + 1);
    }
    for (const QJsonObject &o : rowsOf(m_db, "SELECT json FROM crews")) {
        const Crew c{o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("tenant_id")).toString(),
                     o.value(QStringLiteral("name")).toString(), textList(o.value(QStringLiteral("supervisor_ids"))),
                     textList(o.value(QStringLiteral("supervisor_names")))};
        auto known = std::find_if(crews.begin(), crews.end(), [&](const Crew &k) { return k.id == c.id; });
        if (known != crews.end())
            *known = c;
        else
            crews.append(c);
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
            WorkOrderItem item{i[QStringLiteral("id")].toString(), i[QStringLiteral("description")].toString(),
                               qint64(i[QStringLiteral("quantity")].toDouble()),
                               i[QStringLiteral("status")].toString() == QLatin1String("installed"), std::nullopt};
            if (i[QStringLiteral("notes")].isString())
                item.notes = i[QStringLiteral("notes")].toString();
            w.items.append(item);
        }
        m_workOrders[w.tenantId + u'/' + w.id] = w;
    }
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT key, json FROM change_answers", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            const QJsonObject o =
                QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))).object();
            m_changeAnswers.insert(key, ChangeAnswer{qint64(o.value(QStringLiteral("user_id")).toDouble()),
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
    }

    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT json FROM records", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        Record r = fromStorage(QJsonDocument::fromJson(QByteArray(text)).object());
        m_nextRecordId = std::max(m_nextRecordId, r.id + 1);
        index(r);
        m_records[r.id] = std::move(r);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(m_db, "SELECT key, json FROM faces", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const QJsonObject o =
            QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))).object();
        FaceEnrollment f;
        f.enrolled = o.value(QStringLiteral("enrolled")).toBool();
        f.model = o.value(QStringLiteral("model")).toString();
        f.consentAt = parseIsoTime(o.value(QStringLiteral("consent_at")).toString());
        f.validationStatus = o.value(QStringLiteral("validation_status")).toString();
        m_faces.insert(key, f);
    }
    sqlite3_finalize(st);
}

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
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("cannot store: ") + sqlite3_errmsg(db));
}

void DevStore::store(const char *sql, const QString &key, const QJsonObject &json)
{
    upsert(m_db, sql, key.toUtf8(), 0, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

void DevStore::saveRecord(const Record &r)
{
    m_records[r.id] = r;
    index(r);
    if (m_db)
        upsert(m_db, "INSERT OR REPLACE INTO records (id, json) VALUES (?, ?)", QByteArray(), r.id, storageJson(r));
}

void DevStore::setFace(const QString &tenantId, qint64 userId, const FaceEnrollment &f)
{
    const QString key = ownerKey(tenantId, userId);
    m_faces.insert(key, f);
    if (m_db)
        upsert(m_db, "INSERT OR REPLACE INTO faces (key, json) VALUES (?, ?)", key.toUtf8(), 0,
               QJsonDocument(faceJson(f)).toJson(QJsonDocument::Compact));
}

} // namespace brindle::dev
