/*
 * Pins the geometry of the 390 x 844 phone-shaped window and the numbering of the places its
 * instances take. The frame arithmetic is checked from tables: Qt Test runs a test function once
 * for each row of its _data partner. Place numbers are checked against real folders on disk, and
 * the last test shows a real window and compares it with the same functions. The fixed size
 * includes decorations, so the content size is what the margins leave.
 */
#include "window_placement.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <optional>

using namespace brindle;

class TstWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void centredOnScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("origin");
        // Half of the space left over on each axis: (1440 - 390) / 2 = 525 and (900 - 844) / 2 =
        // 28. The screen's own origin is added to that, as the next row shows.
        QTest::newRow("1440x900") << QRect(0, 0, 1440, 900) << QPoint(525, 28);
        QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QPoint(1920 + 765, 118);
        // The origin is not clamped to the screen: (320 - 390) / 2 = -35 and (568 - 844) / 2 =
        // -138, so the frame hangs over equally on opposite sides.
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

    // The first window centred, the next ones beside it while they fit, then a cascade.
    void laterWindowsOpenBeside_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QPoint>("origin");
        const QRect wide(0, 0, 1280, 1000);
        QTest::newRow("first: centred") << wide << 0 << QPoint(445, 78);
        // 406 is the frame's 390 plus a gap of 16. The right-hand place ends at 851 + 390 = 1241,
        // inside 1280, and the left-hand one starts at 39.
        QTest::newRow("second: right of it") << wide << 1 << QPoint(445 + 406, 78);
        QTest::newRow("third: left of it") << wide << 2 << QPoint(445 - 406, 78);
        QTest::newRow("fourth: no room beside, down and right") << wide << 3 << QPoint(445 + 32, 78 + 32);
        QTest::newRow("fifth") << wide << 4 << QPoint(445 + 64, 78 + 64);
        QTest::newRow("second screen, second window") << QRect(1920, 0, 1920, 1080) << 1 << QPoint(1920 + 765 + 406, 118);
        // To the right the frame would end at 611 + 390 = 1001, past 800, and to the left it would
        // start at -201, so slot 1 already takes a cascade step of 32.
        QTest::newRow("narrow screen: second goes down and right") << QRect(0, 0, 800, 900) << 1 << QPoint(205 + 32, 28 + 32);
    }
    void laterWindowsOpenBeside()
    {
        QFETCH(QRect, screen);
        QFETCH(int, slot);
        QFETCH(QPoint, origin);
        const QRect frame = windowFrameForSlot(screen, slot);
        QCOMPARE(frame.topLeft(), origin);
        QCOMPARE(frame.size(), QSize(390, 844));
        if (slot > 0) // never exactly on top of an earlier one
            for (int earlier = 0; earlier < slot; ++earlier)
                QVERIFY(windowFrameForSlot(screen, earlier).topLeft() != origin);
    }

    // Each running app holds the lowest free place; a place is free again once its app ends.
    void slotsAreHeldWhileTheAppRuns()
    {
        QTemporaryDir folder;
        // Held in an optional so that reset() can end this holder midway, while the second one
        // keeps place 1.
        std::optional<WindowSlot> first(std::in_place, folder.path());
        const WindowSlot second(folder.path());
        QCOMPARE(first->index(), 0);
        QCOMPARE(second.index(), 1);
        first.reset();
        const WindowSlot third(folder.path());
        QCOMPARE(third.index(), 0);
        const WindowSlot fourth(folder.path());
        QCOMPARE(fourth.index(), 2);
    }

    // A folder others can reach, or a link put where the folder goes, is not used: every window
    // takes the first place and nothing is written there.
    void foreignFolderIsNotUsed()
    {
        QTemporaryDir base;
        const QString open = base.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        QVERIFY(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
        const QString link = base.filePath(QStringLiteral("link"));
        // The link is made before its target exists; the folder created next makes it lead
        // somewhere real, so it is the link itself that must be refused.
        QVERIFY(QFile::link(base.filePath(QStringLiteral("mine")), link));
        QVERIFY(QDir().mkdir(base.filePath(QStringLiteral("mine"))));
        for (const QString &folder : {open, link}) {
            const WindowSlot first(folder);
            const WindowSlot second(folder);
            QCOMPARE(first.index(), 0);
            QCOMPARE(second.index(), 0);
            QVERIFY2(QDir(folder).entryList(QDir::Files).isEmpty(), qPrintable(folder));
        }
    }

    void contentLeavesRoomForTheFrame_data()
    {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("content");
        QTest::newRow("no window manager") << QMargins() << QSize(390, 844);
        // Left and right borders leave 390 - 2 = 388; title bar and bottom border leave 844 - 38 =
        // 806.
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
        QCOMPARE(window.frameGeometry().topLeft(), centredWindowFrame(window.screen()->geometry()).topLeft());
        qInfo() << "platform" << QGuiApplication::platformName() << "frame margins" << margins;
    }
};

QTEST_MAIN(TstWindowPlacement)
#include "tst_window_placement.moc"
