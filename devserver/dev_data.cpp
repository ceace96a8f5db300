/*
 * Builds the JSON objects that describe the back end's data structs to its clients. Each public
 * function reads one struct, changes nothing and returns a fresh object, with nested lists built
 * first and placed in it last. Absent optional values are written as explicit nulls, so their keys
 * stay present. Times pass through isoUtc, and user ids go out as text.
 */
#include "dev_data.h"

#include "dev_crypto.h"

#include <QJsonArray>

namespace brindle::dev {

namespace {

// Only an absent value becomes null: an optional holding an empty text still goes out as an empty
// string.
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

} // namespace

QJsonObject recordJson(const Record &r)
{
    // The record's own id is a JSON number, but user_id is text so that it compares equal to the
    // id userJson writes. The liveness result and the kept first answer are not sent.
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
    // The longitude key is "lon" here, while fence centres and check-in points use "lng"; a client
    // reading one shape cannot reuse it for the other.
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
            // GeoJSON wants a ring to end on its first position, so the first vertex is repeated:
            // three stored corners give four positions. The ring must hold at least one vertex, as
            // first() needs an element.
            ring.append(QJsonArray{g.ring.first().lng, g.ring.first().lat});
            fences.append(QJsonObject{
                {QStringLiteral("type"), QStringLiteral("polygon")},
                {QStringLiteral("name"), g.name},
                {QStringLiteral("boundary"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("Polygon")}, {QStringLiteral("coordinates"), QJsonArray{ring}}}}});
        }
    }
    // An empty address becomes null, but a site without fences keeps an empty array, so clients
    // can loop over "geofences" without a null check.
    return {{QStringLiteral("id"), s.id},
            {QStringLiteral("name"), s.name},
            {QStringLiteral("address"), s.address.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.address)},
            {QStringLiteral("face_verification_required"), s.faceVerificationRequired},
            {QStringLiteral("geofences"), fences}};
}

// The radius key is "radius_meters" here and "radius_m" on a circular fence, and the position lies
// flat in the object instead of under a "center".
QJsonObject pointJson(const CheckInPoint &p)
{
    return {{QStringLiteral("id"), p.id},
            {QStringLiteral("site_id"), p.siteId},
            {QStringLiteral("name"), p.name},
            {QStringLiteral("lat"), p.lat},
            {QStringLiteral("lng"), p.lng},
            {QStringLiteral("radius_meters"), p.radiusMeters}};
}

// A default enrollment therefore reads as enrolled false, null model, null consent and
// "not_enrolled". The photo count stays on the server.
QJsonObject faceJson(const FaceEnrollment &f)
{
    return {{QStringLiteral("enrolled"), f.enrolled},
            {QStringLiteral("model"), f.model.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(f.model)},
            {QStringLiteral("consent_at"), f.consentAt.isValid() ? QJsonValue(isoUtc(f.consentAt)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("validation_status"), f.validationStatus}};
}

// The supervisor flag is worked out from the permission list on each call, so it follows a change
// of permissions. The password hash, the token version and the list itself are left out.
QJsonObject userJson(const User &u)
{
    return {{QStringLiteral("id"), QString::number(u.id)},
            {QStringLiteral("display_name"), u.displayName},
            {QStringLiteral("username"), u.username},
            {QStringLiteral("active"), u.active},
            {QStringLiteral("is_supervisor"), u.isSupervisor()}};
}

// The names are copied as the crew stores them, not looked up from the users.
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
    // An item does not know its order, so work_order_id comes from the enclosing one. The
    // installed flag is widened to a status word, "installed" or "pending".
    for (const WorkOrderItem &i : o.items)
        items.append(QJsonObject{{QStringLiteral("id"), i.id},
                                 {QStringLiteral("work_order_id"), o.id},
                                 {QStringLiteral("description"), i.description},
                                 {QStringLiteral("quantity"), i.quantity},
                                 {QStringLiteral("status"), i.installed ? QStringLiteral("installed") : QStringLiteral("pending")},
                                 {QStringLiteral("notes"), optText(i.notes)}});
    // The order's "notes" carry its blockage reason, unlike an item's notes, which are its own. An
    // unset due time comes out as an empty string, not null.
    return {{QStringLiteral("id"), o.id},
            {QStringLiteral("title"), o.title},
            {QStringLiteral("site_id"), o.siteId},
            {QStringLiteral("assigned_to_id"), QString::number(o.assigneeId)},
            {QStringLiteral("status"), o.status},
            {QStringLiteral("due_date"), isoUtc(o.dueAt)},
            {QStringLiteral("notes"), optText(o.blockageReason)},
            {QStringLiteral("items"), items}};
}

} // namespace brindle::dev
