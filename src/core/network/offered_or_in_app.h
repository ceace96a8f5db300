#pragma once

#include "core/error/exceptions.h"
#include "core/network/http_client.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace brindle {

// Whether a status answers that the back end has no such route at all.
inline bool isNotOffered(const HttpError &error)
{
    const auto status = error.status();
    return status == 404 || status == 405 || status == 501;
}

// The statuses a first ask reads as "not offered" rather than as a failure to report.
inline const QList<int> notOfferedStatuses{404, 405, 501};

// Sends an ask that names no id, the one that tells whether the back end offers a feature: "no
// such route" throws ServiceNotOfferedException, any other failure the usual data-layer exception.
QCoro::Task<HttpResponse> sendFirstAsk(std::shared_ptr<HttpClient> client, HttpRequest request);

// One feature's back end for a signed-in session: the tenant's own, unless its asks are answered
// with "no such service" (ServiceNotOfferedException) before it has served one; from then on the
// in-app back end serves the rest of the session. Only asks that name no id may throw that exception, so an
// unknown record is never mistaken for a missing service.
template <typename Datasource>
class OfferedOrInApp {
public:
    OfferedOrInApp(std::shared_ptr<Datasource> offered, std::shared_ptr<Datasource> inApp)
        : m_state(std::make_shared<State>(State{std::move(offered), std::move(inApp), false}))
    {
    }

    bool usesInApp() const { return m_state->usesInApp; }
    // Asked before the in-app back end takes over: false when the tenant's back end is known, from
    // an earlier session, to offer the feature, so that its "no such route" is a failure, not demo data.
    void setInAppAllowed(std::function<QCoro::Task<bool>()> allowed) { m_state->inAppAllowed = std::move(allowed); }
    // The back end has served one of these asks: it offers the feature.
    bool offered() const { return m_state->decided; }

    // `call` takes a data source and returns its task.
    template <typename T, typename Call>
    QCoro::Task<T> run(Call call) const
    {
        auto state = m_state; // the data source may go while this waits
        if (!state->usesInApp) {
            std::optional<int> notOffered;
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await call(*state->offered);
                    state->decided = true;
                    co_return;
                } else {
                    T result = co_await call(*state->offered);
                    state->decided = true;
                    co_return result;
                }
            } catch (const ServiceNotOfferedException &e) {
                notOffered = e.statusCode();
            }
            // Once the back end has served this feature, a later "no such route" is a failure of
            // that ask (a proxy, a moved route), not a reason to show demo data.
            if (state->decided)
                throw ServerException(messages::text(messages::serverError), notOffered);
            if (state->inAppAllowed && !state->usesInApp) {
                auto asking = state->inAppAllowed();
                const bool allowed = co_await std::move(asking);
                if (!allowed) // asked again next time: a change then waits rather than going anywhere
                    throw ServerException(messages::text(messages::serverError), notOffered);
            }
            state->usesInApp = true;
        }
        co_return co_await call(*state->inApp);
    }

    // For an ask that names an id (a change queued earlier), which cannot tell a missing service
    // from a missing record: `probe`, an ask that names none and returns QCoro::Task<>, decides
    // first where it goes.
    template <typename T, typename Probe, typename Call>
    QCoro::Task<T> runDecided(Probe probe, Call call) const
    {
        const OfferedOrInApp self = *this; // the data source may go while this waits
        if (!self.m_state->usesInApp && !self.m_state->decided) {
            // A probe the back end fails is no answer about this ask: it waits, uncounted, as
            // offline, rather than being refused for the probe's status. An expired session stays one.
            std::optional<QString> unanswered;
            try {
                auto probing = self.run<void>(std::move(probe));
                co_await std::move(probing);
            } catch (const ServerException &e) {
                if (e.statusCode() == 401)
                    throw;
                unanswered = e.message();
            }
            if (unanswered)
                throw NetworkException(*unanswered);
        }
        auto running = self.run<T>(std::move(call));
        co_return co_await std::move(running);
    }

private:
    struct State {
        std::shared_ptr<Datasource> offered;
        std::shared_ptr<Datasource> inApp;
        bool usesInApp;
        bool decided = false; // the back end has answered one of these asks
        std::function<QCoro::Task<bool>()> inAppAllowed;
    };
    std::shared_ptr<State> m_state;
};

} // namespace brindle
