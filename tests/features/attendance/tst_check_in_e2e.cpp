#include "core/async/wait_for.h"
#include "core/platform/secure_keys.h"
#include "core/qr/qr_check_in_payload.h"
#include "dev_crypto.h"
#include "dev_server.h"
#include "features/qr/data/qr_image_decoder.h"
#include "root/app_runtime.h"
#include "support/fakes.h"
#include "support/app_ui.h"
#include "support/qr_image.h"
#include "features/attendance/presentation/check_in_controller.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;

namespace {

using Harness = test::AppUi;

// Every text a person sees inside an item: labels, buttons, fields; not the icon font's glyphs.
QStringList shownTexts(QQuickItem *root)
{
    QStringList texts;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() == 0)
            return;
        const int index = item->metaObject()->indexOfProperty("text");
        if (index >= 0 && item->metaObject()->property(index).metaType() == QMetaType::fromType<QString>()) {
            const QString text = item->property("text").toString();
            const bool glyph = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= 0xe000 && c.unicode() <= 0xf8ff;
            });
            if (!text.isEmpty() && !glyph)
                texts << text;
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return texts;
}

} // namespace

class TstCheckInE2E : public QObject {
    Q_OBJECT
private slots:
    void gpsCheckInAndOut()
    {
        Harness h;
        h.signIn();
        h.openSiteList();
        QTRY_COMPARE(h.shownSites(), (QStringList{"Planta Vallejo", "CEDIS Tlalnepantla", "Oficina Reforma"}));

        h.openCheckIn("site-planta-vallejo");
        QTRY_COMPARE(h.text("geofenceBannerText"), QStringLiteral("Estás dentro de: Perímetro planta"));
        QTRY_COMPARE(h.text("statusTitle"), QStringLiteral("Sin check-in"));
        // the points arrive with none chosen, and the box says so rather than show the first
        QTRY_VERIFY(h.item("pointSelector") && h.item("pointSelector")->property("count").toInt() == 2);
        QTest::qWait(50);
        QCOMPARE(h.item("pointSelector")->property("displayText").toString(), QStringLiteral("Punto de control"));
        h.click("pointSelector");
        QVERIFY(h.waitFor("pointOption_1"));
        h.click("pointOption_1");
        QTRY_COMPARE(h.item("pointSelector")->property("displayText").toString(), QStringLiteral("Almacén"));
        h.click("checkInButton");
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-in registrado"));
        QTRY_COMPARE(h.text("statusTitle"), QStringLiteral("En sitio"));
        QCOMPARE(h.server.store().allRecords().first().checkInPointId, QStringLiteral("cp-vallejo-almacen"));
        QVERIFY(QRegularExpression(QStringLiteral("^Desde \\d\\d:\\d\\d$")).match(h.text("statusSince")).hasMatch());
        h.click("checkOutButton");
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-out registrado"));
        QTRY_COMPARE(h.text("statusTitle"), QStringLiteral("Sin check-in"));
        QTRY_COMPARE(h.server.store().allRecords().first().status, QStringLiteral("closed"));

        // outside: the banner says so, the back end refuses, its message fills the panel
        h.geo->position = GeoPosition{19.50, -99.1580, 5, {}};
        h.back();
        h.openCheckIn("site-planta-vallejo");
        QTRY_VERIFY(h.text("geofenceBannerText").startsWith(QStringLiteral("Estás fuera de ")));
        h.click("checkInButton");
        const QString refusal = QStringLiteral("Estás fuera de la cobertura de los puntos de registro. Si crees que esto es un error, contacta a tu supervisor.");
        QTRY_COMPARE(h.text("checkInError"), refusal);
        QCOMPARE(h.bar(), refusal);

        // the status read at opening said outside, the worker walked in before tapping: accepted,
        // and reported as made outside the zone
        h.back();
        h.openCheckIn("site-planta-vallejo");
        QTRY_VERIFY(h.text("geofenceBannerText").startsWith(QStringLiteral("Estás fuera de ")));
        h.geo->position = GeoPosition{19.4897, -99.1580, 5, {}};
        h.click("checkInButton");
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-in registrado FUERA de la zona"));
        QTRY_COMPARE(h.text("statusTitle"), QStringLiteral("En sitio"));
    }

    // Two taps that both reach a site card (two fingers), or "Check-in con QR" pressed twice from
    // the keyboard, while the first one's page slides in: one page is pushed.
    void secondTapPushesNothing()
    {
        Harness h;
        h.signIn();
        h.openSiteList();
        QVERIFY(h.waitFor("siteCard_site-cedis-tlalnepantla"));
        QQuickItem *stack = h.item("rootStack");
        QTRY_VERIFY(!stack->property("busy").toBool());
        const int depth = stack->property("depth").toInt();
        QQuickItem *card = h.item("siteCard_site-cedis-tlalnepantla");
        QMetaObject::invokeMethod(card, "tapped");
        QMetaObject::invokeMethod(card, "tapped");
        QVERIFY(h.waitFor("checkInPage"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), depth + 1);
        h.usable("qrCheckInButton");
        h.item("qrCheckInButton")->forceActiveFocus();
        QTest::keyClick(h.runtime->window(), Qt::Key_Space);
        QTest::keyClick(h.runtime->window(), Qt::Key_Space);
        QVERIFY(h.waitFor("qrScannerPage"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), depth + 2);
    }

    // The site list belongs to the user: signing out forgets the cached sites and points, so the
    // next person to sign in on the device never sees them.
    void signOutForgetsTheSites()
    {
        Harness h;
        h.signIn();
        h.openCheckIn("site-planta-vallejo");
        QTRY_VERIFY(h.item("pointSelector"));
        const auto db = h.runtime->app()->database();
        QVERIFY(!waitForTask(db->sitesTable().select()).empty());
        QVERIFY(!waitForTask(db->checkInPointsTable().select()).empty());
        h.back();
        h.back();
        h.back();
        h.click("logoutButton");
        QVERIFY(h.waitFor("loginPage"));
        QTRY_VERIFY(waitForTask(db->sitesTable().select()).empty());
        QVERIFY(waitForTask(db->checkInPointsTable().select()).empty());
    }

    // A restart without a network: the session's sites come from the cache, ordered by name.
    void cachedSitesOffline()
    {
        Harness h;
        h.signIn();
        QTRY_COMPARE(h.server.requestCount("GET", QStringLiteral("/api/v1/attendance/sites/mine")), 2);
        waitForTask(h.runtime->shutdown());
        h.runtime.reset();
        h.server.setOffline(true);
        h.start();
        QVERIFY(h.waitFor("appLauncherPage"));
        h.openSiteList();
        QTRY_COMPARE(h.shownSites(), (QStringList{"CEDIS Tlalnepantla", "Oficina Reforma", "Planta Vallejo"}));
    }

    // Codes drawn with libqrencode, read by the scanner's decoder, checked in through the screen.
    void qrCheckIn()
    {
        Harness h;
        h.geo->position = GeoPosition{19.5389, -99.1948, 5, {}}; // in the CEDIS yard
        h.signIn();
        h.openCheckIn("site-cedis-tlalnepantla");
        QTRY_VERIFY(h.item("qrCheckInButton"));
        CheckInController *c = h.controller();
        QVERIFY(c);
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        auto scan = [](const QByteArray &text) {
            const auto read = firstRawValue(decodeQrCodes(test::qrImage(text)));
            return read ? QVariant(*read) : QVariant();
        };

        // the scanner opens and, left without a code, changes nothing
        h.click("qrCheckInButton");
        QVERIFY(h.waitFor("qrScannerPage"));
        QVERIFY(h.item("aimingFrame"));
        // the picker of an image file opens and closes without taking the app down
        h.click("readImageButton");
        QTest::qWait(300);
        QTest::keyClick(h.runtime->window(), Qt::Key_Escape);
        QVERIFY(h.waitFor("qrScannerPage"));
        h.back();
        QVERIFY(h.waitFor("checkInPage"));

        // a plain web link
        c->submitScan(scan("https://brindle.example/attendance/checkin?p=cp-cedis-anden&t=00"));
        QCOMPARE(h.bar(), QStringLiteral("Código QR no válido"));
        QCOMPARE(h.server.requestCount("POST", checkInPath), 0);

        // an image made two minutes ago: its windows are over
        const QByteArray secret = h.server.settings().qrSecret;
        const QString old = dev::qrToken(dev::qrWindow(QDateTime::currentDateTimeUtc().addSecs(-120)), secret);
        c->submitScan(scan(QrCheckInPayload::link(QStringLiteral("cp-cedis-anden"), old).toUtf8()));
        QTRY_COMPARE(h.server.requestCount("POST", checkInPath), 1);
        QTRY_COMPARE(h.text("checkInError"), QStringLiteral("Código QR no válido o vencido")); // the back end's words
        QVERIFY(h.server.store().allRecords().isEmpty());

        // the current window: accepted
        h.back();
        h.openCheckIn("site-cedis-tlalnepantla");
        QTRY_VERIFY(h.item("qrCheckInButton"));
        c = h.controller();
        const QString now = dev::qrToken(dev::qrWindow(QDateTime::currentDateTimeUtc()), secret);
        c->submitScan(scan(QrCheckInPayload::link(QStringLiteral("cp-cedis-anden"), now).toUtf8()));
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-in registrado"));
        QCOMPARE(h.server.store().allRecords().first().method, QStringLiteral("qr_code"));
        QCOMPARE(h.server.store().allRecords().first().checkInPointId, QStringLiteral("cp-cedis-anden"));
    }

    // "Desde imagen": the app's own picker, all in Spanish; the keyboard walks it and the picked
    // image goes through the scanner's reading like any other.
    void qrFromAPickedImage()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("capturas")));
        Harness h;
        h.geo->position = GeoPosition{19.5389, -99.1948, 5, {}}; // in the CEDIS yard
        h.signIn();
        const QString now = dev::qrToken(dev::qrWindow(QDateTime::currentDateTimeUtc()), h.server.settings().qrSecret);
        QVERIFY(test::qrImage(QrCheckInPayload::link(QStringLiteral("cp-cedis-anden"), now).toUtf8())
                    .save(folder.filePath(QStringLiteral("codigo.png"))));
        QVERIFY(QFile(folder.filePath(QStringLiteral("notas.txt"))).open(QIODevice::WriteOnly)); // not an image: not listed
        h.openCheckIn("site-cedis-tlalnepantla");
        QTRY_VERIFY(h.item("qrCheckInButton"));
        h.click("qrCheckInButton");
        QVERIFY(h.waitFor("qrScannerPage"));
        QObject *picker = h.item("qrScannerPage")->findChild<QObject *>(QStringLiteral("imagePicker"));
        QVERIFY(picker);
        picker->setProperty("folder", QUrl::fromLocalFile(folder.path()));
        h.click("readImageButton");
        QVERIFY(h.waitFor("imagePickerList"));
        QTRY_VERIFY(h.item("imagePickerEntry_codigo.png"));
        QTRY_VERIFY(picker->property("opened").toBool());

        QQuickItem *popup = h.item("imagePickerList");
        while (popup->parentItem() && popup->parentItem() != h.runtime->window()->contentItem()
               && !popup->parentItem()->inherits("QQuickOverlay"))
            popup = popup->parentItem();
        QStringList texts = shownTexts(popup);
        texts.removeDuplicates(); // a button and its label
        texts.sort();
        QStringList expected{QStringLiteral("Abrir"), QStringLiteral("Cancelar"), QStringLiteral("capturas"),
                             QStringLiteral("codigo.png"), QStringLiteral("Elige una imagen con el código QR"),
                             QDir(folder.path()).absolutePath()};
        expected.sort();
        QCOMPARE(texts, expected);
        QVERIFY(!h.item("imagePickerOpen")->isEnabled()); // nothing picked yet

        // folders first: Down reaches "capturas", Down again the image; Enter reads it
        QTest::keyClick(h.runtime->window(), Qt::Key_Down);
        QVERIFY(!h.item("imagePickerOpen")->isEnabled()); // a folder is not a pick
        QTest::keyClick(h.runtime->window(), Qt::Key_Down);
        QTRY_VERIFY(h.item("imagePickerOpen")->isEnabled());
        QTest::keyClick(h.runtime->window(), Qt::Key_Return);
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-in registrado"));
        QCOMPARE(h.server.store().allRecords().first().checkInPointId, QStringLiteral("cp-cedis-anden"));
    }

    // Offline, a QR and a GPS check-in are stored and reach the back end once when it is back.
    void offlineCheckInsArriveOnce()
    {
        Harness h;
        h.signIn();
        h.openSiteList();
        QTRY_VERIFY(h.item("siteCard_site-oficina-reforma"));
        h.server.setOffline(true);
        h.connectivity->set({ConnectionKind::None});
        h.openCheckIn("site-cedis-tlalnepantla");
        QTRY_VERIFY(h.item("qrCheckInButton"));
        const QString token = dev::qrToken(dev::qrWindow(QDateTime::currentDateTimeUtc()), h.server.settings().qrSecret);
        h.controller()->submitScan(QrCheckInPayload::link(QStringLiteral("cp-cedis-anden"), token));
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-in registrado"));
        QTRY_VERIFY(h.item("checkOutButton"));
        h.click("checkOutButton");
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-out registrado"));
        h.back();
        h.openCheckIn("site-oficina-reforma");
        QTRY_VERIFY(h.item("checkInButton"));
        h.click("checkInButton");
        QTRY_COMPARE(h.bar(), QStringLiteral("Check-in registrado"));
        QVERIFY(h.server.store().allRecords().isEmpty());

        h.server.setOffline(false);
        h.connectivity->set({ConnectionKind::Wifi}); // the network is back: the queue drains by itself
        QTRY_COMPARE(h.server.store().allRecords().size(), 2);
        QTRY_VERIFY(waitForTask(h.runtime->app()->authenticatedApp()->syncEngine()->flush()) == 0);
        QCOMPARE(h.server.store().allRecords().size(), 2);
    }
};

QTEST_MAIN(TstCheckInE2E)
#include "tst_check_in_e2e.moc"
