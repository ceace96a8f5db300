/*
 * Passes site and check-in point reads from the blocs straight to the domain repositories: the
 * repository's own task is handed back, with its failures inside the Result. Ownership is shared,
 * so a running load can hold on to what it uses.
 */
#pragma once

#include "features/sites/domain/site_repository.h"

#include <memory>

namespace brindle {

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
