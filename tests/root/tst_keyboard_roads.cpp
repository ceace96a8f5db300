#include "core/network/api_paths.h"
#include "support/access_audit.h"
#include "support/app_ui.h"

#include <QPointer>
#include <QTemporaryDir>

using namespace brindle;

namespace {

// The app driven with keys alone: Tab to a control, Return to use it, Alt+Left to go back.
struct Keyboard : test::AppUi {
    QQuickItem *focused() const { return runtime->window()->activeFocusItem(); }
    // `name`, or an item inside it, has the focus.
    bool focusIsOn(const QString &name) const
    {
        QQuickItem *target = item(name);
        for (QQuickItem *f = focused(); target && f; f = f->parentItem())
            if (f == target)
                return true;
        return false;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(runtime->window(), k, modifiers);
    }
    void typeText(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(runtime->window(), c.toLatin1());
    }
    void settle() const
    {
        if (QQuickItem *stack = item(QStringLiteral("rootStack")))
            QTRY_VERIFY(!stack->property("busy").toBool());
    }
    // Where a screen starts: `name` has the focus without a key pressed.
    void startsOn(const QString &name) const
    {
        QVERIFY2(waitFor(name), qPrintable(name));
        settle();
        QTRY_VERIFY2(focusIsOn(name), qPrintable(name + QStringLiteral(" does not have the starting focus")));
    }
    void tabTo(const QString &name) const
    {
        QVERIFY2(waitFor(name), qPrintable(name));
        settle();
        for (int i = 0; i < 40 && !focusIsOn(name); ++i)
            key(Qt::Key_Tab);
        QVERIFY2(focusIsOn(name), qPrintable(name + QStringLiteral(" never took the focus")));
    }
    void press(const QString &name) const
    {
        tabTo(name);
        if (!QTest::currentTestFailed())
            key(Qt::Key_Return);
    }
    void typeInto(const QString &name, const QString &text) const
    {
        tabTo(name);
        if (QTest::currentTestFailed())
            return;
        typeText(text);
        QCOMPARE(item(name)->property("text").toString(), text);
    }
    void signInWithKeys(const QString &username, const QString &password)
    {
        store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        start();
        startsOn("tenantField");
        typeText(QStringLiteral("demo"));
        press("continueButton");
        startsOn("usernameField");
        typeText(username);
        typeInto("passwordField", password);
        press("loginButton");
        QVERIFY(waitFor("appLauncherPage"));
    }
    // Presses `name` with Return and waits for `done`; then every control the focus landed on
    // meanwhile must still be there, shown and enabled: none that hid itself or went away.
    QStringList pressAndTrail(const QString &name, const std::function<bool()> &done)
    {
        tabTo(name);
        QList<QPointer<QQuickItem>> landed;
        QStringList names;
        QQuickWindow *window = runtime->window();
        const auto connection = QObject::connect(window, &QQuickWindow::activeFocusItemChanged, window, [&] {
            if (QQuickItem *f = window->activeFocusItem(); f && f->activeFocusOnTab()) {
                landed << f;
                names << test::describe(f);
            }
        });
        key(Qt::Key_Return);
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(10);
        settle();
        QObject::disconnect(connection);
        if (!done())
            return {name + QStringLiteral(": what it does never happened")};
        QStringList left;
        for (qsizetype i = 0; i < landed.size(); ++i)
            if (!landed[i] || !landed[i]->isVisible() || !landed[i]->isEnabled())
                left << names[i];
        return left;
    }
    // The orange mark is drawn around `name` (and nowhere else).
    bool markOn(const QString &name) const
    {
        QQuickItem *ring = item(QStringLiteral("focusRing"));
        return ring && ring->parentItem() == item(name);
    }
    bool markShown() const { return item(QStringLiteral("focusRing")) != nullptr; }
    // Opens a drop-down with Space and picks its first option.
    void pickFirst(const QString &dropdown, const QString &firstOption)
    {
        tabTo(dropdown);
        key(Qt::Key_Space);
        QVERIFY2(waitFor(firstOption), qPrintable(firstOption));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_COMPARE(item(dropdown)->property("currentIndex").toInt(), 0);
    }
};

} // namespace

class TstKeyboardRoads : public QObject {
    Q_OBJECT
private slots:
    // Tenant, sign-in, "Attendance", "Marcar asistencia", the site, "CHECK-IN", back: the history
    // shows the record.
    void workerChecksIn()
    {
        Keyboard k;
        k.signInWithKeys(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026"));
        // the card's page opens: the focus goes to it, not back to the launcher going away
        QCOMPARE(k.pressAndTrail("appCard_attendance", [&k] { return k.focusIsOn("markAttendanceButton"); }), QStringList());
        k.press("markAttendanceButton");
        QVERIFY(k.waitFor("siteListPage"));
        // the list starts on its first card; the arrow keys move along the cards
        const auto focusedCard = [&k]() -> QString {
            for (QQuickItem *f = k.focused(); f; f = f->parentItem())
                if (f->objectName().startsWith(QLatin1String("siteCard_")))
                    return f->objectName();
            return {};
        };
        QTRY_VERIFY(!focusedCard().isEmpty());
        const QString first = focusedCard();
        k.key(Qt::Key_Down);
        QTRY_VERIFY(!focusedCard().isEmpty() && focusedCard() != first);
        k.key(Qt::Key_Up);
        QTRY_COMPARE(focusedCard(), first);
        k.press("siteCard_site-oficina-reforma"); // not the first card: reached with Tab
        QVERIFY(k.waitFor("checkInPage"));
        QTRY_COMPARE(k.text("statusTitle"), QStringLiteral("Sin check-in"));
        k.press("qrCheckInButton");
        QVERIFY(k.waitFor("qrScannerPage"));
        k.settle();
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("checkInPage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("qrCheckInButton")); // not the page's starting CHECK-IN
        // CHECK-IN hides itself: the focus goes on to CHECK-OUT, by no control that hides
        QCOMPARE(k.pressAndTrail("checkInButton", [&k] { return k.bar().startsWith(QStringLiteral("Check-in registrado")); }),
                 QStringList());
        QTRY_VERIFY(k.focusIsOn("checkOutButton"));
        k.settle();
        k.key(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(k.waitFor("siteListPage"));
        k.settle();
        // back on the card that opened the page, not on the list's first
        QTRY_VERIFY(k.focusIsOn("siteCard_site-oficina-reforma"));
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("attendanceHomePage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("markAttendanceButton"));
        QTRY_COMPARE(k.item("historyList") ? k.item("historyList")->property("count").toInt() : -1, 1); // the list is built once loaded
    }

    // The history's range as a CSV, by keys alone: the dialog starts on the file name, the arrows
    // change the format, and Escape gives the focus back to "Exportar".
    void workerExportsTheRange()
    {
        QTemporaryDir folder;
        Keyboard k;
        k.signInWithKeys(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026"));
        k.press("appCard_attendance");
        QVERIFY(k.waitFor("attendanceHomePage"));
        QTRY_VERIFY(k.item("exportButton")->isEnabled());
        k.press("exportButton");
        k.startsOn("exportDialogFileName");
        k.key(Qt::Key_Escape);
        QTRY_VERIFY(k.focusIsOn("exportButton"));
        QObject *dialog = k.item("attendanceHomePage")->findChild<QObject *>(QStringLiteral("exportDialog"));
        QVERIFY(dialog);
        dialog->setProperty("folder", QUrl::fromLocalFile(folder.path()));
        k.key(Qt::Key_Return);
        k.startsOn("exportDialogFileName");
        QVERIFY(k.item("exportDialogFileName")->property("text").toString().endsWith(QLatin1String(".pdf")));
        k.key(Qt::Key_A, Qt::ControlModifier);
        k.typeText(QStringLiteral("hoja.pdf"));
        k.tabTo("exportDialogFormat");
        k.key(Qt::Key_Down);
        QTRY_COMPARE(k.item("exportDialogFileName")->property("text").toString(), QStringLiteral("hoja.csv"));
        k.press("exportDialogSave");
        QTRY_COMPARE(k.bar(), QStringLiteral("Exportado: hoja.csv"));
        QVERIFY(QFileInfo(QDir(folder.path()).filePath("hoja.csv")).size() > 0);
        QTRY_VERIFY(k.focusIsOn("exportButton")); // not moved on while the file was written

        // The same name again: asked first, replaced on the second press.
        QFile sheet(QDir(folder.path()).filePath("hoja.csv"));
        QVERIFY(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sheet.write("antes");
        sheet.close();
        k.press("exportButton");
        k.startsOn("exportDialogFileName");
        k.key(Qt::Key_A, Qt::ControlModifier);
        k.typeText(QStringLiteral("hoja")); // the suffix the writer adds is asked about too
        QTRY_VERIFY(k.item("exportDialogSave")->isEnabled());
        k.press("exportDialogSave");
        QTRY_VERIFY(k.item("exportDialogReplace")->isVisible());
        QCOMPARE(k.item("exportDialogSave")->property("text").toString(), QStringLiteral("Reemplazar"));
        QCOMPARE(QFileInfo(sheet.fileName()).size(), 5); // untouched while it asks
        k.press("exportDialogSave");
        QTRY_VERIFY(QFileInfo(sheet.fileName()).size() > 5);
    }

    // From the sign-in to the QR host's code.
    void supervisorHostsACode()
    {
        Keyboard k;
        k.geo->position = GeoPosition{19.4899, -99.1583, 5, {}}; // at "Acceso principal"
        k.signInWithKeys(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        k.press("appCard_attendance");
        QVERIFY(k.waitFor("supervisorDashboardPage"));
        k.press("qrHostButton");
        QVERIFY(k.waitFor("qrHostSetupPage"));
        k.pickFirst("siteDropdown", "siteOption_0");
        k.pickFirst("pointDropdown", "pointOption_0");
        k.press("activateButton");
        QVERIFY(k.waitFor("qrHostPage"));
        QTRY_VERIFY(k.item("hostQrCode"));
    }

    // "Cerrar" takes its row away: the focus goes to the row that stays in its place. A page and
    // a dialog hand the focus back to the control that opened them.
    void supervisorClosesARecord()
    {
        Keyboard k;
        k.server.forceStatus(ApiPaths::activeRecords, 404, 1); // the in-app back end's people
        k.signInWithKeys(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        k.press("appCard_attendance");
        k.startsOn("activeRecord_a1");
        k.press("closeRecordButton_a2");
        QVERIFY(k.waitFor("closeDialogCancel"));
        k.key(Qt::Key_Escape);
        QTRY_VERIFY(k.focusIsOn("closeRecordButton_a2"));
        k.press("closeRecordButton_a1");
        QVERIFY(k.waitFor("closeDialogConfirm"));
        QCOMPARE(k.pressAndTrail("closeDialogConfirm", [&k] { return !k.item("activeRecord_a1") && k.item("activeRecord_a2"); }),
                 QStringList());
        QTRY_VERIFY(k.focusIsOn("activeRecord_a2"));
        k.press("teamButton");
        QVERIFY(k.waitFor("teamPage"));
        k.settle();
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("supervisorDashboardPage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("teamButton"));
    }

    // The orders start on the first card; "Instalar" goes away once used: the focus goes on to
    // the next item's.
    void installerInstallsAnItem()
    {
        Keyboard k;
        k.signInWithKeys(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026"));
        QTRY_VERIFY(k.item("appCard_work_orders") && !k.item("appCard_work_orders")->property("comingSoon").toBool());
        k.press("appCard_work_orders");
        k.startsOn("orderCard_ot-1001");
        k.key(Qt::Key_Return);
        k.startsOn("startButton");
        k.key(Qt::Key_Return);
        k.startsOn("installButton_ot-1001-1");
        k.key(Qt::Key_Return);
        QVERIFY(k.waitFor("installConfirm"));
        { const QStringList trail = k.pressAndTrail("installConfirm", [&k] { return k.item("installedText_ot-1001-1") != nullptr; }); QVERIFY2(trail.isEmpty(), qPrintable(trail.join(QLatin1Char(',')))); }
        QTRY_VERIFY(k.focusIsOn("installButton_ot-1001-2"));
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("workOrderListPage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("orderCard_ot-1001"));
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("appLauncherPage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("appCard_work_orders")); // not the launcher's first card
    }

    // "Acerca de" starts on its first licence; a licence opens on its text, which scrolls with the
    // arrows; Escape closes it back on its row, and again back on the launcher's button.
    void aboutAndALicence()
    {
        Keyboard k;
        k.signInWithKeys(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026"));
        k.press("aboutButton");
        k.startsOn("licenceRow_qt");
        QVERIFY(k.markOn("licenceRow_qt"));
        k.press("licenceRow_inter"); // a long notice, reached with Tab
        k.startsOn("licenceText");
        QQuickItem *view = k.item(QStringLiteral("licenceTextView"));
        QCOMPARE(view->property("contentY").toReal(), 0.0);
        k.key(Qt::Key_PageDown);
        QTRY_VERIFY(view->property("contentY").toReal() > 0);
        k.key(Qt::Key_Escape);
        QTRY_VERIFY(!k.item("licenceDialog"));
        QTRY_VERIFY(k.focusIsOn("licenceRow_inter"));
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("appLauncherPage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("aboutButton"));
    }

    // The mark shows where the keyboard is for a keyboard user only: a page opened with the mouse
    // starts where it always does, unmarked; once a key moves the window, the mark is back.
    void focusMarkFollowsTheInput()
    {
        Keyboard k;
        k.signIn(); // clicks
        k.startsOn("appCard_attendance");
        QVERIFY(!k.markShown());
        k.click("appCard_attendance");
        k.startsOn("markAttendanceButton");
        QVERIFY(!k.markShown());
        k.click("markAttendanceButton");
        k.startsOn("siteCard_site-planta-vallejo");
        QVERIFY(!k.markShown());
        k.click("siteCard_site-oficina-reforma");
        QVERIFY(k.waitFor("checkInPage"));
        k.back(); // a click: back on the card clicked, unmarked
        QVERIFY(k.waitFor("siteListPage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("siteCard_site-oficina-reforma"));
        QVERIFY(!k.markShown());
        k.key(Qt::Key_Escape); // a key: back on the button, marked
        QVERIFY(k.waitFor("attendanceHomePage"));
        k.settle();
        QTRY_VERIFY(k.focusIsOn("markAttendanceButton"));
        QTRY_VERIFY(k.markOn("markAttendanceButton"));
        k.key(Qt::Key_Return); // a page opened by a key starts marked
        k.startsOn("siteCard_site-planta-vallejo");
        QTRY_VERIFY(k.markOn("siteCard_site-planta-vallejo"));
        k.tap("siteListPage"); // a tap on nothing in particular: the mark goes, the focus stays
        QTRY_VERIFY(!k.markShown());
        QVERIFY(k.focusIsOn("siteCard_site-planta-vallejo"));
    }
};

QTEST_MAIN(TstKeyboardRoads)
#include "tst_keyboard_roads.moc"
