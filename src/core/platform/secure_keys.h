/*
 * Defines the names under which session, tenant and user values are kept in the secure store, as
 * inline constants shared by the files that include them.
 */
#pragma once

#include <QString>

// Keys of the secure key store. Every part of the app addresses the same store with these.
namespace brindle::keys {
// These texts identify items already saved on devices: changing one makes the old value
// unreachable under the new name, though deleteAll still removes it. Values are stored as text, so
// numbers and flags need converting.
inline const QString appVersion = QStringLiteral("app_version");
inline const QString tenantSlug = QStringLiteral("tenant_slug");
inline const QString tenantLogoUrl = QStringLiteral("tenant_logo_url");
inline const QString tenantName = QStringLiteral("tenant_name");
inline const QString accessToken = QStringLiteral("access_token");
inline const QString refreshToken = QStringLiteral("refresh_token");
inline const QString userId = QStringLiteral("user_id");
inline const QString displayName = QStringLiteral("display_name");
inline const QString username = QStringLiteral("username");
inline const QString tenantId = QStringLiteral("tenant_id");
inline const QString expiresIn = QStringLiteral("expires_in");
inline const QString permissions = QStringLiteral("permissions");
inline const QString apps = QStringLiteral("apps");
inline const QString biometricEnabled = QStringLiteral("biometric_enabled");
} // namespace brindle::keys
