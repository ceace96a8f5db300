#pragma once

#include "core/database/app_database.h"
#include "core/database/owner.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace brindle {

// One user's cache of their tenant's sites. Rows of other users are never read or written.
class SiteLocalDatasource {
public:
    // `gate`: once closed, writes are dropped (the session has ended).
    SiteLocalDatasource(std::shared_ptr<AppDatabase> db, EntryOwner owner,
                        std::shared_ptr<SessionGate> gate = std::make_shared<SessionGate>())
        : m_db(std::move(db)), m_owner(std::move(owner)), m_gate(std::move(gate))
    {
    }
    // Ordered by name.
    QCoro::Task<std::vector<SitesTableData>> getAll();
    // The owner's rows become exactly `rows` (stored under the owner), in one transaction.
    QCoro::Task<> replaceAll(std::vector<SitesTableCompanion> rows);

private:
    std::shared_ptr<AppDatabase> m_db;
    EntryOwner m_owner;
    std::shared_ptr<SessionGate> m_gate;
};

// One user's cache of check-in points, per site; rows are only ever added or updated.
class CheckInPointLocalDatasource {
public:
    CheckInPointLocalDatasource(std::shared_ptr<AppDatabase> db, EntryOwner owner,
                                std::shared_ptr<SessionGate> gate = std::make_shared<SessionGate>())
        : m_db(std::move(db)), m_owner(std::move(owner)), m_gate(std::move(gate))
    {
    }
    // Ordered by name.
    QCoro::Task<std::vector<CheckInPointsTableData>> getBySite(QString siteId);
    QCoro::Task<> upsertAll(std::vector<CheckInPointsTableCompanion> rows);

private:
    std::shared_ptr<AppDatabase> m_db;
    EntryOwner m_owner;
    std::shared_ptr<SessionGate> m_gate;
};

// Forgets the cached sites and points of `owner`, who signed out.
QCoro::Task<> forgetCachedSites(std::shared_ptr<AppDatabase> db, EntryOwner owner);

} // namespace brindle
