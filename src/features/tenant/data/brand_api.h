#pragma once

#include "core/error/result.h"
#include "core/network/http_client.h"

#include <memory>

namespace brindle {

struct BrandInfo {
    QString logoUrl; // may be empty
    QString tenantName;
    bool operator==(const BrandInfo &) const = default;
};

inline QString tenantNotFoundMessage()
{
    return QStringLiteral("Este ID de acceso no está registrado en Brindle, verifícalo");
}

// Reads the brand lookup's answer; throws std::runtime_error for a member of the wrong type.
BrandInfo parseBrand(const QJsonValue &body, const QString &slug);

// The tenant's brand, over a bare client (no token, no log, no message bar). Never throws.
class BrandApi {
public:
    BrandApi(std::shared_ptr<HttpClient> bareClient, QUrl serviceBaseUrl);
    QCoro::Task<Result<BrandInfo>> fetchBrand(QString slug);

private:
    std::shared_ptr<HttpClient> m_client;
    QUrl m_base;
};

} // namespace brindle
