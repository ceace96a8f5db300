/*
 * Reads the start and heartbeat answers of the host back end, giving no value when a required
 * field is unusable.
 */
#include "features/qr/data/qr_host_session_model.h"

#include "core/util/json_fields.h"

namespace brindle::QrHostSessionModel {

std::optional<QrHostStart> startFromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    const auto sessionId = id(json, "id");
    const auto expiresAt = moment(json, "expires_at");
    const auto secret = text(json, "secret");
    // An overlong secret rejects the whole answer too: a length of 1024 passes, 1025 does not.
    if (!sessionId || !expiresAt || !secret || secret->isEmpty() || secret->size() > maxSecretLength)
        return std::nullopt;
    return QrHostStart{*sessionId, *expiresAt, *secret};
}

std::optional<QDateTime> leaseFromJson(const QJsonObject &json)
{
    return JsonFields::moment(json, "expires_at");
}

} // namespace brindle::QrHostSessionModel
