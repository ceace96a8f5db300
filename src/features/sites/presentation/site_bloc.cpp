/*
 * Answers load and refresh requests for sites, and load requests for check-in points, by awaiting
 * the use cases and publishing each result as a state. A failed result becomes an error state
 * carrying its message, except where an earlier state is worth keeping. The two helpers reduce a
 * check-in point state to its list or its error text.
 */
#include "features/sites/presentation/site_bloc.h"

namespace brindle {

QCoro::Task<> SiteBloc::onEvent(SiteEvent event)
{
    // The coroutine frame holds its own reference, so the use cases outlive each suspension below.
    auto useCases = m_useCases;
    if (std::holds_alternative<SiteLoadRequested>(event)) {
        publish(SiteLoading{});
        const Result<QList<Site>> first = co_await useCases->getSites();
        publish(first.isValue() ? SiteState(SiteLoaded{first.valueOrThrow()}) : SiteState(SiteError{first.failureValue().message()}));
        // The cached list shows first; the back end's follows when it answers.
        const Result<QList<Site>> fresh = co_await useCases->refreshSites();
        // A failed refresh publishes nothing here: the cached list, or the error from reading it,
        // stays in place.
        if (fresh.isValue())
            publish(SiteLoaded{fresh.valueOrThrow()});
        co_return;
    }
    // A plain refresh publishes no SiteLoading, so the old list stays up until the answer; a
    // failure then replaces it with the error.
    const Result<QList<Site>> fresh = co_await useCases->refreshSites();
    publish(fresh.isValue() ? SiteState(SiteLoaded{fresh.valueOrThrow()}) : SiteState(SiteError{fresh.failureValue().message()}));
}

QList<CheckInPoint> loadedPointsOf(const CheckInPointState &state)
{
    const auto *loaded = std::get_if<CheckInPointLoaded>(&state);
    // An empty result may mean no points, still loading or an error; the caller needs the state
    // itself to tell them apart.
    return loaded ? loaded->points : QList<CheckInPoint>();
}

QString pointsErrorOf(const CheckInPointState &state)
{
    const auto *error = std::get_if<CheckInPointError>(&state);
    return error ? error->message : QString();
}

QCoro::Task<> CheckInPointBloc::onEvent(CheckInPointEvent event)
{
    auto useCases = m_useCases;
    const QString siteId = std::get<CheckInPointLoadRequested>(event).siteId;
    const quint64 request = ++m_latest;
    publish(CheckInPointLoading{siteId});
    const Result<QList<CheckInPoint>> result = co_await useCases->getBySite(siteId);
    // If site A's load is request 1 and site B's is request 2, A's late answer finds m_latest at 2
    // and is dropped, whether it succeeded or failed.
    if (request != m_latest)
        co_return;
    publish(result.isValue() ? CheckInPointState(CheckInPointLoaded{siteId, result.valueOrThrow()})
                             : CheckInPointState(CheckInPointError{siteId, result.failureValue().message()}));
}

} // namespace brindle
