#include "core/crypto/totp.h"
#include "core/network/api_hooks.h"
#include "core/network/api_paths.h"
#include "core/qr/qr_check_in_payload.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/auth/data/auth_remote_datasource.h"
#include "features/qr/data/qr_image_decoder.h"
#include "features/supervisor/data/supervisor_repository_impl.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"
#include "support/access_audit.h"
#include "support/app_ui.h"
#include "support/attendance_engine.h"
#include "support/page_window.h"


using namespace brindle;

namespace {

// The dashboard page alone in a window of its own, over `dashboard`.
QQuickWindow *showDashboard(QQmlApplicationEngine &engine, SupervisorDashboardController &dashboard)
{
    return test::showPage(engine, "Brindle.Supervisor", {{QStringLiteral("dashboard"), QVariant::fromValue(&dashboard)}},
                          "required property SupervisorDashboardController dashboard",
                          "SupervisorDashboardPage { anchors.fill: parent; dashboard: w.dashboard; auth: null }");
}

struct Supervisor : test::AppUi {
    void openDashboard()
    {
        signIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        click("appCard_attendance");
        QVERIFY(waitFor("supervisorDashboardPage"));
    }
    // From the dashboard to the QR host setup with "Planta Vallejo" / "Acceso principal" chosen.
    void chooseAccesoPrincipal()
    {
        openDashboard();
        click("qrHostButton");
        QVERIFY(waitFor("qrHostSetupPage"));
        QVERIFY(waitFor("siteDropdown"));
        click("siteDropdown");
        QVERIFY(waitFor("siteOption_0"));
        QCOMPARE(item("siteOption_0")->property("text").toString(), QStringLiteral("Planta Vallejo"));
        click("siteOption_0");
        QVERIFY(waitFor("pointDropdown"));
        QVERIFY(!item("activateButton")->isEnabled()); // no point chosen yet
        click("pointDropdown");
        QVERIFY(waitFor("pointOption_0"));
        QCOMPARE(item("pointOption_0")->property("text").toString(), QStringLiteral("Acceso principal"));
        click("pointOption_0");
    }
    // "Site (badge): name / name" per group, top to bottom: a site's header, then its rows.
    QStringList groups() const
    {
        QStringList out;
        QQuickItem *list = item("siteGroups");
        if (!list || !list->isVisible())
            return out;
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            // headers the list keeps aside for later are hidden
            if (!i->isVisible())
                return;
            if (i->objectName().startsWith(QLatin1String("siteGroup_"))
                || i->objectName().startsWith(QLatin1String("activeRecord_")))
                found << i;
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(list);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QString header;
        QStringList names;
        const auto flush = [&] {
            if (!header.isEmpty())
                out << QStringLiteral("%1: %2").arg(header, names.join(QStringLiteral(" / ")));
            names.clear();
        };
        for (QQuickItem *i : found) {
            if (i->objectName().startsWith(QLatin1String("siteGroup_"))) {
                flush();
                header = QStringLiteral("%1 (%2)").arg(
                    test::findItem(i, QStringLiteral("groupName"))->property("text").toString(),
                    test::findItem(i, QStringLiteral("groupBadge"))->property("text").toString());
            } else {
                names << test::findItem(i, QStringLiteral("workerName"))->property("text").toString();
            }
        }
        flush();
        return out;
    }
    // A part of a team row; null while the list reloads.
    QQuickItem *inRow(const QString &row, const char *name) const
    {
        QQuickItem *r = item(row);
        return r ? test::findItem(r, QString::fromLatin1(name)) : nullptr;
    }
    QString rowText(const QString &row, const char *name) const
    {
        QQuickItem *i = inRow(row, name);
        return i ? i->property("text").toString() : QString();
    }
    void openTeam()
    {
        click("appCard_attendance");
        QVERIFY(waitFor("supervisorDashboardPage"));
        click("teamButton");
        QVERIFY(waitFor("teamPage"));
    }
    // The code the host screen shows, read from a grab of the window as a camera would.
    QString shownLink() const
    {
        const QImage frame = runtime->window()->grabWindow();
        return firstRawValue(decodeQrCodes(frame)).value_or(QString());
    }
};

// The worker's own device beside the supervisor's, against the same back end: its database,
// client and attendance stack with a sync engine.
struct WorkerDevice {
    test::TempAppDataDirectory dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<test::FakeConnectivity> connectivity = std::make_shared<test::FakeConnectivity>();
    test::AttendanceSession session;

    explicit WorkerDevice(dev::DevServer &server)
    {
        const QString path = dir.documentsPath();
        db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        const dev::User *worker = server.store().userByName(QStringLiteral("trabajador"));
        store->values.insert(keys::accessToken, server.issueToken(*worker));
        store->values.insert(keys::tenantId, worker->tenantId);
        client = createApiClient(server.baseUrl(), store, [](const QString &) {});
        session = test::attendanceSession(db, std::make_shared<AttendanceRemoteDatasourceImpl>(client), connectivity);
    }
    ~WorkerDevice()
    {
        waitForTask(session.engine->dispose());
        waitForTask(db->close());
    }
    Result<AttendanceRecord> checkInWithQr(const QString &point, const QString &token)
    {
        CheckInRequest request;
        request.checkInPointId = point;
        request.method = CheckInMethod::Qr;
        request.siteId = QStringLiteral("site-planta-vallejo");
        request.tenantId = QStringLiteral("t-demo-001");
        request.userId = QStringLiteral("101");
        request.qrToken = token;
        return waitForTask(session.stack.repository->checkIn(request));
    }
    QList<AttendanceRecord> history()
    {
        const QDateTime now = QDateTime::currentDateTime();
        return waitForTask(session.stack.repository->getHistory(now.addDays(-1), 50, now.addDays(1), QStringLiteral("101")))
            .valueOrThrow()
            .records;
    }
};

// One worker on site since `since`.
class OneOnSite final : public SupervisorRepository {
public:
    explicit OneOnSite(QDateTime since) : m_since(std::move(since)) {}
    QCoro::Task<Result<QList<ActiveAttendance>>> getRecords() override
    {
        ActiveAttendance a;
        a.id = QStringLiteral("a1");
        a.userId = QStringLiteral("u10");
        a.userName = QStringLiteral("Bruno Salcedo");
        a.siteId = QStringLiteral("s1");
        a.siteName = QStringLiteral("Sitio Centro Comercial Norte");
        a.checkInPointName = QStringLiteral("Entrada principal");
        a.checkInAt = m_since;
        co_return Result<QList<ActiveAttendance>>::value({a});
    }
    QCoro::Task<Result<Unit>> closeRecord(QString) override { co_return Result<Unit>::value(Unit{}); }

private:
    QDateTime m_since;
};

// Closes the worker's open record at the back end, as a supervisor would, so she can check in again.
void closeOpenRecord(dev::DevServer &server)
{
    const dev::Record *open = server.store().openRecordOf(QStringLiteral("t-demo-001"), 101);
    QVERIFY(open);
    dev::Record closed = *open;
    closed.status = QStringLiteral("closed");
    closed.checkOutAt = server.now();
    server.store().saveRecord(closed);
}

const QStringList seedGroups{"Sitio Centro Comercial Norte (2 activos): Bruno Salcedo / Nuria Valcárcel",
                             "Residencial Las Palmas (1 activos): Ovidio Zamarro"};

} // namespace

class TstSupervisorE2E : public QObject {
    Q_OBJECT
private slots:
    // Against a back end that offers no supervision, the in-app one serves the dashboard: the first
    // load's groups; a cancelled close sends nothing; a confirmed one leaves one record in the first
    // group. Learning that the service is missing shows no error.
    void dashboardShowsAndClosesInApp()
    {
        Supervisor h;
        h.server.forceStatus(ApiPaths::activeRecords, 404, 1);
        h.openDashboard();
        QCOMPARE(h.text("pageTitle"), QStringLiteral("Supervisión"));
        QCOMPARE(h.text("pageSubtitle"), QStringLiteral("Luis Supervisor"));
        QTRY_COMPARE(h.groups(), seedGroups);
        QVERIFY(h.text("recordDetail").startsWith(QStringLiteral("Entrada principal · hace 2h 1")));

        h.click("closeRecordButton_a1");
        QVERIFY(h.waitFor("closeDialogText"));
        QCOMPARE(h.text("closeDialogText"), QStringLiteral("¿Cerrar el check-in de Bruno Salcedo?"));
        h.click("closeDialogCancel");
        QTRY_VERIFY(!h.item("closeDialogText"));
        h.click("refreshButton");
        QTRY_COMPARE(h.item("siteGroups") ? h.item("siteGroups")->isVisible() : false, false);
        QTRY_COMPARE(h.groups(), seedGroups);

        h.click("closeRecordButton_a1");
        QVERIFY(h.waitFor("closeDialogConfirm"));
        h.click("closeDialogConfirm");
        QTRY_COMPARE(h.groups(), (QStringList{"Sitio Centro Comercial Norte (1 activos): Nuria Valcárcel",
                                              "Residencial Las Palmas (1 activos): Ovidio Zamarro"}));
        QCOMPARE(h.server.requestCount("GET", ApiPaths::activeRecords), 1); // asked once, then in-app
        QCOMPARE(h.bar(), QString());
    }

    // Two people, one back end: the worker checks in by position on her device; the supervisor's
    // dashboard shows her at the site and closes the record; her history shows it closed after a
    // reload, and her device no longer has it open. Her token opens none of the supervisor's doors.
    void workerAndSupervisorShareTheBackEnd()
    {
        Supervisor h;
        WorkerDevice ana(h.server);
        CheckInRequest request;
        request.checkInPointId = QStringLiteral("cp-vallejo-acceso");
        request.method = CheckInMethod::Gps;
        request.siteId = QStringLiteral("site-planta-vallejo");
        request.tenantId = QStringLiteral("t-demo-001");
        request.userId = QStringLiteral("101");
        request.lat = 19.4897;
        request.lng = -99.1580;
        QVERIFY(waitForTask(ana.session.stack.repository->checkIn(request)).isValue());
        const QString id = QString::number(h.server.store().openRecordOf(QStringLiteral("t-demo-001"), 101)->id);

        h.openDashboard();
        QTRY_COMPARE(h.groups(), QStringList{"Planta Vallejo (1 activos): Ana Trabajadora"});
        QVERIFY(h.text("recordDetail").startsWith(QStringLiteral("Acceso principal · ")));
        h.click("closeRecordButton_" + id);
        QVERIFY(h.waitFor("closeDialogConfirm"));
        QCOMPARE(h.text("closeDialogText"), QStringLiteral("¿Cerrar el check-in de Ana Trabajadora?"));
        h.click("closeDialogConfirm");
        QTRY_VERIFY(h.item("nobodyActive") && h.item("nobodyActive")->isVisible());
        QCOMPARE(h.server.store().openRecordOf(QStringLiteral("t-demo-001"), 101), nullptr);

        // once the back end has served the dashboard, a "no such route" is a failure, not demo data
        h.server.forceStatus(ApiPaths::activeRecords, 404, 1);
        h.click("refreshButton");
        QTRY_VERIFY(h.item("dashboardError") && h.item("dashboardError")->isVisible());
        QVERIFY(h.groups().isEmpty());

        const QList<AttendanceRecord> history = ana.history();
        QCOMPARE(history.size(), 1);
        QVERIFY(history.first().checkOutAt.has_value());
        // and her device takes the close: its check-in screen no longer offers a check-out
        const auto open = waitForTask(ana.session.stack.repository->getActiveRecord(QStringLiteral("site-planta-vallejo"),
                                                                                  QStringLiteral("101")));
        QVERIFY(open.isValue() && !open.valueOrThrow().has_value());

        for (const QString &path : {ApiPaths::activeRecords, ApiPaths::teamUsers, ApiPaths::teamCrews}) {
            try {
                waitForTask(ana.client->get(path));
                QFAIL(qPrintable(path + " answered a worker"));
            } catch (const HttpError &e) {
                QCOMPARE(e.status(), std::optional<int>(403));
            }
        }
        try {
            waitForTask(ana.client->post(ApiPaths::closeRecord(id), QJsonObject()));
            QFAIL("a worker closed a record");
        } catch (const HttpError &e) {
            QCOMPARE(e.status(), std::optional<int>(403));
        }
    }

    // Against a back end that offers no team management, the team screen runs on the in-app one:
    // the seed users with their chips and switches, the crews and their supervisors, the assign
    // dialog's candidates, and the ids of what is created.
    void teamScreensInApp()
    {
        Supervisor h;
        h.server.forceStatus(ApiPaths::teamUsers, 404, 1);
        h.openDashboard();
        h.click("teamButton");
        QVERIFY(h.waitFor("teamPage"));
        QTRY_VERIFY(h.item("userRow_u13"));
        auto inRow = [&h](const QString &row, const char *name) { return h.inRow(row, name); };
        auto rowText = [&h](const QString &row, const char *name) { return h.rowText(row, name); };
        QVERIFY(!inRow("userRow_u10", "supervisorChip")->isVisible());
        QVERIFY(inRow("userRow_u11", "supervisorChip")->isVisible());
        QVERIFY(inRow("userRow_u13", "supervisorChip")->isVisible());
        QCOMPARE(rowText("userRow_u12", "userSubtitle"), QStringLiteral("@ozamarro · Inactivo"));
        QVERIFY(!h.item("activeSwitch_u12")->property("checked").toBool());
        QCOMPARE(h.text("addButton"), QStringLiteral("Crear usuario"));

        h.click("addButton");
        QVERIFY(h.waitFor("newUserName"));
        h.type("newUserName", QStringLiteral("Rosa de la Cruz")); // stays as typed: no capital forced on "de"
        h.click("createUserConfirm"); // no username yet: the dialog stays
        QVERIFY(h.item("newUserUsername"));
        h.type("newUserUsername", QStringLiteral("rosa"));
        h.click("createUserConfirm");
        QTRY_VERIFY(h.item("userRow_u100"));

        h.click("crewsTab");
        QTRY_COMPARE(h.text("addButton"), QStringLiteral("Crear cuadrilla"));
        // the crews' rows are built after the tab shows
        QTRY_COMPARE(rowText("crewRow_c1", "crewSupervisors"), QStringLiteral("Supervisores: Nuria Valcárcel"));
        QTRY_COMPARE(rowText("crewRow_c2", "crewSupervisors"), QStringLiteral("Supervisores: Sin supervisores"));
        h.click("addButton");
        QVERIFY(h.waitFor("newCrewName"));
        h.type("newCrewName", QStringLiteral("Este"));
        h.click("createCrewConfirm");
        QTRY_VERIFY(h.item("crewRow_c101"));

        h.click("assignButton_c1");
        QVERIFY(h.waitFor("candidate_u11"));
        QVERIFY(h.item("candidate_u13"));
        QVERIFY(!h.item("candidate_u10"));
        QVERIFY(h.item("candidate_u11")->property("checked").toBool());
        QVERIFY(!h.item("candidate_u13")->property("checked").toBool());
        h.click("candidate_u13");
        h.click("assignSave");
        QTRY_COMPARE(rowText("crewRow_c1", "crewSupervisors"), QStringLiteral("Supervisores: Nuria Valcárcel, Lidia Quesnel"));
    }

    // A screen reader's actions do what a click does: Press on a button and a tab, Toggle on the
    // "Activo" switch, which saves.
    void screenReaderActionsDo()
    {
        Supervisor h;
        h.signIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        h.openTeam();
        QTRY_VERIFY(h.item("userRow_101"));
        QVERIFY(test::accessibleAction(h.item("activeSwitch_101"), QStringLiteral("Toggle")));
        QTRY_COMPARE(h.rowText("userRow_101", "userSubtitle"), QStringLiteral("@trabajador · Inactivo"));
        QVERIFY(test::accessibleAction(h.item("activeSwitch_101"), QStringLiteral("Press")));
        QTRY_COMPARE(h.rowText("userRow_101", "userSubtitle"), QStringLiteral("@trabajador · Activo"));
        QVERIFY(test::accessibleAction(h.item("crewsTab"), QStringLiteral("Press")));
        QTRY_COMPARE(h.text("addButton"), QStringLiteral("Crear cuadrilla"));
        QVERIFY(test::accessibleAction(h.item("addButton"), QStringLiteral("Press")));
        QVERIFY(h.waitFor("newCrewName"));
    }

    // Team changes made on the screens are the back end's: they are there after signing out and in
    // again, and the deactivated worker can no longer sign in.
    void teamChangesStay()
    {
        Supervisor h;
        h.signIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026"));
        h.openTeam();
        QTRY_VERIFY(h.item("userRow_101"));
        QCOMPARE(h.rowText("userRow_101", "userSubtitle"), QStringLiteral("@trabajador · Activo"));
        h.click("addButton");
        QVERIFY(h.waitFor("newUserName"));
        h.type("newUserName", QStringLiteral("Rosa Cruz"));
        h.type("newUserUsername", QStringLiteral("rcruz"));
        h.click("createUserConfirm");
        QTRY_VERIFY(h.item("userRow_300"));
        h.click("activeSwitch_101");
        QTRY_COMPARE(h.rowText("userRow_101", "userSubtitle"), QStringLiteral("@trabajador · Inactivo"));
        h.click("crewsTab");
        QTRY_COMPARE(h.text("addButton"), QStringLiteral("Crear cuadrilla"));
        h.click("addButton");
        QVERIFY(h.waitFor("newCrewName"));
        h.type("newCrewName", QStringLiteral("Cuadrilla Este"));
        h.click("createCrewConfirm");
        QTRY_VERIFY(h.item("crewRow_crew-1"));

        QVERIFY(h.signOutAndIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026")));
        h.openTeam();
        QTRY_VERIFY(h.item("userRow_300"));
        QCOMPARE(h.rowText("userRow_101", "userSubtitle"), QStringLiteral("@trabajador · Inactivo"));
        h.click("crewsTab");
        QTRY_VERIFY(h.item("crewRow_crew-1"));

        QVERIFY(!h.signOutAndIn(QStringLiteral("trabajador"), QStringLiteral("Trabajo-2026")));
        QTRY_COMPARE(h.text("loginError"), inactiveAccountMessage());
    }

    // Without the close permission no tile offers "Cerrar"; without the host permission there is
    // no way into QR host mode.
    void actionsFollowPermissions()
    {
        test::AppUi h; // for the window's module and fonts
        auto bloc = std::make_shared<SupervisorDashboardBloc>(std::make_shared<SupervisorUseCases>(
            std::make_shared<SupervisorRepositoryImpl>(std::make_shared<SupervisorRemoteDatasourceMock>(
                QSet<QString>{}, std::chrono::milliseconds(1), std::chrono::milliseconds(1)))));
        SupervisorDashboardController::Deps deps;
        deps.dashboard = bloc;
        deps.displayName = QStringLiteral("Sin permisos");
        SupervisorDashboardController dashboard(std::move(deps));
        h.start();
        QQmlApplicationEngine engine;
        QQuickWindow *window = showDashboard(engine, dashboard);
        QVERIFY(window);
        bloc->add(SupervisorLoadRequested{});
        QTRY_VERIFY(test::findItem(window->contentItem(), QStringLiteral("activeRecord_a1"), true));
        for (const char *name : {"closeRecordButton_a1", "closeRecordButton_a2", "qrHostButton"}) {
            QQuickItem *i = test::findItem(window->contentItem(), QString::fromLatin1(name));
            QVERIFY2(i && !i->isVisible(), name);
        }
    }

    // On a screen left alone the elapsed time moves on when the next whole minute since the
    // check-in comes (and after a jump of the clock), and the site's badge counts its rows.
    void elapsedFollowsTheClock()
    {
        test::AppUi h; // for the window's module and fonts
        const QDateTime checkIn(QDate(2026, 12, 15), QTime(9, 0, 20));
        auto clock = std::make_shared<test::ManualClock>(checkIn.addSecs(59));
        auto bloc = std::make_shared<SupervisorDashboardBloc>(
            std::make_shared<SupervisorUseCases>(std::make_shared<OneOnSite>(checkIn)));
        SupervisorDashboardController::Deps deps;
        deps.dashboard = bloc;
        deps.displayName = QStringLiteral("Luis Supervisor");
        deps.clock = clock;
        SupervisorDashboardController dashboard(std::move(deps));
        h.start();
        QQmlApplicationEngine engine;
        QQuickWindow *window = showDashboard(engine, dashboard);
        QVERIFY(window);
        const auto shown = [window](const char *name) {
            QQuickItem *i = test::findItem(window->contentItem(), QString::fromLatin1(name), true);
            return i ? i->property("text").toString() : QString();
        };
        bloc->add(SupervisorLoadRequested{});
        QTRY_COMPARE(shown("recordDetail"), QStringLiteral("Entrada principal · hace 0m"));
        QCOMPARE(shown("groupBadge"), QStringLiteral("1 activos"));
        QCOMPARE(clock->wake(), checkIn.addSecs(60));
        clock->setNow(checkIn.addSecs(60));
        QCOMPARE(shown("recordDetail"), QStringLiteral("Entrada principal · hace 1m"));
        QCOMPARE(clock->wake(), checkIn.addSecs(120));
        clock->setNow(checkIn.addSecs(3600 + 5 * 60 + 30));
        QCOMPARE(shown("recordDetail"), QStringLiteral("Entrada principal · hace 1h 5m"));
    }

    // Away from the point, "Activar" says how far it is and activates nothing.
    void qrHostNotActivatedAwayFromThePoint()
    {
        Supervisor h;
        h.geo->position = GeoPosition{19.4990, -99.1583, 5, {}}; // about 1 km north of "Acceso principal"
        h.chooseAccesoPrincipal();
        QVERIFY(!QTest::currentTestFailed());
        h.click("activateButton");
        QTRY_VERIFY(h.bar().startsWith(QStringLiteral("Estás a ")));
        QTest::qWait(200);
        QVERIFY(!h.item("qrHostPage"));
        QVERIFY(std::holds_alternative<QrHostInitial>(h.runtime->app()->authenticatedApp()->qrHost().host->state()));
    }

    // The host asks the back end for a session of its point and shows codes made with that
    // session's own key. The code grabbed from the screen checks a worker in; the same code for the
    // other point of the site, a code two minutes old, or one made after "Detener" is refused; a
    // check-in queued offline with its scan inside the session is accepted when it arrives later.
    void qrHostRoundTrip()
    {
        Supervisor h;
        h.geo->position = GeoPosition{19.4899, -99.1583, 5, {}}; // at "Acceso principal"
        h.chooseAccesoPrincipal();
        QVERIFY(!QTest::currentTestFailed());
        h.click("activateButton");
        QVERIFY(h.waitFor("qrHostPage"));
        QTRY_VERIFY(h.item("hostQrCode"));
        QTRY_COMPARE(h.text("pageTitle"), QStringLiteral("Acceso principal"));
        const QString tenant = QStringLiteral("t-demo-001"), acceso = QStringLiteral("cp-vallejo-acceso");
        QCOMPARE(h.server.store().hostSessionsOf(tenant, acceso).size(), 1);
        const QrHostSession session = std::get<QrHostActive>(h.runtime->app()->authenticatedApp()->qrHost().host->state()).session;
        QCOMPARE(session.secret, h.server.store().hostSessionsOf(tenant, acceso).first().secret);
        QVERIFY(session.secret != h.server.settings().qrSecret);

        // what a camera reads off the screen
        auto shownToken = [&h]() -> QString {
            const auto scanned = QrCheckInPayload::tryParse(h.shownLink());
            if (!scanned || scanned->checkInPointId != QLatin1String("cp-vallejo-acceso"))
                return QString();
            return scanned->token;
        };
        QString token;
        QTRY_VERIFY(!(token = shownToken()).isEmpty());

        WorkerDevice ana(h.server);
        const auto elsewhere = ana.checkInWithQr(QStringLiteral("cp-vallejo-almacen"), token);
        QVERIFY(elsewhere.isFailure());
        QCOMPARE(elsewhere.failureValue().message(), QStringLiteral("Código QR no válido o vencido"));
        const QString stale = Totp::generate(QDateTime::currentDateTime().addSecs(-120), session.secret);
        QVERIFY(ana.checkInWithQr(acceso, stale).isFailure());
        QVERIFY(!(token = shownToken()).isEmpty());
        const auto accepted = ana.checkInWithQr(acceso, token);
        QVERIFY2(accepted.isValue() && accepted.valueOrThrow().isSynced,
                 qPrintable(accepted.isFailure() ? accepted.failureValue().message() : QString()));
        QCOMPARE(h.server.store().openRecordOf(tenant, 101)->method, QStringLiteral("qr_code"));
        closeOpenRecord(h.server);

        // the next window: the countdown goes from 1 back to 10 and the code changes with it
        QTRY_COMPARE_WITH_TIMEOUT(h.text("renewalText"), QStringLiteral("Se renueva en 1 s"), 12000);
        QTRY_COMPARE_WITH_TIMEOUT(h.text("renewalText"), QStringLiteral("Se renueva en 10 s"), 3000);
        const QString next = shownToken();
        QVERIFY(!next.isEmpty() && next != token);

        // scanned with the network down: kept on the device and queued
        h.server.setOffline(true);
        const auto queued = ana.checkInWithQr(acceso, next);
        QVERIFY(queued.isValue() && !queued.valueOrThrow().isSynced);
        h.server.setOffline(false);

        h.click("stopButton");
        QTRY_VERIFY(h.server.store().hostSessionsOf(tenant, acceso).first().endedAt.has_value());
        const QString afterStop = Totp::generate(QDateTime::currentDateTime(), session.secret);

        // delivered ten minutes later: judged at its scan, while the session ran
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(600);
        h.server.setClock([later] { return later; });
        QCOMPARE(waitForTask(ana.session.engine->flush()), 0); // nothing left: it was taken
        QVERIFY(h.server.store().openRecordOf(tenant, 101));
        closeOpenRecord(h.server);
        h.server.setClock([] { return QDateTime::currentDateTimeUtc(); });

        const auto refused = ana.checkInWithQr(acceso, afterStop);
        QVERIFY(refused.isFailure());
        QCOMPARE(refused.failureValue().message(), QStringLiteral("Código QR no válido o vencido"));
    }
};

QTEST_MAIN(TstSupervisorE2E)
#include "tst_supervisor_e2e.moc"
