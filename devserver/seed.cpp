/*
 * Turns JSON text into a Seed of tenants, users, sites, check-in points, work orders and crews.
 * builtInSeed() loads the text from a Qt resource and passes it to readSeed(), which takes one
 * list after another through a Reader. The Reader checks the kind of each member it reads and
 * throws SeedError at the first mistake, so a caller gets a whole Seed or none. The order of the
 * lists matters: tenants come before whatever names a tenant, and sites before the points and work
 * orders that name a site.
 */
#include "seed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace brindle::dev {

namespace {

// Reads one member after another, naming the path of the one that is wrong.
class Reader {
public:
    Reader(const QString &origin) : m_origin(origin) {}

    // Gives messages such as "seed data <origin>: users[2].id is missing". It never returns, so
    // the code after a failed check can rely on the value being good. The three texts go into one
    // arg() call, which keeps a "%1" inside a path from being replaced in turn.
    [[noreturn]] void fail(const QString &where, const QString &what) const
    {
        throw SeedError(QStringLiteral("seed data %1: %2 %3").arg(m_origin, where, what).toStdString());
    }

    // Refuses only an absent member. A JSON null is not undefined and passes here; the kind check
    // in the calling method then refuses it.
    QJsonValue member(const QJsonObject &o, const QString &where, const char *name) const
    {
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined())
            fail(where + u'.' + QLatin1String(name), QStringLiteral("is missing"));
        return v;
    }
    // Only the kind is checked: an empty text passes.
    QString text(const QJsonObject &o, const QString &where, const char *name) const
    {
        const QJsonValue v = member(o, where, name);
        if (!v.isString())
            fail(where + u'.' + QLatin1String(name), QStringLiteral("must be a text"));
        return v.toString();
    }
    // A text that may also be null or absent: empty then.
    QString optionalText(const QJsonObject &o, const QString &where, const char *name) const
    {
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isString())
            fail(where + u'.' + QLatin1String(name), QStringLiteral("must be a text or null"));
        return v.toString();
    }
    double number(const QJsonObject &o, const QString &where, const char *name) const
    {
        const QJsonValue v = member(o, where, name);
        if (!v.isDouble())
            fail(where + u'.' + QLatin1String(name), QStringLiteral("must be a number"));
        return v.toDouble();
    }
    qint64 whole(const QJsonObject &o, const QString &where, const char *name) const
    {
        const double d = number(o, where, name);
        // The value comes as a double, which holds each whole number exactly only up to 2^53, the
        // bound used here. So 12.0 gives 12, while 12.5 is refused because trunc() makes it 12.
        if (std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
            fail(where + u'.' + QLatin1String(name), QStringLiteral("must be a whole number"));
        return qint64(d);
    }
    bool flag(const QJsonObject &o, const QString &where, const char *name) const
    {
        const QJsonValue v = member(o, where, name);
        if (!v.isBool())
            fail(where + u'.' + QLatin1String(name), QStringLiteral("must be true or false"));
        return v.toBool();
    }
    // An empty list is fine and gives an empty result. A wrong item is named by its position from
    // 0, as in "users[0].apps[2]".
    QStringList texts(const QJsonObject &o, const QString &where, const char *name) const
    {
        QStringList out;
        const QString at = where + u'.' + QLatin1String(name);
        const QJsonValue v = member(o, where, name);
        if (!v.isArray())
            fail(at, QStringLiteral("must be a list"));
        const QJsonArray items = v.toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items[i].isString())
                fail(at + QStringLiteral("[%1]").arg(i), QStringLiteral("must be a text"));
            out << items[i].toString();
        }
        return out;
    }
    // The objects of a list member, each with its path.
    QList<std::pair<QString, QJsonObject>> objects(const QJsonObject &o, const QString &where, const char *name) const
    {
        // The root object has an empty path, so its lists are called "tenants" and not ".tenants".
        // That is also why the lookup is done here and not through member(), which would put the
        // dot in front.
        const QString at = where.isEmpty() ? QString::fromLatin1(name) : where + u'.' + QLatin1String(name);
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined())
            fail(at, QStringLiteral("is missing"));
        if (!v.isArray())
            fail(at, QStringLiteral("must be a list"));
        QList<std::pair<QString, QJsonObject>> out;
        const QJsonArray items = v.toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            // The path goes out with the object, so that nested reads can build on it: "sites[0]"
            // leads to "sites[0].geofences[1]" and then to "sites[0].geofences[1].radius_m".
            const QString itemAt = at + QStringLiteral("[%1]").arg(i);
            if (!items[i].isObject())
                fail(itemAt, QStringLiteral("must be an object"));
            out.append({itemAt, items[i].toObject()});
        }
        return out;
    }
    // Reads lat and lng straight from the given object, as check-in points and ring corners have
    // them. The limits themselves, such as latitude 90 or longitude -180, are accepted.
    LatLng latLng(const QJsonObject &o, const QString &where) const
    {
        const LatLng p{number(o, where, "lat"), number(o, where, "lng")};
        if (std::abs(p.lat) > 90 || std::abs(p.lng) > 180)
            fail(where, QStringLiteral("is not a position on earth"));
        return p;
    }
    // For a position nested in a member of its own, such as a circle's center; a mistake inside it
    // is then reported as "center.lat".
    LatLng latLng(const QJsonObject &o, const QString &where, const char *name) const
    {
        const QJsonValue v = member(o, where, name);
        const QString at = where + u'.' + QLatin1String(name);
        if (!v.isObject())
            fail(at, QStringLiteral("must be an object with lat and lng"));
        return latLng(v.toObject(), at);
    }

private:
    QString m_origin;
};

// The type decides which other members are read: a circle needs center and radius_m, a polygon
// needs ring. Any other type throws, so a returned fence has its kind and that kind's members
// filled in.
Geofence readGeofence(const Reader &in, const QString &at, const QJsonObject &o)
{
    Geofence g;
    g.name = in.text(o, at, "name");
    const QString type = in.text(o, at, "type");
    if (type == QLatin1String("circle")) {
        g.kind = Geofence::Kind::Circle;
        g.center = in.latLng(o, at, "center");
        g.radiusMeters = in.number(o, at, "radius_m");
        if (!(g.radiusMeters > 0))
            in.fail(at + QStringLiteral(".radius_m"), QStringLiteral("must be above 0"));
    } else if (type == QLatin1String("polygon")) {
        g.kind = Geofence::Kind::Polygon;
        for (const auto &[pointAt, p] : in.objects(o, at, "ring"))
            g.ring.append(in.latLng(p, pointAt));
        // Fewer than three corners cannot enclose an area.
        if (g.ring.size() < 3)
            in.fail(at + QStringLiteral(".ring"), QStringLiteral("needs at least 3 corners"));
    } else {
        in.fail(at + QStringLiteral(".type"), QStringLiteral("must be \"circle\" or \"polygon\""));
    }
    return g;
}

} // namespace

Seed readSeed(const QByteArray &json, const QDateTime &now, const QString &origin)
{
    const Reader in(origin);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Thrown directly and not through Reader::fail(), since text that does not parse has no member
    // path, only a byte offset.
    if (err.error != QJsonParseError::NoError)
        throw SeedError(QStringLiteral("seed data %1: not valid JSON at byte %2: %3")
                            .arg(origin, QString::number(err.offset), err.errorString())
                            .toStdString());
    if (!doc.isObject())
        in.fail(QStringLiteral("(the whole file)"), QStringLiteral("must be an object"));
    const QJsonObject root = doc.object();

    Seed seed;
    QSet<QString> tenantIds;
    for (const auto &[at, o] : in.objects(root, {}, "tenants")) {
        const Tenant t{in.text(o, at, "id"), in.text(o, at, "slug"), in.text(o, at, "name"), in.optionalText(o, at, "logo_path")};
        tenantIds.insert(t.id);
        seed.tenants.append(t);
    }
    // Checks against the ids gathered so far, so it may be called only after the loop over the
    // tenants has ended.
    const auto tenantOf = [&](const QJsonObject &o, const QString &at) {
        const QString id = in.text(o, at, "tenant_id");
        if (!tenantIds.contains(id))
            in.fail(at + QStringLiteral(".tenant_id"), QStringLiteral("names no tenant of the seed"));
        return id;
    };
    for (const auto &[at, o] : in.objects(root, {}, "users")) {
        User u;
        u.id = in.whole(o, at, "id");
        u.tenantId = tenantOf(o, at);
        u.username = in.text(o, at, "username");
        u.displayName = in.text(o, at, "display_name");
        u.passwordHash = in.text(o, at, "password_hash");
        u.permissions = in.texts(o, at, "permissions");
        u.apps = in.texts(o, at, "apps");
        seed.users.append(u);
    }
    QSet<QString> siteIds;
    for (const auto &[at, o] : in.objects(root, {}, "sites")) {
        Site s;
        s.id = in.text(o, at, "id");
        s.tenantId = tenantOf(o, at);
        s.name = in.text(o, at, "name");
        s.address = in.optionalText(o, at, "address");
        s.faceVerificationRequired = in.flag(o, at, "face_verification_required");
        for (const auto &[fenceAt, f] : in.objects(o, at, "geofences"))
            s.geofences.append(readGeofence(in, fenceAt, f));
        // The key includes the tenant, so two tenants may use the same site id: "a/s1" and "b/s1"
        // are different entries.
        siteIds.insert(s.tenantId + u'/' + s.id);
        seed.sites.append(s);
    }
    // A site of another tenant does not count: with only "a/s1" known, a point of tenant "b" that
    // names "s1" is refused.
    const auto siteOf = [&](const QJsonObject &o, const QString &at, const QString &tenantId) {
        const QString id = in.text(o, at, "site_id");
        if (!siteIds.contains(tenantId + u'/' + id))
            in.fail(at + QStringLiteral(".site_id"), QStringLiteral("names no site of its tenant"));
        return id;
    };
    for (const auto &[at, o] : in.objects(root, {}, "check_in_points")) {
        CheckInPoint p;
        p.id = in.text(o, at, "id");
        // Must be read before the site, because siteOf() looks the site up under this tenant.
        p.tenantId = tenantOf(o, at);
        p.siteId = siteOf(o, at, p.tenantId);
        p.name = in.text(o, at, "name");
        const LatLng where = in.latLng(o, at);
        p.lat = where.lat;
        p.lng = where.lng;
        p.radiusMeters = int(in.whole(o, at, "radius_meters"));
        seed.points.append(p);
    }
    static const QStringList statuses{QStringLiteral("pending"), QStringLiteral("in_progress"), QStringLiteral("completed"),
                                      QStringLiteral("blocked")};
    for (const auto &[at, o] : in.objects(root, {}, "work_orders")) {
        WorkOrder w;
        w.id = in.text(o, at, "id");
        w.tenantId = tenantOf(o, at);
        w.assigneeId = in.whole(o, at, "assigned_to_id");
        w.title = in.text(o, at, "title");
        w.siteId = siteOf(o, at, w.tenantId);
        w.status = in.text(o, at, "status");
        // The comparison is exact, so "Pending" is refused; the message lists the accepted words.
        if (!statuses.contains(w.status))
            in.fail(at + QStringLiteral(".status"), QStringLiteral("must be one of ") + statuses.join(QStringLiteral(", ")));
        // Due dates are relative to the caller's clock, so the seed does not age: with now on 10
        // March, 3 gives 13 March and -2 gives 8 March, at the same time of day.
        w.dueAt = now.addDays(in.whole(o, at, "due_in_days"));
        for (const auto &[itemAt, i] : in.objects(o, at, "items"))
            w.items.append(WorkOrderItem{in.text(i, itemAt, "id"), in.text(i, itemAt, "description"),
                                         in.whole(i, itemAt, "quantity"), in.flag(i, itemAt, "installed"), std::nullopt});
        seed.workOrders.append(w);
    }
    // Members inside the braces are evaluated from left to right, so a crew with both a missing id
    // and an unknown tenant is reported for its id.
    for (const auto &[at, o] : in.objects(root, {}, "crews"))
        seed.crews.append(Crew{in.text(o, at, "id"), tenantOf(o, at), in.text(o, at, "name"), in.texts(o, at, "supervisor_ids"),
                               in.texts(o, at, "supervisor_names")});
    return seed;
}

Seed builtInSeed(const QDateTime &now)
{
    // The ":/" prefix means a resource built into the program, so no file has to lie beside it.
    // The same path serves as the origin in error messages.
    const QString path = QStringLiteral(":/brindle/devserver/seed.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SeedError(QStringLiteral("seed data %1: cannot be read (%2)").arg(path, file.errorString()).toStdString());
    return readSeed(file.readAll(), now, path);
}

} // namespace brindle::dev
