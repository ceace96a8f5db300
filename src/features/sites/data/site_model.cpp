/*
 * Converts sites and check-in points between back-end JSON, cache rows and entities. An entity is
 * read by fromJson(), goes into the cache through toCompanion() and comes back through fromRow().
 * The tenant id is handed in by the caller instead of being taken from the JSON. A bad geofence is
 * treated differently by source: fromJson() lets the exception out, while fromRow() catches it and
 * keeps the site.
 */
#include "features/sites/data/site_model.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcSites, "brindle.sites")

namespace brindle {

QString Site::toString() const
{
    // One arg() call fills all the places in a single pass, so a name that contains "%5" is
    // printed as it stands.
    return QStringLiteral("Site(id: %1, tenantId: %2, name: %3, address: %4, geofence: %5, faceVerificationRequired: %6)")
        .arg(id, tenantId, name, address.value_or(QStringLiteral("null")), geofence.toString(),
             faceVerificationRequired ? QStringLiteral("true") : QStringLiteral("false"));
}

QString CheckInPoint::toString() const
{
    return QStringLiteral("CheckInPoint(id: %1, tenantId: %2, siteId: %3, name: %4, lat: %5, lng: %6, radiusMeters: %7)")
        .arg(id, tenantId, siteId, name)
        .arg(lat)
        .arg(lng)
        .arg(radiusMeters);
}

static QString textOrEmpty(const QJsonValue &value)
{
    // Absent and null fields become empty text here, before idText() would get them; other values
    // that are not strings go through idText().
    return value.isString() ? value.toString() : (value.isUndefined() || value.isNull() ? QString() : idText(value));
}

Site SiteModel::fromJson(const QJsonObject &json, const QString &tenantId)
{
    Site site;
    site.id = idText(json.value(QStringLiteral("id")));
    site.tenantId = tenantId;
    site.name = textOrEmpty(json.value(QStringLiteral("name")));
    const QJsonValue address = json.value(QStringLiteral("address"));
    // An absent or null address stays unset, which is distinct from an empty one.
    if (address.isString())
        site.address = address.toString();
    site.geofence = geofenceFromBackend(json);
    // Just the JSON value true counts; 1 or the text "true" leaves verification off.
    site.faceVerificationRequired = json.value(QStringLiteral("face_verification_required")) == QJsonValue(true);
    return site;
}

SitesTableCompanion SiteModel::toCompanion(const Site &site)
{
    SitesTableCompanion c;
    c.id = site.id;
    c.tenantId = site.tenantId;
    c.name = site.name;
    c.address = site.address;
    c.geofenceJson = geofenceToStored(site.geofence);
    c.faceVerificationRequired = site.faceVerificationRequired;
    // The time of conversion, not a time given by the back end.
    c.updatedAt = QDateTime::currentDateTime();
    return c;
}

Site SiteModel::fromRow(const SitesTableData &row)
{
    Site site;
    site.id = row.id;
    site.tenantId = row.tenantId;
    site.name = row.name;
    site.address = row.address;
    site.faceVerificationRequired = row.faceVerificationRequired;
    try {
        site.geofence = geofenceFromStored(row.geofenceJson);
    } catch (const std::exception &e) {
        qCWarning(lcSites) << "cached geofence of site" << row.id << "cannot be read, shown without one:" << e.what();
    }
    return site;
}

int CheckInPointModel::radiusFrom(const QJsonValue &value)
{
    if (!value.isDouble())
        return 50;
    // 49.9 becomes 49 and -0.5 becomes 0, since the fraction goes before the sign is tested; the
    // text "30" is no number and gives 50.
    const double r = std::trunc(value.toDouble());
    // Has to come before the cast, because converting a double outside the int range is undefined.
    if (!std::isfinite(r) || r < 0 || r > double(std::numeric_limits<int>::max()))
        return 50;
    return int(r);
}

CheckInPoint CheckInPointModel::fromJson(const QJsonObject &json, const QString &tenantId)
{
    CheckInPoint p;
    p.id = idText(json.value(QStringLiteral("id")));
    p.tenantId = tenantId;
    p.siteId = textOrEmpty(json.value(QStringLiteral("site_id")));
    p.name = textOrEmpty(json.value(QStringLiteral("name")));
    p.lat = json.value(QStringLiteral("lat")).toDouble(0.0);
    p.lng = json.value(QStringLiteral("lng")).toDouble(0.0);
    p.radiusMeters = radiusFrom(json.value(QStringLiteral("radius_meters")));
    return p;
}

CheckInPointsTableCompanion CheckInPointModel::toCompanion(const CheckInPoint &point)
{
    CheckInPointsTableCompanion c;
    c.id = point.id;
    c.tenantId = point.tenantId;
    c.siteId = point.siteId;
    c.name = point.name;
    c.lat = point.lat;
    c.lng = point.lng;
    c.radiusMeters = qint64(point.radiusMeters);
    c.updatedAt = QDateTime::currentDateTime();
    return c;
}

CheckInPoint CheckInPointModel::fromRow(const CheckInPointsTableData &row)
{
    CheckInPoint p;
    p.id = row.id;
    p.tenantId = row.tenantId;
    p.siteId = row.siteId;
    p.name = row.name;
    p.lat = row.lat;
    p.lng = row.lng;
    // The row holds 64 bits, so the value is brought into range before narrowing: -5 becomes 0 and
    // 3000000000 becomes 2147483647, where a plain cast could wrap.
    p.radiusMeters = int(std::clamp<qint64>(row.radiusMeters, 0, std::numeric_limits<int>::max()));
    return p;
}

} // namespace brindle
