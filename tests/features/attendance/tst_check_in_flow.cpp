/*
 * Drives the check-in screen's controller without a window, over real blocs, use cases,
 * repositories and a local database, against the development back end; location and connectivity
 * are fakes. A test sets the fakes and the server first, then opens a controller, which starts
 * reading at once, and then acts on it as taps or scans would. Answers come back through the event
 * loop, so the tests wait with the QTRY macros before checking what must already hold. Outcomes
 * are read in several places: the controller's own state, the notices it raised, and the requests,
 * records and tables left behind. Each test builds its own fixture, so no records or notices pass
 * from one test to the next.
 */
#include "core/async/detached.h"
#include "core/async/wait_for.h"
#include "core/error/exceptions.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "core/qr/qr_check_in_payload.h"
#include "dev_crypto.h"
#include "dev_server.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/presentation/check_in_controller.h"
#include "features/sites/data/site_repository_impl.h"
#include "features/sites/presentation/site_bloc.h"
#include "support/attendance_engine.h"
#include "support/fakes.h"
#include "support/signed_in_backend.h"

#include <QtTest>

using namespace brindle;

namespace {

// A notice cut down to what the tests compare; the defaulted equality lets QCOMPARE check a single
// bar or a whole list.
struct Bar {
    QString text;
    bool error;
    bool operator==(const Bar &) const = default;
};

// One check-in screen's controller over the real stacks and the development back end.
struct Fixture : test::SignedInBackend {
    std::shared_ptr<AttendanceRepositoryImpl> repository;
    std::shared_ptr<AttendanceUseCases> useCases;
    // The blocs belong to the fixture and not to a controller, so an event added here by a test
    // reaches the controller that is open.
    std::shared_ptr<AttendanceBloc> attendance;
    std::shared_ptr<CheckInPointBloc> points;
    std::shared_ptr<test::FakeGeolocation> geo = std::make_shared<test::FakeGeolocation>();
    std::shared_ptr<test::FakeConnectivity> network = std::make_shared<test::FakeConnectivity>();
    // Notices in the order they were raised. Nothing clears the list, so a test that expects a
    // second bar waits for size 2, not 1.
    QList<Bar> bars;

    Fixture() : SignedInBackend(QStringLiteral("brindle.devserver.info=false"))
    {
        auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(client);
        repository = std::make_shared<AttendanceRepositoryImpl>(std::make_shared<AttendanceLocalDatasource>(db), remote,
                                                                QStringLiteral("t-demo-001"), AttendanceRepositoryImpl::uuidV4(),
                                                                std::make_shared<GeofenceStatusApi>(client));
        useCases = std::make_shared<AttendanceUseCases>(repository);
        attendance = std::make_shared<AttendanceBloc>(useCases);
        points = std::make_shared<CheckInPointBloc>(std::make_shared<CheckInPointUseCases>(std::make_shared<CheckInPointRepositoryImpl>(
            std::make_shared<CheckInPointLocalDatasource>(db, test::demoWorker()), std::make_shared<CheckInPointRemoteDatasourceImpl>(client),
            QStringLiteral("t-demo-001"))));
        // Every entry grants the permission, so the tests vary only the position, enabled and
        // failing.
        geo->answers = QList<LocationPermission>(20, LocationPermission::WhileInUse);
    }

    // Builds a controller for one site and starts it. With the default geofence the Vallejo tests
    // still get their inside and outside banners, so the banner does not come from the fence
    // passed here; a test passes a circle when it needs the plan drawn.
    std::unique_ptr<CheckInController> open(const QString &siteId, const QString &name, Geofence geofence = Geofence::none())
    {
        CheckInController::Deps deps;
        deps.attendance = attendance;
        // The picker and the controller get the same connectivity fake, so one set() on it changes
        // the network for both.
        deps.picker = new SitePointPicker(nullptr, points, network);
        deps.location = std::make_shared<LocationService>(geo);
        deps.useCases = useCases;
        deps.network = network;
        // Captures the fixture, which must therefore outlive the controller. The tests declare the
        // controller after the fixture, so it is destroyed first.
        deps.notify = [this](const Notice &n) { bars << Bar{n.text, n.kind == Notice::Kind::Error}; };
        Site site;
        site.id = siteId;
        site.name = name;
        site.geofence = geofence;
        site.tenantId = QStringLiteral("t-demo-001");
        auto c = std::make_unique<CheckInController>(std::move(deps), site, QStringLiteral("101"), QStringLiteral("t-demo-001"));
        // Started before it is returned: a position or an outage meant for the opening reads has
        // to be set before open() is called.
        c->start();
        return c;
    }
    // Counts requests and not stored records, so a check-in that the back end refuses is counted
    // too.
    int checkIns() const { return server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-in")); }
};

} // namespace

class TstCheckInFlow : public QObject {
    Q_OBJECT
private slots:
    // In, then out, at a geofenced site with the position inside: the banner, the panel, the bars.
    void checkInAndOut()
    {
        Fixture f;
        f.geo->position = GeoPosition{19.4897, -99.1580, 5, {}};
        auto c = f.open("site-planta-vallejo", "Planta Vallejo");
        QTRY_COMPARE(c->bannerKind(), CheckInController::InsideBanner);
        QCOMPARE(c->bannerText(), QStringLiteral("Estás dentro de: Perímetro planta"));
        QTRY_COMPARE(c->panel(), CheckInController::CheckInPanel);
        QTRY_COMPARE(c->picker()->pointNames(), (QStringList{"Acceso principal", "Almacén"}));
        QVERIFY(!c->hasRecord());
        c->picker()->selectPoint(1);
        // The two calls follow each other with no event loop between them, so the second finds the
        // first still running.
        c->checkIn();
        c->checkIn(); // a second tap while the first runs does nothing
        QTRY_COMPARE(f.bars.size(), 1);
        QVERIFY(c->hasRecord());
        // A second request would show here even if the back end had kept a single record.
        QCOMPARE(f.checkIns(), 1);
        QCOMPARE(f.bars, (QList<Bar>{{"Check-in registrado", false}}));
        QVERIFY(c->since().startsWith(QStringLiteral("Desde ")));
        // Index 1 in the picker is "Almacén", and its id has to travel with the request: the name
        // list, the selection and the stored point must agree.
        QCOMPARE(f.server.store().allRecords().first().checkInPointId, QStringLiteral("cp-vallejo-almacen"));

        c->checkOut();
        c->checkOut();
        QTRY_COMPARE(f.bars.size(), 2);
        QCOMPARE(f.bars.last(), (Bar{"Check-out registrado", false}));
        QVERIFY(!c->hasRecord());
        QCOMPARE(c->panel(), CheckInController::CheckInPanel);
        QCOMPARE(waitForTask(f.db->outboxTable().select()).size(), size_t(1)); // one check-out queued
        // and the store itself refuses a second check-out of the closed record
        const auto again = waitForTask(f.repository->checkOut(f.server.store().allRecords().isEmpty()
                                                                  ? QString()
                                                                  : waitForTask(f.db->attendanceRecordsTable().select()).front().id));
        // The id tried again is that of the first row in the local records table. The message is
        // compared with the exception's own, so rewording it does not break the test.
        QCOMPARE(again.failureValue().message(), RecordClosedException().message());
    }

    // The plan draws the cached site, its points and the position the banner was asked with: no
    // second ask for it. Without a position it is the site alone, named so.
    void planOfTheSite()
    {
        Fixture f;
        f.geo->position = GeoPosition{19.4897, -99.1580, 8, {}};
        // The circle is centred on the very coordinates of the fake position, so the dot and the
        // fence centre must fall on the same pixel, within 0.01.
        auto c = f.open("site-planta-vallejo", "Planta Vallejo", Geofence::circle({19.4897, -99.1580}, 150));
        SitePlan *plan = c->plan();
        // The scale depends on the view's size, so both sides are set before any pixel value is
        // read.
        plan->setViewWidth(358);
        plan->setViewHeight(200);
        QVERIFY(plan->shown());
        QTRY_COMPARE(c->bannerKind(), CheckInController::InsideBanner);
        QCOMPARE(plan->accessibleName(), QStringLiteral("Plano de Planta Vallejo con tu posición"));
        QVERIFY(qAbs(plan->position().x() - plan->fenceCenter().x()) < 0.01);
        QVERIFY(qAbs(plan->position().y() - plan->fenceCenter().y()) < 0.01);
        // The accuracy of 8 m is drawn to the plan's scale: at 0.5 pixels per metre the radius
        // would be 4 pixels.
        QCOMPARE(plan->accuracyRadius(), 8 * plan->scene().pixelsPerMetre);
        QTRY_COMPARE(plan->points().size(), 2);
        QCOMPARE(plan->points().at(0).toMap().value("name").toString(), QStringLiteral("Acceso principal"));
        c->picker()->selectPoint(1);
        QVERIFY(plan->points().at(1).toMap().value("selected").toBool());
        QCOMPARE(f.geo->positionsAsked, 1);
        // CHECK-IN's own fix, 50 m north, moves the dot up
        f.geo->position = GeoPosition{19.4897 + 50.0 / 110800.0, -99.1580, 8, {}};
        c->checkIn();
        QTRY_VERIFY(c->hasRecord());
        // One ask at opening and one for the check-in, which takes a fresh position instead of
        // reusing the banner's.
        QCOMPARE(f.geo->positionsAsked, 2);
        // Screen y grows downwards, so north means a smaller y. The move is 50 m and the check
        // asks for more than 40, which leaves 10 m for differences in projection and rounding.
        QVERIFY(plan->position().y() < plan->fenceCenter().y() - 40 * plan->scene().pixelsPerMetre);

        // A second fixture with its own back end and database; location is switched off before
        // opening, so this controller never had a position to draw.
        Fixture off;
        off.geo->enabled = false;
        auto dark = off.open("site-planta-vallejo", "Planta Vallejo", Geofence::circle({19.4897, -99.1580}, 150));
        QTRY_COMPARE(dark->bannerKind(), CheckInController::NoBanner);
        QCOMPARE(dark->plan()->accessibleName(), QStringLiteral("Plano de Planta Vallejo"));
        QVERIFY(!dark->plan()->hasPosition());
    }

    // Outside the geofence: the banner says so and the back end's refusal fills the panel.
    void outsideIsRefused()
    {
        Fixture f;
        // 0.0103 degrees of latitude north of the inside position used by the other tests, a
        // little over 1.1 km.
        f.geo->position = GeoPosition{19.50, -99.1580, 5, {}};
        auto c = f.open("site-planta-vallejo", "Planta Vallejo");
        QTRY_COMPARE(c->bannerKind(), CheckInController::OutsideBanner);
        QCOMPARE(c->bannerText(), QStringLiteral("Estás fuera de la cobertura de los puntos de registro de esta área de trabajo"));
        // Being outside does not take the check-in panel away: the tap still goes out and the back
        // end decides.
        QTRY_COMPARE(c->panel(), CheckInController::CheckInPanel);
        c->checkIn();
        QTRY_COMPARE(c->panel(), CheckInController::ErrorPanel);
        QCOMPARE(c->errorText(), AttendanceRemoteDatasourceImpl::outsideGeofenceMessage());
        QCOMPARE(f.bars.last(), (Bar{AttendanceRemoteDatasourceImpl::outsideGeofenceMessage(), true}));
    }

    // One controller goes through the failures in turn and ends with a good code. The steps depend
    // on their order, since the bars add up and the fakes keep what an earlier step set.
    void positionProblemsAndScans()
    {
        Fixture f;
        f.geo->enabled = false;
        auto c = f.open("site-oficina-reforma", "Oficina Reforma");
        QTRY_COMPARE(c->bannerKind(), CheckInController::NoBanner); // no banner, no message
        QTRY_COMPARE(c->panel(), CheckInController::CheckInPanel);
        QVERIFY(f.bars.isEmpty());
        // Location being off is passed over silently at opening, but the worker who taps is told
        // why nothing was registered.
        c->checkIn();
        QTRY_COMPARE(f.bars.size(), 1);
        QCOMPARE(f.bars.last(), (Bar{"Activa el GPS para registrar asistencia", true}));
        // If the controller stayed busy after a failure, the next checkIn() would be dropped like
        // a second tap and the wait for a second bar would time out.
        QVERIFY(!c->isBusy());
        // a source that fails on its own leaves the button usable too
        f.geo->enabled = true;
        // Stays set to the end of the test, so the QR check-in below succeeds with a location
        // source that still fails.
        f.geo->failing = true;
        c->checkIn();
        QTRY_COMPARE(f.bars.size(), 2);
        QCOMPARE(f.bars.last(), (Bar{unexpectedErrorMessage(), true}));
        QVERIFY(!c->isBusy());

        c->submitScan(QVariant()); // scanner left without a code
        // Has both the p and t parameters, yet it is not one of the app's links; it is turned down
        // at once, which is why the next check does not wait.
        c->submitScan(QStringLiteral("https://example.com/attendance/checkin?p=a&t=b"));
        QCOMPARE(f.bars.last(), (Bar{"Código QR no válido", true}));
        // Covers everything so far: both location failures and both scans ended before a request
        // was sent.
        QCOMPARE(f.checkIns(), 0);

        // Signed with the server's own secret for the current time window, and made just before
        // use because a token expires with its windows.
        const QString token = dev::qrToken(dev::qrWindow(QDateTime::currentDateTimeUtc()), f.server.settings().qrSecret);
        c->submitScan(QrCheckInPayload::link("cp-reforma-recepcion", token));
        QTRY_VERIFY(c->hasRecord());
        QCOMPARE(f.server.store().allRecords().first().method, QStringLiteral("qr_code"));
    }

    // What could not be had offline is asked for again when the network returns: the points'
    // "Sin conexión a internet" leaves and the banner comes.
    void offlineErrorsLeaveWhenTheNetworkReturns()
    {
        Fixture f;
        f.geo->position = GeoPosition{19.4897, -99.1580, 5, {}};
        f.server.setOffline(true);
        // Assigned directly, as no controller is listening yet; the return of the network further
        // down goes through set().
        f.network->kinds = {ConnectionKind::None};
        auto c = f.open("site-planta-vallejo", "Planta Vallejo");
        QTRY_COMPARE(c->picker()->pointsKind(), SitePointPicker::PointsError);
        QCOMPARE(c->picker()->pointsError(), messages::noConnection);
        QTRY_COMPARE(c->bannerKind(), CheckInController::NoBanner);

        // The server comes back before the network change is announced, so the requests which that
        // change sets off find it answering.
        f.server.setOffline(false);
        f.network->set({ConnectionKind::Wifi});
        QTRY_COMPARE(c->picker()->pointNames(), (QStringList{"Acceso principal", "Almacén"}));
        QCOMPARE(c->picker()->pointsKind(), SitePointPicker::PointsList);
        QTRY_COMPARE(c->bannerKind(), CheckInController::InsideBanner);
        // The failed reads show only in the picker; none of them may raise a bar, either offline
        // or after the return.
        QVERIFY(f.bars.isEmpty());
    }

    // Site A's answer arriving while site B's screen is shown stays off B's screen.
    void anotherSitesAnswerIsIgnored()
    {
        Fixture f;
        // Checked in straight through the repository, so site A has an open record while the
        // shared bloc has not yet loaded it.
        CheckInRequest atA;
        atA.siteId = QStringLiteral("site-oficina-reforma");
        atA.tenantId = QStringLiteral("t-demo-001");
        atA.userId = QStringLiteral("101");
        QVERIFY(waitForTask(f.repository->checkIn(atA)).isValue());
        auto b = f.open("site-planta-vallejo", "Planta Vallejo");
        // B's own answer has to be in before the spy is set up, or the single event counted below
        // could be B's.
        QTRY_COMPARE(b->panel(), CheckInController::CheckInPanel);
        QSignalSpy handled(f.attendance.get(), &BlocBase::eventHandled);
        f.attendance->add(AttendanceActiveRecordRequested{"site-oficina-reforma", "101"}); // A's late answer
        QTRY_COMPARE(handled.count(), 1);
        // Shows that the shared bloc really holds A's record now; without this, the checks on B
        // would pass even if the answer had found nothing.
        QVERIFY(std::get<AttendanceLoaded>(f.attendance->state()).activeRecord);
        QVERIFY(!b->hasRecord());
        QCOMPARE(b->panel(), CheckInController::CheckInPanel);
    }
};

// The controllers need an event loop but no window, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstCheckInFlow)
#include "tst_check_in_flow.moc"
