#include "core/network/api_paths.h"
#include "features/attendance/presentation/attendance_home_controller.h"
#include "support/app_ui.h"
#include "support/attendance_engine.h"

#include <QRegularExpression>
#include <QUuid>

using namespace brindle;

namespace {

struct Home : test::AppUi {
    void openHome()
    {
        signIn();
        click("appCard_attendance");
        QVERIFY(waitFor("attendanceHomePage"));
        QTRY_COMPARE(item("historyList") ? item("historyList")->property("count").toInt() : -1, 0);
    }
    // A check-in at "Planta Vallejo" from the home screen, then back to it.
    void checkIn()
    {
        AttendanceHomeController *controller = home();
        openCheckIn("site-planta-vallejo");
        QTRY_COMPARE(text("statusTitle"), QStringLiteral("Sin check-in"));
        click("checkInButton");
        QTRY_VERIFY(bar().startsWith(QStringLiteral("Check-in registrado")));
        back();
        QVERIFY(waitFor("siteListPage"));
        // back home, which reloads once the page is shown again
        QSignalSpy changes(controller, &AttendanceHomeController::changed);
        back();
        QVERIFY(QTest::qWaitFor([&] {
            return !item("rootStack")->property("busy").toBool() && changes.count() >= 2
                && controller->kind() == AttendanceHomeController::Loaded;
        }));
    }
    QQuickItem *badge() const
    {
        QQuickItem *list = item("historyList");
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (!found && i->isVisible() && i->objectName().startsWith(QLatin1String("syncBadge_")))
                found = i;
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        if (list)
            walk(list);
        return found;
    }
    QString badgeText() const
    {
        QQuickItem *b = badge();
        QQuickItem *label = b ? test::findItem(b, QStringLiteral("syncBadgeText")) : nullptr;
        return label ? label->property("text").toString() : QString();
    }
    void tapBadge() const
    {
        QQuickItem *b = badge();
        QVERIFY(b);
        click(b->objectName());
    }
    AttendanceHomeController *home() const
    {
        return item("attendanceHomePage")->property("home").value<AttendanceHomeController *>();
    }
    // The home asks again and has its answer.
    bool reloadHome()
    {
        QSignalSpy changes(home(), &AttendanceHomeController::changed);
        home()->reload();
        return QTest::qWaitFor([&] { return changes.count() >= 2 && home()->kind() == AttendanceHomeController::Loaded; });
    }
    // At "Planta Vallejo" from the launcher's attendance home, without a network.
    void checkInAndOutOffline()
    {
        openCheckIn("site-planta-vallejo");
        QTRY_COMPARE(text("statusTitle"), QStringLiteral("Sin check-in"));
        click("checkInButton");
        QTRY_VERIFY(bar().startsWith(QStringLiteral("Check-in registrado")));
        click("checkOutButton");
        QTRY_VERIFY(bar().startsWith(QStringLiteral("Check-out registrado")));
    }
    // Signs the current user out and `user` in; `between` runs on the sign-in screen.
    size_t outboxSize() const { return waitForTask(runtime->app()->database()->outboxTable().select({})).size(); }
    QString outboxStatus() const
    {
        const auto rows = waitForTask(runtime->app()->database()->outboxTable().select({}));
        return rows.size() == 1 ? rows.front().status : QStringLiteral("%1 entries").arg(rows.size());
    }
    // Passes, one after the other, until the queued check-in has used its attempts: it is
    // "failed", or gone with a refusal for good.
    bool settled() const
    {
        const QString status = outboxStatus();
        return status == QLatin1String("failed") || status == QLatin1String("0 entries");
    }
    // The record tiles shown whose `marked` is set, by record id.
    QStringList markedTiles() const
    {
        QStringList out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (i->isVisible() && i->objectName().startsWith(QLatin1String("recordTile_")) && i->property("marked").toBool())
                out << i->property("recordId").toString();
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        if (QQuickItem *list = item("historyList"))
            walk(list);
        return out;
    }
    bool exhaustAttempts()
    {
        for (int i = 0; i < 2 * SyncEngine::maxAttempts && !settled(); ++i) {
            if (engine().isRunning()) {
                QSignalSpy finished(&engine(), &SyncEngine::passFinished);
                if (!finished.wait(10000))
                    return false;
            } else {
                waitForTask(engine().trigger());
            }
        }
        return settled();
    }
};

} // namespace

class TstAttendanceHomeE2E : public QObject {
    Q_OBJECT
private slots:
    // Offline a check-in waits on the device; with the network back a tap on its badge sends it
    // and the reloaded list shows it synced, under "Hoy" with the site's name.
    void pendingRecordSyncsOnTap()
    {
        Home h;
        h.openHome();
        QCOMPARE(h.text("rangeLabel"), QStringLiteral("Última semana"));
        QVERIFY(h.item("historyEmpty"));

        h.setOnline(false);
        h.checkIn();
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Pendiente"));
        QCOMPARE(h.text("dayLabel_" + QDate::currentDate().toString(Qt::ISODate)), QStringLiteral("Hoy"));
        QCOMPARE(h.text("siteLine"), QStringLiteral("Planta Vallejo"));
        QCOMPARE(h.text("dwellText"), QStringLiteral("· en curso"));

        // the device sees a network before the back end answers: a tap can help now
        h.connectivity->set({ConnectionKind::Wifi});
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizar"));
        h.server.setOffline(false);
        h.tapBadge();
        QTRY_COMPARE(h.bar(), QStringLiteral("Sincronizando..."));
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizado"));
        QCOMPARE(h.server.store().allRecords().size(), 1);
        QCOMPARE(h.outboxStatus(), QStringLiteral("0 entries"));
    }

    // A check-out on a shown home, then its delivery: the day's total follows the rows, without
    // the page being opened again.
    void dayTotalFollowsTheRows()
    {
        Home h;
        const QDate day = QDateTime::currentDateTime().addSecs(-180).date();
        const QString total = QStringLiteral("dayTotal_") + day.toString(Qt::ISODate);
        h.server.store().addRecord(test::demoWorkerRecord(QStringLiteral("site-planta-vallejo"), day.startOfDay(),
                                                          day.startOfDay().addSecs(600)));
        // The back end's clock, which the app goes by, three minutes behind for the check-in.
        h.server.setClock([] { return QDateTime::currentDateTimeUtc().addSecs(-180); });
        h.signIn();
        h.click("appCard_attendance");
        QVERIFY(h.waitFor("attendanceHomePage"));
        QTRY_COMPARE(h.text(total), QStringLiteral("Total 10m"));
        h.checkIn();
        h.server.setClock([] { return QDateTime::currentDateTimeUtc(); });
        QVERIFY(h.reloadHome());
        QCOMPARE(h.text(total), QStringLiteral("Total 10m")); // open: it adds nothing yet

        h.openCheckIn("site-planta-vallejo");
        QTRY_VERIFY(h.item("checkOutButton"));
        h.click("checkOutButton");
        QTRY_VERIFY(h.bar().startsWith(QStringLiteral("Check-out registrado")));
        h.back();
        QVERIFY(h.waitFor("siteListPage"));
        h.back();
        QTRY_COMPARE(h.text(total), QStringLiteral("Total 13m"));

        // A pair offline: the home lists the device's records alone, then the delivered pair
        // brings the back end's again.
        QTRY_VERIFY(!h.item("rootStack")->property("busy").toBool()); // the site list has gone
        h.setOnline(false);
        h.checkInAndOutOffline();
        h.back();
        QVERIFY(h.waitFor("siteListPage"));
        h.back();
        QTRY_COMPARE(h.text(total), QStringLiteral("Total 3m"));
        h.setOnline(true);
        QTRY_COMPARE(h.text(total), QStringLiteral("Total 13m"));
    }

    // The engine delivers a record while the list is shown: its badge turns without a tap.
    void deliveryShowsWithoutATap()
    {
        Home h;
        h.openHome();
        h.setOnline(false);
        h.checkIn();
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Pendiente"));
        h.setOnline(true); // the engine's own pass, not the badge
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizado"));
        QCOMPARE(h.server.store().allRecords().size(), 1);
    }

    // "Filtrar" picks a range in the calendar (a single day here); cancelling changes nothing;
    // the close button goes back to the last week.
    void rangeIsPickedAndReset()
    {
        Home h;
        h.openHome();
        h.checkIn();
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizado"));
        const QDate today = QDate::currentDate();
        const QString day = today.toString(Qt::ISODate);

        h.click("filterButton");
        QVERIFY(h.waitFor("day_" + day));
        h.click("day_" + day);
        h.click("pickerCancel");
        QTRY_VERIFY(!h.item("dateRangePicker") || !h.item("dateRangePicker")->isVisible());
        QCOMPARE(h.text("rangeLabel"), QStringLiteral("Última semana"));
        QVERIFY(!h.item("resetRangeButton"));

        h.click("filterButton");
        QVERIFY(h.waitFor("day_" + day));
        h.click("day_" + day);
        h.click("pickerAccept");
        QTRY_COMPARE(h.text("rangeLabel"), shortDate(today) + QStringLiteral(" – ") + shortDate(today));
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizado")); // today's record in a one-day range
        h.click("resetRangeButton");
        QTRY_COMPARE(h.text("rangeLabel"), QStringLiteral("Última semana"));
        QTRY_VERIFY(!h.item("resetRangeButton"));
    }

    // Signing out with a record still on the device says it stays for the next sign-in, whether
    // the user signs out or the back end refuses the session's token during the engine's pass.
    void signOutSaysWhatStays_data()
    {
        QTest::addColumn<bool>("tokenRefused");
        QTest::addColumn<QString>("bar");
        const QString kept = QStringLiteral("1 registro(s) quedan guardados en este equipo y se enviarán cuando vuelvas "
                                            "a iniciar sesión.");
        QTest::newRow("the user signs out") << false << kept;
        QTest::newRow("the token is refused") << true << QStringLiteral("Sesión expirada. ") + kept;
    }
    void signOutSaysWhatStays()
    {
        QFETCH(bool, tokenRefused);
        QFETCH(QString, bar);
        Home h;
        h.openHome();
        h.setOnline(false);
        h.checkIn();
        if (tokenRefused) {
            h.server.forceStatus(ApiPaths::checkIn, 401, 1);
            h.setOnline(true); // the engine's own pass
        } else {
            h.click("signOutButton");
        }
        QTRY_COMPARE(h.bar(), bar);
        QVERIFY(h.waitFor("loginPage"));
        QCOMPARE(h.server.store().allRecords().size(), 0);
    }

    // A shared device: A's offline check-in and check-out wait through B's session and arrive
    // once, as A's, when A signs in again.
    void recordsWaitForTheirOwner()
    {
        Home h;
        h.openHome();
        h.setOnline(false);
        h.checkInAndOutOffline();
        QVERIFY(!QTest::currentTestFailed());

        // A signs out offline, so nothing of A's can leave then.
        QVERIFY(h.signOutAndIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"), [&h] { h.setOnline(true); }));
        QCOMPARE(waitForTask(h.engine().flush()), 0); // none of B's own
        QCOMPARE(waitForTask(h.runtime->app()->database()->outboxTable().select()).size(), size_t(2)); // A's, kept
        QVERIFY(h.server.store().allRecords().isEmpty());

        QVERIFY(h.signOutAndIn(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026")));
        QCOMPARE(waitForTask(h.engine().flush()), 0);
        const auto records = h.server.store().allRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].userId, 101);
        QVERIFY(records[0].checkOutAt.has_value());
    }

    // A signs out while a slow pass sends A's records and B signs in at once: what was in flight
    // arrives as A's, nothing more of A's goes in B's session, and the rest arrives once, as A's,
    // when A signs in again.
    void signOutMidPassSendsNothingAsTheNextUser()
    {
        Home h;
        h.openHome();
        h.setOnline(false);
        h.checkInAndOutOffline();
        QVERIFY(!QTest::currentTestFailed());
        QTRY_VERIFY(h.item("checkInButton"));
        h.click("checkInButton");
        QTRY_COMPARE(h.outboxSize(), size_t(3));

        h.server.setLatency(3000);
        h.setOnline(true); // the pass starts
        QTRY_COMPARE(h.server.requestCount("POST", ApiPaths::checkIn), 1);
        // The sign-out flushes for at most 5 s, then ends the pass.
        QVERIFY(h.signOutAndIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"), [&h] { h.server.setLatency(0); }));
        // What A's pass had in flight (the check-out) lands, and the pass ends there.
        QTRY_COMPARE_WITH_TIMEOUT(h.outboxSize(), size_t(1), 15000);
        for (const auto &r : h.server.store().allRecords())
            QCOMPARE(r.userId, 101);

        QVERIFY(h.signOutAndIn(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026")));
        QCOMPARE(waitForTask(h.engine().flush()), 0);
        const auto records = h.server.store().allRecords();
        QCOMPARE(records.size(), 2);
        for (const auto &r : records)
            QCOMPARE(r.userId, 101);
        QCOMPARE(std::count_if(records.begin(), records.end(), [](const auto &r) { return r.checkOutAt.has_value(); }), 1);
    }

    // A back end that answered 503 until the entry failed is asked again by sync now.
    void failedEntryIsRetriedBySyncNow()
    {
        Home h;
        h.openHome();
        h.setOnline(false);
        h.checkIn();
        h.server.forceStatus(ApiPaths::checkIn, 503, SyncEngine::maxAttempts);
        h.setOnline(true);
        QVERIFY(h.exhaustAttempts());
        QVERIFY(h.server.store().allRecords().isEmpty());
        QVERIFY(h.reloadHome());
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizar"));
        h.tapBadge();
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Sincronizado"));
        QCOMPARE(h.server.store().allRecords().size(), 1);
    }

    // Twelve entries sent to a slow back end: the strip above the list counts them one by one,
    // then goes and gives its room back.
    void longPassIsCountedOnScreen()
    {
        Home h;
        h.openHome();
        h.setOnline(false);
        AttendanceLocalDatasource local(h.runtime->app()->database());
        test::queueVisits(local, 6);
        QVERIFY(h.reloadHome());
        QQuickItem *label = test::findItem(h.item("attendanceHomePage"), QStringLiteral("syncProgress"));
        QVERIFY(label);
        QSignalSpy texts(label, SIGNAL(textChanged(QString)));
        // where the list starts (-1 while it is not shown, as during a reload)
        const auto listTop = [&h] {
            QQuickItem *list = h.item("historyList");
            return list ? list->mapToScene(QPointF(0, 0)).y() : -1.0;
        };
        const qreal restingTop = listTop();
        QVERIFY(restingTop > 0);

        h.server.setLatency(100);
        h.setOnline(true);
        QTRY_VERIFY(h.item("syncProgressStrip"));
        QQuickItem *strip = h.item("syncProgressStrip");
        QVERIFY(strip->height() > 0);
        // it pushes the list down rather than lie over it
        QTRY_VERIFY(listTop() >= strip->mapToScene(QPointF(0, strip->height())).y());
        QTRY_COMPARE_WITH_TIMEOUT(h.outboxSize(), size_t(0), 20000);
        QTRY_VERIFY(!h.item("syncProgressStrip"));
        QTRY_COMPARE(listTop(), restingTop);

        QStringList expected;
        for (int k = 1; k <= 12; ++k)
            expected << QStringLiteral("Enviando %1 de 12…").arg(k);
        expected << QString();
        QStringList seen;
        for (const auto &args : texts)
            seen << args.at(0).toString();
        QCOMPARE(seen, expected);
        QCOMPARE(h.server.store().allRecords().size(), 6);
    }

    // A refusal told on the desktop while the person is in another window (or has the app
    // minimised): activating it brings the window back on the home, on that day alone, with the
    // refused record's tile marked.
    void refusalNotificationOpensItsDay_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::addRow("behind another window") << false;
        QTest::addRow("minimised") << true;
    }
    void refusalNotificationOpensItsDay()
    {
        QFETCH(bool, minimised);
        Home h;
        h.notifications = std::make_shared<test::FakeDesktopNotifications>();
        h.openHome();
        QQuickWindow *window = h.runtime->window();
        h.runtime->app()->setWindowActive([window] { return window->isActive(); });
        h.setOnline(false);
        h.geo->position = GeoPosition{19.50, -99.1580, 5, {}}; // outside every zone
        h.checkIn();

        // the person turns to another window
        QWindow other;
        other.resize(200, 200);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        if (minimised)
            window->showMinimized();
        QVERIFY(!window->isActive());

        h.setOnline(true);
        QVERIFY(h.exhaustAttempts());
        QTRY_COMPARE(h.notifications->shown.size(), size_t(1));
        QCOMPARE(h.notifications->shown[0].summary, QStringLiteral("Check-in rechazado"));
        QVERIFY(h.notifications->activations[0]);
        QVERIFY(!h.bar().startsWith(QStringLiteral("Tu check-in"))); // not in the window no one looks at
        const auto rows = waitForTask(h.runtime->app()->database()->attendanceRecordsTable().select({}));
        QCOMPARE(rows.size(), size_t(1));

        h.notifications->activations[0]();
        QTRY_VERIFY(window->isActive());
        QVERIFY(window->visibility() != QWindow::Minimized);
        QVERIFY(h.waitFor("attendanceHomePage"));
        const QDate today = QDate::currentDate();
        QTRY_COMPARE(h.text("rangeLabel"), shortDate(today) + QStringLiteral(" – ") + shortDate(today));
        QTRY_COMPARE(h.markedTiles(), QStringList{rows.front().id});
        QCOMPARE(h.badgeText(), QStringLiteral("Rechazado"));
        // opened over the week the person was on, which "Volver" brings back
        h.back();
        QTRY_COMPARE(h.text("rangeLabel"), QStringLiteral("Última semana"));
        QVERIFY(!h.item("appLauncherPage"));
    }

    // A queued check-in the back end refuses for good shows "Rechazado" (the list follows without
    // a reload), adds nothing to the day, and a tap tells why.
    void refusedCheckInShowsItsReason()
    {
        Home h;
        h.openHome();
        h.setOnline(false);
        h.geo->position = GeoPosition{19.50, -99.1580, 5, {}}; // outside every zone
        h.checkIn();
        h.setOnline(true);
        QVERIFY(h.exhaustAttempts());
        QTRY_COMPARE(h.badgeText(), QStringLiteral("Rechazado"));
        QCOMPARE(h.text("dayTotal_" + QDate::currentDate().toString(Qt::ISODate)), QString());
        h.tapBadge();
        QTRY_COMPARE(h.bar(), QStringLiteral("Estás fuera de la cobertura de los puntos de registro. Si crees que esto "
                                             "es un error, contacta a tu supervisor."));
        QVERIFY(h.server.store().allRecords().isEmpty());
    }
};

QTEST_MAIN(TstAttendanceHomeE2E)
#include "tst_attendance_home_e2e.moc"
