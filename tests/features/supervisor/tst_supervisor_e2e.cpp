#include "core/network/api_hooks.h"
#include "core/qr/qr_check_in_payload.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/qr/data/qr_image_decoder.h"
#include "features/supervisor/data/supervisor_repository_impl.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"
#include "support/app_ui.h"
#include "support/page_window.h"


using namespace brindle;

namespace {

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
    // The code the host screen shows, read from a grab of the window as a camera would.
    QString shownLink() const
    {
        const QImage frame = runtime->window()->grabWindow();
        return firstRawValue(decodeQrCodes(frame)).value_or(QString());
    }
};

const QStringList seedGroups{"Sitio Centro Comercial Norte (2 activos): Bruno Salcedo / Nuria Valcárcel",
                             "Residencial Las Palmas (1 activos): Ovidio Zamarro"};

} // namespace

class TstSupervisorE2E : public QObject {
    Q_OBJECT
private slots:
    // The first load's groups; a cancelled close sends nothing; a confirmed one leaves one record
    // in the first group.
    void dashboardShowsAndCloses()
    {
        Supervisor h;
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
    }

    // The team screen from the dashboard: the seed users with their chips and switches, the
    // crews and their supervisors, the assign dialog's candidates, and the ids of what is created.
    void teamScreens()
    {
        Supervisor h;
        h.openDashboard();
        h.click("teamButton");
        QVERIFY(h.waitFor("teamPage"));
        QTRY_VERIFY(h.item("userRow_u13"));
        // a row's part; null while the list reloads
        auto inRow = [&](const QString &row, const char *name) -> QQuickItem * {
            QQuickItem *r = h.item(row);
            return r ? test::findItem(r, QString::fromLatin1(name)) : nullptr;
        };
        auto rowText = [&](const QString &row, const char *name) {
            QQuickItem *i = inRow(row, name);
            return i ? i->property("text").toString() : QString();
        };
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
        QQuickWindow *window = test::showPage(engine, {{QStringLiteral("dashboard"), QVariant::fromValue(&dashboard)}},
                                              "required property SupervisorDashboardController dashboard",
                                              "SupervisorDashboardPage { anchors.fill: parent; dashboard: w.dashboard; auth: null }");
        QVERIFY(window);
        bloc->add(SupervisorLoadRequested{});
        QTRY_VERIFY(test::findItem(window->contentItem(), QStringLiteral("activeRecord_a1"), true));
        for (const char *name : {"closeRecordButton_a1", "closeRecordButton_a2", "qrHostButton"}) {
            QQuickItem *i = test::findItem(window->contentItem(), QString::fromLatin1(name));
            QVERIFY2(i && !i->isVisible(), name);
        }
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

    // The host shows a code for a point it stands at; a worker's check-in with the code read from
    // the screen is accepted by the back end; once the countdown wraps the code is another.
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

        QString link;
        QTRY_VERIFY(!(link = h.shownLink()).isEmpty());
        const auto scanned = QrCheckInPayload::tryParse(link);
        QVERIFY(scanned);
        QCOMPARE(scanned->checkInPointId, QStringLiteral("cp-vallejo-acceso"));

        // a worker, on another device, checks in with what it read
        test::TempAppDataDirectory dir;
        const QString path = dir.documentsPath();
        auto db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        auto store = std::make_shared<test::InMemorySecureStore>();
        const dev::User *worker = h.server.store().userByName(QStringLiteral("trabajador"));
        store->values.insert(keys::accessToken, h.server.issueToken(*worker));
        store->values.insert(keys::tenantId, worker->tenantId);
        auto client = createApiClient(h.server.baseUrl(), store, [](const QString &) {});
        AttendanceRepositoryImpl repository(std::make_shared<AttendanceLocalDatasource>(db),
                                            std::make_shared<AttendanceRemoteDatasourceImpl>(client), worker->tenantId,
                                            AttendanceRepositoryImpl::uuidV4());
        CheckInRequest request;
        request.checkInPointId = scanned->checkInPointId;
        request.method = CheckInMethod::Qr;
        request.siteId = QStringLiteral("site-planta-vallejo");
        request.tenantId = worker->tenantId;
        request.userId = QStringLiteral("101");
        request.qrToken = scanned->token;
        const auto accepted = waitForTask(repository.checkIn(request));
        QVERIFY2(accepted.isValue(), qPrintable(accepted.isFailure() ? accepted.failureValue().message() : QString()));
        QCOMPARE(h.server.store().allRecords().size(), 1);
        QCOMPARE(h.server.store().allRecords().first().method, QStringLiteral("qr_code"));
        waitForTask(db->close());

        // the next window: the countdown goes from 1 back to 10 and the code changes with it
        QTRY_COMPARE_WITH_TIMEOUT(h.text("renewalText"), QStringLiteral("Se renueva en 1 s"), 12000);
        QTRY_COMPARE_WITH_TIMEOUT(h.text("renewalText"), QStringLiteral("Se renueva en 10 s"), 3000);
        const auto next = QrCheckInPayload::tryParse(h.shownLink());
        QVERIFY(next);
        QVERIFY(next->token != scanned->token);
    }
};

QTEST_MAIN(TstSupervisorE2E)
#include "tst_supervisor_e2e.moc"
