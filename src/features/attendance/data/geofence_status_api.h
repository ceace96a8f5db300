#pragma once

#include "core/location/geofence.h"
#include "core/network/http_client.h"

#include <memory>

namespace brindle {

// Asks the back end whether a position is inside a site's geofences. Never fails: an unknown
// status is none.
class GeofenceStatusApi {
public:
    explicit GeofenceStatusApi(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<std::optional<GeofenceStatus>> check(QString siteId, double lat, double lng);

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace brindle
