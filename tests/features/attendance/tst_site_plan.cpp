#include "features/attendance/presentation/site_plan.h"

#include <QtTest>

using namespace brindle;

namespace {

CheckInPoint point(const QString &id, double lat, double lng, int radius)
{
    CheckInPoint p;
    p.id = id;
    p.name = id;
    p.lat = lat;
    p.lng = lng;
    p.radiusMeters = radius;
    return p;
}

bool near(QPointF a, QPointF b, double within = 0.01) { return QLineF(a, b).length() <= within; }

// The site "Planta Vallejo": a circle of 150 m.
const GeoPoint vallejo{19.4897, -99.1580};

} // namespace

// The check-in screen's site plan: the projection, the scene in pixels and the scale bar.
class TstSitePlan : public QObject {
    Q_OBJECT
private slots:
    // A degree's length on the ground, against published WGS 84 values.
    void degreeLengths_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("perLat");
        QTest::addColumn<double>("perLng");
        QTest::newRow("equator") << 0.0 << 110574.0 << 111320.0;
        QTest::newRow("30°") << 30.0 << 110852.0 << 96486.0;
        QTest::newRow("45° south") << -45.0 << 111132.0 << 78847.0;
        QTest::newRow("60°") << 60.0 << 111412.0 << 55800.0;
    }
    void degreeLengths()
    {
        QFETCH(double, lat);
        QFETCH(double, perLat);
        QFETCH(double, perLng);
        const LocalProjection projection(GeoPoint{lat, 10});
        QVERIFY2(qAbs(projection.metresPerDegreeLat() - perLat) < 2, qPrintable(QString::number(projection.metresPerDegreeLat())));
        QVERIFY2(qAbs(projection.metresPerDegreeLng() - perLng) < 2, qPrintable(QString::number(projection.metresPerDegreeLng())));
    }

    // Near the origin the plan's distances are the great-circle ones (on a sphere: within the
    // ellipsoid's half a percent), east is +x and north is +y.
    void offsetsAgreeWithTheGreatCircle()
    {
        const LocalProjection projection(vallejo);
        const GeoPoint northEast{vallejo.lat + 0.0012, vallejo.lng + 0.0015};
        const QPointF m = projection.toMetres(northEast);
        const double east = distanceBetween(vallejo.lat, vallejo.lng, vallejo.lat, northEast.lng);
        const double north = distanceBetween(vallejo.lat, vallejo.lng, northEast.lat, vallejo.lng);
        QVERIFY2(qAbs(m.x() / east - 1) < 0.006, qPrintable(QStringLiteral("%1 / %2").arg(m.x()).arg(east)));
        QVERIFY2(qAbs(m.y() / north - 1) < 0.006, qPrintable(QStringLiteral("%1 / %2").arg(m.y()).arg(north)));
        QCOMPARE(projection.toMetres(vallejo), QPointF(0, 0));
    }

    // The circle fills the view's short side less the margins, centred.
    void circleToScale()
    {
        PlanInput input{Geofence::circle(vallejo, 150), {}, {}, {}};
        const PlanScene scene = planScene(input, QSizeF(300, 340), 20);
        QCOMPARE(scene.fenceKind, Geofence::Kind::Circle);
        QCOMPARE(scene.pixelsPerMetre, 260.0 / 300);
        QCOMPARE(scene.fenceRadius, 130.0);
        QVERIFY(near(scene.fenceCenter, QPointF(150, 170)));
        // the bar: at most a third of the width, 100 px = 115 m, so 100 m
        QCOMPARE(scene.scaleBarMetres, 100.0);
        QCOMPARE(scene.scaleBarPixels, 100 * 260.0 / 300);
        QCOMPARE(scene.scaleBarLabel, QStringLiteral("100 m"));
    }

    // A polygon keeps its ring order, north up and east right, fitted on its longer side.
    void polygonVertices()
    {
        // 0.002° east-west by 0.001° north-south on the equator: 222.6 m by 110.6 m
        const QList<GeoPoint> ring{{0.0005, -0.001}, {0.0005, 0.001}, {-0.0005, 0.001}, {-0.0005, -0.001}};
        PlanInput input{Geofence::polygon(ring), {}, {}, {}};
        const PlanScene scene = planScene(input, QSizeF(260, 260), 30);
        const LocalProjection projection(GeoPoint{0, 0});
        const double ppm = 200 / (0.002 * projection.metresPerDegreeLng());
        QCOMPARE(scene.pixelsPerMetre, ppm);
        const double half = 0.0005 * projection.metresPerDegreeLat() * ppm; // 49.7 px
        QVERIFY(half > 49 && half < 50.5);
        const QList<QPointF> expected{{30, 130 - half}, {230, 130 - half}, {230, 130 + half}, {30, 130 + half}};
        QCOMPARE(scene.fenceVertices.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(near(scene.fenceVertices.at(i), expected.at(i)),
                     qPrintable(QStringLiteral("%1: %2,%3").arg(i).arg(scene.fenceVertices.at(i).x()).arg(scene.fenceVertices.at(i).y())));
    }

    // The position lies at its offset from the site at the plan's scale, with its accuracy.
    void positionAtItsOffset_data()
    {
        QTest::addColumn<double>("east");  // metres
        QTest::addColumn<double>("north"); // metres
        QTest::newRow("inside, north-east") << 60.0 << 40.0;
        QTest::newRow("inside, south-west") << -30.0 << -80.0;
    }
    void positionAtItsOffset()
    {
        QFETCH(double, east);
        QFETCH(double, north);
        const LocalProjection projection(vallejo);
        GeoPosition at{vallejo.lat + north / projection.metresPerDegreeLat(),
                       vallejo.lng + east / projection.metresPerDegreeLng(), 12, {}};
        PlanInput input{Geofence::circle(vallejo, 100), {}, {}, at};
        const PlanScene scene = planScene(input, QSizeF(240, 240), 20); // 1 px a metre
        QCOMPARE(scene.pixelsPerMetre, 1.0);
        QVERIFY(scene.position);
        QVERIFY2(near(*scene.position, QPointF(120 + east, 120 - north)),
                 qPrintable(QStringLiteral("%1,%2").arg(scene.position->x()).arg(scene.position->y())));
        QCOMPARE(scene.accuracyRadius, 12.0);
    }

    // A position off the site widens the plan to hold both; one without a known accuracy has no circle.
    void positionOffTheSite()
    {
        const LocalProjection projection(vallejo);
        GeoPosition at{vallejo.lat + 300 / projection.metresPerDegreeLat(), vallejo.lng, 0, {}};
        PlanInput input{Geofence::circle(vallejo, 100), {}, {}, at};
        const PlanScene scene = planScene(input, QSizeF(240, 440), 20); // 200 m wide, 400 m high
        QCOMPARE(scene.pixelsPerMetre, 1.0);
        QVERIFY(near(scene.fenceCenter, QPointF(120, 320)));
        QVERIFY(near(*scene.position, QPointF(120, 20)));
        QCOMPARE(scene.accuracyRadius, 0.0);
    }

    // A position far off is left off the plan rather than shrink the site to a dot; the name says
    // the position is not on it.
    void farPositionLeftOff_data()
    {
        QTest::addColumn<double>("north"); // metres from the centre of a 100 m circle
        QTest::addColumn<bool>("drawn");
        QTest::newRow("just outside") << 150.0 << true;
        QTest::newRow("at the reach") << 560.0 << true; // four times the circle's half-diagonal, 141 m
        QTest::newRow("beyond it") << 600.0 << false;
        QTest::newRow("another town") << 6000.0 << false;
    }
    void farPositionLeftOff()
    {
        QFETCH(double, north);
        QFETCH(bool, drawn);
        const LocalProjection projection(vallejo);
        GeoPosition at{vallejo.lat + north / projection.metresPerDegreeLat(), vallejo.lng, 5, {}};
        PlanInput input{Geofence::circle(vallejo, 100), {}, {}, at};
        QCOMPARE(positionOnPlan(input), drawn ? PositionOnPlan::Drawn : PositionOnPlan::Beyond);
        const PlanScene scene = planScene(input, QSizeF(240, 240), 20);
        QCOMPARE(scene.position.has_value(), drawn);
        QCOMPARE(scene.positionBeyond, !drawn);
        if (!drawn)
            QCOMPARE(scene.fenceRadius, 100.0); // the site keeps its scale
        SitePlan plan(QStringLiteral("Planta Vallejo"), Geofence::circle(vallejo, 100));
        plan.setPosition(at);
        QCOMPARE(plan.accessibleName(),
                 drawn ? QStringLiteral("Plano de Planta Vallejo con tu posición") : QStringLiteral("Plano de Planta Vallejo"));
    }

    // Without a geofence the points make the site: each at its place with its own radius.
    void pointsWithoutGeofence()
    {
        const LocalProjection projection(vallejo);
        const double dLng = 100 / projection.metresPerDegreeLng();
        PlanInput input{Geofence::none(),
                        {point("a", vallejo.lat, vallejo.lng - dLng, 20), point("b", vallejo.lat, vallejo.lng + dLng, 20)},
                        QStringLiteral("b"),
                        {}};
        const PlanScene scene = planScene(input, QSizeF(280, 200), 20); // 240 m across 240 px
        QCOMPARE(scene.fenceKind, Geofence::Kind::None);
        QCOMPARE(scene.points.size(), 2);
        QVERIFY(near(scene.points.at(0).center, QPointF(40, 100)));
        QVERIFY(near(scene.points.at(1).center, QPointF(240, 100)));
        QVERIFY(qAbs(scene.points.at(0).radius - 20) < 0.01);
        QVERIFY(!scene.points.at(0).selected && scene.points.at(1).selected);
        QVERIFY(!scene.position);
    }

    // Nothing to draw: no geofence, no points, whatever the position.
    void nothingToDraw()
    {
        PlanInput input{Geofence::none(), {}, {}, GeoPosition{19.4, -99.1, 5, {}}};
        QVERIFY(planScene(input, QSizeF(300, 200), 20).empty);
        SitePlan plan(QStringLiteral("Oficina"), Geofence::none());
        QVERIFY(!plan.shown());
    }

    void roundLengths_data()
    {
        QTest::addColumn<double>("most");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("label");
        QTest::newRow("under a metre") << 0.3 << 1.0 << "1 m";
        QTest::newRow("1.9") << 1.9 << 1.0 << "1 m";
        QTest::newRow("2") << 2.0 << 2.0 << "2 m";
        QTest::newRow("99") << 99.0 << 50.0 << "50 m";
        QTest::newRow("100") << 100.0 << 100.0 << "100 m";
        QTest::newRow("206") << 206.0 << 200.0 << "200 m";
        QTest::newRow("999") << 999.0 << 500.0 << "500 m";
        QTest::newRow("1000") << 1000.0 << 1000.0 << "1 km";
        QTest::newRow("48 km") << 48000.0 << 20000.0 << "20 km";
    }
    void roundLengths()
    {
        QFETCH(double, most);
        QFETCH(double, length);
        QFETCH(QString, label);
        QCOMPARE(roundLength(most), length);
        QCOMPARE(lengthLabel(length), label);
    }

    // The screen reader's name, and the view's size redrawing the scene.
    void planObject()
    {
        SitePlan plan(QStringLiteral("Planta Vallejo"), Geofence::circle(vallejo, 150));
        QVERIFY(plan.shown());
        QCOMPARE(plan.accessibleName(), QStringLiteral("Plano de Planta Vallejo"));
        QSignalSpy changed(&plan, &SitePlan::changed);
        plan.setViewWidth(300);
        plan.setViewHeight(340);
        QCOMPARE(plan.fenceRadius(), 130.0);
        QCOMPARE(plan.scaleBarLabel(), QStringLiteral("100 m"));
        plan.setPosition(GeoPosition{vallejo.lat, vallejo.lng, 5, {}});
        QCOMPARE(plan.accessibleName(), QStringLiteral("Plano de Planta Vallejo con tu posición"));
        QVERIFY(plan.hasPosition());
        QVERIFY(near(plan.position(), QPointF(150, 170)));
        QVERIFY(changed.size() >= 3);
        // the polygon's ring comes back closed for the drawing
        SitePlan patio(QStringLiteral("Patio"), Geofence::polygon({{0, 0}, {0.001, 0}, {0, 0.001}}));
        patio.setViewWidth(200);
        patio.setViewHeight(200);
        QCOMPARE(patio.fenceRing().size(), 4);
        QCOMPARE(patio.fenceRing().first(), patio.fenceRing().last());
    }
};

QTEST_GUILESS_MAIN(TstSitePlan)
#include "tst_site_plan.moc"
