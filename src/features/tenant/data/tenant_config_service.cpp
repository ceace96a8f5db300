#include "features/tenant/data/tenant_config_service.h"

#include "core/platform/secure_keys.h"

namespace brindle {

TenantConfigService::TenantConfigService(std::shared_ptr<SecureStore> store, std::shared_ptr<BrandApi> brandApi)
    : m_store(std::move(store)), m_brandApi(std::move(brandApi))
{
}

QCoro::Task<Result<Unit>> TenantConfigService::refreshLogo(QString slug)
{
    auto store = m_store;
    auto api = m_brandApi;
    const Result<BrandInfo> brand = co_await api->fetchBrand(slug);
    if (brand.isFailure())
        co_return Result<Unit>::failure(brand.failureValue());
    const BrandInfo info = brand.valueOrThrow();
    // A tenant without any logo counts as unknown.
    if (info.logoUrl.isEmpty())
        co_return Result<Unit>::failure(Failure::tenantNotFound(tenantNotFoundMessage()));
    // The logo is fetched like any request: over https, or plain http on loopback only. Any other
    // is no logo; the tenant is still known.
    if (isAcceptableBaseUrl(QUrl(info.logoUrl)))
        co_await store->write(keys::tenantLogoUrl, info.logoUrl);
    else
        co_await store->remove(keys::tenantLogoUrl);
    co_await store->write(keys::tenantName, info.tenantName);
    co_return Result<Unit>::value(unit);
}

QCoro::Task<Result<QImage>> TenantConfigService::fetchLogo(QString url)
{
    return m_brandApi->fetchLogo(std::move(url));
}

QCoro::Task<bool> TenantConfigService::hasTenant()
{
    auto store = m_store;
    const auto slug = co_await store->read(keys::tenantSlug);
    co_return slug && !slug->isEmpty();
}

QCoro::Task<> TenantConfigService::saveSlug(QString slug)
{
    auto store = m_store;
    co_await store->write(keys::tenantSlug, slug.trimmed().toLower());
}

QCoro::Task<std::optional<QString>> TenantConfigService::getSlug()
{
    return m_store->read(keys::tenantSlug);
}

QCoro::Task<std::optional<QString>> TenantConfigService::getLogoUrl()
{
    auto store = m_store;
    const std::optional<QString> url = co_await store->read(keys::tenantLogoUrl);
    // One stored before the check above existed is not loaded either.
    if (url && !isAcceptableBaseUrl(QUrl(*url)))
        co_return std::nullopt;
    co_return url;
}

QCoro::Task<std::optional<QString>> TenantConfigService::getTenantName()
{
    return m_store->read(keys::tenantName);
}

QCoro::Task<> TenantConfigService::clear()
{
    auto store = m_store;
    co_await store->remove(keys::tenantSlug);
    co_await store->remove(keys::tenantLogoUrl);
    co_await store->remove(keys::tenantName);
}

} // namespace brindle
