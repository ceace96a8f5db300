/*
 * Answers from the cache when it holds rows and from the back end when it does not, renewing the
 * cache behind a cached answer. Fetched entities are stored before they are returned, and results
 * leave through asServerFailure(). Since a refresh can outlive the call that started it, the
 * coroutines work on shared pointers of their own instead of on members.
 */
#include "features/sites/data/site_repository_impl.h"

#include "core/error/guard.h"
#include "features/sites/data/site_model.h"

namespace brindle {

namespace {

// The sites' one reading of a failure: every error, unreadable answers included, is a
// ServerFailure carrying its message.
template<typename Op>
auto asServerFailure(Op op) -> decltype(guard(op))
{
    auto result = co_await guard(op, Origin::Remote);
    // Just the message is carried over, so callers cannot tell a failed cache read from a network
    // error by the kind of failure.
    if (result.isFailure())
        result = decltype(result)::failure(Failure::server(result.failureValue().message()));
    co_return result;
}

QCoro::Task<> refreshInBackground(std::shared_ptr<SiteRepositoryImpl> repository)
{
    // The parameter lives in the coroutine's frame and keeps the repository alive until the
    // refresh ends. The result is dropped.
    co_await repository->refreshSites();
}

} // namespace

SiteRepositoryImpl::SiteRepositoryImpl(std::shared_ptr<SiteLocalDatasource> local,
                                       std::shared_ptr<SiteRemoteDatasource> remote, QString tenantId)
    : m_local(std::move(local)), m_remote(std::move(remote)), m_tenantId(std::move(tenantId))
{
}

QCoro::Task<Result<QList<Site>>> SiteRepositoryImpl::refreshSites()
{
    auto local = m_local;
    auto remote = m_remote;
    const QString tenantId = m_tenantId;
    // The captures of a coroutine lambda live in the closure, not in the coroutine's frame;
    // asServerFailure() takes `op` by value and so keeps them alive until the work is done.
    auto op = [local, remote, tenantId]() -> QCoro::Task<QList<Site>> {
        const QList<Site> sites = co_await remote->getSites(tenantId);
        std::vector<SitesTableCompanion> rows;
        for (const Site &s : sites)
            rows.push_back(SiteModel::toCompanion(s));
        // Part of the same guarded operation: if storing throws, the refresh is a failure although
        // the sites were fetched.
        co_await local->replaceAll(rows);
        co_return sites;
    };
    co_return co_await asServerFailure(op);
}

QCoro::Task<Result<QList<Site>>> SiteRepositoryImpl::getSites()
{
    // Requires the repository to be owned by a shared_ptr; otherwise shared_from_this() throws.
    auto self = shared_from_this();
    auto local = m_local;
    auto readCache = [local]() -> QCoro::Task<QList<Site>> {
        const auto rows = co_await local->getAll();
        QList<Site> sites;
        for (const auto &row : rows)
            sites.append(SiteModel::fromRow(row));
        co_return sites;
    };
    const Result<QList<Site>> cached = co_await asServerFailure(readCache);
    // A cache that cannot be read is reported at once, without asking the back end.
    if (cached.isFailure())
        co_return cached;
    // An empty cache does not tell "not fetched yet" from "no sites", so a user without sites
    // waits for the back end at each load.
    if (cached.valueOrThrow().isEmpty()) {
        const Result<QList<Site>> fresh = co_await self->refreshSites();
        co_return fresh;
    }
    // Refreshed behind the cached list; its outcome reaches the screen at the next load.
    refreshInBackground(self);
    co_return cached;
}

CheckInPointRepositoryImpl::CheckInPointRepositoryImpl(std::shared_ptr<CheckInPointLocalDatasource> local,
                                                       std::shared_ptr<CheckInPointRemoteDatasource> remote,
                                                       QString tenantId)
    : m_local(std::move(local)), m_remote(std::move(remote)), m_tenantId(std::move(tenantId))
{
}

static QCoro::Task<QList<CheckInPoint>> fetchAndStore(std::shared_ptr<CheckInPointLocalDatasource> local,
                                                      std::shared_ptr<CheckInPointRemoteDatasource> remote,
                                                      QString siteId, QString tenantId)
{
    // If the fetch throws, nothing is written and the cached points stay as they were.
    const QList<CheckInPoint> points = co_await remote->getBySite(siteId, tenantId);
    std::vector<CheckInPointsTableCompanion> rows;
    for (const CheckInPoint &p : points)
        rows.push_back(CheckInPointModel::toCompanion(p));
    co_await local->upsertAll(rows);
    co_return points;
}

// Nothing of a background refresh is reported; the next load shows what it stored.
static QCoro::Task<> refreshQuietly(std::shared_ptr<CheckInPointLocalDatasource> local,
                                    std::shared_ptr<CheckInPointRemoteDatasource> remote, QString siteId,
                                    QString tenantId)
{
    // Not a coroutine itself: it passes its captures by value into fetchAndStore(), whose frame
    // then owns them.
    auto op = [local, remote, siteId, tenantId] { return fetchAndStore(local, remote, siteId, tenantId); };
    // The guard turns an error into a result, which is discarded because no caller waits for it.
    co_await guard(op, Origin::Remote);
}

QCoro::Task<Result<QList<CheckInPoint>>> CheckInPointRepositoryImpl::getBySite(QString siteId)
{
    auto local = m_local;
    auto remote = m_remote;
    const QString tenantId = m_tenantId;
    auto op = [local, remote, siteId, tenantId]() -> QCoro::Task<QList<CheckInPoint>> {
        const auto rows = co_await local->getBySite(siteId);
        // With nothing cached for this site the caller waits for the fetch, and its failure
        // becomes the caller's result.
        if (rows.empty())
            co_return co_await fetchAndStore(local, remote, siteId, tenantId);
        // Not awaited. `rows` has already been read, so whatever the refresh stores does not
        // change this answer.
        refreshQuietly(local, remote, siteId, tenantId);
        QList<CheckInPoint> points;
        for (const auto &row : rows)
            points.append(CheckInPointModel::fromRow(row));
        co_return points;
    };
    co_return co_await asServerFailure(op);
}

} // namespace brindle
