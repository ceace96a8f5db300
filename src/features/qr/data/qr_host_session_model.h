#pragma once

#include "features/qr/domain/qr_host_session.h"

#include <QJsonObject>

#include <optional>

namespace brindle::QrHostSessionModel {

// The back end's answer to a session start: an id, a lease end and the session's own secret;
// none when one of them is missing, empty or of another type.
std::optional<QrHostStart> startFromJson(const QJsonObject &json);
// The new lease end of a heartbeat answer.
std::optional<QDateTime> leaseFromJson(const QJsonObject &json);

// A key longer than this is no secret a back end hands out.
constexpr qsizetype maxSecretLength = 1024;

} // namespace brindle::QrHostSessionModel
