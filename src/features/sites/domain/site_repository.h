#pragma once

#include "core/error/result.h"
#include "features/sites/domain/site.h"

#include <QCoro/QCoroTask>
#include <QList>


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

} // namespace brindle
