/*
 * Checks how a tenant is found by its slug, from the brand lookup's JSON up to the entry and
 * settings actions of the controller. Pure functions, parseBrand() and decodeLogo(), are tested on
 * literal data; the rest runs over HTTP against a development server held by a Fixture. There
 * BrandApi fetches a brand, TenantConfigService writes what it learned to an in-memory store, and
 * TenantController turns stored values and failures into properties, signals and message bar
 * texts. Tests seed or break that store, or fake the server's answers, before they start a task,
 * then wait for its end and inspect both store and controller.
 */
#include "app/message_presenter.h"
#include "core/async/detached.h"
#include "core/async/wait_for.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "features/tenant/data/brand_api.h"
#include "features/tenant/data/tenant_config_service.h"
#include "features/tenant/presentation/tenant_controller.h"
#include "support/dev_settings.h"
#include "support/fakes.h"

#include <QBuffer>
#include <QDataStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace brindle;

namespace {

// The tenant stack over the development back end's brand lookup.
struct Fixture {
    // Declared first, so it is destroyed last: the objects below that talk to it are released
    // while it still exists.
    dev::DevServer server{test::plainDevSettings()};
    // Shared with the service, so a test can read what was written, put values in beforehand or
    // make the store fail.
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::shared_ptr<BrandApi> brand;
    std::shared_ptr<TenantConfigService> service;
    std::shared_ptr<MessagePresenter> presenter = std::make_shared<MessagePresenter>();
    std::shared_ptr<TenantLogoImages> logos = std::make_shared<TenantLogoImages>();

    Fixture()
    {
        // Filter rules are process-wide and each call replaces the earlier ones, so both rules go
        // in one newline-separated string.
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false\nbrindle.tasks.warning=false"));
        server.start();
        // The base URL is read after start(), so the API gets the address of a running server.
        brand = std::make_shared<BrandApi>(std::make_shared<HttpClient>(HttpClientOptions{}), server.baseUrl());
        service = std::make_shared<TenantConfigService>(store, brand);
        presenter->setAttached(true);
    }
};

// A BMP file's head that declares a picture of `size`, with no pixels after it.
QByteArray bmpHead(QSize size)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // BMP fields are little-endian, while QDataStream writes big-endian unless told otherwise.
    s.setByteOrder(QDataStream::LittleEndian);
    // Written raw because the stream operator for a C string would put a length before the two
    // letters.
    s.writeRawData("BM", 2);
    // The pixels start at 54: 14 bytes of file header plus the 40 of the info header that follows.
    s << quint32(54) << quint32(0) << quint32(54);                                // file size, reserved, pixels at
    s << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(24);
    // No compression, an image size left at 0 as uncompressed pictures may, 2835 pixels per metre
    // (about 72 dpi) both ways, and no palette.
    s << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return out;
}

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size alone has uninitialised pixels; filling them makes the encoded
    // bytes the same on every run.
    image.fill(Qt::darkBlue);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the suffix then runs once per row. Tests that need the server build their
// own Fixture, so stored values do not pass from one row to the next.
class TstTenant : public QObject {
    Q_OBJECT
private slots:
    void brandParsing_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("name");
        QTest::newRow("tenant logo") << QJsonObject{{"tenant_logo_url", "t.png"}, {"org_logo_url", "o.png"}, {"tenant_name", "T"}} << "t.png" << "T";
        // An empty tenant logo counts as missing, so the organisation's is taken. With no
        // tenant_name either, the name falls back to the slug given to parseBrand(), "demo".
        QTest::newRow("empty tenant logo, org logo") << QJsonObject{{"tenant_logo_url", ""}, {"org_logo_url", "o.png"}} << "o.png" << "demo";
        QTest::newRow("no logo") << QJsonObject{{"tenant_name", "T"}} << "" << "T";
    }
    void brandParsing()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, logo);
        QFETCH(QString, name);
        const BrandInfo info = parseBrand(QJsonObject{{"data", data}}, QStringLiteral("demo"));
        QCOMPARE(info.logoUrl, logo);
        QCOMPARE(info.tenantName, name);
    }

    // A member of the wrong type is an unreadable answer (the lookup's "Brand API error"), never
    // read as absent.
    void brandMemberOfTheWrongType_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("tenant name") << QJsonObject{{"tenant_logo_url", "t.png"}, {"tenant_name", 3}};
        // The valid organisation logo must not rescue this row: falling back is for a missing or
        // empty value, not for a number.
        QTest::newRow("tenant logo") << QJsonObject{{"tenant_logo_url", 7}, {"org_logo_url", "o.png"}};
        QTest::newRow("org logo") << QJsonObject{{"org_logo_url", true}};
    }
    void brandMemberOfTheWrongType()
    {
        QFETCH(QJsonObject, data);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, parseBrand(QJsonObject{{"data", data}}, "x"));
    }

    void brandLookup_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<int>("forcedStatus"); // 0: none
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("failure"); // empty: a brand comes back
        QTest::newRow("known") << "demo" << 0 << false << "";
        QTest::newRow("unknown") << "nadie" << 0 << false << Failure::tenantNotFound(tenantNotFoundMessage()).toString();
        QTest::newRow("server error") << "demo" << 500 << false << Failure::server("500", 500).toString();
        QTest::newRow("offline") << "demo" << 0 << true << Failure::network().toString();
    }
    void brandLookup()
    {
        QFETCH(QString, slug);
        QFETCH(int, forcedStatus);
        QFETCH(bool, offline);
        QFETCH(QString, failure);
        Fixture f;
        // Faults are set before the fetch starts; a status of 0 leaves the route answering
        // normally.
        if (forcedStatus)
            f.server.forceStatus(QStringLiteral("/api/v1/brand"), forcedStatus, 1);
        f.server.setOffline(offline);
        const auto result = waitForTask(f.brand->fetchBrand(slug));
        // Only the end of the URL is compared, since what comes before it depends on the server's
        // address.
        if (failure.isEmpty())
            QVERIFY(result.valueOrThrow().logoUrl.endsWith(QLatin1String("/static/logos/demo.png")));
        else
            QCOMPARE(result.failureValue().toString(), failure);
    }

    // Only a picture is a logo, and only one of a sane size: a small file can declare a picture
    // that would fill memory once decoded.
    void logoDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::newRow("a picture") << png(QSize(40, 20)) << QSize(40, 20);
        // One row of 24-bit pixels takes three bytes per pixel, so the widest accepted picture can
        // be supplied whole with little data.
        QTest::newRow("at the largest side") << bmpHead(QSize(maxLogoSide, 1)) + QByteArray(maxLogoSide * 3, '\0')
                                             << QSize(maxLogoSide, 1);
        QTest::newRow("declares too large a picture") << bmpHead(QSize(maxLogoSide + 1, 30000)) << QSize();
        QTest::newRow("not a picture") << QByteArray("<html>hola</html>") << QSize();
    }
    void logoDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        // The two empty sizes differ: QSize() is -1 by -1 and invalid, while a null QImage reports
        // 0 by 0. A row expecting no picture is therefore compared with the latter.
        QCOMPARE(decodeLogo(bytes).size(), size.isValid() ? size : QImage().size());
    }

    void tenantWithoutLogoCountsAsUnknown()
    {
        Fixture f;
        const auto noLogo = waitForTask(f.service->refreshLogo(QStringLiteral("sinlogo")));
        QCOMPARE(noLogo.failureValue().kind(), Failure::Kind::TenantNotFound);
        // Checked before the next refresh, which does write: a failed lookup must leave no trace
        // of the tenant.
        QVERIFY(f.store->values.isEmpty());
        QVERIFY(waitForTask(f.service->refreshLogo(QStringLiteral("demo"))).isValue());
        QCOMPARE(f.store->values.value(keys::tenantName), QStringLiteral("Constructora Demo"));
    }

    // A logo is loaded like any request: over https, or plain http on loopback only. Any other is
    // no logo, for a tenant that is still known.
    void logoOnlyOverASafeConnection_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("http elsewhere") << "http://cdn.example.test/logo.png" << false;
        QTest::newRow("https") << "https://cdn.example.test/logo.png" << true;
        QTest::newRow("http on loopback") << "http://127.0.0.1:8787/logo.png" << true;
    }
    void logoOnlyOverASafeConnection()
    {
        QFETCH(QString, logo);
        QFETCH(bool, kept);
        Fixture f;
        const QJsonObject brand{{"data", QJsonObject{{"tenant_logo_url", logo}, {"tenant_name", "Norte"}}}};
        f.server.forceAnswer(QStringLiteral("/api/v1/brand"), 200, QJsonDocument(brand).toJson(), "application/json");
        // The refresh succeeds in all three rows, unlike for a tenant without any logo, which
        // fails as not found.
        QVERIFY(waitForTask(f.service->refreshLogo(QStringLiteral("norte"))).isValue());
        TenantController controller(f.service, f.logos, f.presenter);
        waitForTask(controller.loadAssetsTask());
        QCOMPARE(controller.logoUrl(), kept ? logo : QString());
        QCOMPARE(controller.tenantName(), QStringLiteral("Norte"));

        // nor is one stored earlier
        f.store->values.insert(keys::tenantLogoUrl, logo);
        // The address was put in the store without passing through the service, so loading must
        // apply the same rule to what it reads.
        waitForTask(controller.loadAssetsTask());
        QCOMPARE(controller.logoUrl(), kept ? logo : QString());
    }

    void entryContinue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("completed");
        QTest::newRow("blank") << "   " << "Ingresa el ID de acceso" << "" << false;
        // The slug is trimmed and lower-cased, " Nadie " becoming "nadie", and stays stored
        // although the lookup fails, but the entry does not complete.
        QTest::newRow("unknown, kept") << " Nadie " << tenantNotFoundMessage() << "nadie" << false;
        QTest::newRow("known") << "  Demo " << "" << "demo" << true;
    }
    void entryContinue()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        QFETCH(bool, completed);
        Fixture f;
        TenantController controller(f.service, f.logos, f.presenter);
        // The spy records only what is emitted after its creation, so it has to exist before the
        // task runs.
        QSignalSpy completions(&controller, &TenantController::entryCompleted);
        waitForTask(controller.continueTask(typed));
        QCOMPARE(controller.error(), error);
        // value() gives an empty string for an absent key, which is what the blank row expects.
        QCOMPARE(f.store->values.value(keys::tenantSlug), stored);
        QCOMPARE(completions.count(), completed ? 1 : 0);
        QVERIFY(!controller.isBusy());
    }

    void entryWithARefusingStore()
    {
        Fixture f;
        f.store->failing = true;
        TenantController controller(f.service, f.logos, f.presenter);
        waitForTask(controller.continueTask(QStringLiteral("demo")));
        // Only the start is compared, as the rest of the message carries the cause. Here the
        // failure lands in the controller's error, whereas a settings save reports to the message
        // bar.
        QVERIFY(controller.error().startsWith(QLatin1String("No se pudo guardar el ID de acceso: ")));
    }

    void settingsSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bar"); // what the message bar shows; empty: nothing
        QTest::newRow("unknown tenant") << "nadie" << tenantNotFoundMessage();
        QTest::newRow("known tenant") << "demo" << "";
        QTest::newRow("empty: forget the tenant") << "" << "";
    }
    void settingsSave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bar);
        Fixture f;
        // An earlier tenant is stored first, so that the empty row has something to forget and the
        // others have a slug to replace.
        f.store->values.insert(keys::tenantSlug, QStringLiteral("norbeck"));
        TenantController controller(f.service, f.logos, f.presenter);
        QSignalSpy closed(&controller, &TenantController::settingsClosed);
        waitForTask(controller.saveSettingsTask(typed));
        // The sheet closes once in every row, also for an unknown tenant, whose failure is then
        // told by the message bar while the typed slug is kept.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.presenter->isVisible() ? f.presenter->text() : QString(), bar);
        QCOMPARE(controller.slug(), typed);
        // contains() is used rather than value(), because a key left behind with an empty string
        // would otherwise pass as forgotten.
        if (typed.isEmpty())
            for (const QString &key : {keys::tenantSlug, keys::tenantLogoUrl, keys::tenantName})
                QVERIFY(!f.store->values.contains(key));
    }

    // The sheet's save is started from QML and awaited by nobody: a store that refuses must
    // still end the busy state and reach the message bar.
    void settingsSaveErrorReachesTheMessageBar()
    {
        Fixture f;
        f.store->failing = true;
        TenantController controller(f.service, f.logos, f.presenter);
        // Unlike saveSettingsTask(), this call hands back nothing to wait for, so the next line
        // runs the event loop until the bar shows or the time limit passes.
        controller.saveSettings(QStringLiteral("demo"));
        QTRY_VERIFY(f.presenter->isVisible());
        QCOMPARE(f.presenter->text(), unexpectedErrorMessage());
        QVERIFY(!controller.isBusy());
    }
};

// The test class is defined in a .cpp file, so its moc output is included after the definition;
// without it the Q_OBJECT members would be missing at link time.
QTEST_MAIN(TstTenant)
#include "tst_tenant.moc"
