/*
 * Proves that text from the back end is drawn as plain text, never as markup, in two ways. One
 * test reads the QML sources and wants a plain textFormat in every Text and Label block. The
 * others run the app on a store whose texts are wrapped in a red font tag and a picture address on
 * a local server. They walk through the screens, calling look() on those that matter, which
 * gathers the marked texts and any drawn in another format. A closing check() then fails on what
 * was gathered, on an expected text that never appeared, or on a connection to the picture server.
 */
#include "core/network/api_paths.h"
#include "support/access_audit.h"
#include "support/app_ui.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUuid>

using namespace brindle;

namespace {

// The app through its screens while the back end sends markup in every text it has: a text
// that drew it as rich text would colour it and fetch its picture from `pictures`.
struct Marked : test::AppUi {
    QTcpServer pictures;
    int fetched = 0;
    // look() only adds to this list and check() turns it into a failure, so one run can report
    // several screens instead of stopping at the first.
    QStringList problems;
    QStringList seen;
    qint64 recordId = 0; // Ana's open record

    Marked()
    {
        // The connection itself is what counts: nothing is read or answered, so a picture request
        // shows up even though it gets no reply. The inner loop empties the queue, since several
        // connections may be waiting by the time the signal is handled.
        QObject::connect(&pictures, &QTcpServer::newConnection, &pictures, [this] {
            while (QTcpSocket *socket = pictures.nextPendingConnection()) {
                ++fetched;
                socket->close();
                socket->deleteLater();
            }
        });
        // Listening has to come before the first mark(), which writes the port into the text. With
        // no port given the system picks a free one, so it differs between instances.
        if (!pictures.listen(QHostAddress::LocalHost))
            qFatal("no free loopback port");
        dev::DevStore &s = server.store();
        s.tenants[0].name = mark(s.tenants[0].name);
        for (dev::User &u : s.users)
            u.displayName = mark(u.displayName);
        for (dev::Site &site : s.sites) {
            site.name = mark(site.name);
            site.address = mark(site.address);
        }
        for (dev::CheckInPoint &p : s.points)
            p.name = mark(p.name);
        for (dev::Crew &c : s.crews) {
            c.name = mark(c.name);
            for (QString &n : c.supervisorNames)
                n = mark(n);
        }
        // The loop variable is const, so each order is copied, marked and put back with
        // saveWorkOrder(). The reason and the notes are set here outright, which gives the screens
        // a known text to show for them.
        for (const dev::WorkOrder &order : s.workOrdersOf(QStringLiteral("t-demo-001"), 101)) {
            dev::WorkOrder o = order;
            o.title = mark(o.title);
            o.blockageReason = mark(QStringLiteral("Falta material"));
            for (dev::WorkOrderItem &i : o.items) {
                i.description = mark(i.description);
                i.notes = mark(QStringLiteral("Nota de ") + i.id);
            }
            s.saveWorkOrder(o);
        }
        // Ana is on site, so the supervisor sees her and she sees her history.
        dev::Record open = test::demoWorkerRecord(QStringLiteral("site-planta-vallejo"),
                                                  QDateTime::currentDateTimeUtc().addSecs(-3600));
        open.checkInPointId = QStringLiteral("cp-vallejo-acceso");
        open.location = dev::LatLng{19.4897, -99.1580};
        // The tests build item names from this id: with id 7 they wait for "recordTile_7" and
        // "closeRecordButton_7".
        recordId = s.addRecord(open).id;
    }

    QString mark(const QString &text) const
    {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the text itself
        // would stay as it is. The same text gives the same mark for as long as the port stays,
        // which lets check() rebuild what the constructor stored.
        return QStringLiteral("<font color=\"red\"><b>%1</b></font><img src=\"http://127.0.0.1:%2/p.png\">")
            .arg(text, QString::number(pictures.serverPort()));
    }
    // A server message in the back end's error form.
    QByteArray errorBody(const QString &message) const
    {
        // Building the body through QJsonDocument escapes the quotes inside the mark, so the
        // message stays valid JSON.
        return QJsonDocument(QJsonObject{{QStringLiteral("message"), mark(message)}}).toJson(QJsonDocument::Compact);
    }

    // Every text on screen that holds the back end's data is drawn as plain text.
    void look(const char *screen)
    {
        // While the stack is busy a page change is still running, and a walk then could read the
        // page that is leaving rather than the one named by `screen`.
        if (QQuickItem *stack = item(QStringLiteral("rootStack")))
            QTRY_VERIFY(!stack->property("busy").toBool());
        QTest::qWait(50);
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            // isVisible() is already false for an item whose parent is hidden, so the whole branch
            // can be dropped here.
            if (!i->isVisible())
                return;
            // The classes are matched by name because Qt keeps their headers private; inherits()
            // also accepts types derived from them. A TextInput is left out, as it has no
            // textFormat and cannot draw markup.
            if (i->inherits("QQuickText") || i->inherits("QQuickTextEdit")) {
                const QString text = i->property("text").toString();
                // The picture tag is the sign that a text carries marked data. Texts without it,
                // such as the app's own words, are passed over here and covered by the scan of the
                // sources.
                if (text.contains(QLatin1String("<img src="))) {
                    seen << text;
                    // A Text left at its default, AutoText, is reported too: it only has to differ
                    // from Qt::PlainText.
                    if (i->property("textFormat").toInt() != Qt::PlainText)
                        problems << QStringLiteral("%1: %2 draws \"%3\" as markup")
                                        .arg(QLatin1String(screen), test::describe(i), text);
                }
            }
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(runtime->window()->contentItem());
    }
    // Each of `texts`, marked, was shown on some screen, and no picture was asked for.
    void check(const QStringList &texts)
    {
        for (const QString &t : texts) {
            const QString m = mark(t);
            // contains() rather than equality, because a screen may put its own words around the
            // name. A text that was never seen is a failure, since its format was then never
            // tested.
            if (std::none_of(seen.cbegin(), seen.cend(), [&](const QString &s) { return s.contains(m); }))
                problems << QStringLiteral("never shown: ") + t;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
        // Catches a fetch made by an item that look() did not meet, for example one shown only
        // between two looks.
        QCOMPARE(fetched, 0);
    }
    void escape() { QTest::keyClick(runtime->window(), Qt::Key_Escape); }
};

// The block of `qml` that opens at `from` (just after its "{"): the text of its own level only.
QString ownLevel(const QString &qml, qsizetype from)
{
    QString own;
    int depth = 1;
    // Depth starts at 1 because the opening brace is already behind `from`. From "width: 5; Item {
    // textFormat: Text.PlainText } x: 1 }" it keeps the width and the x but drops the child's
    // textFormat, so a child cannot vouch for its parent. The closing brace brings the depth to 0
    // and ends the loop.
    for (qsizetype i = from; i < qml.size() && depth > 0; ++i) {
        if (qml[i] == QLatin1Char('{'))
            ++depth;
        else if (qml[i] == QLatin1Char('}'))
            --depth;
        else if (depth == 1)
            own += qml[i];
    }
    return own;
}

} // namespace

// Each test that runs the app builds its own Marked, so the store, the port and the gathered texts
// are not shared between tests.
class TstPlainText : public QObject {
    Q_OBJECT
private slots:
    // Qt's AutoText draws anything that looks like markup as rich text: every text of the app
    // says it is plain, the ones that show only the app's own words included, so none is missed.
    void everyTextOfTheAppIsPlain()
    {
        // The lookbehind wants a bare type name: "Text {" matches, while "BodyText {" and "T.Label
        // {" do not. The match ends just after the brace, which is where ownLevel() has to start.
        static const QRegularExpression opener(QStringLiteral(R"((?<![\w.])(Text|Label)\s*\{)"));
        static const QRegularExpression plain(QStringLiteral(R"(\btextFormat\s*:\s*Text\.PlainText\b)"));
        QStringList missing;
        int texts = 0;
        QDirIterator it(QStringLiteral(BRINDLE_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString qml = QString::fromUtf8(file.readAll());
            for (auto m = opener.globalMatch(qml); m.hasNext();) {
                const QRegularExpressionMatch found = m.next();
                ++texts;
                if (!ownLevel(qml, found.capturedEnd()).contains(plain))
                    missing << QStringLiteral("%1:%2").arg(file.fileName()).arg(qml.left(found.capturedStart()).count(u'\n') + 1);
            }
        }
        // Without this, a wrong folder or a pattern that matches nothing would leave `missing`
        // empty and pass.
        QVERIFY(texts > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\nno textFormat: Text.PlainText at\n") + missing.join(u'\n')));
    }

    void brandAndLock()
    {
        {
            // The inner block destroys this first app before the second one is built for the lock
            // screen.
            Marked w;
            w.store->values.insert(keys::appVersion, QStringLiteral("1.0.0+1"));
            w.start();
            QVERIFY(w.waitFor("tenantEntryPage"));
            w.type("tenantField", QStringLiteral("demo"));
            w.click("continueButton");
            QVERIFY(w.waitFor("loginPage"));
            // The login page can be up before the tenant's name is; looking while the caption
            // still reads "GO" could miss the marked name.
            QTRY_VERIFY(w.text("tenantCaption") != QLatin1String("GO"));
            w.look("sign-in");
            w.check({QStringLiteral("Constructora Demo")});
        }
        Marked w;
        w.biometric->canCheck = true;
        w.biometric->passes = false; // the lock screen stays
        // The session is written straight into the store, so the app starts as already signed in
        // and goes to the lock screen. The name is marked with this instance's own mark(), as the
        // port of the earlier one would not match in check().
        for (const auto &[key, value] : {std::pair{keys::tenantSlug, QStringLiteral("demo")},
                                         {keys::appVersion, QStringLiteral("1.0.0+1")},
                                         {keys::accessToken, QStringLiteral("token")},
                                         {keys::userId, QStringLiteral("101")},
                                         {keys::displayName, w.mark(QStringLiteral("Ana"))},
                                         {keys::biometricEnabled, QStringLiteral("true")}})
            w.store->values.insert(key, value);
        w.start();
        QVERIFY(w.waitFor("lockScreen"));
        w.look("lock screen");
        w.check({QStringLiteral("Ana")});
    }

    void workerScreens()
    {
        Marked w;
        w.signIn();
        // a request fails with a message of the server's (on a path of its own: a later success of
        // the same request would withdraw its bar)
        const QString failing = QStringLiteral("/api/v1/attendance/aviso");
        w.server.forceAnswer(failing, 500, w.errorBody(QStringLiteral("Servicio en mantenimiento")), "application/json");
        // The 500 is meant to throw. It is swallowed here because the test is about the message
        // bar that the failure brings up.
        try {
            waitForTask(w.runtime->app()->apiClient()->get(failing));
        } catch (const HttpError &) {
        }
        QTRY_VERIFY(w.item("messageBar") && w.item("messageBar")->isVisible());
        w.look("launcher");
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("attendanceHomePage"));
        QTRY_VERIFY(w.item(QStringLiteral("recordTile_%1").arg(w.recordId)));
        w.look("attendance home");
        w.openSiteList();
        QVERIFY(w.waitFor("siteListPage"));
        QVERIFY(w.waitFor("siteCard_site-planta-vallejo"));
        w.look("site list");
        w.openCheckIn(QStringLiteral("site-planta-vallejo"));
        w.look("check-in");
        w.click("pointSelector");
        QVERIFY(w.waitFor("pointOption_0"));
        w.look("check-in point drop-down");
        w.escape();
        // The list must be gone before the way back starts, or the next step would act on a page
        // with its drop-down still open.
        QTRY_VERIFY(!w.item("pointOption_0"));
        w.back();
        QVERIFY(w.waitFor("siteListPage"));
        w.back();
        QVERIFY(w.waitFor("attendanceHomePage"));
        w.back();
        QVERIFY(w.waitFor("appLauncherPage"));

        // The card can be there while it is still marked as coming soon, so both conditions are
        // awaited before the click.
        QTRY_VERIFY(w.item("appCard_work_orders") && !w.item("appCard_work_orders")->property("comingSoon").toBool());
        w.click("appCard_work_orders");
        QVERIFY(w.waitFor("workOrderListPage"));
        QTRY_VERIFY(w.item("orderCard_ot-1002"));
        w.look("work orders");
        w.click("orderCard_ot-1002");
        QVERIFY(w.waitFor("workOrderDetailPage"));
        QTRY_VERIFY(w.item("installButton_ot-1002-2") && w.item("installButton_ot-1002-2")->isEnabled());
        w.look("work order");
        w.click("installButton_ot-1002-2");
        QVERIFY(w.waitFor("notesFieldInput"));
        w.look("install dialog");
        // Comes last because it searches the texts gathered from all the looks above. The list
        // takes in the server's message and the reason and notes set in the constructor, besides
        // names from the store.
        w.check({QStringLiteral("Servicio en mantenimiento"), QStringLiteral("Ana Trabajadora"), QStringLiteral("Planta Vallejo"),
                 QStringLiteral("Poniente 140 #720, Industrial Vallejo, CDMX"), QStringLiteral("Acceso principal"),
                 QStringLiteral("Cocina integral apto 302"), QStringLiteral("Falta material"),
                 QStringLiteral("Mueble superior 3.0m"), QStringLiteral("Nota de ot-1002-1")});
    }

    void supervisorScreens()
    {
        Marked w;
        w.geo->position = GeoPosition{19.4899, -99.1583, 5, {}}; // at "Acceso principal"
        w.signIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        w.look("launcher");
        w.click("appCard_attendance");
        QVERIFY(w.waitFor("supervisorDashboardPage"));
        const QString close = QStringLiteral("closeRecordButton_%1").arg(w.recordId);
        QTRY_VERIFY(w.item(close));
        w.look("dashboard");
        w.click(close);
        QVERIFY(w.waitFor("closeDialogCancel"));
        w.look("close dialog");
        // Cancelled, not confirmed: the dialog is opened only to be looked at, and the record
        // stays open.
        w.click("closeDialogCancel");

        w.click("teamButton");
        QVERIFY(w.waitFor("teamPage"));
        QTRY_VERIFY(w.item("userRow_101"));
        w.look("team users");
        w.click("crewsTab");
        QTRY_VERIFY(w.item("assignButton_crew-norte"));
        w.look("team crews");
        w.click("assignButton_crew-norte");
        QVERIFY(w.waitFor("assignSave"));
        w.look("assign dialog");
        // Leaves the dialog without saving, so the crew is unchanged.
        w.escape();
        QTRY_VERIFY(!w.item("assignSave"));
        w.back();

        QVERIFY(w.waitFor("qrHostButton"));
        w.click("qrHostButton");
        QVERIFY(w.waitFor("siteDropdown"));
        w.click("siteDropdown");
        QVERIFY(w.waitFor("siteOption_0"));
        w.look("QR host site drop-down");
        w.click("siteOption_0");
        w.click("pointDropdown");
        QVERIFY(w.waitFor("pointOption_0"));
        w.look("QR host point drop-down");
        w.click("pointOption_0");
        w.look("QR host setup");
        w.click("activateButton");
        QVERIFY(w.waitFor("qrHostPage"));
        w.look("QR host");
        // The names are given unmarked, as check() marks them itself; passing marked ones would
        // wrap them twice and never match.
        w.check({QStringLiteral("Luis Supervisor"), QStringLiteral("Ana Trabajadora"), QStringLiteral("Marta Administradora"),
                 QStringLiteral("Planta Vallejo"), QStringLiteral("Acceso principal"), QStringLiteral("Cuadrilla Norte")});
    }
};

QTEST_MAIN(TstPlainText)
#include "tst_plain_text.moc"
