/*
 * Keeps the sites and check-in points cached for one tenant and user, and removes them at
 * sign-out. ownedBy() filters the reads and deletes, and the write methods stamp the same owner on
 * their rows, so later reads find them. The classes' writes run as batches that look at the
 * session gate.
 */
#include "features/sites/data/site_local_datasource.h"

namespace brindle {

static Where ownedBy(const EntryOwner &owner)
{
    return Where().eq("tenant_id", owner.tenantId).eq("user_id", owner.userId);
}

QCoro::Task<std::vector<SitesTableData>> SiteLocalDatasource::getAll()
{
    auto db = m_db;
    // Named before the await: GCC 12 destroys a temporary of an await expression twice.
    const Where mine = ownedBy(m_owner);
    const OrderBy byName{QStringLiteral("name")};
    co_return co_await db->sitesTable().select(mine, byName);
}

QCoro::Task<> SiteLocalDatasource::replaceAll(std::vector<SitesTableCompanion> rows)
{
    auto db = m_db;
    // SiteModel::toCompanion() leaves the user id unset; without this step ownedBy() would not
    // match the stored rows.
    for (SitesTableCompanion &row : rows) {
        row.tenantId = m_owner.tenantId;
        row.userId = m_owner.userId;
    }
    std::function<void(Transaction &)> work = [owner = m_owner, gate = m_gate, rows](Transaction &tx) {
        // Asked when the batch runs, not when it is requested: a refresh that finishes after
        // sign-out must not put rows back.
        if (gate->isClosed())
            return;
        // With A and B cached and an answer of B and C, this leaves B and C; an empty answer
        // empties the owner's cache.
        tx.remove<SitesTable>(ownedBy(owner));
        tx.insertAllOrUpdate<SitesTable>(rows);
    };
    co_await db->batch(work);
}

QCoro::Task<std::vector<CheckInPointsTableData>> CheckInPointLocalDatasource::getBySite(QString siteId)
{
    auto db = m_db;
    Where mine = ownedBy(m_owner);
    mine.eq("site_id", siteId);
    const OrderBy byName{QStringLiteral("name")};
    co_return co_await db->checkInPointsTable().select(mine, byName);
}

QCoro::Task<> CheckInPointLocalDatasource::upsertAll(std::vector<CheckInPointsTableCompanion> rows)
{
    auto db = m_db;
    for (CheckInPointsTableCompanion &row : rows) {
        row.tenantId = m_owner.tenantId;
        row.userId = m_owner.userId;
    }
    std::function<void(Transaction &)> work = [gate = m_gate, rows](Transaction &tx) {
        // Nothing is removed first: with A and B cached, an answer of B and C leaves all three.
        if (!gate->isClosed())
            tx.insertAllOrUpdate<CheckInPointsTable>(rows);
    };
    co_await db->batch(work);
}

QCoro::Task<> forgetCachedSites(std::shared_ptr<AppDatabase> db, EntryOwner owner)
{
    // Only theirs: the next user may already have signed in and cached their own.
    std::function<void(Transaction &)> work = [owner](Transaction &tx) {
        tx.remove<SitesTable>(ownedBy(owner));
        tx.remove<CheckInPointsTable>(ownedBy(owner));
    };
    co_await db->batch(work);
}

} // namespace brindle
