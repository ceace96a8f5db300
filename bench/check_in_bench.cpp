// "CHECK-IN" as the demo runs it: the positions of the demo's NMEA log through Qt Positioning, the
// development back end in-process on loopback. For each round, the time from the press to the
// "Check-in registrado" bar next to the check-in request's own round trip (request hook to
// answer hook), after standing on the page past the end of the log. Medians and worst of N rounds.
// Usage: check_in_bench [rounds, 10] [seconds on the page before the first press, 7]
#include "core/network/api_paths.h"
#include "core/platform/linux/qt_geolocation_service.h"
#include "support/app_ui.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

int argument(int index, int fallback)
{
    bool ok = false;
    const int value = QCoreApplication::arguments().value(index).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

class CheckInBench : public QObject {
    Q_OBJECT
private slots:
    void pressToMessage()
    {
        const int rounds = argument(1, 10);
        const int standSeconds = argument(2, 7);
        test::AppUi ui;
        ui.geolocation = std::make_shared<QtGeolocationService>(QStringLiteral(BRINDLE_DEMO_NMEA));
        QElapsedTimer clock;
        clock.start();
        qint64 sent = -1, answered = -1;
        ui.logSink = [&](const QString &line) {
            if (!line.endsWith(ApiPaths::checkIn))
                return;
            if (line.startsWith(QStringLiteral("→ [HTTP] POST")))
                sent = clock.nsecsElapsed();
            else if (line.startsWith(QStringLiteral("← [HTTP]")))
                answered = clock.nsecsElapsed();
        };
        ui.signIn();
        ui.openCheckIn(QStringLiteral("site-planta-vallejo"));
        QTRY_COMPARE_WITH_TIMEOUT(ui.text("statusTitle"), QStringLiteral("Sin check-in"), 10000);
        QTest::qWait(standSeconds * 1000); // the demo's log lasts 5 s

        std::vector<double> press, trip;
        for (int i = 0; i < rounds; ++i) {
            sent = answered = -1;
            const qint64 pressed = clock.nsecsElapsed();
            ui.click("checkInButton");
            while (!ui.bar().startsWith(QStringLiteral("Check-in registrado")) && clock.nsecsElapsed() - pressed < 30'000'000'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const qint64 shown = clock.nsecsElapsed();
            QVERIFY2(sent >= 0 && answered >= 0, "no check-in request was answered");
            press.push_back((shown - pressed) / 1e6);
            trip.push_back((answered - sent) / 1e6);
            std::printf("round %2d: press → message %8.1f ms, request %6.1f ms\n", i + 1, press.back(), trip.back());

            QTRY_VERIFY_WITH_TIMEOUT(ui.item("checkOutButton"), 10000);
            ui.click("checkOutButton");
            QTRY_VERIFY_WITH_TIMEOUT(ui.bar().startsWith(QStringLiteral("Check-out registrado")), 10000);
            waitForTask(ui.engine().flush()); // the back end has closed it before the next check-in
            QTRY_VERIFY_WITH_TIMEOUT(ui.item("checkInButton"), 10000);
            QTest::qWait(700); // a press lands anywhere between two fixes of the log
        }
        std::printf("press → message: median %.1f ms, worst %.1f ms\n", median(press),
                    *std::max_element(press.begin(), press.end()));
        std::printf("request round trip: median %.1f ms, worst %.1f ms\n", median(trip),
                    *std::max_element(trip.begin(), trip.end()));
    }
};

// The arguments are the bench's own, not Qt Test's.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    CheckInBench bench;
    return QTest::qExec(&bench, 1, argv);
}
#include "check_in_bench.moc"
