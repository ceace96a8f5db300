// The tenant's open records, and a supervisor closing one.
#include "areas.h"

#include "dev_crypto.h"

#include <QJsonArray>

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;

// Lists the tenant's open records with the names a supervisor needs, looking up user, site and
// point for each one.
Reply activeRecords(Call &c)
{
    if (!c.caller.canAny({"attendance.read"}))
        return forbidden();
    const QString &tenant = c.caller.tenantId;
    QJsonArray out;
    for (const Record &r : c.store.openRecords(tenant)) {
        // These lookups may find nothing. The record is still listed, with an empty name, so a
        // missing user or site does not hide someone who is checked in.
        const User *worker = c.store.user(tenant, r.userId);
        const Site *site = c.store.site(tenant, r.siteId);
        const CheckInPoint *point = r.checkInPointId ? c.store.point(tenant, *r.checkInPointId) : nullptr;
        out.append(QJsonObject{{QStringLiteral("id"), QString::number(r.id)},
                               {QStringLiteral("user_id"), QString::number(r.userId)},
                               {QStringLiteral("user_name"), worker ? worker->displayName : QString()},
                               {QStringLiteral("site_id"), r.siteId},
                               {QStringLiteral("site_name"), site ? site->name : QString()},
                               {QStringLiteral("check_in_point_name"), point ? point->name : QString()},
                               {QStringLiteral("check_in_at"), isoUtc(r.checkInAt)}});
    }
    return data(200, out);
}

// Closes a record of the caller's tenant and answers with it. Repeating the call gives the record
// as it was first closed.
Reply closeRecord(Call &c)
{
    if (!c.caller.canAny({"attendance.close"}))
        return forbidden();
    bool ok = false;
    // An id that is not a number skips the lookup and gets the same answer as an unknown record.
    const qint64 id = c.param("record").toLongLong(&ok);
    const Record *found = ok ? c.store.record(c.caller.tenantId, id) : nullptr;
    if (!found)
        return notFound(QStringLiteral("Registro no encontrado"));
    Record r = *found;
    if (r.status == QLatin1String("open")) { // closing a closed record changes nothing
        // Check-out is never earlier than check-in. If the record says 10:05 and the server's
        // clock 10:03, 10:05 is stored and the duration is zero.
        r.checkOutAt = std::max(c.server.now(), r.checkInAt).toUTC();
        r.status = QStringLiteral("closed");
        c.store.saveRecord(r);
    }
    return data(200, recordJson(r));
}

} // namespace

void addSupervisionRoutes(Router &router)
{
    router.add(M::Get, QStringLiteral("/api/v1/attendance/records/active"), activeRecords);
    router.add(M::Post, QStringLiteral("/api/v1/attendance/records/{record}/close"), closeRecord);
}

} // namespace brindle::dev
