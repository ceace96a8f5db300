#pragma once

#include "core/error/result.h"
#include "core/network/http_client.h"

#include <QCoreApplication>
#include <QImage>

#include <memory>

namespace brindle {

struct BrandInfo {
    QString logoUrl; // may be empty
    QString tenantName;
    bool operator==(const BrandInfo &) const = default;
};

inline QString tenantNotFoundMessage()
{
    return QCoreApplication::translate("BrandApi", "Este ID de acceso no está registrado en Brindle, verifícalo");
}

// Reads the brand lookup's answer; throws std::runtime_error for a member of the wrong type.
BrandInfo parseBrand(const QJsonValue &body, const QString &slug);

// The largest logo decoded, a side: a small file can declare a picture that fills memory.
inline constexpr int maxLogoSide = 2048;

// A logo's picture from its bytes; null when they are not one, or one larger than the above.
QImage decodeLogo(const QByteArray &bytes);

// The tenant's brand, over a bare client (no token, no log, no message bar). Never throws.
class BrandApi {
public:
    BrandApi(std::shared_ptr<HttpClient> bareClient, QUrl serviceBaseUrl);
    QCoro::Task<Result<BrandInfo>> fetchBrand(QString slug);
    // The logo at `url` (https, or plain http on loopback), read as every answer is: within the
    // client's cap, redirects within its origin only. Never throws.
    QCoro::Task<Result<QImage>> fetchLogo(QString url);

private:
    std::shared_ptr<HttpClient> m_client;
    QUrl m_base;
};

} // namespace brindle
