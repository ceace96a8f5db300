#pragma once

#include "features/auth/domain/session.h"

#include <QJsonObject>

#include <stdexcept>

namespace brindle {

// A sign-in answer that cannot be read into a session.
class SessionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SessionModel {
// Builds a session from the sign-in answer; the tenant, permissions and apps come from the
// token's claims (read, not verified). Throws SessionFormatError when required members are
// missing or of the wrong type.
Session fromJson(const QJsonObject &json);
QJsonObject decodeJwtClaims(const QString &token);
} // namespace SessionModel

} // namespace brindle
