/*
 * Builds the site and check-in point state machines over repositories that pair a local with a
 * remote data source, and closes them one after the other.
 */
#include "features/sites/sites_stack.h"

#include "features/sites/data/site_repository_impl.h"

namespace brindle {

SitesStack makeSitesStack(const SessionContext &c)
{
    const QString tenantId = c.owner.tenantId;
    SitesStack s;
    s.sites = std::make_shared<SiteBloc>(std::make_shared<SiteUseCases>(std::make_shared<SiteRepositoryImpl>(
        std::make_shared<SiteLocalDatasource>(c.db, c.owner, c.cacheGate),
        std::make_shared<SiteRemoteDatasourceImpl>(c.api), tenantId)));
    // Set before any event is added, so the warm-up load already runs with the sink in place.
    s.sites->setErrorSink(c.errors);
    s.points = std::make_shared<CheckInPointBloc>(std::make_shared<CheckInPointUseCases>(
        std::make_shared<CheckInPointRepositoryImpl>(std::make_shared<CheckInPointLocalDatasource>(c.db, c.owner, c.cacheGate),
                                                     std::make_shared<CheckInPointRemoteDatasourceImpl>(c.api), tenantId)));
    s.points->setErrorSink(c.errors);
    s.network = c.connectivity;
    // Without warmUp the list stays in SiteInitial until someone adds an event.
    if (c.warmUp)
        s.sites->add(SiteLoadRequested{});
    return s;
}

QCoro::Task<> SitesStack::close() const
{
    // Local references keep both blocs alive across the awaits, and nothing after the first await
    // reads this struct again.
    auto s = sites;
    auto p = points;
    if (s)
        co_await s->close();
    if (p)
        co_await p->close();
}

} // namespace brindle
