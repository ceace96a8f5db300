#include "core/async/wait_for.h"
#include "core/location/location_service.h"
#include "core/platform/linux/nmea_replay_device.h"
#include "core/platform/linux/qt_geolocation_service.h"

#include <QGeoPositionInfoSource>
#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;

namespace {

QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QGeoPositionInfo fixAt(double lat, const QDateTime &at)
{
    return QGeoPositionInfo(QGeoCoordinate(lat, -99.1), at);
}

// A position source that does what the test says when asked for a position.
class ScriptedSource final : public QGeoPositionInfoSource {
public:
    enum class OnRequest { Nothing, Position, Failure, LatePosition };
    QGeoPositionInfo last;
    OnRequest onRequest = OnRequest::Nothing;
    int requests = 0;
    bool gaveLate = false;

    ScriptedSource() : QGeoPositionInfoSource(nullptr) {}
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return last; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override
    {
        ++requests;
        switch (onRequest) {
        case OnRequest::Nothing:
            break;
        case OnRequest::Position:
            give(fixAt(19.5, QDateTime::currentDateTimeUtc()));
            break;
        case OnRequest::Failure:
            m_error = AccessError;
            Q_EMIT errorOccurred(m_error);
            break;
        case OnRequest::LatePosition:
            QTimer::singleShot(400, this, [this] {
                give(fixAt(19.5, QDateTime::currentDateTimeUtc()));
                m_error = UpdateTimeoutError;
                Q_EMIT errorOccurred(m_error);
                gaveLate = true;
            });
            break;
        }
    }

private:
    void give(const QGeoPositionInfo &info)
    {
        last = info;
        Q_EMIT positionUpdated(info);
    }
    Error m_error = NoError;
};

} // namespace

// The device position from Qt Positioning: a fake source, and NMEA logs replayed as a receiver.
class TstQtGeolocation : public QObject {
    Q_OBJECT
private slots:
    // A position the source has or gives at once is the answer at once; with none the request
    // ends at its limit, once, and a position after it is not waited for.
    void answers_data()
    {
        QTest::addColumn<int>("lastFixAgeSeconds"); // -1: none yet
        QTest::addColumn<int>("onRequest");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<double>("latitude"); // 0: no position
        using R = ScriptedSource::OnRequest;
        QTest::newRow("a fix just given") << 0 << int(R::Nothing) << true << 19.4;
        QTest::newRow("a position given at once") << -1 << int(R::Position) << true << 19.5;
        QTest::newRow("a fix of an hour ago") << 3600 << int(R::Nothing) << false << 0.0;
        QTest::newRow("the source fails") << -1 << int(R::Failure) << true << 0.0;
        QTest::newRow("a position after the limit") << -1 << int(R::LatePosition) << false << 0.0;
    }
    void answers()
    {
        QFETCH(int, lastFixAgeSeconds);
        QFETCH(int, onRequest);
        QFETCH(bool, atOnce);
        QFETCH(double, latitude);
        auto *source = new ScriptedSource;
        QPointer<ScriptedSource> watched(source);
        if (lastFixAgeSeconds >= 0)
            source->last = fixAt(19.4, QDateTime::currentDateTimeUtc().addSecs(-lastFixAgeSeconds));
        source->onRequest = ScriptedSource::OnRequest(onRequest);
        QtGeolocationService service([source] { return source; }, std::chrono::milliseconds(100));

        auto task = service.currentPosition();
        QCOMPARE(task.isReady(), atOnce);
        std::optional<GeoPosition> position;
        try {
            position = waitForTask(std::move(task));
        } catch (const LocationUnavailableError &) {
        }
        QCOMPARE(position ? position->latitude : 0.0, latitude);
        QVERIFY(source->requests <= 1);
        // what the source says after the end changes nothing (and resumes nobody)
        if (source->onRequest == ScriptedSource::OnRequest::LatePosition)
            QTRY_VERIFY(watched->gaveLate);
    }

    // A log is a receiver standing there for as long as the service lives: after the log's end
    // a request still has a fix of now, at once.
    void replaysALogRoundAndRound()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("route.nmea"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sentence("GPRMC,150000.00,A,1925.6200,N,09910.0620,W,0.0,0.0,151226,,,A"));
        f.write(sentence("GPGGA,150000.00,1925.6200,N,09910.0620,W,1,08,0.9,2240.0,M,0.0,M,,"));
        f.write(sentence("GPRMC,150000.05,A,1925.6200,N,09910.0620,W,0.0,0.0,151226,,,A"));
        f.close();

        LocationService service(std::make_shared<QtGeolocationService>(file));
        const GeoPosition first = waitForTask(service.currentPosition());
        QCOMPARE(qRound(first.latitude * 1000), 19427);
        QCOMPARE(qRound(first.longitude * 10000), -991677);
        QCOMPARE(qRound(first.accuracy * 100), qRound(2 * 0.9 * 5.1 * 100)); // HDOP × range error, at 95 %

        QTest::qWait(300); // the log has played several times over
        auto task = service.currentPosition();
        QVERIFY(task.isReady());
        const GeoPosition later = waitForTask(std::move(task));
        QCOMPARE(qRound(later.latitude * 1000), 19427);
        QVERIFY(later.timestamp > first.timestamp);
        QVERIFY(std::abs(later.timestamp.secsTo(QDateTime::currentDateTime())) <= 2);

        // no source at all reads as the location service being off
        LocationService missing(std::make_shared<QtGeolocationService>(dir.filePath(QStringLiteral("nope.nmea"))));
        try {
            waitForTask(missing.currentPosition());
            QFAIL("expected the service to be off");
        } catch (const LocationException &e) {
            QCOMPARE(e.message(), QStringLiteral("Activa el GPS para registrar asistencia"));
        }
    }

    // Sentences go out with the moment they are sent; what carries no time stays as it was.
    void restamps_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("RMC: time and date") << QByteArray("GPRMC,150000.00,A,1925.6200,N,09910.0620,W,0.0,0.0,151226,,,A")
                                            << QByteArray("GPRMC,030405.67,A,1925.6200,N,09910.0620,W,0.0,0.0,020127,,,A");
        QTest::newRow("GGA: time") << QByteArray("GNGGA,150000.00,1925.6200,N,09910.0620,W,1,08,0.9,2240.0,M,0.0,M,,")
                                   << QByteArray("GNGGA,030405.67,1925.6200,N,09910.0620,W,1,08,0.9,2240.0,M,0.0,M,,");
        QTest::newRow("ZDA: time, day, month, year") << QByteArray("GPZDA,150000.00,15,12,2026,00,00")
                                                     << QByteArray("GPZDA,030405.67,02,01,2027,00,00");
        QTest::newRow("GSA: no time") << QByteArray("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1")
                                      << QByteArray("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
    }
    void restamps()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        const QDateTime at(QDate(2027, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);
        QCOMPARE(NmeaReplayDevice::restamped(body, at), expected);
    }
};

QTEST_GUILESS_MAIN(TstQtGeolocation)
#include "tst_qt_geolocation.moc"
