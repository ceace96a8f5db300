/*
 * Turns a session into nine text entries of the secure store and back, and empties the store on
 * sign-out or after an app update. A sign-out is first marked through PendingSignOut, then the
 * store is erased, then the mark is removed, so an erase that fails in between is taken up again
 * by the next call that reads or saves a session or runs the version gate. The coroutines start by
 * copying the shared pointer to the store or to the mark into a local, which keeps that object
 * alive across their awaits.
 */
#include "features/auth/data/auth_local_datasource.h"

#include "core/platform/secure_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcAuthStore, "brindle.auth.store")

namespace brindle {

AuthLocalDatasource::AuthLocalDatasource(std::shared_ptr<SecureStore> store, std::shared_ptr<PackageInfo> packageInfo,
                                         std::shared_ptr<const PendingSignOut> owed)
    : m_store(std::move(store)), m_packageInfo(std::move(packageInfo)), m_owed(std::move(owed))
{
    // The member is tested because the parameter has already been moved from and is empty by now.
    if (!m_owed)
        throw std::invalid_argument("AuthLocalDatasource needs a place to keep an owed sign-out");
}

QString AuthLocalDatasource::versionText(const PackageInfo &info)
{
    // Version 1.4.0 with build 12 gives "1.4.0+12", so a new build number alone also trips the
    // version gate.
    return info.version() + QLatin1Char('+') + info.buildNumber();
}

static QString jsonList(const QStringList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList readStringList(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    // Text that does not parse gives a null document, which is not an array, so a damaged entry
    // reads as an empty list instead of throwing.
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray())
        return {};
    QStringList out;
    for (const QJsonValue &v : doc.array())
        out << (v.isString() ? v.toString() : v.toVariant().toString());
    return out;
}

QCoro::Task<> AuthLocalDatasource::saveSession(Session s)
{
    auto store = m_store;
    // A new session never lands among the remains of one whose sign-out is still owed.
    co_await completeOwedSignOut();
    // All nine writes start together; each is awaited before the session counts as saved.
    std::vector<QCoro::Task<>> writes;
    writes.push_back(store->write(keys::accessToken, s.accessToken));
    writes.push_back(store->write(keys::refreshToken, s.refreshToken));
    writes.push_back(store->write(keys::userId, QString::number(s.userId)));
    writes.push_back(store->write(keys::displayName, s.displayName));
    writes.push_back(store->write(keys::username, s.username));
    writes.push_back(store->write(keys::tenantId, s.tenantId));
    writes.push_back(store->write(keys::expiresIn, QString::number(s.expiresIn)));
    writes.push_back(store->write(keys::permissions, jsonList(s.permissions)));
    writes.push_back(store->write(keys::apps, jsonList(s.apps)));
    for (auto &w : writes)
        co_await w;
}

QCoro::Task<std::optional<Session>> AuthLocalDatasource::getSession()
{
    auto store = m_store;
    if (m_owed->isOwed()) {
        co_await completeOwedSignOut();
        co_return std::nullopt;
    }
    // The token decides whether there is a session, so it is read first and the other eight reads
    // are skipped without it.
    const auto token = co_await store->read(keys::accessToken);
    if (!token)
        co_return std::nullopt;
    QHash<QString, std::optional<QString>> stored{{keys::accessToken, token}};
    // named, not temporaries of the awaits: GCC 12 mishandles those
    const QStringList others{keys::userId,   keys::displayName,  keys::username,    keys::tenantId,
                             keys::expiresIn, keys::refreshToken, keys::permissions, keys::apps};
    for (const QString &key : others) {
        const std::optional<QString> value = co_await store->read(key);
        stored.insert(key, value);
    }
    co_return sessionFromStored(stored);
}

std::optional<Session> sessionFromStored(const QHash<QString, std::optional<QString>> &stored)
{
    // A key missing from the hash and a key held without a value both come out as nullopt.
    const auto text = [&stored](const QString &key) { return stored.value(key, std::nullopt); };
    const auto token = text(keys::accessToken);
    if (!token)
        return std::nullopt;
    Session s;
    s.accessToken = *token;
    const auto userId = text(keys::userId);
    const auto expiresIn = text(keys::expiresIn);
    s.userId = userId ? userId->toLongLong() : 0; // 0 when not a number
    s.displayName = text(keys::displayName).value_or(QString());
    s.username = text(keys::username).value_or(QString());
    s.tenantId = text(keys::tenantId).value_or(QString());
    s.expiresIn = expiresIn ? expiresIn->toLongLong() : 0;
    s.refreshToken = text(keys::refreshToken);
    s.permissions = readStringList(text(keys::permissions));
    s.apps = readStringList(text(keys::apps));
    return s;
}

QCoro::Task<> AuthLocalDatasource::setBiometricEnabled(bool enabled)
{
    auto store = m_store;
    co_await store->write(keys::biometricEnabled, enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<bool> AuthLocalDatasource::isBiometricEnabled()
{
    auto store = m_store;
    const auto flag = co_await store->read(keys::biometricEnabled);
    // Compares with the exact text that setBiometricEnabled writes; an absent entry or any other
    // text reads as false.
    co_return flag == QStringLiteral("true");
}

QCoro::Task<> AuthLocalDatasource::eraseAll()
{
    auto store = m_store;
    // Taken before the first await, so the member is not touched after the coroutine has been
    // suspended.
    const QString version = versionText(*m_packageInfo);
    co_await store->deleteAll();
    // The running version stays recorded: without it the next start's gate would wipe a
    // session signed in after this sign-out.
    co_await store->write(keys::appVersion, version);
}

QCoro::Task<> AuthLocalDatasource::clearAll()
{
    auto owed = m_owed;
    // Owed before the erase starts: a store that refuses, or a process that ends half-way,
    // leaves the mark, and the next start finishes the sign-out before it opens any session.
    bool marked = false;
    try {
        owed->owe();
        marked = true;
    } catch (const std::exception &e) {
        qCWarning(lcAuthStore) << "the sign-out could not be noted on the disk:" << e.what();
    }
    try {
        co_await eraseAll();
    } catch (const SecureStoreException &e) {
        // With the mark on the disk the refusal is only logged and the call ends normally, so the
        // caller sees a completed sign-out; without the mark the exception is what tells the
        // caller that the erase failed.
        if (!marked)
            throw;
        qCWarning(lcAuthStore) << "the key store refused the sign-out; it is completed at the next start:" << e.what();
        co_return;
    }
    if (!owed->settle())
        qCWarning(lcAuthStore) << "the owed sign-out could not be cleared; the next start erases the key store again";
}

QCoro::Task<> AuthLocalDatasource::completeOwedSignOut()
{
    auto owed = m_owed;
    if (!owed->isOwed())
        co_return;
    // An exception here skips settle(), so the mark stays and the next call tries again.
    co_await eraseAll();
    if (!owed->settle())
        qCWarning(lcAuthStore) << "the owed sign-out could not be cleared; the next start erases the key store again";
}

QCoro::Task<> AuthLocalDatasource::clearSessionIfVersionChanged()
{
    auto store = m_store;
    co_await completeOwedSignOut();
    const QString current = versionText(*m_packageInfo);
    const auto stored = co_await store->read(keys::appVersion);
    // A store with no version entry yields nullopt, which differs from the current text, so it is
    // wiped too. After an owed sign-out the texts match, since eraseAll has just written the
    // version, and no second wipe follows.
    if (stored == current)
        co_return;
    // Erase first, record second: if the erase throws, the new version is not recorded, so the
    // next gate finds the mismatch again and retries.
    co_await store->deleteAll();
    co_await store->write(keys::appVersion, current);
}

} // namespace brindle
