/*
 * Exercises the secret store through its asynchronous interface, with waitForTask turning each
 * task into a plain result. Each test makes its own random account, so entries left by an earlier
 * run or another test cannot change what it reads. The tests cover a single key's life, the
 * separation between accounts, and several writes in flight together.
 */
#include "core/async/wait_for.h"
#include "core/platform/linux/secret_service_store.h"

#include <QUuid>
#include <QtTest>

using namespace brindle;

// Runs against a real gnome-keyring in a private D-Bus session (see support/with-keyring.sh).
class TstSecretServiceStore : public QObject {
    Q_OBJECT

    static QString freshAccount() { return QStringLiteral("brindle_test_") + QUuid::createUuid().toString(QUuid::Id128); }

private slots:
    void readAfterWriteReplaceAndRemove()
    {
        SecretServiceStore store(freshAccount());
        // A key that was never written reads as nullopt rather than as an error.
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::nullopt);
        waitForTask(store.write(QStringLiteral("tenant_slug"), QStringLiteral("demo")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::optional<QString>(QStringLiteral("demo")));
        // Writing an existing key replaces its value, and the non-ASCII text shows that the
        // encoding survives the round trip.
        waitForTask(store.write(QStringLiteral("tenant_slug"), QStringLiteral("ñandú ✓")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::optional<QString>(QStringLiteral("ñandú ✓")));
        // writing none removes; removing an absent key is fine
        waitForTask(store.write(QStringLiteral("tenant_slug"), std::nullopt));
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::nullopt);
        waitForTask(store.remove(QStringLiteral("tenant_slug")));
    }

    // Both stores hold an access_token entry in the same keyring, so the account alone tells them
    // apart. A deletion that matched on the key would take the other account's value too.
    void deleteAllEmptiesOnlyThisAccount()
    {
        SecretServiceStore app(freshAccount());
        SecretServiceStore other(freshAccount());
        const QStringList keys{"app_version", "tenant_slug", "tenant_name", "access_token", "biometric_enabled"};
        for (const auto &k : keys)
            waitForTask(app.write(k, QStringLiteral("v-") + k));
        waitForTask(other.write(QStringLiteral("access_token"), QStringLiteral("keep")));
        waitForTask(app.deleteAll());
        for (const auto &k : keys)
            QCOMPARE(waitForTask(app.read(k)), std::nullopt);
        QCOMPARE(waitForTask(other.read(QStringLiteral("access_token"))), std::optional<QString>(QStringLiteral("keep")));
    }

    void concurrentWritesAllComplete()
    {
        SecretServiceStore store(freshAccount());
        // The tasks are collected first and awaited afterwards. QCoro tasks start when they are
        // created, so the nine writes overlap instead of running one after another.
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 9; ++i)
            writes.push_back(store.write(QStringLiteral("key%1").arg(i), QString::number(i * 11)));
        for (auto &w : writes)
            waitForTask(std::move(w));
        // Each key has its own value, for example key3 holds "33", so a write that landed under
        // the wrong key shows up here.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(waitForTask(store.read(QStringLiteral("key%1").arg(i))), std::optional<QString>(QString::number(i * 11)));
    }
};

QTEST_GUILESS_MAIN(TstSecretServiceStore)
#include "tst_secret_service_store.moc"
