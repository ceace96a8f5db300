#pragma once

#include "core/database/app_database.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace brindle {

// The per-tenant cache of the user's sites.
class SiteLocalDatasource {
public:
    explicit SiteLocalDatasource(std::shared_ptr<AppDatabase> db) : m_db(std::move(db)) {}
    // Ordered by name.
    QCoro::Task<std::vector<SitesTableData>> getAll(QString tenantId);
    // The tenant's rows become exactly `rows`, in one transaction.
    QCoro::Task<> replaceAll(QString tenantId, std::vector<SitesTableCompanion> rows);

private:
    std::shared_ptr<AppDatabase> m_db;
};

// The per-tenant, per-site cache of check-in points; rows are only ever added or updated.
class CheckInPointLocalDatasource {
public:
    explicit CheckInPointLocalDatasource(std::shared_ptr<AppDatabase> db) : m_db(std::move(db)) {}
    // Ordered by name.
    QCoro::Task<std::vector<CheckInPointsTableData>> getBySite(QString siteId, QString tenantId);
    QCoro::Task<> upsertAll(std::vector<CheckInPointsTableCompanion> rows);

private:
    std::shared_ptr<AppDatabase> m_db;
};

// Forgets every cached site and point: the list belongs to the user who signed out.
QCoro::Task<> forgetCachedSites(std::shared_ptr<AppDatabase> db);

} // namespace brindle
