#pragma once

#include "core/platform/package_info.h"
#include "core/platform/secure_store.h"
#include "features/auth/domain/session.h"

#include <QHash>

#include <memory>

namespace brindle {

// The session, the biometric flag and the installed version in the secure key store.
class AuthLocalDatasource {
public:
    AuthLocalDatasource(std::shared_ptr<SecureStore> store, std::shared_ptr<PackageInfo> packageInfo);

    QCoro::Task<> saveSession(Session session);
    QCoro::Task<std::optional<Session>> getSession();
    QCoro::Task<> setBiometricEnabled(bool enabled);
    QCoro::Task<bool> isBiometricEnabled();
    QCoro::Task<> clearAll();
    // The version gate: forget everything stored when the app's version text changed.
    QCoro::Task<> clearSessionIfVersionChanged();

    // version + "+" + build number
    static QString versionText(const PackageInfo &info);

private:
    std::shared_ptr<SecureStore> m_store;
    std::shared_ptr<PackageInfo> m_packageInfo;
};

// The elements of a stored JSON array as texts; anything else (absent, empty, not an array)
// is the empty list.
QStringList readStringList(const std::optional<QString> &text);
// The session from the key chain's texts by key; none without an access token.
std::optional<Session> sessionFromStored(const QHash<QString, std::optional<QString>> &stored);

} // namespace brindle
