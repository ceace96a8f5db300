/*
 * Drives the application's root from a cold start to its end, with fakes for the key store,
 * biometrics and connectivity and a temporary data folder. A test fills the Platform's store
 * first, then starts either an App alone or the whole AppRuntime, which adds the version gate and
 * the window. It waits for the screen to settle and checks both the screen and what is left in the
 * store or on disk. Keeping one Platform across several starts is how a restart is played, and
 * asynchronous shutdown is waited for before the objects go.
 */
#include "core/async/wait_for.h"
#include "core/error/guard.h"
#include "core/platform/secure_keys.h"
#include "features/auth/presentation/auth_bloc.h"
#include "app/bundled_images.h"
#include "root/app_runtime.h"
#include "support/access_audit.h"
#include "support/fakes.h"
#include "support/file_modes.h"
#include "support/ui_driver.h"

#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace brindle;

namespace {

// A key store whose tenant lookup answers only when the test opens the gate.
class GatedTenantStore final : public SecureStore {
public:
    // Public so that a test can plant or inspect values without passing the gate.
    std::shared_ptr<test::InMemorySecureStore> inner = std::make_shared<test::InMemorySecureStore>();
    test::Latch gate;
    // Counts tenant reads that got past the gate, the proof that a suspended read really went on.
    int tenantAnswers = 0;
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The coroutine keeps its own reference to the inner store while it is suspended. The gate
        // and the counter are still members, so this object must outlive the read as well.
        auto store = inner;
        const bool tenant = key == keys::tenantSlug;
        // Other keys are answered without waiting, so the auth state can settle while the tenant
        // is still unknown.
        if (tenant)
            co_await gate.wait();
        auto value = co_await store->read(key);
        if (tenant)
            ++tenantAnswers;
        co_return value;
    }
    QCoro::Task<> write(QString k, std::optional<QString> v) override { return inner->write(k, v); }
    QCoro::Task<> remove(QString k) override { return inner->remove(k); }
    QCoro::Task<> deleteAll() override { return inner->deleteAll(); }
};

// What survives a restart in these tests: store, biometrics and data folder are shared by each
// PlatformServices made here, so a second start finds what the first one left.
struct Platform {
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::shared_ptr<test::FakeBiometricPlatform> biometrics = std::make_shared<test::FakeBiometricPlatform>();
    std::shared_ptr<test::TempAppDataDirectory> dir = std::make_shared<test::TempAppDataDirectory>();

    // Without an argument the Platform's own store is used; a test passes another one to control
    // when reads are answered.
    PlatformServices services(std::shared_ptr<SecureStore> keyStore = nullptr) const
    {
        PlatformServices s;
        s.secureStore = keyStore ? keyStore : store;
        s.biometrics = biometrics;
        s.appDataDirectory = dir;
        // Version and build together become the stored text "1.0.0+1", which the tests plant when
        // a start must count as the same install.
        s.packageInfo = std::make_shared<test::FakePackageInfo>("1.0.0", "1");
        s.connectivity = std::make_shared<test::FakeConnectivity>();
        return s;
    }
    // Writes straight into the map, so it works even while the store is set to fail. The tenant is
    // left out on purpose of the session keys and has to be planted separately.
    void storeSession(bool biometricFlag)
    {
        store->values.insert(keys::accessToken, QStringLiteral("token"));
        store->values.insert(keys::userId, QStringLiteral("5"));
        store->values.insert(keys::displayName, QStringLiteral("Luis"));
        store->values.insert(keys::biometricEnabled, biometricFlag ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

// The screen once the splash is gone (or "splash" when it never goes within 5 s).
// Nothing here talks to a back end; a loopback address keeps it that way.
AppSettings loopbackSettings()
{
    AppSettings s;
    s.apiBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    // Log lines are dropped.
    s.logSink = [](const QString &) {};
    return s;
}

// qWait runs the event loop between looks, which the pending coroutines need to go on. After the
// deadline the current screen is returned as it is, so the caller's comparison fails with a
// readable value instead of hanging.
RootScreen::Value settledScreen(App &app)
{
    QDeadlineTimer deadline(5000);
    while (app.screen() == RootScreen::Splash && !deadline.hasExpired())
        QTest::qWait(10);
    return app.screen();
}

// Lets the table rows name a state as plain text. A name not listed falls through to AuthInitial,
// as "initial" itself does, so a new state needs its own branch before a row can use it.
AuthState stateNamed(const QString &name)
{
    if (name == QLatin1String("loading"))
        return AuthLoading{};
    if (name == QLatin1String("authenticated"))
        return AuthAuthenticated{Session{}};
    if (name == QLatin1String("locked"))
        return AuthLocked{Session{}, std::nullopt};
    if (name == QLatin1String("unauthenticated"))
        return AuthUnauthenticated{};
    if (name == QLatin1String("error"))
        return AuthError{"x"};
    return AuthInitial{};
}

// Searches the visual tree: pages pushed on a StackView are not its QObject children.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    // Depth first, with an item checked before its children: with duplicate names the first in
    // that order wins. Null means no match in this branch.
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Starts at the content item, the root of the window's visual tree. The result may be null while a
// page is still being created, so callers check it or retry.
QQuickItem *findItem(QQuickWindow *window, const char *name)
{
    return findItem(window->contentItem(), QString::fromLatin1(name));
}

} // namespace

class TstAppRoot : public QObject {
    Q_OBJECT
private slots:
    void screenSelection_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("present");
        QTest::addColumn<RootScreen::Value>("screen");
        QTest::newRow("initial") << "initial" << true << true << RootScreen::Splash;
        QTest::newRow("loading") << "loading" << true << false << RootScreen::Splash;
        // The tenant flags matter once the user is signed out: until the check is done the splash
        // stays, since choosing between tenant entry and login would be a guess.
        QTest::newRow("signed out, tenant unknown yet") << "unauthenticated" << false << false << RootScreen::Splash;
        QTest::newRow("signed out, no tenant") << "unauthenticated" << true << false << RootScreen::TenantEntry;
        QTest::newRow("signed out, tenant") << "unauthenticated" << true << true << RootScreen::Login;
        QTest::newRow("error, tenant") << "error" << true << true << RootScreen::Login;
        // Both flags are false here and in the next row to show that a session decides the screen
        // without the tenant check.
        QTest::newRow("locked") << "locked" << false << false << RootScreen::Lock;
        QTest::newRow("authenticated") << "authenticated" << false << false << RootScreen::Authenticated;
    }
    void screenSelection()
    {
        QFETCH(QString, state);
        QFETCH(bool, checked);
        QFETCH(bool, present);
        QFETCH(RootScreen::Value, screen);
        QCOMPARE(selectScreen(stateNamed(state), checked, present), screen);
    }

    // Qt's own texts (the file dialog's buttons, a field's menu) speak the app's language.
    void qtsOwnTextsAreSpanish()
    {
        Platform p;
        // The texts are looked up between start and shutdown, while the runtime is up.
        auto rt = AppRuntime::start(p.services(), loopbackSettings());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("Abrir"));
        waitForTask(rt->shutdown());
    }

    void startupScreens_data()
    {
        QTest::addColumn<bool>("tenant");
        // "none", "stored", "locked" (behind the biometric lock), or "flag unreadable" (the store
        // fails the read of the lock's flag)
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("biometricsAvailable");
        QTest::addColumn<RootScreen::Value>("screen");
        QTest::newRow("fresh install") << false << "none" << true << RootScreen::TenantEntry;
        QTest::newRow("tenant stored") << true << "none" << true << RootScreen::Login;
        QTest::newRow("session, lock on") << true << "locked" << true << RootScreen::Lock;
        // The stored flag still asks for the lock, but nothing could open it on this device, so
        // the session opens directly.
        QTest::newRow("session, biometrics gone") << true << "locked" << false << RootScreen::Authenticated;
        QTest::newRow("session, lock off") << true << "stored" << true << RootScreen::Authenticated;
        // An unreadable flag counts as locked as long as biometrics can answer; the row below
        // shows it giving way when they cannot.
        QTest::newRow("session, lock flag unreadable") << true << "flag unreadable" << true << RootScreen::Lock;
        QTest::newRow("session, lock flag unreadable, no biometrics")
            << true << "flag unreadable" << false << RootScreen::Authenticated;
    }
    void startupScreens()
    {
        QFETCH(bool, tenant);
        QFETCH(QString, session);
        QFETCH(bool, biometricsAvailable);
        QFETCH(RootScreen::Value, screen);
        Platform p;
        if (tenant)
            p.store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        // For "flag unreadable" this stores "false", and the read is then made to fail. Lock is
        // therefore the result of the failed read and not of the stored value.
        if (session != QLatin1String("none"))
            p.storeSession(session == QLatin1String("locked"));
        if (session == QLatin1String("flag unreadable")) {
            p.store->unreadable << keys::biometricEnabled;
            // Must be announced before the app starts. It also works as a check, because Qt Test
            // fails the test when an expected message never comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("biometric flag could not be read")));
        }
        p.biometrics->canCheck = biometricsAvailable;
        App app(p.services(), loopbackSettings());
        app.initialise();
        QCOMPARE(settledScreen(app), screen);
        if (screen == RootScreen::Lock)
            QCOMPARE(app.auth()->displayName(), QStringLiteral("Luis"));
        // The session root exists exactly when the authenticated screen is shown, so it must not
        // be created behind the lock.
        QCOMPARE(app.authenticatedApp() != nullptr, screen == RootScreen::Authenticated);
        // Waits for the asynchronous teardown while the app and the fakes it uses are still alive.
        waitForTask(app.dispose());
    }

    void splashWaitsForTheTenantCheck()
    {
        Platform p;
        auto gated = std::make_shared<GatedTenantStore>();
        App app(p.services(gated), loopbackSettings());
        app.initialise();
        // The auth side is finished here, so the splash on the next line can be due to the closed
        // gate alone.
        QTRY_VERIFY(std::holds_alternative<AuthUnauthenticated>(app.authBloc()->state()));
        QCOMPARE(app.screen(), RootScreen::Splash);
        gated->gate.open();
        QCOMPARE(settledScreen(app), RootScreen::TenantEntry);
        // Moves on to login at once: the screen is compared without running the event loop in
        // between.
        app.tenantEntryCompleted();
        QCOMPARE(app.screen(), RootScreen::Login);
        waitForTask(app.dispose());
    }

    void signOutEndsTheSessionAndPopsToRoot()
    {
        Platform p;
        p.store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        p.storeSession(false);
        App app(p.services(), loopbackSettings());
        app.initialise();
        QCOMPARE(settledScreen(app), RootScreen::Authenticated);
        // A QPointer turns null when its object is destroyed, which makes the end of the session
        // root visible without owning it.
        QPointer<AuthenticatedApp> root = app.authenticatedApp();
        QSignalSpy pops(&app, &App::popToRoot);
        app.signOut();
        QTRY_COMPARE(app.screen(), RootScreen::Login);
        QCOMPARE(pops.count(), 1);
        // The tenant key is gone along with the session, yet the screen is Login: the running app
        // still counts its tenant as present. After a restart it would have to be entered again.
        QCOMPARE(p.store->values.keys(), QStringList{keys::appVersion});
        QTRY_VERIFY(root.isNull()); // the session root is disposed
        waitForTask(app.dispose());
    }

    // The key store stops answering mid-session: the sign-out still leaves, and no later start
    // opens that session again. The first start with the store back finishes the sign-out.
    void signOutTheKeyStoreRefusedIsFinishedAtTheNextStart()
    {
        Platform p;
        // With the current version already stored, the start keeps the planted session. Without
        // this key the version gate would clear it, as the old-install test shows.
        p.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        p.store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        p.storeSession(false);
        auto rt = AppRuntime::start(p.services(), loopbackSettings());
        QTRY_COMPARE(rt->app()->screen(), RootScreen::Authenticated);
        // Switched on after the session is open, so it is the sign-out that meets the refusal and
        // not the start.
        p.store->failing = true;
        rt->app()->signOut();
        QTRY_VERIFY(rt->app()->screen() != RootScreen::Authenticated); // the tenant may be unreadable too
        QVERIFY(p.store->values.contains(keys::accessToken)); // still in the key store
        waitForTask(rt->shutdown());
        // The first runtime is gone completely before the next start on the same store.
        rt.reset();

        // Still refusing: nothing opens at all.
        QVERIFY_THROWS_EXCEPTION(StartupError, AppRuntime::start(p.services(), loopbackSettings()));
        p.store->failing = false;
        rt = AppRuntime::start(p.services(), loopbackSettings());
        // Tenant entry, not login: finishing the sign-out also removed the tenant, which leaves
        // the version as the sole key.
        QCOMPARE(settledScreen(*rt->app()), RootScreen::TenantEntry);
        QCOMPARE(p.store->values.keys(), QStringList{keys::appVersion});
        waitForTask(rt->shutdown());
        rt.reset();

        // Done for good: a later session opens at the start after it.
        p.storeSession(false);
        // No tenant is stored this time, and the session opens all the same, as in the
        // "authenticated" row of the screen table.
        rt = AppRuntime::start(p.services(), loopbackSettings());
        QCOMPARE(settledScreen(*rt->app()), RootScreen::Authenticated);
        waitForTask(rt->shutdown());
    }

    void unreadableStoreStillLeavesTheSplash()
    {
        Platform p;
        p.store->failing = true;
        // An App alone tolerates a failing store and ends at tenant entry. Through AppRuntime the
        // same store is a StartupError, checked in the last test.
        App app(p.services(), loopbackSettings());
        app.initialise();
        QCOMPARE(settledScreen(app), RootScreen::TenantEntry);
        waitForTask(app.dispose());
    }

    // The tenant lookup answers after the app is gone: its continuation runs (proved by the
    // count) and must touch nothing of the app. Under the sanitizers a touch aborts the test.
    void tenantCheckAfterDisposalChangesNothing()
    {
        Platform p;
        auto gated = std::make_shared<GatedTenantStore>();
        gated->inner->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        auto app = std::make_unique<App>(p.services(gated), loopbackSettings());
        app->initialise();
        // The read must be parked at the gate before the app is destroyed; otherwise no
        // continuation would be left to run afterwards.
        QTRY_COMPARE(gated->gate.waiting(), 1);
        // Destroyed without dispose() on purpose, the harshest way for the app to go while a read
        // is pending.
        app.reset();
        gated->gate.open();
        QTRY_COMPARE(gated->tenantAnswers, 1);
    }

    // The library's own registrations run in order, each on its own: one that fails leaves a
    // warning line and the next still registers.
    void libraryRegistrationWarnsAndGoesOn()
    {
        // Static because the message handler is a plain function pointer: its lambda cannot
        // capture, but it can use a static local. It keeps its content between calls, hence the
        // clear().
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
            if (type == QtWarningMsg)
                lines << m;
        });
        PlatformServices services;
        registerLibraryServices(services);
        // Put back before the checks, since a failed QCOMPARE returns from the function and would
        // leave the test's handler installed.
        qInstallMessageHandler(previous);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QLatin1String("Failed to register geolocation")));
        QVERIFY(lines[1].startsWith(QLatin1String("Failed to register biometrics")));
        for (const QString &line : lines)
            QVERIFY(line.endsWith(QLatin1String("the app may not work as expected.")));
        // Two failed registrations do not keep the data folder from being provided.
        QVERIFY(services.appDataDirectory);

        Platform p;
        PlatformServices full = p.services();
        // With geolocation and biometrics already filled in, the same call has nothing to warn
        // about.
        full.geolocation = std::make_shared<test::FakeGeolocation>();
        lines.clear();
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
            if (type == QtWarningMsg)
                lines << m;
        });
        registerLibraryServices(full);
        qInstallMessageHandler(previous);
        QVERIFY(lines.isEmpty());
    }

    void assignOnceMembersFailLoudly()
    {
        // The name given here has to turn up in the error text, so that a failure tells which
        // member was used too early.
        AssignOnce<int> member("_db");
        try {
            (void)member.get();
            QFAIL("read before write must fail");
        } catch (const std::logic_error &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QLatin1String("'_db'")));
        }
        member.set(1);
        // A second write throws instead of replacing the first value.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, member.set(2));
        Platform p;
        App app(p.services(), loopbackSettings());
        app.initialise();
        // Initialising twice ends in the same exception type instead of building a second set of
        // parts.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, app.initialise());
        waitForTask(app.dispose());
    }

    void runtimeGatesVersionAndShowsSplashThenTenantEntry()
    {
        Platform p;
        // A token without a stored version stands for an earlier install: the start must drop the
        // token and write the current version.
        p.store->values.insert(keys::accessToken, QStringLiteral("from an old install"));
        auto rt = AppRuntime::start(p.services(), loopbackSettings());
        QCOMPARE(p.store->values.value(keys::appVersion), QStringLiteral("1.0.0+1"));
        QVERIFY(!p.store->values.contains(keys::accessToken));
        QQuickWindow *window = rt->window();
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Brindle GO"));
        QCOMPARE(window->size(), QSize(390, 844));
        // Equal minimum and maximum sizes are what keeps the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        auto *logo = findItem(window, "splashLogo");
        QVERIFY(logo);
        QCOMPARE(logo->width(), 64.0);
        QCOMPARE(logo->property("status").toInt(), 1); // Image.Ready: decoded, not an error
        // Shown 64 wide but decoded at 128, two pixels per unit, so it stays sharp on a dense
        // screen.
        QCOMPARE(logo->property("sourceSize").toSize(), QSize(128, 128));
        QTRY_VERIFY(findItem(window, "tenantEntryPage"));
        waitForTask(rt->shutdown());
    }

    // Bundled pictures by plain file name only, scaled down as Image's sourceSize asks.
    void bundledImages_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("full size") << "logo.png" << QSize() << QSize(256, 256);
        QTest::newRow("scaled down") << "logo.png" << QSize(128, 128) << QSize(128, 128);
        // A zero side is derived from the other one and the picture's proportions: the square 256
        // x 256 logo becomes 144 x 144.
        QTest::newRow("one side given") << "logo.png" << QSize(0, 144) << QSize(144, 144);
        QTest::newRow("never up") << "logo.png" << QSize(512, 512) << QSize(256, 256);
        QTest::newRow("missing") << "nothing.png" << QSize() << QSize(0, 0);
        // Leads back to a picture that exists, so it is the path in the id that is refused.
        QTest::newRow("outside the folder") << "../images/logo.png" << QSize() << QSize(0, 0);
        QTest::newRow("another kind") << "logo.svg" << QSize() << QSize(0, 0);
    }
    void bundledImages()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        QQmlEngine engine;
        installBundledImages(engine);
        // The engine hands out the base type, so the cast is needed to call requestImage()
        // directly, without an Image item in between.
        auto *provider = static_cast<QQuickImageProvider *>(engine.imageProvider(QStringLiteral("bundled")));
        QVERIFY(provider);
        // Starts at a value no row expects. Were it 0 x 0, the failing rows would pass even if the
        // provider never set it.
        QSize size(-1, -1);
        const QImage image = provider->requestImage(id, &size, requested);
        QCOMPARE(image.size(), expected); // an empty image is Image's error
        QCOMPARE(size, expected);
    }

    // An earlier install's data folder and the files in it are its user's alone from the start,
    // before any statement opens the database.
    void earlierInstallIsTightenedAtStart()
    {
        Platform p;
        const QString folder = p.dir->documentsPath();
        const QStringList files{p.dir->filePath(QStringLiteral("brindle_go.sqlite")),
                                p.dir->filePath(QStringLiteral("brindle_go.sqlite-wal")),
                                p.dir->filePath(QStringLiteral("brindle_go.sqlite.damaged-20250101-000000"))};
        // Qt keeps one hex digit each for owner, current user, group and others. The user digit
        // repeats the owner's for one's own files, so it is masked out: 0x6600 is compared as
        // 0x6000.
        const auto modeOf = [](const QString &path) { return int(QFileInfo(path).permissions() & 0x7077); };
        // In Unix terms the folder goes from 755 to 700 and the files from 644 to 600.
        constexpr int looseFolder = 0x7055, looseFile = 0x6044, ownerFolder = 0x7000, ownerFile = 0x6000;
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(looseFolder)));
        for (const QString &path : files) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.setPermissions(QFile::Permissions(looseFile)));
        }
        App app(p.services(), loopbackSettings());
        app.initialise();
        // Compared straight after initialise() with no event loop run, so the modes must already
        // be tight when it returns.
        QCOMPARE(modeOf(folder), ownerFolder);
        for (const QString &path : files)
            QCOMPARE(modeOf(path), ownerFile);
        waitForTask(app.dispose());
    }

    // A local database that cannot be read: the session starts on a fresh one, and a red bar
    // that nothing removes says where the old file is kept.
    void unreadableDatabaseIsReportedInAStandingBar()
    {
        Platform p;
        p.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        p.store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        p.storeSession(false);
        {
            // The inner block closes the file, and so flushes it, before the app opens the same
            // path.
            QFile planted(p.dir->filePath(QStringLiteral("brindle_go.sqlite")));
            QVERIFY(planted.open(QIODevice::WriteOnly));
            // 8192 bytes of 'x' have no SQLite header, so the file exists and has content but
            // cannot be opened as a database.
            planted.write(QByteArray(8192, 'x'));
        }
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Local data could not be read")));
        auto rt = AppRuntime::start(p.services(), loopbackSettings());
        QQuickWindow *window = rt->window();
        // The item may not exist in the first rounds, so the null check has to come before
        // isVisible().
        QTRY_VERIFY(findItem(window, "standingMessageBar") && findItem(window, "standingMessageBar")->isVisible());
        const auto recovery = rt->app()->database()->recovery();
        QVERIFY(recovery);
        QCOMPARE(findItem(window, "standingMessageBarText")->property("text").toString(),
                 "No se pudieron leer los datos locales. El archivo anterior quedó guardado en " + recovery->keptAt +
                     ". No se pudo recuperar nada de él.");
        QCOMPARE(rt->app()->screen(), RootScreen::Authenticated);
        // The bar takes its own room above the screens: it covers nothing.
        QQuickItem *bar = findItem(window, "standingMessageBar");
        // A bar without height would pass the position check below trivially.
        QVERIFY(bar->height() > 20);
        // Bar and stack are compared in scene coordinates, because their own positions are
        // relative to their parents.
        const qreal barBottom = bar->mapToScene(QPointF(0, bar->height())).y();
        QVERIFY(findItem(window, "rootStack")->mapToScene(QPointF(0, 0)).y() >= barBottom);

        // Another bar comes and goes; the standing one stays.
        MessagePresenter *messages = rt->app()->messages();
        messages->showText(QStringLiteral("Check-in registrado"), QStringLiteral("success"));
        QTRY_VERIFY(findItem(window, "messageBar") && findItem(window, "messageBar")->isVisible());
        messages->dismiss();
        if (messages->isVisible()) { // a failed request of the start waited behind it
            QCOMPARE(messages->tone(), QStringLiteral("request"));
            messages->dismiss();
        }
        QVERIFY(!findItem(window, "messageBar")->isVisible());
        QVERIFY(findItem(window, "standingMessageBar")->isVisible());
        waitForTask(rt->shutdown());
    }

    // A start that fails says why in a window of its own, which its one button closes.
    void startupFailureShowsItsReasonInAWindow()
    {
        const QString reason = QStringLiteral("No hay un servicio de llaves del sistema: \"sudo apt-get install gnome-keyring\".");
        // The reason contains quotation marks and a command, and the check below expects it to be
        // shown unchanged.
        StartupFailureWindow failure(reason);
        QQuickWindow *window = failure.window();
        QVERIFY(window);
        test::UiDriver::showAndActivate(window);
        const test::UiDriver ui([window] { return window; });
        QCOMPARE(ui.text(QStringLiteral("startupFailureReason")), reason);
        QCOMPARE(test::accessProblems(window), QStringList());
        ui.click(QStringLiteral("startupFailureClose"));
        // Closing may take a turn of the event loop, so the window's state is polled.
        QTRY_VERIFY(!window->isVisible());
    }

    // A local database that cannot be written is found at start, before any record is lost: a
    // standing bar names the folder and what to do, and a write says the same in Spanish.
    void unwritableDatabaseIsToldAtStart_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::newRow("writable") << "";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
    }
    void unwritableDatabaseIsToldAtStart()
    {
        QFETCH(QString, readOnly);
        Platform p;
        p.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        const QString folder = p.dir->documentsPath();
        const QString file = p.dir->filePath(QStringLiteral("brindle_go.sqlite"));
        {
            // An earlier run creates the database: the SELECT makes it open, and close() lets go
            // of the file before its mode is changed.
            auto earlier = std::make_shared<AppDatabase>(openConnection([folder] { return folder; }));
            waitForTask(earlier->customSelect(QStringLiteral("SELECT 1")));
            waitForTask(earlier->close());
        }
        test::FileModesHold modes; // for the database thread the app starts too
        if (readOnly == QLatin1String("file"))
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The file itself stays writable here, but SQLite also has to create journal files beside
        // it, and a folder without write permission prevents that.
        if (readOnly == QLatin1String("folder"))
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        auto rt = AppRuntime::start(p.services(), loopbackSettings());
        MessagePresenter *messages = rt->app()->messages();
        OutboxTableCompanion entry;
        entry.feature = QStringLiteral("attendance");
        entry.operation = QStringLiteral("check_in");
        entry.payload = QStringLiteral("{}");
        entry.createdAt = QDateTime::currentDateTime();
        auto db = rt->app()->database();
        // guard() turns an exception of the insert into a failed Result, so one call serves the
        // writable and the read-only rows. Database and entry are captured by value, because the
        // work goes on asynchronously.
        const Result<qint64> written = waitForTask(guard([db, entry] { return db->outboxTable().insert(entry); }, Origin::Device));
        if (readOnly.isEmpty()) {
            QVERIFY(!written.isFailure());
            // Gives a wrongly raised bar the chance to appear before its absence is checked.
            QCoreApplication::processEvents();
            QCOMPARE(messages->standingText(), QString());
        } else {
            QTRY_COMPARE(messages->standingText(),
                         "No se pueden guardar registros en este equipo: no se puede escribir en la carpeta de datos de la "
                         "aplicación (" + folder + "). Revisa los permisos de la carpeta y el espacio libre del disco, y "
                         "vuelve a abrir la aplicación.");
            QVERIFY(findItem(rt->window(), "standingMessageBar")->isVisible());
            QVERIFY(written.isFailure());
            QCOMPARE(written.failureValue().message(), messages::storageUnwritable);
        }
        waitForTask(rt->shutdown());
        // Entries can be removed only from a writable folder, so the owner's rights are given back
        // for the cleanup of the temporary directory.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void startupFailsClearlyWithoutAKeyStore()
    {
        Platform p;
        p.store->failing = true;
        QVERIFY_THROWS_EXCEPTION(StartupError, AppRuntime::start(p.services(), loopbackSettings()));
        // A missing store is refused like a failing one: the copy's pointer is emptied, so this
        // case does not depend on the failing flag set above.
        PlatformServices none = p.services();
        none.secureStore.reset();
        QVERIFY_THROWS_EXCEPTION(StartupError, AppRuntime::start(none, loopbackSettings()));
    }
};

QTEST_MAIN(TstAppRoot)
#include "tst_app_root.moc"
