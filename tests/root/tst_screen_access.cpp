/*
 * Drives the whole app through its real screens and checks what a keyboard or screen-reader user
 * would meet there. Each test builds its own Walk, sets the stored values and fakes it needs,
 * starts the app or signs in, then waits for a named item before it acts on it. The walking tests
 * call audit() on each screen they reach, which only gathers problems, and end with check(), which
 * turns them into one failure. The other tests follow single behaviours: what is announced, where
 * the focus goes, and what the accessibility tree gives.
 */
#include "app/message_presenter.h"
#include "core/network/api_paths.h"
#include "support/access_audit.h"
#include "support/access_events.h"
#include "support/app_ui.h"

using namespace brindle;

namespace {

// The app through every screen, each one audited while it shows.
struct Walk : test::AppUi {
    // Filled by audit() and read by check(), so one run names the faults of all the screens it
    // reached instead of stopping at the first. A walk that ends without check() would drop them.
    QStringList problems;
    QString password = QStringLiteral("Trabajo-2026"); // typed at the sign-in: never read back

    // Audits what is shown now once the page has settled.
    void audit(const char *screen)
    {
        // Items in the middle of a page change would be measured in passing places. A failed
        // QTRY_VERIFY in here returns from audit() alone: the test is marked as failed, but its
        // next step still runs.
        if (QQuickItem *stack = item(QStringLiteral("rootStack")))
            QTRY_VERIFY(!stack->property("busy").toBool());
        QTest::qWait(50);
        // BRINDLE_SCREEN_SHOTS=<folder> keeps a picture of each screen, to compare two builds' looks.
        if (const QString shots = qEnvironmentVariable("BRINDLE_SCREEN_SHOTS"); !shots.isEmpty())
            runtime->window()->grabWindow().save(shots + QLatin1Char('/') + QString::fromLatin1(screen) + QStringLiteral(".png"));
        // The password goes to treeProblems(), which reports any text input whose accessible value
        // or text contains it.
        for (const QString &p : test::accessProblems(runtime->window()) + test::treeProblems(runtime->window(), password)
                                     + test::listProblems(runtime->window()))
            problems << QString::fromLatin1(screen) + QStringLiteral(": ") + p;
        // the keyboard is on something one can see and use
        if (QQuickItem *f = runtime->window()->activeFocusItem(); f && (!f->isVisible() || !f->isEnabled()))
            problems << QString::fromLatin1(screen) + QStringLiteral(": the focus is on a hidden or disabled ") + test::describe(f);
        // A failed request's bar standing at the bottom covers none of the page's controls.
        MessagePresenter *messages = runtime->app()->messages();
        // A message already on show belongs to the walk, so it is neither replaced by the trial
        // error below nor dismissed after it.
        const bool shownBefore = messages->isVisible();
        if (!shownBefore && messages->isAttached()) {
            messages->showRequestError(QStringLiteral("/api/v1/algo → connectionError"));
            QQuickItem *bar = nullptr;
            // The lookup sits inside the retried condition, because the bar's item may not be
            // there yet at the first try. The pause after it lets the bar come to rest, since
            // coveredControls() compares its rectangle with those of the controls.
            QTRY_VERIFY((bar = item(QStringLiteral("messageBar"))) && bar->isVisible());
            QTest::qWait(50);
            for (const QString &c : test::coveredControls(runtime->window(), bar))
                problems << QString::fromLatin1(screen) + QStringLiteral(": under the message bar: ") + c;
            // The trial bar must not stay over the controls that the walk clicks next.
            messages->dismiss();
        }
    }
    // Goes to the window, so the item with the focus gets the key. Callers then wait for an item
    // of the dialog to be gone, as closing may take more than one turn of the event loop.
    void escape() { QTest::keyClick(runtime->window(), Qt::Key_Escape); }
    void check() const { QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n')))); }
};

} // namespace

// Qt Test runs the private slots in the order they stand here. No slot leans on an earlier one:
// each has its own Walk, with its own store and fakes.
class TstScreenAccess : public QObject {
    Q_OBJECT
private slots:
    void entryScreens()
    {
        Walk w;
        // No tenant slug is stored, so the app opens on the tenant's entry. With one stored, as in
        // announcements(), it opens on the sign-in.
        w.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        w.start();
        QVERIFY(w.waitFor("tenantEntryPage"));
        w.audit("tenant entry");
        w.type("tenantField", QStringLiteral("demo"));
        w.click("continueButton");
        QVERIFY(w.waitFor("loginPage"));
        // Typed before the audit, not after it: with an empty field there would be no password for
        // treeProblems() to find.
        w.type("passwordField", w.password);
        w.audit("sign-in");
        w.click("settingsButton");
        QVERIFY(w.waitFor("settingsSlugField"));
        w.audit("tenant settings");
        w.check();
    }

    // Each bar and banner is spoken as it shows, and again with each new text while it stays.
    void announcements()
    {
        // Made before the Walk so that it already records when the app starts, and, as locals go
        // in reverse order, it is still there while the app shuts down.
        test::AccessEvents events;
        Walk w;
        // With no delay the notice of a new version comes up while the sign-in shows, which the
        // first wait below counts on.
        w.reportUpdateAfter = std::chrono::milliseconds(0);
        w.store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        w.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        w.start();
        QVERIFY(w.waitFor("loginPage"));
        QTRY_VERIFY(events.announced().contains(QStringLiteral("Hay una nueva versión disponible.")));
        MessagePresenter *messages = w.runtime->app()->messages();
        const QStringList said{QStringLiteral("Check-in registrado"), QStringLiteral("Check-out registrado"),
                               QStringLiteral("Sincronizando...")};
        for (const QString &text : said) { // one replaces the other on a bar that stays on show
            messages->showText(text, QStringLiteral("success"));
            // Each text must be heard before the next one is shown; sent in one go, the first two
            // could be replaced before they were spoken. On failure the message lists all that was
            // announced.
            QTRY_VERIFY2(events.announced().contains(text), qPrintable(events.announced().join(QLatin1Char('|'))));
        }
        messages->showStanding(QStringLiteral("Sin espacio en el dispositivo"));
        QTRY_VERIFY(events.announced().contains(QStringLiteral("Sin espacio en el dispositivo")));
        // a page's banner: the sign-in's refusal
        w.type("usernameField", QStringLiteral("trabajador"));
        w.type("passwordField", QStringLiteral("equivocada"));
        w.click("loginButton");
        // Waits for the error to have a text first, so that the next line does not look for an
        // empty announcement. The wording is read from the controller, so the test holds whatever
        // the refusal says.
        QTRY_VERIFY(!w.runtime->app()->auth()->property("loginError").toString().isEmpty());
        QTRY_VERIFY(events.announced().contains(w.runtime->app()->auth()->property("loginError").toString()));
    }

    // A banner that shows with its line is spoken once; a copy shows only with a line, named first.
    void announcedOncePerText()
    {
        test::AccessEvents events;
        Walk w;
        w.reportUpdateAfter = std::chrono::milliseconds(0);
        w.store->values.insert(keys::tenantSlug, QStringLiteral("demo"));
        w.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        w.start();
        QVERIFY(w.waitFor("loginPage"));
        const QString update = QStringLiteral("Hay una nueva versión disponible.");
        QTRY_VERIFY(events.announced().contains(update));
        MessagePresenter *messages = w.runtime->app()->messages();
        messages->showText(QStringLiteral("Check-in registrado"), QStringLiteral("success"));
        QTRY_VERIFY(events.announced().contains(QStringLiteral("Check-in registrado")));
        // Raised while the outcome is still on show, so the dismiss() that follows takes away the
        // outcome and lets this error have the bar.
        messages->showRequestError(QStringLiteral("/api/v1/algo → connectionError"));
        messages->dismiss(); // the outcome steps aside for the request's bar
        QTRY_VERIFY(events.announced().contains(QStringLiteral("/api/v1/algo → connectionError")));
        // The waits above end at the first announcement. This pause gives a second one time to
        // arrive, so that the counts of 1 below can catch it.
        QTest::qWait(50);
        QCOMPARE(events.announced().count(update), 1);
        QCOMPARE(events.announced().count(QStringLiteral("Check-in registrado")), 1);
        QCOMPARE(events.announced().count(QStringLiteral("/api/v1/algo → connectionError")), 1);
        // A notification must have its text before it becomes visible: a reader that reacts to the
        // show event would otherwise find nothing to say, even if the name came a moment later.
        for (const test::AccessEvents::Event &e : events.events())
            QVERIFY2(!(e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification && e.name.isEmpty()),
                     "a notification shown without its line");
    }

    // A bar reached by Tab keeps the focus when its message is replaced, hidden for a moment or not.
    void barKeepsFocus_data()
    {
        // Qt Test runs barKeepsFocus() once for each row. The column names and types must match
        // the QFETCH lines there, or the fetch fails at run time.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("copy"); // "Copiar": the bar hides and shows the copy's outcome
        QTest::newRow("bar, replaced") << QStringLiteral("messageBar") << false;
        QTest::newRow("action, replaced by a bar without one") << QStringLiteral("messageBarAction") << false;
        QTest::newRow("action, copied") << QStringLiteral("messageBarAction") << true;
    }
    // In all three rows the focus must end on the bar itself. The action that held it in the last
    // two is gone with the old message, and the focus must not fall back to the page.
    void barKeepsFocus()
    {
        QFETCH(QString, focused);
        QFETCH(bool, copy);
        Walk w;
        w.signIn();
        MessagePresenter *messages = w.runtime->app()->messages();
        messages->showRequestError(QStringLiteral("/api/v1/algo → connectionError"));
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = w.item(focused)) && target->isVisible());
        target->forceActiveFocus(Qt::TabFocusReason);
        // Proves the starting point: if the item had refused the focus, the rest would test
        // nothing about keeping it.
        QVERIFY(target->hasActiveFocus());
        // Space presses the focused action, as a keyboard user would; the other rows replace the
        // message from the code.
        if (copy)
            QTest::keyClick(w.runtime->window(), Qt::Key_Space);
        else
            messages->showText(QStringLiteral("Check-in registrado"), QStringLiteral("success"));
        // In the first row the bar has the focus from the start, so the check below would pass at
        // once if it did not wait for the new message.
        QTRY_VERIFY(messages->text() != QStringLiteral("/api/v1/algo → connectionError"));
        QQuickItem *bar = w.item(QStringLiteral("messageBar"));
        QTRY_VERIFY2(w.runtime->window()->activeFocusItem() == bar,
                     qPrintable(test::describe(w.runtime->window()->activeFocusItem())));
    }

    // The history reads a day's header, then its rows; a row keeps its press action.
    void historyInOrder()
    {
        Walk w;
        w.signIn();
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("attendanceHomePage"));
        w.openCheckIn(QStringLiteral("site-planta-vallejo"));
        QTRY_COMPARE(w.text("statusTitle"), QStringLiteral("Sin check-in"));
        w.click("checkInButton");
        QTRY_VERIFY(w.runtime->app()->messages()->text().startsWith(QStringLiteral("Check-in registrado")));
        w.back();
        QVERIFY(w.waitFor("siteListPage"));
        w.back();
        // The list may not exist while the page comes back. The -1 stands for that, as it can't
        // equal the expected count, and the comparison is tried again until the one record is in.
        QTRY_COMPARE(w.item("historyList") ? w.item("historyList")->property("count").toInt() : -1, 1);
        QTRY_VERIFY(!w.item("rootStack")->property("busy").toBool());
        QAccessible::setActive(true);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w.item("historyList"));
        QStringList read;
        // Turns each child into "role name", so that one string shows both its kind and its words,
        // and a failure prints them in reading order.
        for (int i = 0; i < list->childCount(); ++i)
            read << QString::number(list->child(i)->role()) + QLatin1Char(' ') + list->child(i)->text(QAccessible::Name);
        // One record gives two children: the day's header and the row. The list's own count of 1
        // covers the row alone.
        QCOMPARE(read.size(), 2);
        QVERIFY2(read[0].startsWith(QString::number(QAccessible::StaticText) + QStringLiteral(" Hoy")), qPrintable(read.join('|')));
        QVERIFY2(read[1].startsWith(QString::number(QAccessible::ListItem) + QStringLiteral(" Hoy, entrada ")), qPrintable(read.join('|')));
        // The header takes place 0, so the row's place is 1, though it is row 0 of the model. A
        // child that gave its model row here would be announced at the wrong place.
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        QVERIFY(test::accessibleAction(qobject_cast<QQuickItem *>(list->child(1)->object()), QStringLiteral("Press")));
        // a site card, an item of its list now, still opens its site
        w.openSiteList();
        QVERIFY(w.waitFor("siteCard_site-planta-vallejo"));
        QTRY_VERIFY(!w.item("rootStack")->property("busy").toBool());
        QVERIFY(test::accessibleAction(w.item("siteCard_site-planta-vallejo"), QStringLiteral("Press")));
        QVERIFY(w.waitFor("checkInPage"));
    }

    // While its list is open, the drop-down says the option the arrows are on.
    void dropDownSaysOption()
    {
        Walk w;
        w.signIn();
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("attendanceHomePage"));
        w.openCheckIn(QStringLiteral("site-planta-vallejo"));
        QQuickItem *box = nullptr;
        // Two options are the least that lets the highlight move: with it on option 0, the Down
        // key needs an option 1 to go to.
        QTRY_VERIFY((box = w.item("pointSelector")) && box->isEnabled() && box->property("count").toInt() >= 2);
        QTRY_VERIFY(!w.item("rootStack")->property("busy").toBool());
        box->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(w.runtime->window(), Qt::Key_Space);
        QTRY_VERIFY(w.item("pointOption_1") && w.item("pointOption_1")->isVisible());
        QTest::qWait(50);
        // Made only once the list is open, so that names told while it opened can't pass for the
        // answer to the Down key.
        test::AccessEvents events;
        // Index and text are read before the key is pressed: afterwards the highlight has moved,
        // and from + 1 would name the option after the right one.
        const int from = box->property("highlightedIndex").toInt();
        QString next;
        QMetaObject::invokeMethod(box, "textAt", Q_RETURN_ARG(QString, next), Q_ARG(int, from + 1));
        QTest::keyClick(w.runtime->window(), Qt::Key_Down);
        const QString said = QStringLiteral("Punto de control: ") + next;
        // The event must come from the box, not from the option, because the focus stays on the
        // box while its list is open. Its whole name must match: the label, then the option's
        // text.
        QTRY_VERIFY2(std::any_of(events.events().begin(), events.events().end(), [&](const test::AccessEvents::Event &e) {
                         return e.type == QAccessible::NameChanged && e.object == box && e.name == said;
                     }), qPrintable(said));
    }

    void lockScreen()
    {
        Walk w;
        w.biometric->canCheck = true;
        w.biometric->passes = false; // the prompt at the start fails: the lock screen stays
        // Stores a signed-in user with the biometric lock on, all before start(). The first entry
        // is spelled std::pair because the list's element type is deduced from it; the braces
        // after it are converted to that type.
        for (const auto &[key, value] : {std::pair{keys::tenantSlug, "demo"}, {keys::appVersion, "1.0.0+1"},
                                         {keys::accessToken, "token"}, {keys::userId, "5"}, {keys::displayName, "Luis"},
                                         {keys::biometricEnabled, "true"}})
            w.store->values.insert(key, QString::fromLatin1(value));
        w.start();
        QVERIFY(w.waitFor("lockScreen"));
        w.audit("lock screen");
        w.check();
    }

    void workerScreens()
    {
        Walk w;
        w.geo->position = GeoPosition{19.4897, -99.1580, 5, {}}; // inside "Planta Vallejo"
        w.signIn();
        w.audit("launcher");
        w.click("aboutButton");
        QVERIFY(w.waitFor("licenceRow_qt"));
        w.audit("about");
        w.click("licenceRow_qt");
        QVERIFY(w.waitFor("licenceText"));
        w.audit("licence");
        w.escape();
        // back() must act on the page, so the dialog has to be gone first.
        QTRY_VERIFY(!w.item("licenceDialog"));
        w.back();
        QVERIFY(w.waitFor("appLauncherPage"));
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("attendanceHomePage"));
        w.audit("attendance home");
        w.click("filterButton");
        QVERIFY(w.waitFor("pickerCancel"));
        w.audit("date range picker");
        w.click("pickerCancel");
        // A disabled button gets no mouse events, so a click sent too early would be lost and the
        // dialog would never come.
        QTRY_VERIFY(w.item("exportButton")->isEnabled());
        w.click("exportButton");
        QVERIFY(w.waitFor("exportDialogSave"));
        w.audit("export dialog");
        w.click("exportDialogCancel");
        w.openSiteList();
        QVERIFY(w.waitFor("siteCard_site-planta-vallejo"));
        w.audit("site list");
        w.openCheckIn(QStringLiteral("site-planta-vallejo"));
        w.audit("check-in");
        // the site's plan: a named picture, not a stop of the keyboard, and the buttons stay on screen
        QQuickItem *plan = w.item(QStringLiteral("sitePlan"));
        QVERIFY(plan && plan->isVisible());
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(plan);
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        // Retried because the name may be completed after the page shows; the role above is fixed
        // from the start.
        QTRY_COMPARE(picture->text(QAccessible::Name), QStringLiteral("Plano de Planta Vallejo con tu posición"));
        QVERIFY(!plan->activeFocusOnTab());
        for (const char *button : {"checkInButton", "qrCheckInButton"}) {
            QQuickItem *b = w.item(QString::fromLatin1(button));
            // The button must lie wholly inside the window. In a window 800 high, one at y 780
            // with a height of 48 ends at 828, so contains() is false, though part of it is still
            // visible.
            const QRectF at = b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
            QVERIFY2(QRectF(QPointF(0, 0), w.runtime->window()->size()).contains(at), button);
        }
        w.click("qrCheckInButton");
        QVERIFY(w.waitFor("qrScannerPage"));
        w.audit("QR scanner");
        w.check();
    }

    void supervisorScreens()
    {
        Walk w;
        w.geo->position = GeoPosition{19.4899, -99.1583, 5, {}}; // at "Acceso principal"
        // the in-app back ends' people fill every kind of row
        w.server.forceStatus(ApiPaths::activeRecords, 404, 1);
        // Both answers are forced before the sign-in, so they are in place whichever page asks
        // first.
        w.server.forceStatus(ApiPaths::teamUsers, 404, 1);
        w.signIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("supervisorDashboardPage"));
        QTRY_VERIFY(w.item("closeRecordButton_a1"));
        w.audit("dashboard");
        w.click("closeRecordButton_a1");
        QVERIFY(w.waitFor("closeDialogCancel"));
        w.audit("close dialog");
        w.click("closeDialogCancel");

        w.click("teamButton");
        QVERIFY(w.waitFor("teamPage"));
        QTRY_VERIFY(w.item("userRow_u11"));
        w.audit("team users");
        w.click("addButton");
        QVERIFY(w.waitFor("newUserName"));
        w.audit("create user dialog");
        w.escape();
        QTRY_VERIFY(!w.item("newUserName"));
        w.click("crewsTab");
        QTRY_VERIFY(w.item("assignButton_c1"));
        w.audit("team crews");
        // The same button name as on the users tab: with the crews tab on show it must open the
        // crew dialog, which the next wait tells apart by its own field.
        w.click("addButton");
        QVERIFY(w.waitFor("newCrewName"));
        w.audit("create crew dialog");
        w.escape();
        QTRY_VERIFY(!w.item("newCrewName"));
        w.click("assignButton_c1");
        QVERIFY(w.waitFor("assignSave"));
        w.audit("assign dialog");
        w.escape();
        QTRY_VERIFY(!w.item("assignSave"));
        w.back();

        QVERIFY(w.waitFor("qrHostButton"));
        w.click("qrHostButton");
        QVERIFY(w.waitFor("siteDropdown"));
        w.audit("QR host setup");
        w.click("siteDropdown");
        QVERIFY(w.waitFor("siteOption_0"));
        w.audit("QR host site drop-down");
        // The site is chosen before the point, and both before activating: the page takes the
        // steps in that order.
        w.click("siteOption_0");
        w.click("pointDropdown");
        QVERIFY(w.waitFor("pointOption_0"));
        w.click("pointOption_0");
        w.click("activateButton");
        QVERIFY(w.waitFor("qrHostPage"));
        QTRY_VERIFY(w.item("hostQrCode"));
        w.audit("QR host");
        w.check();
    }

    void workOrderScreens()
    {
        Walk w;
        w.signIn();
        // The card can be on show while it still says the module is coming soon, so its presence
        // alone is not enough to click it.
        QTRY_VERIFY(w.item("appCard_work_orders") && !w.item("appCard_work_orders")->property("comingSoon").toBool());
        w.click("appCard_work_orders");
        QVERIFY(w.waitFor("workOrderListPage"));
        QTRY_VERIFY(w.item("orderCard_ot-1001"));
        w.audit("work orders");
        w.click("orderCard_ot-1001");
        QVERIFY(w.waitFor("workOrderDetailPage"));
        w.audit("work order");
        w.click("startButton");
        // The install buttons are used only after the order is started, and the wait covers the
        // time until the start has taken effect.
        QTRY_VERIFY(w.item("installButton_ot-1001-1") && w.item("installButton_ot-1001-1")->isEnabled());
        w.click("installButton_ot-1001-1");
        QVERIFY(w.waitFor("notesFieldInput"));
        w.audit("install dialog");
        w.escape();
        QTRY_VERIFY(!w.item("notesFieldInput"));
        w.click("reportButton");
        QVERIFY(w.waitFor("reasonFieldInput"));
        w.audit("blockage dialog");
        w.check();
    }
};

// Supplies main() with the application object and runs the slots. The .moc include after it is
// needed because a Q_OBJECT class defined in a .cpp file has its generated code compiled in the
// same unit.
QTEST_MAIN(TstScreenAccess)
#include "tst_screen_access.moc"
