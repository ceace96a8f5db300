#pragma once

#include "core/platform/secure_store.h"
#include "features/tenant/data/brand_api.h"

#include <memory>

namespace brindle {

// The organisation's access ID and brand as stored in the secure key store.
class TenantConfigService {
public:
    TenantConfigService(std::shared_ptr<SecureStore> store, std::shared_ptr<BrandApi> brandApi);

    QCoro::Task<bool> hasTenant();
    QCoro::Task<> saveSlug(QString slug);
    QCoro::Task<std::optional<QString>> getSlug();
    // None unless it is https, or plain http on loopback.
    QCoro::Task<std::optional<QString>> getLogoUrl();
    QCoro::Task<std::optional<QString>> getTenantName();
    QCoro::Task<> clear();
    // Looks the brand up and stores its name, and its logo URL when it may be loaded.
    QCoro::Task<Result<Unit>> refreshLogo(QString slug);
    // The picture of a logo URL as getLogoUrl gives it.
    QCoro::Task<Result<QImage>> fetchLogo(QString url);

private:
    std::shared_ptr<SecureStore> m_store;
    std::shared_ptr<BrandApi> m_brandApi;
};

} // namespace brindle
