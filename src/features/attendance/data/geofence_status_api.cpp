/*
 * Queries a site's geofence status for one position, turning any exception, from the request or
 * from reading the answer, into no status.
 */
#include "features/attendance/data/geofence_status_api.h"

#include "core/network/api_paths.h"
#include "features/attendance/data/geofence_status_model.h"

namespace brindle {

QCoro::Task<std::optional<GeofenceStatus>> GeofenceStatusApi::check(QString siteId, double lat, double lng)
{
    auto client = m_client;
    QUrlQuery query;
    // Fixed notation with seven decimals; the default six significant digits would cut -99.1332087
    // to -99.1332.
    query.addQueryItem(QStringLiteral("lat"), QString::number(lat, 'f', 7));
    query.addQueryItem(QStringLiteral("lng"), QString::number(lng, 'f', 7));
    try {
        const QString path = ApiPaths::geofenceStatus(siteId);
        const HttpResponse response = co_await client->get(path, query);
        co_return GeofenceStatusModel::fromAnswer(response.body);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace brindle
