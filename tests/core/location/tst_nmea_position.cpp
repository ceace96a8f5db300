/*
 * Replays a small NMEA log through QtGeolocationService and LocationService and checks the
 * position that comes out. sentence() frames each line so that it parses, and a path with no file
 * behind it has to end as if location were switched off.
 */
#include "core/async/wait_for.h"
#include "core/location/location_service.h"
#include "core/platform/linux/qt_geolocation_service.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;

namespace {
QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    // The NMEA checksum is the XOR of the characters between $ and *, with both marks left out.
    for (char c : body)
        sum ^= quint8(c);
    // The checksum takes two hex digits, so a sum of 5 is padded to 05.
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}
} // namespace

// Positions replayed from an NMEA log, as the demo and tests use them.
class TstNmeaPosition : public QObject {
    Q_OBJECT
private slots:
    void replaysALog()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("route.nmea"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sentence("GPRMC,150000.00,A,1925.6200,N,09910.0620,W,0.0,0.0,151226,,,A"));
        f.write(sentence("GPGGA,150000.00,1925.6200,N,09910.0620,W,1,08,0.9,2240.0,M,0.0,M,,"));
        f.write(sentence("GPRMC,150001.00,A,1925.6200,N,09910.0620,W,0.0,0.0,151226,,,A"));
        // Closing flushes the buffered sentences, which the service has to find on disk.
        f.close();

        LocationService service(std::make_shared<QtGeolocationService>(file));
        const GeoPosition p = waitForTask(service.currentPosition());
        // NMEA packs degrees and minutes together: 1925.6200 N is 19 + 25.62 / 60 = 19.427, and
        // 09910.0620 W is -(99 + 10.062 / 60) = -99.1677.
        QCOMPARE(qRound(p.latitude * 1000), 19427);
        QCOMPARE(qRound(p.longitude * 10000), -991677);

        // no source at all reads as the location service being off
        LocationService missing(std::make_shared<QtGeolocationService>(dir.filePath(QStringLiteral("nope.nmea"))));
        try {
            waitForTask(missing.currentPosition());
            QFAIL("expected the service to be off");
        } catch (const LocationException &e) {
            QCOMPARE(e.message(), QStringLiteral("Activa el GPS para registrar asistencia"));
        }
    }
};

QTEST_GUILESS_MAIN(TstNmeaPosition)
#include "tst_nmea_position.moc"
