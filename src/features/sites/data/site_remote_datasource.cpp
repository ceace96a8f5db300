/*
 * Fetches sites and check-in points over HTTP and builds entities from the answers. Both methods
 * go the same way: get the body, have an HttpError translated through the method's own table, then
 * convert each list item, adding the tenant id passed in.
 */
#include "features/sites/data/site_remote_datasource.h"

#include "core/error/exceptions.h"
#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/network/json_answer.h"
#include "features/sites/data/site_model.h"

#include <QJsonArray>

namespace brindle {

QCoro::Task<QList<Site>> SiteRemoteDatasourceImpl::getSites(QString tenantId)
{
    // `unauthorized` keeps its default here, unlike in the check-in points' table, so the two
    // calls can treat a 401 differently.
    static const HttpErrorTable table{.clientErrorsAsOffline = true, .serverMessage = false};
    auto client = m_client;
    HttpResponse response;
    try {
        response = co_await client->get(ApiPaths::sitesMine);
    } catch (const HttpError &e) {
        // Has to throw: if it returned, the empty response would go on to listItems().
        throwDataLayerException(e, table);
    }
    QList<Site> sites;
    try {
        for (const QJsonObject &item : listItems(response.body, response.status))
            sites.append(SiteModel::fromJson(item, tenantId));
    } catch (const GeofenceFormatError &) {
        // One unreadable geofence fails the whole answer, so refreshSites() does not replace the
        // cache with a partial list.
        throw UnreadableAnswerException(response.status);
    }
    co_return sites;
}

QCoro::Task<QList<CheckInPoint>> CheckInPointRemoteDatasourceImpl::getBySite(QString siteId, QString tenantId)
{
    // A 401 is not singled out here: like every status below 500 it reads as no connection.
    static const HttpErrorTable table{.unauthorized = std::nullopt, .clientErrorsAsOffline = true, .serverMessage = false};
    auto client = m_client;
    HttpResponse response;
    const QString path = ApiPaths::checkInPoints(siteId);
    try {
        response = co_await client->get(path);
    } catch (const HttpError &e) {
        throwDataLayerException(e, table);
    }
    QList<CheckInPoint> points;
    try {
        for (const QJsonObject &item : listItems(response.body, response.status))
            points.append(CheckInPointModel::fromJson(item, tenantId));
    } catch (const GeofenceFormatError &) {
        throw UnreadableAnswerException(response.status);
    }
    co_return points;
}

} // namespace brindle
