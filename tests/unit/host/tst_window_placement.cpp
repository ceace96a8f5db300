/*
 * Checks that a 390x844 window frame is centred on a given screen, with one table row per screen
 * shape.
 */
#include "window_placement.h"

#include <QtTest>

using namespace brindle;

class TstWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void centredOnScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("1440x900") << QRect(0, 0, 1440, 900) << QPoint(525, 28);
        // Half the spare room is added to the screen's own origin: (1920 - 390) / 2 = 765 and
        // (1080 - 844) / 2 = 118.
        QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QPoint(1920 + 765, 118);
        // Spare room is negative here, (320 - 390) / 2 = -35, so the frame overhangs both sides
        // evenly and keeps its size.
        QTest::newRow("smaller than the window") << QRect(0, 0, 320, 568) << QPoint(-35, -138);
    }
    void centredOnScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, origin);
        const QRect frame = centredWindowFrame(screen);
        QCOMPARE(frame.topLeft(), origin);
        QCOMPARE(frame.size(), QSize(390, 844));
    }
};

QTEST_GUILESS_MAIN(TstWindowPlacement)
#include "tst_window_placement.moc"
