#include "core/async/wait_for.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "root/app_runtime.h"
#include "support/dev_settings.h"
#include "support/fakes.h"
#include "support/raw_server.h"
#include "support/ui_driver.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace brindle;

namespace {

using test::findItem;

// The whole app against the development back end, driven through its screens.
struct Harness : test::UiDriver {
    dev::DevServer server{test::plainDevSettings()};
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::shared_ptr<test::FakeBiometricPlatform> biometrics = std::make_shared<test::FakeBiometricPlatform>();
    std::shared_ptr<test::TempAppDataDirectory> dir = std::make_shared<test::TempAppDataDirectory>();
    QStringList log;
    std::unique_ptr<AppRuntime> runtime;

    Harness() : UiDriver([this] { return runtime->window(); })
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        server.start();
        biometrics->canCheck = false;
    }
    ~Harness() { stop(); }

    void start()
    {
        PlatformServices s;
        s.secureStore = store;
        s.biometrics = biometrics;
        s.appDataDirectory = dir;
        s.packageInfo = std::make_shared<test::FakePackageInfo>("1.0.0", "1");
        s.connectivity = std::make_shared<test::FakeConnectivity>();
        AppSettings settings;
        settings.apiBaseUrl = server.baseUrl();
        settings.logSink = [this](const QString &line) { log << line; };
        runtime = AppRuntime::start(s, settings);
        showAndActivate(runtime->window());
    }
    void stop()
    {
        if (runtime)
            waitForTask(runtime->shutdown());
        runtime.reset();
    }
};

} // namespace

class TstSignInE2E : public QObject {
    Q_OBJECT
private slots:
    void newUserSignsInAndOut()
    {
        Harness h;
        h.start();
        QVERIFY(h.waitFor("tenantEntryPage"));
        h.type("tenantField", QStringLiteral("  Demo "));
        h.click("continueButton");
        h.tap("continueButton"); // a second tap while the lookup runs does nothing
        QVERIFY(h.waitFor("loginPage"));
        QCOMPARE(h.server.requestCount("GET", QStringLiteral("/api/v1/brand")), 1);
        QCOMPARE(h.store->values.value(keys::tenantSlug), QStringLiteral("demo"));
        QTRY_COMPARE(h.text("tenantCaption"), QStringLiteral("Constructora Demo"));
        QTRY_COMPARE(h.item("tenantLogoImage") ? h.item("tenantLogoImage")->property("status").toInt() : -1, 1); // Image.Ready: the served logo

        h.type("usernameField", QStringLiteral("trabajador"));
        h.type("passwordField", QStringLiteral("wrong"));
        QSignalSpy handled(h.runtime->app()->authBloc().get(), &BlocBase::eventHandled);
        h.click("loginButton");
        // the refused sign-in, then the sign-out its 401 asked for
        QTRY_COMPARE(handled.count(), 2);
        QCOMPARE(h.store->values.keys(), QStringList{keys::appVersion});
        QVERIFY(h.item("loginPage"));
        QCOMPARE(h.text("loginError"), QStringLiteral("Usuario o contraseña incorrectos"));

        h.log.clear();
        h.type("usernameField", QStringLiteral("trabajador")); // the sign-in screen is built anew after an error
        h.type("passwordField", QStringLiteral("Trabajo-2026"));
        h.click("loginButton");
        QVERIFY(h.waitFor("appLauncherPage"));
        QCOMPARE(h.text("greeting"), QStringLiteral("Hola, Ana Trabajadora"));
        QVERIFY(h.item("appCard_attendance"));
        QVERIFY(h.item("appCard_work_orders"));
        QVERIFY(findItem(h.item("appCard_work_orders"), QStringLiteral("comingSoonBadge"))->isVisible());
        QVERIFY(h.item("poweredByFooter"));
        // a clean sign-in shows no failed request (the bar is not even loaded)
        QVERIFY(!h.item("messageBar") || !h.item("messageBar")->isVisible());

        // The log of a whole sign-in holds no secret.
        const QString all = h.log.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("→ [HTTP] POST ")));
        QVERIFY(all.contains(QLatin1String("password: ***")));
        QVERIFY(!all.contains(QLatin1String("Trabajo-2026")));
        const QString token = h.store->values.value(keys::accessToken);
        QVERIFY(!token.isEmpty());
        QVERIFY(!all.contains(token));
        QVERIFY(!all.contains(token.section(QLatin1Char('.'), 2))); // not even the signature
        QVERIFY(!all.contains(h.store->values.value(keys::refreshToken)));
        QVERIFY(!all.contains(QLatin1String("Bearer ")));

        // A restart with the stored session goes straight to the launcher, also after the
        // sign-out that the refused attempt caused.
        h.stop();
        h.start();
        QVERIFY(h.waitFor("appLauncherPage"));

        // Signing out: the refused attempt had already dropped the tenant, and this run found
        // none at start, so the access ID is asked again.
        h.click("logoutButton");
        QVERIFY(h.waitFor("tenantEntryPage"));
        QTRY_COMPARE(h.store->values.keys(), QStringList{keys::appVersion});
    }

    void unknownTenantAndNoConnection()
    {
        Harness h;
        h.start();
        QVERIFY(h.waitFor("tenantEntryPage"));
        h.type("tenantField", QStringLiteral("nadie"));
        h.click("continueButton");
        QTRY_COMPARE(h.text("tenantError"), QStringLiteral("Este ID de acceso no está registrado en Brindle, verifícalo"));
        QVERIFY(h.item("tenantEntryPage"));

        h.server.setOffline(true);
        h.type("tenantField", QStringLiteral("demo"));
        h.click("continueButton");
        QVERIFY(h.waitFor("loginPage")); // set up without a connection
        QCOMPARE(h.text("tenantCaption"), QStringLiteral("GO"));
        h.type("usernameField", QStringLiteral("trabajador"));
        h.type("passwordField", QStringLiteral("Trabajo-2026"));
        h.click("loginButton");
        QTRY_COMPARE(h.text("loginError"), QStringLiteral("Sin conexión a internet"));
        QCOMPARE(h.store->values.value(keys::tenantSlug), QStringLiteral("demo")); // no answer signs nobody out
        // the API client's failure also shows in the copyable message bar
        QTRY_VERIFY(h.item("messageBar") && h.item("messageBar")->isVisible());
        QVERIFY(h.text("messageBarText").startsWith(QStringLiteral("/api/v1/platform-administration/auth/login → ")));
        // persistent, yet a tap dismisses it
        h.click("messageBarText");
        QTRY_VERIFY(!h.item("messageBar")->isVisible());
    }

    // The sign-in card's logo is read as every answer is: within the cap, and through redirects
    // within its origin only ("localhost" is another origin than "127.0.0.1", though the same
    // machine). A logo that cannot be had shows the app's, with the tenant's name.
    void logoIsReadLikeEveryAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a picture") << "picture" << true;
        QTest::newRow("redirect on its origin") << "redirect here" << true;
        QTest::newRow("redirect to another origin") << "redirect elsewhere" << false;
        QTest::newRow("without end") << "endless" << false;
    }
    void logoIsReadLikeEveryAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, shown);
        test::RawServer origin;
        test::RawServer other;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const auto picture = [png](const QByteArray &) { return test::rawAnswer("200 OK", "Content-Type: image/png\r\n", png); };
        other.answer = picture;
        const QByteArray elsewhere = "http://localhost:" + QByteArray::number(other.tcp.serverPort()) + "/logo.png";
        const QByteArray here = origin.url(QStringLiteral("/logo.png")).toEncoded();
        if (answer == QLatin1String("endless"))
            origin.streamHead = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n";
        else if (answer == QLatin1String("picture"))
            origin.answer = picture;
        else
            origin.answer = [=](const QByteArray &head) {
                if (head.startsWith("GET /logo.png "))
                    return picture(head);
                const QByteArray to = answer == QLatin1String("redirect here") ? here : elsewhere;
                return test::rawAnswer("302 Found", "Location: " + to + "\r\n", QByteArray());
            };

        Harness h;
        h.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        h.store->values.insert(keys::tenantSlug, QStringLiteral("norte"));
        h.store->values.insert(keys::tenantName, QStringLiteral("Norte"));
        h.store->values.insert(keys::tenantLogoUrl, origin.url(QStringLiteral("/start")).toString());
        h.start();
        QVERIFY(h.waitFor("loginPage"));
        QTRY_COMPARE(h.text("tenantCaption"), QStringLiteral("Norte"));
        if (shown) {
            QTRY_COMPARE(h.item("tenantLogoImage")->property("status").toInt(), 1); // Image.Ready
            QCOMPARE(h.item("tenantLogoImage")->property("paintedHeight").toReal(), 72.0); // the served picture, fit
        }
        QTRY_COMPARE(h.item("tenantLogoImage")->isVisible(), shown);
        QCOMPARE(h.item("tenantAppLogo")->isVisible(), !shown);
        QVERIFY(other.heads.isEmpty());
        QVERIFY2(origin.sent < maxResponseBytes * 3 / 2, qPrintable(QString::number(origin.sent)));
    }
};

QTEST_MAIN(TstSignInE2E)
#include "tst_sign_in_e2e.moc"
