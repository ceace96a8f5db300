#pragma once

#include "core/platform/package_info.h"
#include "core/platform/secure_store.h"
#include "features/auth/data/pending_sign_out.h"
#include "features/auth/domain/session.h"

#include <QHash>

#include <memory>

namespace brindle {

// The session, the biometric flag and the installed version in the secure key store. A sign-out
// the store refused is owed (`owed`) and completed before any session is read or written again.
class AuthLocalDatasource {
public:
    AuthLocalDatasource(std::shared_ptr<SecureStore> store, std::shared_ptr<PackageInfo> packageInfo,
                        std::shared_ptr<const PendingSignOut> owed);

    QCoro::Task<> saveSession(Session session);
    // While a sign-out is owed it is completed first and the answer is none; it throws while
    // the store still refuses.
    QCoro::Task<std::optional<Session>> getSession();
    QCoro::Task<> setBiometricEnabled(bool enabled);
    QCoro::Task<bool> isBiometricEnabled();
    // The sign-out: everything but the running version goes. Completes once the store is empty,
    // or once the sign-out is owed on the disk; throws only when it is neither.
    QCoro::Task<> clearAll();
    // Completes an owed sign-out; throws while the store refuses it.
    QCoro::Task<> completeOwedSignOut();
    // The version gate, after any owed sign-out: forget everything stored when the app's version
    // text changed.
    QCoro::Task<> clearSessionIfVersionChanged();

    // version + "+" + build number
    static QString versionText(const PackageInfo &info);

private:
    QCoro::Task<> eraseAll();

    std::shared_ptr<SecureStore> m_store;
    std::shared_ptr<PackageInfo> m_packageInfo;
    std::shared_ptr<const PendingSignOut> m_owed;
};

// The elements of a stored JSON array as texts; anything else (absent, empty, not an array)
// is the empty list.
QStringList readStringList(const std::optional<QString> &text);
// The session from the key chain's texts by key; none without an access token.
std::optional<Session> sessionFromStored(const QHash<QString, std::optional<QString>> &stored);

} // namespace brindle
