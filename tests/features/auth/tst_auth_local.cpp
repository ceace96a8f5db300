/*
 * Checks what the sign-in code keeps on the device: the stored session, the version gate, the
 * biometric lock and a sign-out that could not be finished. The tests put an AuthLocalDatasource,
 * alone or inside an AuthRepositoryImpl, over an in-memory store that can be told to fail, a fake
 * package version and a temporary folder for the owed sign-out. Coroutines are run to their end
 * with waitForTask, so each step is complete before the store is examined. A restart is played by
 * building a new datasource over the same store and folder, then running the version gate before
 * reading the session.
 */
#include "core/async/wait_for.h"
#include "core/network/api_hooks.h"
#include "core/network/api_paths.h"
#include "core/platform/secure_keys.h"
#include "features/auth/data/auth_local_datasource.h"
#include "features/auth/data/auth_repository_impl.h"
#include "dev_server.h"
#include "support/dev_settings.h"
#include "support/fakes.h"

#include <QtTest>

using namespace brindle;

namespace {
// Has no refresh token and an empty apps list, so a round trip also covers absent and empty
// values.
Session sampleSession()
{
    Session s;
    s.userId = 42;
    s.displayName = QStringLiteral("Ana");
    s.username = QStringLiteral("ana");
    s.accessToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.signature");
    s.expiresIn = 3600;
    s.tenantId = QStringLiteral("t-1");
    s.permissions = {QStringLiteral("attendance.read")};
    s.apps = {};
    return s;
}

// The owed sign-out in a folder of its own.
std::shared_ptr<const PendingSignOut> owedIn(const QString &folder)
{
    // Each call makes a new object, so what one datasource leaves for the next has to pass through
    // the folder.
    return std::make_shared<const PendingSignOut>(folder);
}
} // namespace

class TstAuthLocal : public QObject {
    Q_OBJECT
private slots:
    // The running version is always "1.2.0+7", the version and build number joined by "+". A
    // difference in either part wipes the store, and so does a missing entry.
    void versionGate_data()
    {
        QTest::addColumn<QString>("stored"); // "<absent>" for none
        QTest::addColumn<bool>("wiped");
        QTest::newRow("first start") << "<absent>" << true;
        QTest::newRow("same version") << "1.2.0+7" << false;
        QTest::newRow("new build number") << "1.2.0+6" << true;
        QTest::newRow("new version") << "1.1.0+7" << true;
    }
    void versionGate()
    {
        QFETCH(QString, stored);
        QFETCH(bool, wiped);
        auto store = std::make_shared<test::InMemorySecureStore>();
        // The marker leaves the key out altogether, which is not the same as storing an empty
        // text.
        if (stored != QLatin1String("<absent>"))
            store->values.insert(keys::appVersion, stored);
        store->values.insert(keys::accessToken, QStringLiteral("tok"));
        store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        store->values.insert(keys::biometricEnabled, QStringLiteral("true"));
        QTemporaryDir dir;
        AuthLocalDatasource local(store, std::make_shared<test::FakePackageInfo>("1.2.0", "7"), owedIn(dir.path()));
        waitForTask(local.clearSessionIfVersionChanged());
        // The running version is recorded in every row, so the next start of the same build finds
        // a match and keeps the session.
        QCOMPARE(store->values.value(keys::appVersion), QStringLiteral("1.2.0+7"));
        // Kept, the store holds the version and the three entries above, 4 in all. Wiped, it holds
        // the version alone, also on a first start, where the gate adds that entry itself.
        QCOMPARE(store->values.size(), wiped ? 1 : 4);
    }

    void sessionRoundTripAndLenientRestore()
    {
        auto store = std::make_shared<test::InMemorySecureStore>();
        QTemporaryDir dir;
        AuthLocalDatasource local(store, std::make_shared<test::FakePackageInfo>("1", "1"), owedIn(dir.path()));
        // Left from an earlier session. Saving must remove it, or the new session would be
        // restored with the old one's refresh token.
        store->values.insert(keys::refreshToken, QStringLiteral("old"));
        waitForTask(local.saveSession(sampleSession()));
        QVERIFY(!store->values.contains(keys::refreshToken)); // a session without one removes it
        QCOMPARE(waitForTask(local.getSession()), std::optional<Session>(sampleSession()));

        // Damages three entries in different ways. A user id that is no number reads as 0,
        // permissions holding an object instead of a list read as empty, and the number 3 among
        // the apps becomes the text "3". The rest of the session is still restored.
        store->values.insert(keys::userId, QStringLiteral("not-a-number"));
        store->values.insert(keys::permissions, QStringLiteral("{\"a\": 1}"));
        store->values.insert(keys::apps, QStringLiteral("[\"attendance\", 3]"));
        const auto restored = waitForTask(local.getSession());
        QCOMPARE(restored->userId, 0);
        QVERIFY(restored->permissions.isEmpty());
        QCOMPARE(restored->apps, (QStringList{"attendance", "3"}));

        // The access token decides whether there is a session: without it nothing is restored,
        // although the other entries are still there.
        store->values.remove(keys::accessToken);
        QCOMPARE(waitForTask(local.getSession()), std::nullopt);
    }

    // The lock needs the flag and a device that can check biometrics; a flag the store cannot
    // read counts as set, so a stored session is never opened unlocked by a failing key chain.
    void biometricLockNeedsFlagAndDevice_data()
    {
        QTest::addColumn<QString>("flag"); // "<unreadable>": the store fails the read
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("locked");
        QTest::newRow("flag and device") << "true" << "biometrics" << true;
        QTest::newRow("device lost biometrics") << "true" << "none enrolled" << false;
        QTest::newRow("flag off") << "false" << "biometrics" << false;
        QTest::newRow("flag unreadable") << "<unreadable>" << "biometrics" << true;
        QTest::newRow("flag unreadable, no biometric hardware") << "<unreadable>" << "no hardware" << false;
    }
    void biometricLockNeedsFlagAndDevice()
    {
        QFETCH(QString, flag);
        QFETCH(QString, device);
        QFETCH(bool, locked);
        auto store = std::make_shared<test::InMemorySecureStore>();
        // The failure is a switch on the whole store, so no flag is inserted in this case.
        if (flag == QLatin1String("<unreadable>"))
            store->failing = true;
        else
            store->values.insert(keys::biometricEnabled, flag);
        auto platform = std::make_shared<test::FakeBiometricPlatform>();
        // The device text sets two switches: "biometrics" turns both on, "none enrolled" leaves
        // the hardware supported but unable to check, and "no hardware" turns both off.
        platform->supported = device != QLatin1String("no hardware");
        platform->canCheck = device == QLatin1String("biometrics");
        QTemporaryDir dir;
        // The remote side is null because asking for the lock needs the local store and the
        // biometric service, not the network.
        AuthRepositoryImpl repo(nullptr,
                                std::make_shared<AuthLocalDatasource>(store, std::make_shared<test::FakePackageInfo>("1", "1"),
                                                                      owedIn(dir.path())),
                                std::make_shared<BiometricService>(platform));
        // Expected for both unreadable rows, also the one without hardware, so the flag is read
        // and the warning given even where the device alone would rule out a lock.
        if (store->failing)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("biometric flag could not be read")));
        // An unreadable flag still has to come back as a value. A failure would make valueOrThrow
        // throw here.
        QCOMPARE(waitForTask(repo.isBiometricLockEnabled()).valueOrThrow(), locked);
    }

    void biometricsAbsentOrFailingAnswerFalse()
    {
        // A service without a platform answers false to both questions, which lets the sign-in and
        // sign-out tests below pass a null platform.
        BiometricService none(nullptr);
        QCOMPARE(waitForTask(none.isAvailable()), false);
        QCOMPARE(waitForTask(none.authenticate()), false);
        auto platform = std::make_shared<test::FakeBiometricPlatform>();
        platform->supported = false;
        BiometricService unsupported(platform);
        QCOMPARE(waitForTask(unsupported.isAvailable()), false);
    }

    // Whatever goes wrong in a sign-in comes back as a failure with the words the screen shows.
    void signInOutcomes_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the back end's own
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<QString>("failure");   // empty: signed in
        const QString unreadable = QStringLiteral("No se pudo leer la respuesta del servidor. Intenta de nuevo.");
        QTest::newRow("signed in") << QByteArray() << false << QString();
        QTest::newRow("answer not an object") << QByteArray("[1]") << false << unreadable;
        QTest::newRow("answer without user_id") << QByteArray(R"({"access_token": "x", "expires_in": 60})") << false << unreadable;
        // Here the back end accepts the sign-in and only the saving fails. The whole sign-in then
        // counts as failed, so nobody is signed in with a session that a restart would lose.
        QTest::newRow("key store refuses the session") << QByteArray() << true << messages::keyStoreNotResponding;
    }
    void signInOutcomes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, storeFails);
        QFETCH(QString, failure);
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        dev::DevServer server{test::plainDevSettings()};
        server.start();
        // Status 200 makes the request itself succeed, so the failure has to come from reading the
        // body.
        if (!answer.isEmpty())
            server.forceAnswer(ApiPaths::login, 200, answer, "application/json");
        // The API client gets a store of its own that keeps working. Only the session's store
        // fails, so the expected message can be traced to saving the session.
        auto clientStore = std::make_shared<test::InMemorySecureStore>();
        auto store = std::make_shared<test::InMemorySecureStore>();
        store->failing = storeFails;
        QTemporaryDir dir;
        AuthRepositoryImpl repo(
            std::make_shared<AuthRemoteDatasourceImpl>(createApiClient(server.baseUrl(), clientStore, [](const QString &) {})),
            std::make_shared<AuthLocalDatasource>(store, std::make_shared<test::FakePackageInfo>("1", "1"), owedIn(dir.path())),
            std::make_shared<BiometricService>(nullptr));
        const Result<Session> result = waitForTask(repo.login(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026")));
        if (failure.isEmpty()) {
            QCOMPARE(result.valueOrThrow().username, QStringLiteral("trabajador"));
            // What login returns and what was stored must be equal, field by field as Session
            // compares them.
            QCOMPARE(waitForTask(repo.getSession()).valueOrThrow(), std::optional<Session>(result.valueOrThrow()));
        } else {
            QCOMPARE(result.failureValue().message(), failure);
        }
    }

    void logoutEmptiesTheStoreButTheVersion()
    {
        auto store = std::make_shared<test::InMemorySecureStore>();
        store->values.insert(keys::appVersion, QStringLiteral("1+1"));
        store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        QTemporaryDir dir;
        AuthRepositoryImpl repo(nullptr,
                                std::make_shared<AuthLocalDatasource>(store, std::make_shared<test::FakePackageInfo>("1", "1"),
                                                                      owedIn(dir.path())),
                                std::make_shared<BiometricService>(nullptr));
        QVERIFY(waitForTask(repo.logout()).isValue());
        // everything goes but the running version, so a later sign-in survives a restart
        QCOMPARE(store->values.keys(), QStringList{keys::appVersion});
        // The value matters as well as the key: a changed version would make the gate wipe the
        // next session.
        QCOMPARE(store->values.value(keys::appVersion), QStringLiteral("1+1"));
    }

    // A sign-out the key store refuses is owed on the disk and finished at the next start, which
    // then opens no session; it is reported as done only when it is.
    void signOutTheStoreRefuses_data()
    {
        // The rows cover all four combinations. Either a working store or a writable folder is
        // enough for a sign-out to count as done; it fails when both are missing.
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("store answers") << false << true << true;
        QTest::newRow("store refuses: owed") << true << true << true;
        QTest::newRow("store refuses, nowhere to note it") << true << false << false;
        QTest::newRow("store answers, nowhere to note it") << false << false << true;
    }
    void signOutTheStoreRefuses()
    {
        QFETCH(bool, storeRefuses);
        QFETCH(bool, folderWritable);
        QFETCH(bool, signedOut);
        QTemporaryDir dir;
        // A plain file where a folder is needed: no directory can be created beneath it, whatever
        // rights the test runs with.
        QFile blocker(dir.filePath(QStringLiteral("a-file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        const QString folder = folderWritable ? dir.filePath(QStringLiteral("data")) : blocker.fileName() + QStringLiteral("/data");
        auto store = std::make_shared<test::InMemorySecureStore>();
        auto version = std::make_shared<test::FakePackageInfo>("1", "1");
        // Builds a fresh datasource over the same store, version and folder, so that each call
        // stands for another start of the app.
        auto local = [&] { return std::make_shared<AuthLocalDatasource>(store, version, owedIn(folder)); };
        store->values.insert(keys::appVersion, QStringLiteral("1+1"));
        store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        waitForTask(local()->saveSession(sampleSession()));

        // Set only after the session has been saved, since saving needs a working store.
        store->failing = storeRefuses;
        AuthRepositoryImpl repo(nullptr, local(), std::make_shared<BiometricService>(nullptr));
        const Result<Unit> out = waitForTask(repo.logout());
        // An owed sign-out is reported as a success even though the session is still in the store
        // at this point.
        QCOMPARE(out.isValue(), signedOut);
        if (!signedOut)
            QCOMPARE(out.failureValue().message(), messages::keyStoreNotResponding);

        // The next start, with the store answering again: the gate first, then the session check.
        store->failing = false;
        auto next = local();
        // The stored version equals the running one, so a version change is no reason to wipe
        // here. In the owed row it is the note in the folder that makes the gate empty the store,
        // which is why the gate has to run before getSession.
        waitForTask(next->clearSessionIfVersionChanged());
        // Where the sign-out was reported as failed, the session is expected to be there still, in
        // line with what the user was told.
        QCOMPARE(waitForTask(next->getSession()).has_value(), !signedOut);
        if (!signedOut)
            return;
        QCOMPARE(store->values.keys(), QStringList{keys::appVersion});
        // Settled for good: a later sign-in survives the start after it.
        waitForTask(next->saveSession(sampleSession()));
        // A third start. Had the owed note outlived the second one, the gate would wipe the newly
        // saved session too.
        auto later = local();
        waitForTask(later->clearSessionIfVersionChanged());
        QCOMPARE(waitForTask(later->getSession()), std::optional<Session>(sampleSession()));
    }

    void sessionTextMasksTokens()
    {
        Session s = sampleSession();
        // The sample has no refresh token, so one is set to have both kinds of token in play. The
        // user id and display name stay readable in the text.
        s.refreshToken = QStringLiteral("refresh-secret-value");
        const QString text = s.toString();
        QVERIFY(text.startsWith(QLatin1String("Session(userId: 42, displayName: Ana")));
        QVERIFY(!text.contains(s.accessToken));
        QVERIFY(!text.contains(QLatin1String("refresh-secret-value")));
    }
};

QTEST_GUILESS_MAIN(TstAuthLocal)
#include "tst_auth_local.moc"
