/*
 * Fetches a tenant's name and logo address, and then the logo image itself. fetchBrand asks by
 * slug and leaves the answer to parseBrand; the address it finds can go to fetchLogo, which
 * downloads the bytes and hands them to decodeLogo. Both fetches turn an HttpError into a failed
 * Result, and failed connections and timeouts become a network failure.
 */
#include "features/tenant/data/brand_api.h"

#include "core/error/exceptions.h"
#include "core/network/api_paths.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QImageReader>
#include <QJsonObject>

namespace brindle {

BrandInfo parseBrand(const QJsonValue &body, const QString &slug)
{
    const QJsonValue dataValue = body.toObject().value(QStringLiteral("data"));
    // A body or data member that is no object counts as an empty one, which gives no logo and the
    // slug as the name.
    const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();
    const QJsonValue tenantLogo = data.value(QStringLiteral("tenant_logo_url"));
    const QJsonValue orgLogo = data.value(QStringLiteral("org_logo_url"));
    const QJsonValue name = data.value(QStringLiteral("tenant_name"));
    // A member of the wrong type is an unreadable answer, not an absent one.
    for (const QJsonValue &v : {tenantLogo, orgLogo, name})
        if (!v.isUndefined() && !v.isNull() && !v.isString())
            throw std::runtime_error("a brand member is not text");
    BrandInfo info;
    // An empty tenant_logo_url falls back to org_logo_url, but an empty tenant_name is kept: the
    // slug stands in only for an absent or null one.
    if (tenantLogo.isString() && !tenantLogo.toString().isEmpty())
        info.logoUrl = tenantLogo.toString();
    else if (orgLogo.isString())
        info.logoUrl = orgLogo.toString();
    info.tenantName = name.isString() ? name.toString() : slug;
    return info;
}

QImage decodeLogo(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before read(), so an oversized logo is refused without decoding its
    // pixels. An image whose size cannot be told is refused too. The caller sees a null image in
    // both cases, as after a failed decode.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxLogoSide || size.height() > maxLogoSide)
        return {};
    return reader.read();
}

BrandApi::BrandApi(std::shared_ptr<HttpClient> bareClient, QUrl serviceBaseUrl)
    : m_client(std::move(bareClient)), m_base(std::move(serviceBaseUrl))
{
}

QCoro::Task<Result<BrandInfo>> BrandApi::fetchBrand(QString slug)
{
    auto client = m_client;
    HttpRequest request;
    request.path = m_base.toString(QUrl::StripTrailingSlash) + ApiPaths::brand;
    request.query.addQueryItem(QStringLiteral("subdomain"), slug);
    request.receiveTimeout = std::chrono::seconds(8);
    std::optional<Failure> failure;
    try {
        const HttpResponse response = co_await client->send(request);
        const BrandInfo info = parseBrand(response.body, slug);
        co_return Result<BrandInfo>::value(info);
    } catch (const HttpError &e) {
        using K = HttpError::Kind;
        // Tested before the status, so these kinds count as network failures whatever else the
        // error holds. Of the rest, a 503 becomes a server failure with the text "503" and that
        // status.
        if (e.kind() == K::ConnectionError || e.kind() == K::ConnectionTimeout || e.kind() == K::ReceiveTimeout)
            failure = Failure::network();
        else if (e.status() == 404)
            failure = Failure::tenantNotFound(tenantNotFoundMessage());
        else if (e.status())
            failure = Failure::server(QString::number(*e.status()), e.status());
        else
            failure = Failure::server(e.message().isEmpty() ? QStringLiteral("Brand API error") : e.message());
    } catch (const std::exception &) {
        // The exception parseBrand throws for a member of the wrong type ends here.
        failure = Failure::server(QStringLiteral("Brand API error"));
    }
    co_return Result<BrandInfo>::failure(*failure);
}

QCoro::Task<Result<QImage>> BrandApi::fetchLogo(QString url)
{
    auto client = m_client;
    const Failure unreadable = Failure::server(QCoreApplication::translate("BrandApi", "No se pudo cargar el logo del tenant"));
    // A refused address costs no request and gives the same failure as bytes that do not decode.
    if (!isAcceptableBaseUrl(QUrl(url)))
        co_return Result<QImage>::failure(unreadable);
    HttpRequest request;
    request.path = url;
    request.receiveTimeout = std::chrono::seconds(8);
    request.rawAnswer = true;
    std::optional<Failure> failure;
    try {
        const HttpResponse response = co_await client->send(request);
        const QImage image = decodeLogo(response.bytes);
        if (!image.isNull())
            co_return Result<QImage>::value(image);
        failure = unreadable;
    } catch (const HttpError &e) {
        using K = HttpError::Kind;
        const bool unreachable = e.kind() == K::ConnectionError || e.kind() == K::ConnectionTimeout || e.kind() == K::ReceiveTimeout;
        failure = unreachable ? Failure::network() : unreadable;
    }
    // Set on each path that gets here: by the null image or by the catch.
    co_return Result<QImage>::failure(*failure);
}

} // namespace brindle
