#pragma once

#include "core/database/tables/check_in_points_table.h"
#include "core/util/json_text.h"
#include "core/database/tables/sites_table.h"
#include "features/sites/domain/site.h"

#include <QJsonObject>

namespace brindle {

// Conversions of a site between the back end's answer, the cache row and the entity.
namespace SiteModel {
Site fromJson(const QJsonObject &json, const QString &tenantId);
SitesTableCompanion toCompanion(const Site &site);
// A cached geofence that cannot be read is taken as none (and logged), so the list still shows.
Site fromRow(const SitesTableData &row);
} // namespace SiteModel

namespace CheckInPointModel {
CheckInPoint fromJson(const QJsonObject &json, const QString &tenantId);
CheckInPointsTableCompanion toCompanion(const CheckInPoint &point);
CheckInPoint fromRow(const CheckInPointsTableData &row);
// A radius from the back end in whole metres: the fraction dropped; 50 when absent, not a
// finite number, negative or beyond an int.
int radiusFrom(const QJsonValue &value);
} // namespace CheckInPointModel

} // namespace brindle
