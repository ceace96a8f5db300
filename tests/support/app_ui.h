#pragma once

#include "core/async/wait_for.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "support/dev_settings.h"
#include "features/attendance/presentation/check_in_controller.h"
#include "root/app.h"
#include "root/app_runtime.h"
#include "root/authenticated_app.h"
#include "support/fakes.h"
#include "support/ui_driver.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace brindle::test {

// The app through its real screens, against the development back end in-process.
struct AppUi : UiDriver {
    dev::DevServer server{devSettings()};
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<FakeGeolocation> geo = std::make_shared<FakeGeolocation>();
    std::shared_ptr<TempAppDataDirectory> dir = std::make_shared<TempAppDataDirectory>();
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    // No biometric check on this device unless a test offers one.
    std::shared_ptr<FakeBiometricPlatform> biometric = [] {
        auto b = std::make_shared<FakeBiometricPlatform>();
        b->canCheck = false;
        return b;
    }();
    std::unique_ptr<AppRuntime> runtime;
    std::optional<std::chrono::milliseconds> reportUpdateAfter; // as the host's --report-update
    std::shared_ptr<GeolocationService> geolocation;              // none: `geo`
    std::shared_ptr<FakeDesktopNotifications> notifications;      // none: the desktop has no service
    QStringList licenceFolders;                                    // none: the build tree's notices
    LoggingHook::Sink logSink = [](const QString &) {};

    AppUi() : UiDriver([this] { return runtime->window(); }, true)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        server.start();
        geo->answers = QList<LocationPermission>(100, LocationPermission::WhileInUse);
        geo->position = GeoPosition{19.4897, -99.1580, 5, {}}; // inside "Perímetro planta"
    }
    ~AppUi()
    {
        if (runtime)
            waitForTask(runtime->shutdown());
        // Detached work still waiting on a zero timer of the fakes ends now (it finds its owner
        // gone) instead of being left to the leak checker at exit.
        QTest::qWait(20);
    }
    void start()
    {
        PlatformServices s;
        s.secureStore = store;
        s.biometrics = biometric;
        s.geolocation = geolocation ? geolocation : geo;
        s.appDataDirectory = dir;
        s.packageInfo = std::make_shared<FakePackageInfo>("1.0.0", "1");
        s.connectivity = connectivity;
        s.notifications = notifications;
        AppSettings settings;
        settings.apiBaseUrl = server.baseUrl();
        settings.logSink = logSink;
        settings.reportUpdateAfter = reportUpdateAfter;
        settings.licenceFolders = licenceFolders;
        runtime = AppRuntime::start(s, settings);
        showAndActivate(runtime->window());
    }
    void signIn(const QString &username = QStringLiteral("trabajador"), const QString &password = QStringLiteral("Trabajo-2026"))
    {
        store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        start();
        QVERIFY(waitFor("loginPage"));
        type("usernameField", username);
        type("passwordField", password);
        click("loginButton");
        QVERIFY(waitFor("appLauncherPage"));
    }
    // Signs the session out and another in on the same device; `between` runs at the sign-in screen.
    bool signOutAndIn(const QString &user, const QString &password, const std::function<void()> &between = {})
    {
        runtime->app()->auth()->logout();
        if (!waitFor("loginPage", 15000))
            return false;
        if (between)
            between();
        type("usernameField", user);
        type("passwordField", password);
        click("loginButton");
        return waitFor("appLauncherPage");
    }
    QString bar() const { return item("messageBar") ? text("messageBarText") : QString(); }
    CheckInController *controller() const
    {
        QDeadlineTimer settled(5000);
        while (item("rootStack")->property("busy").toBool() && !settled.hasExpired())
            QTest::qWait(10);
        QQuickItem *page = item("checkInPage");
        return page ? page->property("controller").value<CheckInController *>() : nullptr;
    }
    // The site list's names in the order shown.
    QStringList shownSites() const
    {
        QStringList out;
        QQuickItem *list = item("siteList");
        if (!list)
            return out;
        QList<QQuickItem *> cards;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (i->objectName().startsWith(QLatin1String("siteCard_")))
                cards << i;
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(list);
        std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        for (QQuickItem *c : cards)
            out << c->property("name").toString();
        return out;
    }
    void back() { click("backButton"); }
    // The site list, from the launcher or the attendance home.
    void openSiteList()
    {
        if (item(QStringLiteral("siteListPage")))
            return;
        if (!item(QStringLiteral("attendanceHomePage"))) {
            click("appCard_attendance");
            QVERIFY(waitFor("attendanceHomePage"));
        }
        click("markAttendanceButton");
        QVERIFY(waitFor("siteListPage"));
    }
    // The check-in screen of `siteId`, from the launcher, the attendance home or the site list.
    void openCheckIn(const QString &siteId)
    {
        openSiteList();
        click(QStringLiteral("siteCard_") + siteId);
        QVERIFY(waitFor("checkInPage"));
    }
    SyncEngine &engine() const { return *runtime->app()->authenticatedApp()->syncEngine(); }
    // The device and the back end both reachable, or both not.
    void setOnline(bool online)
    {
        server.setOffline(!online);
        connectivity->set(online ? QList<ConnectionKind>{ConnectionKind::Wifi} : QList<ConnectionKind>{});
    }
};

} // namespace brindle::test
