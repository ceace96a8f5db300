#pragma once

#include "core/platform/secure_store.h"

#include <memory>

namespace brindle {

// The organisation's access ID and brand as stored in the secure key store.
class TenantConfigService {
public:
    explicit TenantConfigService(std::shared_ptr<SecureStore> store);

    QCoro::Task<bool> hasTenant();
    QCoro::Task<> saveSlug(QString slug);
    QCoro::Task<std::optional<QString>> getSlug();
    QCoro::Task<std::optional<QString>> getLogoUrl();
    QCoro::Task<std::optional<QString>> getTenantName();
    QCoro::Task<> clear();

private:
    std::shared_ptr<SecureStore> m_store;
};

} // namespace brindle
