#pragma once

#include "features/sites/data/site_local_datasource.h"
#include "features/sites/data/site_remote_datasource.h"
#include "features/sites/domain/site_repository.h"

namespace brindle {

// Cache first: the cached list at once with a refresh behind it, the back end's when nothing is
// cached. Every failure is a ServerFailure with its message.
class SiteRepositoryImpl final : public SiteRepository, public std::enable_shared_from_this<SiteRepositoryImpl> {
public:
    SiteRepositoryImpl(std::shared_ptr<SiteLocalDatasource> local, std::shared_ptr<SiteRemoteDatasource> remote,
                       QString tenantId);
    QCoro::Task<Result<QList<Site>>> getSites() override;
    QCoro::Task<Result<QList<Site>>> refreshSites() override;

private:
    std::shared_ptr<SiteLocalDatasource> m_local;
    std::shared_ptr<SiteRemoteDatasource> m_remote;
    QString m_tenantId;
};

class CheckInPointRepositoryImpl final : public CheckInPointRepository {
public:
    CheckInPointRepositoryImpl(std::shared_ptr<CheckInPointLocalDatasource> local,
                               std::shared_ptr<CheckInPointRemoteDatasource> remote, QString tenantId);
    QCoro::Task<Result<QList<CheckInPoint>>> getBySite(QString siteId) override;

private:
    std::shared_ptr<CheckInPointLocalDatasource> m_local;
    std::shared_ptr<CheckInPointRemoteDatasource> m_remote;
    QString m_tenantId;
};

} // namespace brindle
