#pragma once

#include "core/error/result.h"
#include "features/sites/domain/site.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace brindle {

class SiteRepository {
public:
    virtual ~SiteRepository() = default;
    // The cached sites at once (refreshed in the background), or the back end's when none are cached.
    virtual QCoro::Task<Result<QList<Site>>> getSites() = 0;
    virtual QCoro::Task<Result<QList<Site>>> refreshSites() = 0;
};

class CheckInPointRepository {
public:
    virtual ~CheckInPointRepository() = default;
    virtual QCoro::Task<Result<QList<CheckInPoint>>> getBySite(QString siteId) = 0;
};

class SiteUseCases {
public:
    explicit SiteUseCases(std::shared_ptr<SiteRepository> repository) : m_repo(std::move(repository)) {}
    QCoro::Task<Result<QList<Site>>> getSites() { return m_repo->getSites(); }
    QCoro::Task<Result<QList<Site>>> refreshSites() { return m_repo->refreshSites(); }

private:
    std::shared_ptr<SiteRepository> m_repo;
};

class CheckInPointUseCases {
public:
    explicit CheckInPointUseCases(std::shared_ptr<CheckInPointRepository> repository) : m_repo(std::move(repository)) {}
    QCoro::Task<Result<QList<CheckInPoint>>> getBySite(QString siteId) { return m_repo->getBySite(std::move(siteId)); }

private:
    std::shared_ptr<CheckInPointRepository> m_repo;
};

} // namespace brindle
