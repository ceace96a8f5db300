/*
 * Checks the window geometry helpers twice over: first as plain arithmetic on made-up screens and
 * frame margins, then on a window shown by the running platform. The last test uses the same
 * helpers as its expected values, so the table rows are what pin their numbers.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace brindle;

class TstWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    // Each origin is the screen's own corner plus half the space left over: (1440 - 390) / 2 = 525
    // and (900 - 844) / 2 = 28. A screen smaller than the window gives a negative origin, (320 -
    // 390) / 2 = -35, not one clamped to zero.
    void centredOnScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("1440x900") << QRect(0, 0, 1440, 900) << QPoint(525, 28);
        QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QPoint(1920 + 765, 118);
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

    void contentLeavesRoomForTheFrame_data()
    {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("content");
        QTest::newRow("no window manager") << QMargins() << QSize(390, 844);
        // Width 390 - 1 - 1 = 388, height 844 - 37 - 1 = 806.
        QTest::newRow("title bar 37, borders 1") << QMargins(1, 37, 1, 1) << QSize(388, 806);
    }
    void contentLeavesRoomForTheFrame()
    {
        QFETCH(QMargins, frame);
        QFETCH(QSize, content);
        QCOMPARE(contentSizeFor(frame), content);
    }

    // On a real window platform: the frame, decorations included, is 390 x 844 and centred, and
    // the content cannot be resized.
    void shownWindowHasThePhoneFrame()
    {
        QWindow window;
        placeWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QMargins margins = window.frameMargins();
        QTRY_COMPARE(window.frameGeometry().size(), QSize(390, 844));
        QCOMPARE(window.size(), contentSizeFor(margins));
        QCOMPARE(window.minimumSize(), window.size());
        QCOMPARE(window.maximumSize(), window.size());
        // Centring is against the full screen geometry, not the area left by panels.
        QCOMPARE(window.frameGeometry().topLeft(), centredWindowFrame(window.screen()->geometry()).topLeft());
        qInfo() << "platform" << QGuiApplication::platformName() << "frame margins" << margins;
    }
};

QTEST_MAIN(TstWindowPlacement)
#include "tst_window_placement.moc"
