/*
 * Exercises the path a site or check-in point takes from the back end's JSON through the models,
 * the local cache and the repositories, up to the bloc, the picker and the list model. The
 * repository cases run on Fixture, which puts a real database and the development server under two
 * repositories, so a case can force an answer, go offline and count requests. The bloc and picker
 * cases swap in small in-memory repositories to control when an answer comes and what it holds.
 * Calls are run to their end with waitForTask; work that goes on after a call returns is awaited
 * with the QTRY macros. Steps inside a case depend on the rows and request counts left by the
 * steps before them.
 */
#include "core/async/wait_for.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "features/sites/data/site_model.h"
#include "features/sites/data/site_repository_impl.h"
#include "features/sites/picker/site_point_picker.h"
#include "features/sites/presentation/site_bloc.h"
#include "features/sites/presentation/site_list_facade.h"
#include "support/fakes.h"
#include "support/keyed_list_walk.h"
#include "support/signed_in_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace brindle;

namespace {

const QString sitesPath = QStringLiteral("/api/v1/attendance/sites/mine");
// The rows inserted by hand carry the same tenant as the repositories, so what sets another user's
// row apart is its user id alone.
const QString tenant = QStringLiteral("t-demo-001");

// The site and point stacks over a real database and the development back end.
struct Fixture : test::SignedInBackend {
    // Kept beside the repositories so a case can look into the cache itself, without the request
    // to the back end that a repository call may set off.
    std::shared_ptr<SiteLocalDatasource> siteLocal;
    std::shared_ptr<SiteRepositoryImpl> sites;
    std::shared_ptr<CheckInPointLocalDatasource> pointLocal;
    std::shared_ptr<CheckInPointRepositoryImpl> points;
    std::shared_ptr<SessionGate> gate = std::make_shared<SessionGate>();

    // The text is in the form of Qt logging rules: info messages of one category and warnings of
    // the other are turned off. db and client belong to the base, which is fully built before this
    // body uses them.
    Fixture() : SignedInBackend(QStringLiteral("brindle.devserver.info=false\nbrindle.sites.warning=false"))
    {
        // Both local datasources are opened for the demo worker and share one gate, so a single
        // close() ends the session for sites and points alike.
        siteLocal = std::make_shared<SiteLocalDatasource>(db, test::demoWorker(), gate);
        sites = std::make_shared<SiteRepositoryImpl>(siteLocal, std::make_shared<SiteRemoteDatasourceImpl>(client), tenant);
        pointLocal = std::make_shared<CheckInPointLocalDatasource>(db, test::demoWorker(), gate);
        points = std::make_shared<CheckInPointRepositoryImpl>(pointLocal, std::make_shared<CheckInPointRemoteDatasourceImpl>(client), tenant);
    }

    // Keeps the order of the result, which the cases compare. A failed result throws here instead
    // of passing for an empty list.
    QStringList names(const Result<QList<Site>> &r)
    {
        QStringList out;
        for (const Site &s : r.valueOrThrow())
            out << s.name;
        return out;
    }
    // Reads the local datasource directly, so it shows what is stored now, sorted by name, and
    // leaves the request counts alone.
    QStringList cachedNames()
    {
        QStringList out;
        for (const auto &row : waitForTask(siteLocal->getAll()))
            out << row.name;
        return out;
    }
};

} // namespace

class TstSites : public QObject {
    Q_OBJECT
private slots:
    void siteModel()
    {
        // A numeric id is taken as text, but the text "true" is not taken as a boolean: face
        // verification stays off. The missing name gives an empty string, and the missing address
        // gives no value rather than an empty one.
        const Site s = SiteModel::fromJson(QJsonObject{{"id", 7}, {"face_verification_required", "true"}}, "t");
        QCOMPARE(s.id, QStringLiteral("7"));
        QCOMPARE(s.name, QString());
        QCOMPARE(s.address, std::nullopt);
        QVERIFY(!s.faceVerificationRequired);
        QCOMPARE(s.geofence.kind, Geofence::Kind::None);
        // a polygon of two points is no geofence (the building icon)
        const QJsonObject twoPoints = QJsonDocument::fromJson(
            R"({"id": "x", "geofence": {"type": "polygon", "coordinates": [{"lat": 1, "lng": 1}, {"lat": 2, "lng": 2}]}})").object();
        const Site two = SiteModel::fromJson(twoPoints, "t");
        QCOMPARE(two.geofence.kind, Geofence::Kind::None);
        // a cached geofence that cannot be read shows the site without one
        SitesTableData row;
        row.id = "s";
        row.name = "Sitio";
        row.geofenceJson = QStringLiteral("{not json");
        QCOMPARE(SiteModel::fromRow(row).geofence.kind, Geofence::Kind::None);
    }

    void pointRadius_data()
    {
        QTest::addColumn<QJsonValue>("radius");
        QTest::addColumn<int>("metres");
        // Undefined stands for a missing key: the test then leaves radius_meters out of the
        // object, and the default of 50 applies.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 50;
        // Cut, not rounded: 30.9 gives 30, where rounding would give 31.
        QTest::newRow("fraction dropped") << QJsonValue(30.9) << 30;
        QTest::newRow("negative") << QJsonValue(-5) << 50;
        // 1e12 is above 2147483647, the largest 32-bit int, so the default replaces it instead of
        // a converted, meaningless number.
        QTest::newRow("beyond an int") << QJsonValue(1e12) << 50;
        // Text is not converted even when it spells a usable number: "40" gives the default of 50.
        QTest::newRow("text") << QJsonValue("40") << 50;
    }
    void pointRadius()
    {
        QFETCH(QJsonValue, radius);
        QFETCH(int, metres);
        QJsonObject json{{"id", "p"}, {"site_id", "s"}};
        if (!radius.isUndefined())
            json.insert("radius_meters", radius);
        const CheckInPoint p = CheckInPointModel::fromJson(json, "t");
        QCOMPARE(p.radiusMeters, metres);
        // The object holds no coordinates; the latitude then reads as 0 and the point is still
        // built.
        QCOMPARE(p.lat, 0.0);
    }

    // Cached list first (by name) while the back end is asked again; the fresh list keeps the
    // back end's order; another user's copy, even of the same site, is neither shown, overwritten
    // nor deleted; once the session has ended, a late refresh writes nothing back.
    void cacheFirst()
    {
        Fixture f;
        // This row has the id of a site the back end also lists, so a cache keyed on the site id
        // alone would overwrite it. It goes in before the first getSites(), which must therefore
        // treat the worker's own cache as empty although the table is not.
        SitesTableCompanion other;
        other.id = "site-planta-vallejo";
        other.tenantId = tenant;
        other.userId = "555";
        other.name = "Ajeno";
        other.updatedAt = QDateTime::currentDateTime();
        waitForTask(f.db->sitesTable().insert(other));

        const auto first = waitForTask(f.sites->getSites()); // nothing cached: the back end's list
        QCOMPARE(f.names(first), (QStringList{"Planta Vallejo", "CEDIS Tlalnepantla", "Oficina Reforma"}));
        QCOMPARE(f.cachedNames(), (QStringList{"CEDIS Tlalnepantla", "Oficina Reforma", "Planta Vallejo"}));
        // The starting count for the check after the offline steps, which expects one more.
        QCOMPARE(f.server.requestCount("GET", sitesPath), 1);

        f.server.setOffline(true);
        // With a filled cache the lost connection does not show: the call still gives a value, now
        // in the cache's order by name instead of the back end's.
        const auto offline = waitForTask(f.sites->getSites());
        QCOMPARE(f.names(offline), (QStringList{"CEDIS Tlalnepantla", "Oficina Reforma", "Planta Vallejo"}));
        // The first site by name is CEDIS Tlalnepantla; its polygon has survived being stored and
        // read back.
        QCOMPARE(offline.valueOrThrow().first().geofence.kind, Geofence::Kind::Polygon);
        // refreshSites() reports the failure that getSites() covers with the cache. The lost
        // connection arrives as a Server failure, so it is told apart by its message, not its
        // kind.
        const auto refresh = waitForTask(f.sites->refreshSites());
        QCOMPARE(refresh.failureValue().kind(), Failure::Kind::Server);
        QCOMPARE(refresh.failureValue().message(), messages::noConnection);
        f.server.setOffline(false);

        // Answered from the cache, so the request it sets off may still be under way when the call
        // returns; that is why the count is awaited. It reaches 2: one from the first load and one
        // from here.
        waitForTask(f.sites->getSites());
        QTRY_COMPARE(f.server.requestCount("GET", sitesPath), 2); // the background refresh (offline ones never arrived)
        const auto theirs = waitForTask(f.db->sitesTable().select(Where().eq("user_id", "555")));
        QCOMPARE(theirs.size(), size_t(1));
        QCOMPARE(theirs[0].name, QStringLiteral("Ajeno"));

        // an empty answer empties the tenant's cache
        f.server.forceAnswer(sitesPath, 200, R"({"data": []})", "application/json");
        QVERIFY(waitForTask(f.sites->refreshSites()).valueOrThrow().isEmpty());
        QVERIFY(f.cachedNames().isEmpty());
        // This select has no user condition, so the one row left in the whole table is the other
        // user's.
        QCOMPARE(waitForTask(f.db->sitesTable().select()).size(), size_t(1));

        f.gate->close();
        // The forced empty answer no longer applies, so the three sites come back. They reach the
        // caller, but with the gate closed the cache stays as empty as the refresh before left it.
        QCOMPARE(f.names(waitForTask(f.sites->refreshSites())).size(), 3); // answered, not stored
        QVERIFY(f.cachedNames().isEmpty());
    }

    // The failure column has three meanings: empty for the single site "A", "none" for a
    // successful empty list, and other text for the exact failure message.
    void answerShapes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // empty: one site
        QTest::newRow("bare list") << 200 << QByteArray(R"([{"id": 1, "name": "A"}])") << "";
        QTest::newRow("data null") << 200 << QByteArray(R"({"data": null})") << "none";
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"data": {"id": 1}})") << "No se pudo leer la respuesta del servidor. Intenta de nuevo.";
        QTest::newRow("item not an object") << 200 << QByteArray(R"([1])") << "No se pudo leer la respuesta del servidor. Intenta de nuevo.";
        // A radius of the wrong type refuses the whole answer, unlike the two-point polygon in
        // siteModel, which costs the site just its geofence.
        QTest::newRow("geofence radius as text")
            << 200 << QByteArray(R"([{"id": 1, "name": "A", "geofence": {"type": "circle", "center": {"lat": 1, "lng": 2}, "radius_m": "50"}}])")
            << "No se pudo leer la respuesta del servidor. Intenta de nuevo.";
        QTest::newRow("401") << 401 << QByteArray("{}") << messages::sessionExpired;
        QTest::newRow("404 reads as offline") << 404 << QByteArray("{}") << messages::noConnection;
        QTest::newRow("500") << 500 << QByteArray(R"({"message": "x"})") << messages::serverError;
    }
    void answerShapes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // A new fixture for each row, so no cached list or forced answer of an earlier row can
        // reach this one.
        Fixture f;
        f.server.forceAnswer(sitesPath, status, body, "application/json");
        const auto result = waitForTask(f.sites->refreshSites());
        // The last branch compares whole failures: even an ended session or a lost connection must
        // be of the server kind, with the message making the difference.
        if (failure.isEmpty())
            QCOMPARE(f.names(result), QStringList{"A"});
        else if (failure == QLatin1String("none"))
            QVERIFY(result.valueOrThrow().isEmpty());
        else
            QCOMPARE(result.failureValue(), Failure::server(failure));
    }

    // Points: cached per site and tenant, never deleted, a 401 read as no connection.
    void checkInPoints()
    {
        Fixture f;
        const QString path = QStringLiteral("/api/v1/attendance/sites/site-planta-vallejo/check-in-points");
        const auto first = waitForTask(f.points->getBySite("site-planta-vallejo"));
        QCOMPARE(first.valueOrThrow().size(), 2);
        QCOMPARE(first.valueOrThrow().at(0).name, QStringLiteral("Acceso principal")); // the back end's order
        // a point the back end no longer lists stays cached
        CheckInPointsTableCompanion gone;
        // The row carries the worker's own user id and the same site, so it counts as part of her
        // cache; the back end does not list this id.
        gone.id = "cp-old";
        gone.tenantId = tenant;
        gone.userId = "101";
        gone.siteId = "site-planta-vallejo";
        gone.name = "Antigua puerta";
        gone.lat = 19.49;
        gone.lng = -99.15;
        gone.radiusMeters = 20;
        gone.updatedAt = QDateTime::currentDateTime();
        waitForTask(f.db->checkInPointsTable().insert(gone));
        // The third name can come from the cache alone, which proves that this call did not wait
        // for the back end. The order is by name.
        const auto cached = waitForTask(f.points->getBySite("site-planta-vallejo"));
        QStringList names;
        for (const auto &p : cached.valueOrThrow())
            names << p.name;
        QCOMPARE(names, (QStringList{"Acceso principal", "Almacén", "Antigua puerta"}));
        QTRY_COMPARE(f.server.requestCount("GET", path), 2); // refreshed in the background
        QCOMPARE(waitForTask(f.pointLocal->getBySite("site-planta-vallejo")).size(), size_t(3));
        // Same database, tenant and site, with just the user id changed: the points stored for the
        // worker must stay out of sight.
        CheckInPointLocalDatasource otherUser(f.db, EntryOwner{tenant, QStringLiteral("555")});
        QVERIFY(waitForTask(otherUser.getBySite("site-planta-vallejo")).empty());
        // Another user's sign-out forgets only that user's cache.
        waitForTask(forgetCachedSites(f.db, EntryOwner{tenant, QStringLiteral("555")}));
        QCOMPARE(waitForTask(f.pointLocal->getBySite("site-planta-vallejo")).size(), size_t(3));
        // Despite its name, forgetCachedSites also removes the owner's check-in points, which are
        // the rows checked here.
        waitForTask(forgetCachedSites(f.db, test::demoWorker()));
        QVERIFY(waitForTask(f.pointLocal->getBySite("site-planta-vallejo")).empty());

        // Another site is used because nothing is cached for it. For the site above, the cached
        // points would be returned and the 401 would not show.
        f.server.forceStatus(QStringLiteral("/api/v1/attendance/sites/site-oficina-reforma/check-in-points"), 401, 1);
        QCOMPARE(waitForTask(f.points->getBySite("site-oficina-reforma")).failureValue(), Failure::server(messages::noConnection));
    }

    // A site id is one path segment whatever it holds.
    void siteIdStaysInItsSegment()
    {
        Fixture f;
        waitForTask(f.points->getBySite("../sites/mine"));
        QCOMPARE(f.server.requestCount("GET", sitesPath), 0);
    }

    // Open site A, then B: A's points answering last must not become B's.
    void newerPointLoadWins()
    {
        class Gated final : public CheckInPointRepository {
        public:
            QHash<QString, test::Latch *> gates;
            // Suspends until the latch of the requested site opens, so the test decides the order
            // of the answers. An id without an entry would give a null pointer, so both latches
            // are entered before the first event is added.
            QCoro::Task<Result<QList<CheckInPoint>>> getBySite(QString siteId) override
            {
                co_await gates.value(siteId)->wait();
                CheckInPoint p;
                // The point is named after the requested site, so a loaded point shows which
                // request it came from.
                p.siteId = siteId;
                p.name = siteId;
                co_return Result<QList<CheckInPoint>>::value({p});
            }
        };
        auto repo = std::make_shared<Gated>();
        // The repository holds bare pointers to these latches, so they must outlive the loads
        // waiting on them; both are opened before the case ends.
        test::Latch a, b;
        repo->gates = {{"A", &a}, {"B", &b}};
        auto bloc = std::make_shared<CheckInPointBloc>(std::make_shared<CheckInPointUseCases>(repo));
        bloc->add(CheckInPointLoadRequested{"A"});
        bloc->add(CheckInPointLoadRequested{"B"});
        // The checks after open() do not run the event loop: the waiting load must have finished
        // by the time the call returns.
        b.open();
        QCOMPARE(siteOf(bloc->state()), QStringLiteral("B"));
        // A's answer arrives with B already shown and must be dropped, although its load was
        // started first.
        a.open();
        QCOMPARE(siteOf(bloc->state()), QStringLiteral("B"));
        // The points are checked as well as the site id, since a mixed state could carry B's id
        // with A's points.
        QCOMPARE(std::get<CheckInPointLoaded>(bloc->state()).points.at(0).name, QStringLiteral("B"));
    }

    // The chosen site and point are kept by id: a reload that reorders the sites keeps both, and
    // one that drops the site leaves nothing chosen (no point of a site that is not shown).
    void pickerKeepsTheChoiceById()
    {
        // One object plays both repositories. Its sites list is read anew on each call, so
        // changing it and asking for a refresh acts as a change at the back end.
        class Listed final : public SiteRepository, public CheckInPointRepository {
        public:
            QList<Site> sites;
            QCoro::Task<Result<QList<Site>>> getSites() override { co_return Result<QList<Site>>::value(sites); }
            QCoro::Task<Result<QList<Site>>> refreshSites() override { co_return Result<QList<Site>>::value(sites); }
            QCoro::Task<Result<QList<CheckInPoint>>> getBySite(QString siteId) override
            {
                QList<CheckInPoint> points;
                for (const QString &name : {QStringLiteral("Acceso"), QStringLiteral("Patio")}) {
                    CheckInPoint p;
                    // Point names repeat from site to site, so the id includes the site: "B-Patio"
                    // cannot be mistaken for the "Patio" of A or C.
                    p.id = siteId + QLatin1Char('-') + name;
                    p.siteId = siteId;
                    p.name = name;
                    points << p;
                }
                co_return Result<QList<CheckInPoint>>::value(points);
            }
        };
        auto listed = std::make_shared<Listed>();
        for (const QString &id : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            Site site;
            site.id = id;
            site.name = QStringLiteral("Sitio ") + id;
            listed->sites << site;
        }
        auto sites = std::make_shared<SiteBloc>(std::make_shared<SiteUseCases>(listed));
        // The test keeps hold of the site bloc so it can send refreshes past the picker, which has
        // to follow the bloc's states by itself.
        SitePointPicker picker(sites, std::make_shared<CheckInPointBloc>(std::make_shared<CheckInPointUseCases>(listed)));
        picker.start();
        QTRY_COMPARE(picker.siteNames(), (QStringList{"Sitio A", "Sitio B", "Sitio C"}));
        picker.selectSite(1);
        // Points load after the site is chosen; index 1 means "Patio" once the list is there.
        QTRY_COMPARE(picker.pointsKind(), SitePointPicker::PointsList);
        picker.selectPoint(1);
        QCOMPARE(picker.point()->id, QStringLiteral("B-Patio"));

        std::reverse(listed->sites.begin(), listed->sites.end());
        sites->add(SiteRefreshRequested{});
        // The new order is awaited first, because the checks below would also hold on the old
        // list.
        QTRY_COMPARE(picker.siteNames(), (QStringList{"Sitio C", "Sitio B", "Sitio A"}));
        QCOMPARE(picker.selectedSite(), 1);
        QCOMPARE(picker.site()->id, QStringLiteral("B"));
        QCOMPARE(picker.point()->id, QStringLiteral("B-Patio"));

        // From C, B, A this removes B and leaves C, A; moving the last to the front gives A, C.
        // Index 1 is now C, so a choice kept by position would move to a site nobody picked.
        listed->sites.removeAt(1);
        listed->sites.prepend(listed->sites.takeLast()); // A first again, where B was chosen once
        sites->add(SiteRefreshRequested{});
        QTRY_COMPARE(picker.siteNames(), (QStringList{"Sitio A", "Sitio C"}));
        // -1 means nothing is chosen. The point has to go along with its site, and the points area
        // returns to showing no list.
        QCOMPARE(picker.selectedSite(), -1);
        QVERIFY(!picker.site());
        QVERIFY(!picker.point());
        QCOMPARE(picker.selectedPoint(), -1);
        QCOMPARE(picker.pointsKind(), SitePointPicker::PointsNone);
    }

    // The site list stays a consistent model through every kind of reload.
    void siteListModel_data() { test::keyedListSteps(); }
    // The steps come from a shared helper; the setter, the row builder and the two roles are what
    // is particular to this model.
    void siteListModel()
    {
        SiteListModel model;
        test::walkKeyedList(model, &SiteListModel::setSites,
                            [](const QString &id, const QString &name) { return SiteRow{.siteId = id, .name = name}; },
                            SiteListModel::SiteIdRole, SiteListModel::NameRole);
    }
};

// Runs the cases under a QCoreApplication, which gives the event loop that QTRY and the network
// need without a display. The .moc include is required because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TstSites)
#include "tst_sites.moc"
