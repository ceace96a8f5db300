#include "features/sites/data/site_local_datasource.h"

namespace brindle {

QCoro::Task<std::vector<SitesTableData>> SiteLocalDatasource::getAll(QString tenantId)
{
    auto db = m_db;
    co_return co_await db->sitesTable().select(Where().eq("tenant_id", tenantId), OrderBy{QStringLiteral("name")});
}

QCoro::Task<> SiteLocalDatasource::replaceAll(QString tenantId, std::vector<SitesTableCompanion> rows)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [tenantId, rows](Transaction &tx) {
        tx.remove<SitesTable>(Where().eq("tenant_id", tenantId));
        tx.insertAllOrUpdate<SitesTable>(rows);
    };
    co_await db->batch(work);
}

QCoro::Task<std::vector<CheckInPointsTableData>> CheckInPointLocalDatasource::getBySite(QString siteId, QString tenantId)
{
    auto db = m_db;
    co_return co_await db->checkInPointsTable().select(Where().eq("tenant_id", tenantId).eq("site_id", siteId),
                                                       OrderBy{QStringLiteral("name")});
}

QCoro::Task<> CheckInPointLocalDatasource::upsertAll(std::vector<CheckInPointsTableCompanion> rows)
{
    auto db = m_db;
    std::function<void(Transaction &)> work = [rows](Transaction &tx) { tx.insertAllOrUpdate<CheckInPointsTable>(rows); };
    co_await db->batch(work);
}

QCoro::Task<> forgetCachedSites(std::shared_ptr<AppDatabase> db)
{
    std::function<void(Transaction &)> work = [](Transaction &tx) {
        tx.remove<SitesTable>(Where());
        tx.remove<CheckInPointsTable>(Where());
    };
    co_await db->batch(work);
}

} // namespace brindle
