#include "features/attendance/data/geofence_status_api.h"

#include "core/network/api_paths.h"

#include <QJsonObject>

namespace brindle {

QCoro::Task<std::optional<GeofenceStatus>> GeofenceStatusApi::check(QString siteId, double lat, double lng)
{
    auto client = m_client;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), QString::number(lat, 'f', 7));
    query.addQueryItem(QStringLiteral("lng"), QString::number(lng, 'f', 7));
    try {
        const HttpResponse response = co_await client->get(ApiPaths::geofenceStatus(siteId), query);
        const QJsonValue data = response.body.toObject().value(QStringLiteral("data"));
        if (!data.isObject())
            co_return std::nullopt;
        const QJsonObject o = data.toObject();
        GeofenceStatus status;
        status.inside = o.value(QStringLiteral("inside")) == QJsonValue(true);
        status.hasGeofences = o.value(QStringLiteral("has_geofences")) == QJsonValue(true);
        if (o.value(QStringLiteral("geofence_name")).isString())
            status.geofenceName = o.value(QStringLiteral("geofence_name")).toString();
        co_return status;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace brindle
