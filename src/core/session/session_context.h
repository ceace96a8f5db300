#pragma once

#include "core/database/app_database.h"
#include "core/database/owner.h"
#include "core/error/user_error_sink.h"
#include "core/location/location_service.h"
#include "core/network/http_client.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/outbox_handler.h"
#include "core/util/notice.h"

#include <memory>

namespace brindle {

// What every feature's composition entry is given for one signed-in session.
struct SessionContext {
    std::shared_ptr<AppDatabase> db;
    // The session's client: its failures show a bar, and an expired token signs the session out.
    std::shared_ptr<HttpClient> api;
    // The same credentials without those hooks, for asks whose failure must show nothing.
    std::shared_ptr<HttpClient> quiet;
    // The back end's time as its answers tell it (none: the device's own clock).
    std::shared_ptr<TrustedClock> clock;
    EntryOwner owner;
    // Closed when the session ends: cache writes after it are dropped.
    std::shared_ptr<SessionGate> cacheGate;
    std::shared_ptr<ConnectivityMonitor> connectivity;
    std::shared_ptr<LocationService> location;
    Notify notify;
    std::weak_ptr<UserErrorSink> errors;
    // A supervisor's session starts on the supervision screens, a worker's on their own records.
    bool supervisor = false;
    // The stacks start loading what the first screens show; off for tools and tests that drive
    // a stack by hand.
    bool warmUp = true;
};

// A feature's queued changes and who sends them.
struct OutboxFeature {
    QString feature;
    std::shared_ptr<OutboxHandler> handler;
};

} // namespace brindle
