/*
 * Declares the back-end access used by the repositories: an abstract source for sites, another for
 * check-in points, and an HTTP implementation of each. Arguments are taken by value because these
 * coroutines suspend, and a reference to a caller's temporary could dangle by the time they
 * resume.
 */
#pragma once

#include "core/network/http_client.h"
#include "features/sites/domain/site.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace brindle {

class SiteRemoteDatasource {
public:
    virtual ~SiteRemoteDatasource() = default;
    // The user's sites in the answer's order.
    virtual QCoro::Task<QList<Site>> getSites(QString tenantId) = 0;
};

class CheckInPointRemoteDatasource {
public:
    virtual ~CheckInPointRemoteDatasource() = default;
    // The request is made from `siteId` alone; `tenantId` is just copied into the points returned.
    virtual QCoro::Task<QList<CheckInPoint>> getBySite(QString siteId, QString tenantId) = 0;
};

class SiteRemoteDatasourceImpl final : public SiteRemoteDatasource {
public:
    explicit SiteRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<QList<Site>> getSites(QString tenantId) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

class CheckInPointRemoteDatasourceImpl final : public CheckInPointRemoteDatasource {
public:
    explicit CheckInPointRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<QList<CheckInPoint>> getBySite(QString siteId, QString tenantId) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace brindle
