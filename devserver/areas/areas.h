#pragma once

// The back end's endpoints, one file per area of the app.
#include "dev_server.h"
#include "dev_store.h"
#include "router.h"

namespace brindle::dev {

// What the areas keep between requests besides the store.
struct ServerState {
    FailureThrottle accountFailures{5};
    FailureThrottle peerFailures{20};
    QHash<QString, QByteArray> logos; // drawn at the first request for each
};

inline bool isLoopback(const QHostAddress &a)
{
    return a.isLoopback() || a.isEqual(QHostAddress::LocalHost, QHostAddress::ConvertV4MappedToIPv4);
}

void addAdminRoutes(Router &router);
void addAuthRoutes(Router &router);
void addAttendanceRoutes(Router &router);
void addSupervisionRoutes(Router &router);
void addTeamRoutes(Router &router);
void addWorkOrderRoutes(Router &router);
void addQrHostRoutes(Router &router);

// The caller a request's bearer token names, or the 401 / 403 that refuses it.
std::variant<Caller, Reply> authenticate(Call &call);

// A QR check-in's token judged against the point's host sessions and the shared secret; the
// refusal, or none when it is valid.
std::optional<Reply> verifyQr(const Call &call, const QJsonObject &body, const std::optional<QString> &pointId,
                              const QDateTime &claimed);

} // namespace brindle::dev
