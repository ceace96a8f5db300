/*
 * Checks the way from JSON to a geofence, and the conditions met before a position is given. Raw
 * text goes through json() into the GeoJson readers and geofenceFromBackend, and a stored fence
 * has to survive geofenceToStored and geofenceFromStored unchanged. A fence with too little data
 * ends as Geofence::none(), while malformed data throws GeofenceFormatError. The location test
 * steers a FakeGeolocation shared with the service and compares the message that the
 * LocationException carries.
 */
#include "core/async/wait_for.h"
#include "core/location/geofence.h"
#include "core/location/location_service.h"
#include "support/fakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace brindle;

namespace {
using test::FakeGeolocation;

// Text that holds no object, unparsable text included, comes back as an array value, which is
// empty when there is no array to read.
QJsonValue json(const char *text)
{
    const QJsonDocument d = QJsonDocument::fromJson(text);
    return d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array());
}
} // namespace

class TstGeofence : public QObject {
    Q_OBJECT
private slots:
    void readPoint_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("found");
        QTest::newRow("lat/lng") << R"({"lat": 4.7, "lng": -74})" << true;
        QTest::newRow("latitude/longitude") << R"({"latitude": 4.7, "longitude": -74})" << true;
        // GeoJSON puts longitude first, so [-74, 4.7] has to give latitude 4.7 and longitude -74.
        // The next row adds an altitude, which is ignored.
        QTest::newRow("coordinates") << R"({"coordinates": [-74, 4.7]})" << true;
        QTest::newRow("bare list with altitude") << R"([-74, 4.7, 2600])" << true;
        QTest::newRow("texts, no coordinates") << R"({"lat": "4.7", "lng": "-74"})" << false;
        QTest::newRow("one number") << R"([-74])" << false;
    }
    void readPoint()
    {
        QFETCH(QString, input);
        QFETCH(bool, found);
        const auto p = GeoJson::readPoint(json(input.toUtf8().constData()));
        QCOMPARE(p.has_value(), found);
        if (found)
            QCOMPARE(*p, (GeoPoint{4.7, -74}));
    }

    void polygonsAndBackendShapes()
    {
        // The closing point repeats the first and is kept, so a ring of four corners counts 5.
        QCOMPARE(GeoJson::readPolygon(json(R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,1],[0,0]]]})")).size(), 5);
        QCOMPARE(GeoJson::readPolygon(json(R"([{"lat":1,"lng":2},{"lat":3,"lng":4}])")).size(), 2);
        QVERIFY(GeoJson::readPolygon(QJsonValue(QStringLiteral("text"))).isEmpty());

        // Of two fences the first one is taken, and a radius of 0 still makes a circle.
        const auto both = geofenceFromBackend(json(
            R"({"geofences":[{"type":"circle","center":{"lat":1,"lng":2},"radius_m":0},{"type":"polygon","coordinates":[[0,0],[1,0],[1,1]]}]})"));
        QCOMPARE(both, Geofence::circle({1, 2}, 0));
        // Two points enclose no area and give none(); the three points of the next check are
        // enough.
        QCOMPARE(geofenceFromBackend(json(R"({"geofence":{"type":"polygon","coordinates":[[0,0],[1,0]]}})")), Geofence::none());
        QCOMPARE(geofenceFromBackend(json(R"({"geofence":{"type":"polygon","coordinates":[[0,0],[1,0],[1,1]]}})")).kind,
                 Geofence::Kind::Polygon);
        // A missing radius gives none(), but a radius of the wrong type, here "x", throws.
        QCOMPARE(geofenceFromBackend(json(R"({"geofence":{"type":"circle","center":{"lat":1,"lng":2}}})")), Geofence::none());
        QVERIFY_THROWS_EXCEPTION(GeofenceFormatError,
                                 geofenceFromBackend(json(R"({"geofence":{"type":"circle","center":{"lat":1,"lng":2},"radius_m":"x"}})")));
    }

    void storedRoundTrip()
    {
        for (const Geofence &g : {Geofence::circle({19.4, -99.1}, 150.5), Geofence::polygon({{0, 0}, {0, 1}, {1, 1}}), Geofence::none()})
            QCOMPARE(geofenceFromStored(geofenceToStored(g)), g);
        // none() is stored as no value at all, and the loop above has read that back as none().
        QCOMPARE(geofenceToStored(Geofence::none()), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(GeofenceFormatError, geofenceFromStored(QStringLiteral("{not json")));
        QCOMPARE(Geofence::circle({1, 2}, 3).toString(),
                 QStringLiteral("Geofence.circle(center: GeoPoint(lat: 1, lng: 2), radiusMeters: 3)"));
    }

    void locationChecks()
    {
        auto geo = std::make_shared<FakeGeolocation>();
        LocationService service(geo);
        auto message = [&]() -> QString {
            try {
                waitForTask(service.currentPosition());
                return QStringLiteral("ok");
            } catch (const LocationException &e) {
                return e.message();
            }
        };
        geo->enabled = false;
        QCOMPARE(message(), QStringLiteral("Activa el GPS para registrar asistencia"));
        geo->enabled = true;
        // One refusal is not final: Denied followed by WhileInUse still yields a position. A
        // second Denied ends the attempt, and DeniedForever does so with a single answer.
        geo->answers = {LocationPermission::Denied, LocationPermission::WhileInUse};
        QCOMPARE(message(), QStringLiteral("ok"));
        geo->answers = {LocationPermission::Denied, LocationPermission::Denied};
        QCOMPARE(message(), QStringLiteral("Permiso de ubicación denegado"));
        geo->answers = {LocationPermission::DeniedForever};
        QCOMPARE(message(), QStringLiteral("Permiso de ubicación bloqueado. Habilítalo en ajustes"));
        // A service built without a geolocation object has to report a LocationException as well.
        LocationService none(nullptr);
        QVERIFY_THROWS_EXCEPTION(LocationException, waitForTask(none.currentPosition()));
    }
};

QTEST_GUILESS_MAIN(TstGeofence)
#include "tst_geofence.moc"
