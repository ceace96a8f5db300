// Sites and their geofences, check-in points, check-in and check-out, the worker's history and
// face enrollment.
#include "areas.h"

#include "dev_crypto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;

// How far in the back end's future a claimed time may lie (device clocks drift).
constexpr qint64 futureSlackSeconds = 5 * 60;
// How far back a claimed check-in may lie: a device kept offline for a week in the field (a site
// without coverage, a long weekend before it is next online), which is also the week the worker's
// history shows. Older claims are no attendance a device can still be holding back, only hours
// that were never worked.
constexpr qint64 pastWindowSeconds = 7 * 24 * 3600;

Reply unknownSite()
{
    return error(404, QStringLiteral("ERR_UNKNOWN_SITE"), QStringLiteral("Sitio no encontrado"));
}

const Geofence *containing(const Site &site, LatLng p)
{
    // Where geofences overlap, the first in the site's list wins. The pointer refers into the
    // site, so it holds only as long as that list is left alone.
    for (const Geofence &g : site.geofences)
        if (g.contains(p))
            return &g;
    return nullptr;
}

Reply sites(Call &c)
{
    QJsonArray out;
    for (const Site *site : c.store.sitesOf(c.caller.tenantId))
        out.append(siteJson(*site));
    return data(200, out);
}

Reply points(Call &c)
{
    const QString siteId = c.param("site");
    // The lookup is bound to the caller's tenant, so a site of another tenant gets the same 404 as
    // one that does not exist.
    if (!c.store.site(c.caller.tenantId, siteId))
        return unknownSite();
    QJsonArray out;
    for (const CheckInPoint *p : c.store.pointsOf(c.caller.tenantId, siteId))
        out.append(pointJson(*p));
    return data(200, out);
}

Reply geofenceStatus(Call &c)
{
    const Site *site = c.store.site(c.caller.tenantId, c.param("site"));
    if (!site)
        return unknownSite();
    const QUrlQuery q(c.request.url);
    bool okLat = false, okLng = false;
    const LatLng p{q.queryItemValue(QStringLiteral("lat")).toDouble(&okLat),
                   q.queryItemValue(QStringLiteral("lng")).toDouble(&okLng)};
    if (!okLat || !okLng || std::abs(p.lat) > 90 || std::abs(p.lng) > 180)
        return invalid(QStringLiteral("lat y lng deben ser números válidos"));
    const Geofence *hit = containing(*site, p);
    const bool has = !site->geofences.isEmpty();
    // A site without geofences counts as inside from anywhere, with a null name. With geofences, a
    // position in none of them gives inside false and has_geofences true, so a client can tell the
    // two cases apart.
    return data(200, QJsonObject{{QStringLiteral("inside"), !has || hit},
                                 {QStringLiteral("has_geofences"), has},
                                 {QStringLiteral("geofence_name"), hit ? QJsonValue(hit->name) : QJsonValue(QJsonValue::Null)}});
}

// Takes a check-in in a fixed order: permission, replay, the form of each field, the
// one-open-record rule, then the proof of presence. Nothing is stored until all of these pass, so
// a refused request leaves no record behind and its client_id can be used again.
Reply checkIn(Call &c)
{
    const Caller &who = c.caller;
    if (!who.canAny({"attendance.check_in"}))
        return forbidden();
    const auto body = bodyObject(c.request);
    if (!body)
        return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
    const QJsonValue clientId = body->value(QStringLiteral("client_id"));
    if (!clientId.isString() || clientId.toString().trimmed().isEmpty() || clientId.toString().size() > 100)
        return invalid(QStringLiteral("client_id es obligatorio"));

    // A replay of a check-in already taken answers what the first one answered.
    if (const Record *seen = c.store.recordByClientId(who.tenantId, clientId.toString())) {
        // Client ids are looked up across the whole tenant, so the id may belong to a colleague's
        // record; without this test the caller would be sent that person's answer.
        if (seen->userId != who.user->id)
            return invalid(QStringLiteral("client_id ya usado"));
        // The replay returns before the time window and the open-record test. A device that lost
        // the first answer can thus retry while its own record is still open, or more than a week
        // later, and still get its 201.
        return replayed(201, seen->firstAnswer);
    }

    const Site *site = c.store.site(who.tenantId, body->value(QStringLiteral("site_id")).toString());
    if (!site)
        return invalid(QStringLiteral("Sitio desconocido"));
    const QString method = body->value(QStringLiteral("method")).toString();
    if (method != QLatin1String("gps") && method != QLatin1String("qr_code"))
        return invalid(QStringLiteral("method debe ser \"gps\" o \"qr_code\""));
    const QJsonValue at = body->value(QStringLiteral("check_in_at"));
    const QDateTime checkInAt = at.isString() ? parseIsoTime(at.toString()) : QDateTime();
    if (!checkInAt.isValid())
        return invalid(QStringLiteral("check_in_at debe ser una fecha ISO-8601"));
    // Read once so that both limits are measured from the same instant, and from the server's
    // clock, which the admin routes can shift.
    const QDateTime now = c.server.now();
    // Both limits are inclusive. With the clock at 12:00:00 on the 15th, a claim of 12:05:00 that
    // day passes and 12:05:01 does not; at the other end 12:00:00 on the 8th passes and 11:59:59
    // does not.
    if (checkInAt > now.addSecs(futureSlackSeconds))
        return invalid(QStringLiteral("La hora de entrada está en el futuro. Revisa la fecha y la hora del equipo."));
    if (checkInAt < now.addSecs(-pastWindowSeconds))
        return invalid(QStringLiteral("La hora de entrada tiene más de 7 días. Revisa la fecha y la hora del equipo."));
    std::optional<QString> pointId;
    const QJsonValue pointValue = body->value(QStringLiteral("check_in_point_id"));
    // An absent point and an explicit null both mean that none was given; anything else must name
    // a point of this very site, not merely of the tenant.
    if (!pointValue.isUndefined() && !pointValue.isNull()) {
        const CheckInPoint *point = c.store.point(who.tenantId, pointValue.toString());
        if (!pointValue.isString() || !point || point->siteId != site->id)
            return invalid(QStringLiteral("Punto de registro desconocido para el sitio"));
        pointId = point->id;
    }
    std::optional<LatLng> location;
    const QJsonValue loc = body->value(QStringLiteral("location"));
    if (!loc.isUndefined() && !loc.isNull()) {
        // The longitude key is "lon" here, while the query of geofenceStatus calls it "lng".
        if (!loc.isObject() || !loc[QStringLiteral("lat")].isDouble() || !loc[QStringLiteral("lon")].isDouble())
            return invalid(QStringLiteral("location debe tener lat y lon numéricos"));
        location = LatLng{loc[QStringLiteral("lat")].toDouble(), loc[QStringLiteral("lon")].toDouble()};
    }

    // This has to stay after the replay test: a resent check-in would otherwise find the record it
    // opened itself and be answered 409.
    if (c.store.openRecordOf(who.tenantId, who.user->id))
        return error(409, QStringLiteral("ERR_OPEN_RECORD"), QStringLiteral("Ya tienes una entrada abierta"));

    // A QR check-in is judged by its token alone, so a location sent with it is recorded but not
    // compared with the geofences. A GPS check-in needs a location inside one of them, unless the
    // site has none, in which case it passes even without a location.
    if (method == QLatin1String("qr_code")) {
        if (auto refused = verifyQr(c, *body, pointId, checkInAt))
            return *refused;
    } else if (!site->geofences.isEmpty() && (!location || !containing(*site, *location))) {
        return error(422, QStringLiteral("ERR_OUTSIDE_GEOFENCE"), QStringLiteral("Fuera de la geocerca del sitio"));
    }

    Record r;
    r.tenantId = who.tenantId;
    r.userId = who.user->id;
    r.clientId = clientId.toString();
    r.siteId = site->id;
    r.checkInPointId = pointId;
    r.method = method;
    r.checkInAt = checkInAt.toUTC();
    r.location = location;
    const QJsonValue selfie = body->value(QStringLiteral("selfie_base64"));
    // A selfie never refuses the check-in; it only sets the face fields, which keep their defaults
    // when none is sent.
    if (selfie.isString()) {
        const bool liveness = body->value(QStringLiteral("liveness_passed")).toBool(false);
        const bool decodes = !QByteArray::fromBase64(selfie.toString().toLatin1()).isEmpty();
        // The picture is not compared with anything: a match means that the client reported
        // liveness, the text decodes to at least one byte and the worker is enrolled. The score is
        // one of two fixed values that follow from this.
        const bool matched = liveness && decodes && c.store.face(who.tenantId, who.user->id).enrolled;
        r.livenessPassed = liveness;
        r.faceVerified = matched;
        r.faceMatchScore = matched ? 0.93 : 0.12;
    }
    Record &stored = c.store.addRecord(r);
    // The answer is built from the stored record, not from r, and kept in it before saving, so
    // that a later replay can return the same bytes.
    stored.firstAnswer = data(201, recordJson(stored)).body;
    c.store.saveRecord(stored);
    return {201, stored.firstAnswer};
}

Reply checkOut(Call &c)
{
    const auto body = bodyObject(c.request);
    if (!body)
        return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
    const std::optional<qint64> recordId = wholeNumber(body->value(QStringLiteral("record_id")));
    const QJsonValue at = body->value(QStringLiteral("check_out_at"));
    const QDateTime checkOutAt = at.isString() ? parseIsoTime(at.toString()) : QDateTime();
    if (!recordId)
        return invalid(QStringLiteral("record_id es obligatorio"));
    if (!checkOutAt.isValid())
        return invalid(QStringLiteral("check_out_at debe ser una fecha ISO-8601"));
    // Only the future is limited here; the earliest time allowed is the record's own check-in,
    // tested below once the record is known.
    if (checkOutAt > c.server.now().addSecs(futureSlackSeconds))
        return invalid(QStringLiteral("La hora de salida está en el futuro. Revisa la fecha y la hora del equipo."));
    const Record *found = c.store.record(c.caller.tenantId, *recordId);
    // A colleague's record gets the same 404 as a missing one, so the answer does not reveal that
    // it exists.
    if (!found || found->userId != c.caller.user->id)
        return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Registro no encontrado"));
    // The changes are made on a copy, so a refusal further down leaves the stored record as it
    // was.
    Record r = *found;
    if (r.status == QLatin1String("open")) { // a repeated check-out keeps the first one
        // Equal times are accepted, giving a record of zero length.
        if (checkOutAt < r.checkInAt)
            return invalid(QStringLiteral("La hora de salida es anterior a la de entrada."));
        r.checkOutAt = checkOutAt.toUTC();
        r.status = QStringLiteral("closed");
        c.store.saveRecord(r);
    }
    // For a record that is already closed this answers 200 with the first check-out time, whatever
    // valid time the repeat claimed.
    return data(200, recordJson(r));
}

Reply myRecords(Call &c)
{
    const QUrlQuery q(c.request.url);
    // Without bounds the range runs from 1970 to a day ahead, not to now, because checkIn accepts
    // times slightly in the future and those records must show too.
    QDateTime from = QDateTime::fromSecsSinceEpoch(0, Qt::UTC), to = c.server.now().addDays(1);
    if (q.hasQueryItem(QStringLiteral("from")))
        from = parseIsoTime(q.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded));
    if (q.hasQueryItem(QStringLiteral("to")))
        to = parseIsoTime(q.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded));
    if (!from.isValid() || !to.isValid())
        return invalid(QStringLiteral("from y to deben ser fechas ISO-8601"));
    int limit = 200;
    if (q.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        limit = q.queryItemValue(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1 || limit > 500)
            return invalid(QStringLiteral("limit debe estar entre 1 y 500"));
    }
    QList<Record> rows = c.store.recordsOf(c.caller.tenantId, c.caller.user->id);
    // Both ends belong to the range: a check-in exactly at from or at to is kept.
    rows.removeIf([&](const Record &r) { return r.checkInAt < from || r.checkInAt > to; });
    // Newest first, and for equal times the higher id first, so the order is the same on each
    // call. Sorting must come before the limit is applied: with 300 rows and a limit of 200, the
    // 100 oldest are the ones left out.
    std::sort(rows.begin(), rows.end(), [](const Record &a, const Record &b) {
        return a.checkInAt != b.checkInAt ? a.checkInAt > b.checkInAt : a.id > b.id;
    });
    QJsonArray out;
    for (qsizetype i = 0; i < rows.size() && i < limit; ++i)
        out.append(recordJson(rows[i]));
    return data(200, out);
}

Reply faceStatus(Call &c)
{
    return data(200, faceJson(c.store.face(c.caller.tenantId, c.caller.user->id)));
}

Reply faceEnroll(Call &c)
{
    const auto body = bodyObject(c.request);
    // The comparison is by JSON type as well as value, so the text "true" or the number 1 does not
    // count as consent.
    if (!body || body->value(QStringLiteral("consent")) != QJsonValue(true))
        return invalid(QStringLiteral("Se requiere el consentimiento"));
    const QDateTime consentAt = parseIsoTime(body->value(QStringLiteral("consent_at")).toString());
    const QJsonValue photos = body->value(QStringLiteral("photos_base64"));
    if (!consentAt.isValid())
        return invalid(QStringLiteral("consent_at debe ser una fecha ISO-8601"));
    if (!photos.isArray() || photos.toArray().isEmpty() || photos.toArray().size() > 10)
        return invalid(QStringLiteral("Envía entre 1 y 10 fotos"));
    for (const QJsonValue &p : photos.toArray()) {
        // Decoding is strict here, unlike for the selfie in checkIn: one stray character refuses
        // the photo. A single bad photo refuses the whole request, before anything is stored.
        const auto decoded = QByteArray::fromBase64Encoding(p.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!p.isString() || !decoded || decoded.decoded.isEmpty())
            return invalid(QStringLiteral("Foto en base64 no válida"));
    }
    // Only the number of photos is kept; the decoded images are dropped when the request ends.
    // Approval is immediate, with no pending state in between.
    const FaceEnrollment f{true, QStringLiteral("brindle-face-v1"), consentAt.toUTC(), QStringLiteral("approved"),
                           int(photos.toArray().size())};
    c.store.setFace(c.caller.tenantId, c.caller.user->id, f);
    return data(201, faceJson(f));
}

Reply faceDelete(Call &c)
{
    // Removal means writing a default enrollment over the current one, so repeating the request
    // gives the same 204.
    c.store.setFace(c.caller.tenantId, c.caller.user->id, FaceEnrollment{});
    return noContent();
}

} // namespace

void addAttendanceRoutes(Router &router)
{
    router.add(M::Get, QStringLiteral("/api/v1/attendance/sites/mine"), sites);
    // The name in braces is the one that points and geofenceStatus pass to c.param, so the two
    // must be changed together.
    router.add(M::Get, QStringLiteral("/api/v1/attendance/sites/{site}/check-in-points"), points);
    router.add(M::Get, QStringLiteral("/api/v1/attendance/sites/{site}/geofences/status"), geofenceStatus);
    router.add(M::Post, QStringLiteral("/api/v1/attendance/records/check-in"), checkIn);
    router.add(M::Post, QStringLiteral("/api/v1/attendance/records/check-out"), checkOut);
    router.add(M::Get, QStringLiteral("/api/v1/attendance/records/mine"), myRecords);
    router.add(M::Get, QStringLiteral("/api/v1/attendance/face/status"), faceStatus);
    router.add(M::Post, QStringLiteral("/api/v1/attendance/face/enroll"), faceEnroll);
    router.add(M::Delete, QStringLiteral("/api/v1/attendance/face/enrollment"), faceDelete);
}

} // namespace brindle::dev
