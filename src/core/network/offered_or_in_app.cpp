/*
 * Sends a request and sorts its failure: statuses 404, 405 and 501 become
 * ServiceNotOfferedException, and other HttpErrors go through the default error table, which
 * always throws.
 */
#include "core/network/offered_or_in_app.h"

#include "core/network/http_error_mapping.h"

namespace brindle {

QCoro::Task<HttpResponse> sendFirstAsk(std::shared_ptr<HttpClient> client, HttpRequest request)
{
    request.quietStatuses = notOfferedStatuses;
    HttpResponse response;
    try {
        response = co_await client->send(request);
    } catch (const HttpError &e) {
        if (isNotOffered(e))
            throw ServiceNotOfferedException(e.status());
        throwDataLayerException(e, HttpErrorTable{});
    }
    co_return response;
}

} // namespace brindle
