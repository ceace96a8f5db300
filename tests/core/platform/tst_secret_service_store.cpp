/*
 * Exercises SecretServiceStore against a live key store: round trips, separation between accounts,
 * overlapping writes and the loss of the service. Each store gets a random account, so the tests
 * can share one keyring without seeing each other's entries or those left by earlier runs. The
 * last test kills the service the others rely on, and test functions run in declaration order, so
 * new ones belong above it.
 */
#include "core/async/wait_for.h"
#include "core/platform/linux/secret_service_store.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <QtTest>

#include <csignal>

using namespace brindle;

// Runs against a real gnome-keyring in a private D-Bus session (see support/with-keyring.sh).
class TstSecretServiceStore : public QObject {
    Q_OBJECT

    static QString freshAccount() { return QStringLiteral("brindle_test_") + QUuid::createUuid().toString(QUuid::Id128); }

    // Asks the bus daemon, not the key store, about the owner of org.freedesktop.secrets. Only
    // standard output is returned, so a failed call gives text in which neither use below finds
    // what it looks for.
    static QString busCall(const QString &method)
    {
        QProcess p;
        p.start(QStringLiteral("dbus-send"), {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus." + method, "string:org.freedesktop.secrets"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Stops this session's key store service, as a crash of it would.
    static bool stopService()
    {
        const auto pid = QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(busCall("GetConnectionUnixProcessID"));
        // The match is checked first because an empty capture would convert to 0, and kill with
        // pid 0 signals the caller's own process group.
        if (!pid.hasMatch() || ::kill(pid.captured(1).toInt(), SIGTERM) != 0)
            return false;
        // SIGTERM only requests the exit, so this polls until the bus reports that the name has no
        // owner, and gives false on timeout.
        return QTest::qWaitFor([] { return busCall("NameHasOwner").contains(QLatin1String("false")); });
    }

private slots:
    void readAfterWriteReplaceAndRemove()
    {
        SecretServiceStore store(freshAccount());
        // A key that was never written reads as nullopt and does not throw.
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::nullopt);
        waitForTask(store.write(QStringLiteral("tenant_slug"), QStringLiteral("demo")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::optional<QString>(QStringLiteral("demo")));
        waitForTask(store.write(QStringLiteral("tenant_slug"), QStringLiteral("ñandú ✓")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::optional<QString>(QStringLiteral("ñandú ✓")));
        // writing none removes; removing an absent key is fine
        waitForTask(store.write(QStringLiteral("tenant_slug"), std::nullopt));
        QCOMPARE(waitForTask(store.read(QStringLiteral("tenant_slug"))), std::nullopt);
        waitForTask(store.remove(QStringLiteral("tenant_slug")));
    }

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
        // Both accounts hold access_token, so a deletion that matched on the key alone would show
        // here.
        QCOMPARE(waitForTask(other.read(QStringLiteral("access_token"))), std::optional<QString>(QStringLiteral("keep")));
    }

    void concurrentWritesAllComplete()
    {
        SecretServiceStore store(freshAccount());
        std::vector<QCoro::Task<>> writes;
        // All nine writes are created before any is awaited, so they can overlap. The values
        // differ (key3 gets 33), which exposes one stored under the wrong key.
        for (int i = 0; i < 9; ++i)
            writes.push_back(store.write(QStringLiteral("key%1").arg(i), QString::number(i * 11)));
        for (auto &w : writes)
            waitForTask(std::move(w));
        for (int i = 0; i < 9; ++i)
            QCOMPARE(waitForTask(store.read(QStringLiteral("key%1").arg(i))), std::optional<QString>(QString::number(i * 11)));
    }

    // Last: it stops the session's service. Every later call fails, none answers "absent": a
    // restarted service would come up with its key chain locked, and a request would go out
    // without its session.
    void serviceStoppedMidSession()
    {
        SecretServiceStore store(freshAccount());
        // Written while the service is up, so the entry exists and a later nullopt would be a
        // false answer.
        waitForTask(store.write(QStringLiteral("access_token"), QStringLiteral("tok")));
        QVERIFY(stopService());
        // The second read checks that the store still throws after its first failure.
        for (int i = 0; i < 2; ++i)
            QVERIFY_THROWS_EXCEPTION(SecureStoreException, waitForTask(store.read(QStringLiteral("access_token"))));
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, waitForTask(store.deleteAll()));
    }
};

QTEST_GUILESS_MAIN(TstSecretServiceStore)
#include "tst_secret_service_store.moc"
