/*
 * Finds texts that reach the screen without passing through translation. A translator installed
 * for the whole run puts marks around each source text; TextWalk then goes through the visible
 * items, removes the marked parts and reports the words left over that are not allowed. Allowed
 * words come from a fixed list, from the log the app writes while it runs, and from the tenant's
 * name. As in the accessibility walk, audit() gathers and check() fails, so each walk must end
 * with check().
 */
#include "app/about_controller.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"
#include "features/team/presentation/team_controller.h"
#include "features/tenant/presentation/tenant_controller.h"
#include "support/access_audit.h"
#include "support/app_ui.h"

#include <QRegularExpression>
#include <QTranslator>

using namespace brindle;

namespace {

// A language that says every source text inside ⟦ ⟧: a text that reaches the screen without the
// marks never went through the translation.
class MarkingTranslator : public QTranslator {
public:
    // Nothing is loaded into this translator, so the base class would call it empty, and
    // installTranslator() returns false for an empty one; initTestCase() would then fail.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        // "Salir" becomes "⟦Salir⟧". Placeholders stay as they are and are filled in later, so a
        // value put into a translated text stands inside the marks and counts as translated, and a
        // marked value makes marks within marks.
        return QStringLiteral("⟦") + QString::fromUtf8(source) + QStringLiteral("⟧");
    }
};

// Splits a text into lower-case words of two letters or more. Digits, signs and single letters are
// dropped, so "Check-in 10:30 h" gives "check" and "in". Allowed and shown texts both go through
// here, so they compare alike.
QStringList wordsOf(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    QStringList out;
    for (auto it = word.globalMatch(text); it.hasNext();)
        out << it.next().captured().toLower();
    return out;
}

// What is left of a text once its marked parts are gone (a marked part may hold another).
QString unmarked(QString text)
{
    // Matches only a marked part with no other marks inside it, so nested ones are taken from the
    // inside out.
    static const QRegularExpression marked(QStringLiteral("⟦[^⟦⟧]*⟧"));
    // Repeats until a pass changes nothing. "⟦a ⟦b⟧⟧ cd" loses "⟦b⟧" in the first pass, the outer
    // part in the second, and the third finds only "cd" and ends the loop. The space put in keeps
    // the words on either side of a mark from joining into one.
    for (QString was; was != text;) {
        was = text;
        text.replace(marked, QStringLiteral(" "));
    }
    return text;
}

// The app through its main screens; on each one, every text shown or spoken is marked but for
// what the back end sent (names, sites, orders: words of its answers in the request log, and the
// tenant's name), the toolkit's names of months and days, the names of the bundled components
// and of their licences, the brand, and the files of the folder the export dialog opens on.
struct TextWalk : test::AppUi {
    // shared with the log, which the app still writes to while it shuts down after the walk
    std::shared_ptr<QSet<QString>> logged = std::make_shared<QSet<QString>>();
    // Another name for the shared set, so it must be declared after the pointer: members are
    // initialised in the order they stand.
    QSet<QString> &allowed = *logged;
    QStringList problems;

    TextWalk()
    {
        // The sink holds its own copy of the pointer and not `this`. The members of TextWalk are
        // destroyed before its AppUi base, and a line logged in between or later still needs a set
        // to go into.
        logSink = [logged = logged](const QString &line) {
            for (const QString &w : wordsOf(line))
                logged->insert(w);
        };
        const QLocale spanish(QLocale::Spanish, QLocale::Spain);
        QStringList calendar{QStringLiteral("Brindle GO PDF CSV MIT Apache SIL Open Font License LGPL GPL")};
        for (const ShippedComponent &c : shippedComponents())
            calendar << c.name;
        // Twelve turns cover the months; the days wrap round, so turn 7 gives day 7 and turn 8 day
        // 1 again. The repeats do no harm in a set.
        for (int i = 1; i <= 12; ++i)
            for (auto format : {QLocale::LongFormat, QLocale::ShortFormat})
                calendar << spanish.monthName(i, format) << spanish.standaloneMonthName(i, format)
                         << spanish.dayName(1 + (i - 1) % 7, format);
        for (const QString &w : wordsOf(calendar.join(u' ')))
            allowed.insert(w);
    }

    void audit(const char *screen)
    {
        if (QQuickItem *stack = item(QStringLiteral("rootStack")))
            QTRY_VERIFY(!stack->property("busy").toBool());
        QTest::qWait(50);
        // Read at each audit, as the name may not be known until a tenant has been chosen.
        for (const QString &w : wordsOf(runtime->app()->tenant()->tenantName()))
            allowed.insert(w);
        // A std::function, because the lambda calls itself for the child items. A return in it
        // leaves out the item with its whole subtree, so a hidden parent hides its children here
        // too.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (!i->isVisible() || i->opacity() <= 0)
                return;
            if (i->objectName().startsWith(QLatin1String("exportDialogEntry_")) || i->objectName() == QLatin1String("exportDialogFolder"))
                return; // a file's or a folder's name
            QStringList texts{test::accessibleName(i)};
            if (i->inherits("QQuickText"))
                texts << i->property("text").toString();
            // An item without this property gives an empty string, which has no words and so no
            // problem.
            texts << i->property("placeholderText").toString();
            for (const QString &t : texts) {
                QStringList stray;
                // Only words outside the marks count. In "⟦Sitio⟧ Vallejo" just "vallejo" is
                // looked up, and it passes if the log has held that word.
                for (const QString &w : wordsOf(unmarked(t)))
                    if (!allowed.contains(w))
                        stray << w;
                if (!stray.isEmpty())
                    problems << QStringLiteral("%1: \"%2\" (%3) not translated: %4")
                                    .arg(QString::fromLatin1(screen), t, test::describe(i), stray.join(u' '));
            }
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(runtime->window()->contentItem());
    }
    void check() const
    {
        // Printed before the failing check, since QVERIFY2 returns from here at once.
        for (const QString &p : problems) // each on its own line: a long list is not cut
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), "texts shown without their translation (listed above)");
    }
};

} // namespace

class TstTranslatedTexts : public QObject {
    Q_OBJECT
    MarkingTranslator m_marking;

private slots:
    // Runs once before the other slots, so each app started later builds its texts with the marks.
    // The translator is a member of the test class and therefore outlives all of them.
    void initTestCase() { QVERIFY(QCoreApplication::installTranslator(&m_marking)); }

    // The build carries the English catalogue; a Spanish desktop finds none and keeps the sources.
    void catalogues()
    {
        QTranslator english;
        // load() tries the most exact name first and then shorter ones, from the locale's language
        // and country down to the language alone, so a general English catalogue serves the United
        // States too.
        QVERIFY(english.load(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("brindle_go"), QStringLiteral("_"),
                             QStringLiteral(":/i18n")));
        QTranslator spanish;
        QVERIFY(!spanish.load(QLocale(QLocale::Spanish, QLocale::Mexico), QStringLiteral("brindle_go"), QStringLiteral("_"),
                              QStringLiteral(":/i18n")));
    }

    void entryScreens()
    {
        TextWalk w;
        // No slug is stored, so the walk begins at the tenant's entry, a page that a signed-in
        // walk never shows.
        w.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
        w.start();
        QVERIFY(w.waitFor("tenantEntryPage"));
        w.audit("tenant entry");
        w.type("tenantField", QStringLiteral("demo"));
        w.click("continueButton");
        QVERIFY(w.waitFor("loginPage"));
        w.audit("sign-in");
        w.click("settingsButton");
        QVERIFY(w.waitFor("settingsSlugField"));
        w.audit("tenant settings");
        w.check();
    }

    void lockScreen()
    {
        TextWalk w;
        w.biometric->canCheck = true;
        w.biometric->passes = false; // the prompt at the start fails: the lock screen stays
        for (const auto &[key, value] : {std::pair{keys::tenantSlug, "demo"}, {keys::appVersion, "1.0.0+1"},
                                         {keys::accessToken, "token"}, {keys::userId, "5"}, {keys::displayName, "Luis"},
                                         {keys::biometricEnabled, "true"}})
            w.store->values.insert(key, QString::fromLatin1(value));
        // Must follow the lines above: the stored session and the failing prompt are what keep the
        // app on the lock screen.
        w.start();
        QVERIFY(w.waitFor("lockScreen"));
        w.audit("lock screen");
        w.check();
    }

    void workerScreens()
    {
        TextWalk w;
        w.signIn();
        w.audit("launcher");
        w.click("aboutButton");
        QVERIFY(w.waitFor("licenceRow_qt"));
        w.audit("about");
        w.back();
        QVERIFY(w.waitFor("appLauncherPage"));
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("attendanceHomePage"));
        w.audit("attendance home");
        w.click("filterButton");
        QVERIFY(w.waitFor("pickerCancel"));
        w.audit("date range picker");
        w.click("pickerCancel");
        QTRY_VERIFY(w.item("exportButton")->isEnabled());
        w.click("exportButton");
        QVERIFY(w.waitFor("exportDialogSave"));
        w.audit("export dialog");
        w.click("exportDialogCancel");
        w.openCheckIn(QStringLiteral("site-planta-vallejo"));
        // Waits for the button to be usable, so that the audit sees the page's final texts and not
        // those of its loading state.
        QTRY_VERIFY(w.item("checkInButton") && w.item("checkInButton")->isEnabled());
        w.audit("check-in");
        w.click("qrCheckInButton");
        QVERIFY(w.waitFor("qrScannerPage"));
        w.audit("QR scanner");
        w.back();
        QTRY_VERIFY(w.item("checkInButton") && w.item("checkInButton")->isEnabled());
        w.click("checkInButton");
        // The bar is part of what is audited next, so it must be on show by then.
        QTRY_VERIFY(w.item("messageBar") && w.item("messageBar")->isVisible());
        w.audit("checked in");
        w.back();
        QVERIFY(w.waitFor("siteListPage"));
        w.audit("site list");
        w.back();
        QTRY_COMPARE(w.item("historyList") ? w.item("historyList")->property("count").toInt() : -1, 1);
        w.audit("history");
        w.check();
    }

    void supervisorScreens()
    {
        TextWalk w;
        w.signIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("supervisorDashboardPage"));
        // Waits for the loaded state, so that the audit reads the rows and not a placeholder. No
        // answer is forced to fail here: the names in the rows pass because the log has carried
        // them.
        QTRY_COMPARE(w.item("supervisorDashboardPage")->property("kind").toInt(), int(SupervisorDashboardController::Loaded));
        w.audit("dashboard");
        w.click("teamButton");
        QVERIFY(w.waitFor("teamPage"));
        QTRY_COMPARE(w.item("teamPage")->property("kind").toInt(), int(TeamController::Loaded));
        w.audit("team users");
        w.click("addButton");
        QVERIFY(w.waitFor("newUserName"));
        w.audit("create user dialog");
        QTest::keyClick(w.runtime->window(), Qt::Key_Escape);
        QTRY_VERIFY(!w.item("newUserName"));
        // Needs no wait of its own for the new tab, as audit() begins with one.
        w.click("crewsTab");
        w.audit("team crews");
        w.back();
        QVERIFY(w.waitFor("qrHostButton"));
        w.click("qrHostButton");
        QVERIFY(w.waitFor("siteDropdown"));
        w.audit("QR host setup");
        w.click("siteDropdown");
        QVERIFY(w.waitFor("siteOption_0"));
        w.click("siteOption_0");
        w.click("pointDropdown");
        QVERIFY(w.waitFor("pointOption_0"));
        w.click("pointOption_0");
        w.click("activateButton");
        QVERIFY(w.waitFor("qrHostPage"));
        // The page shows before its code does, and the texts should be read in the finished state.
        QTRY_VERIFY(w.item("hostQrCode"));
        w.audit("QR host");
        w.check();
    }

    void workOrderScreens()
    {
        TextWalk w;
        w.signIn();
        QTRY_VERIFY(w.item("appCard_work_orders") && !w.item("appCard_work_orders")->property("comingSoon").toBool());
        w.click("appCard_work_orders");
        QVERIFY(w.waitFor("workOrderListPage"));
        QTRY_VERIFY(w.item("orderCard_ot-1001"));
        w.audit("work orders");
        w.click("orderCard_ot-1001");
        QVERIFY(w.waitFor("workOrderDetailPage"));
        w.audit("work order");
        w.click("startButton");
        QTRY_VERIFY(w.item("installButton_ot-1001-1") && w.item("installButton_ot-1001-1")->isEnabled());
        // Audited a second time because starting the order changes the page: the install buttons
        // are now enabled.
        w.audit("work order started");
        w.click("installButton_ot-1001-1");
        QVERIFY(w.waitFor("notesFieldInput"));
        w.audit("install dialog");
        QTest::keyClick(w.runtime->window(), Qt::Key_Escape);
        QTRY_VERIFY(!w.item("notesFieldInput"));
        w.click("reportButton");
        QVERIFY(w.waitFor("reasonFieldInput"));
        w.audit("blockage dialog");
        w.check();
    }
};

// Supplies main() and runs the slots, with initTestCase() first whatever its place in the class.
QTEST_MAIN(TstTranslatedTexts)
#include "tst_translated_texts.moc"
