#include "support/app_ui.h"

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
        k.press("appCard_attendance");
        QVERIFY(k.waitFor("attendanceHomePage"));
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
        k.press("checkInButton");
        QTRY_VERIFY(k.bar().startsWith(QStringLiteral("Check-in registrado")));
        k.settle();
        k.key(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(k.waitFor("siteListPage"));
        k.settle();
        k.key(Qt::Key_Escape);
        QVERIFY(k.waitFor("attendanceHomePage"));
        QTRY_COMPARE(k.item("historyList") ? k.item("historyList")->property("count").toInt() : -1, 1); // the list is built once loaded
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
};

QTEST_MAIN(TstKeyboardRoads)
#include "tst_keyboard_roads.moc"
