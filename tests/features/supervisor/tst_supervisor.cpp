/*
 * Checks the supervisor dashboard below its screens: reading open records from JSON, grouping them
 * by site name, wording a row's detail, and the bloc that loads and closes records. The bloc cases
 * run over the real use cases, once on a mock data source with three seeded records and once on a
 * repository that fails. They add an event and wait with QTRY for the state that should follow,
 * comparing it in a short text form. The other cases call the functions or the list model directly
 * with hand-made records.
 */
#include "core/async/wait_for.h"
#include "core/util/duration_text.h"
#include "features/supervisor/data/active_attendance_model.h"
#include "features/supervisor/data/supervisor_repository_impl.h"
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"
#include "support/keyed_list_walk.h"

#include <QJsonDocument>
#include <QtTest>

using namespace brindle;
using namespace std::chrono_literals;

namespace {

// Gives one line for each group, such as "Residencial Las Palmas (1): Ovidio Zamarro". A state
// other than loaded gives an empty list, the same as a loaded state without groups, so an empty
// result does not prove that loading succeeded.
QStringList shape(const SupervisorDashboardState &state)
{
    QStringList out;
    if (const auto *loaded = std::get_if<SupervisorLoaded>(&state))
        for (const SiteGroup &g : loaded->bySite) {
            QStringList names;
            for (const ActiveAttendance &r : g.records)
                names << r.userName;
            out << QStringLiteral("%1 (%2): %3").arg(g.siteName).arg(g.records.size()).arg(names.join(u'/'));
        }
    return out;
}

// A back end whose every operation fails as told.
class FailingSupervisor final : public SupervisorRepository {
public:
    // Loading and closing fail with different messages, so a test can tell which of the two
    // operations put the bloc in its error state.
    QCoro::Task<Result<QList<ActiveAttendance>>> getRecords() override
    {
        co_return Result<QList<ActiveAttendance>>::failure(Failure::network());
    }
    QCoro::Task<Result<Unit>> closeRecord(QString) override
    {
        co_return Result<Unit>::failure(Failure::server(QStringLiteral("No se pudo cerrar")));
    }
};

} // namespace

class TstSupervisor : public QObject {
    Q_OBJECT
private slots:
    // A row's detail: the point and how long ago; without a point, no stray separator.
    void rowDetail_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("detail");
        QTest::newRow("with a point") << "Acceso principal" << "Acceso principal · hace 6m";
        QTest::newRow("without a point") << "" << "hace 6m";
        // A point made of spaces counts as no point, so the separator is left out as well.
        QTest::newRow("blank point") << "  " << "hace 6m";
    }
    void rowDetail()
    {
        QFETCH(QString, point);
        QFETCH(QString, detail);
        // The same moment is used to set the check-in and to work out the text, so the difference
        // is exactly 360 seconds, or 6m, however slowly the test runs.
        const QDateTime now = QDateTime::currentDateTime();
        ActiveAttendance record;
        record.checkInPointName = point;
        record.checkInAt = now.addSecs(-6 * 60);
        QCOMPARE(activeDetail(record, now), detail);
    }

    // The seed in its two groups; a closed record stays closed for the back end's life, and with
    // all three closed nobody is left.
    void seedGroupsAndClosing()
    {
        // One mock serves the whole case, so the closes add up: three records, then two, then
        // none.
        auto bloc = std::make_shared<SupervisorDashboardBloc>(std::make_shared<SupervisorUseCases>(
            std::make_shared<SupervisorRepositoryImpl>(std::make_shared<SupervisorRemoteDatasourceMock>(QSet<QString>{}, 1ms, 1ms))));
        QStringList kinds;
        // Notes the kind of each state as it changes. The loading state passes quickly and could
        // be missed by looking at the current state alone.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { kinds << kindOf(bloc->state()); });
        bloc->add(SupervisorLoadRequested{});
        QTRY_COMPARE(kindOf(bloc->state()), QStringLiteral("loaded"));
        QCOMPARE(shape(bloc->state()), (QStringList{"Sitio Centro Comercial Norte (2): Bruno Salcedo/Nuria Valcárcel",
                                                    "Residencial Las Palmas (1): Ovidio Zamarro"}));
        // Drops the kinds of the first load, so the list compared below holds just what the close
        // brings: a loading state and then the reloaded groups.
        kinds.clear();
        bloc->add(SupervisorCloseRequested{QStringLiteral("a1")});
        QTRY_COMPARE(kinds, (QStringList{"loading", "loaded"}));
        QCOMPARE(shape(bloc->state()), (QStringList{"Sitio Centro Comercial Norte (1): Nuria Valcárcel",
                                                    "Residencial Las Palmas (1): Ovidio Zamarro"}));
        // The second close is added without waiting for the first; both have to take effect for
        // the list to become empty.
        bloc->add(SupervisorCloseRequested{QStringLiteral("a2")});
        bloc->add(SupervisorCloseRequested{QStringLiteral("a3")});
        // The variant is tested directly because shape() is also empty while loading or after an
        // error.
        QTRY_VERIFY(std::holds_alternative<SupervisorLoaded>(bloc->state())
                    && std::get<SupervisorLoaded>(bloc->state()).bySite.isEmpty());
    }

    // A failed load or close is an error state with the failure's message.
    void failures()
    {
        auto bloc = std::make_shared<SupervisorDashboardBloc>(
            std::make_shared<SupervisorUseCases>(std::make_shared<FailingSupervisor>()));
        bloc->add(SupervisorLoadRequested{});
        QTRY_COMPARE(toString(bloc->state()), QStringLiteral("SupervisorDashboardState.error(message: Sin conexión a internet)"));
        // The bloc still takes events after an error. Since this message differs from the one
        // before, the wait cannot end on the old state.
        bloc->add(SupervisorCloseRequested{QStringLiteral("a1")});
        QTRY_COMPARE(toString(bloc->state()), QStringLiteral("SupervisorDashboardState.error(message: No se pudo cerrar)"));
    }

    // Two sites of one name share a group; groups keep the order of first appearance.
    // An open record of the back end: ids as text or numbers, no point for a check-in by position;
    // a record without a name, a site or a readable time is refused rather than shown made up.
    void readsOpenRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("read"); // "" when refused
        // The other rows change one field of this record, so a refusal can be put down to that
        // change. Here the id is a number and user_id is text; both are read as text.
        const QByteArray full = R"({"id":1001,"user_id":"101","user_name":"Ana","site_id":"s1","site_name":"Planta",)"
                                R"("check_in_point_name":"Acceso","check_in_at":"2026-12-16T15:00:00Z"})";
        QTest::newRow("full") << full << "1001 101 Ana s1 Planta Acceso";
        QByteArray noPoint = full;
        noPoint.replace(R"("Acceso")", "null");
        // The expected text ends in a space: the missing point is read as an empty string, and
        // join() still puts its separator before it.
        QTest::newRow("no point") << noPoint << "1001 101 Ana s1 Planta ";
        QByteArray noName = full;
        noName.replace(R"("user_name":"Ana",)", "");
        QTest::newRow("no name") << noName << "";
        QByteArray numberName = full;
        // Numbers are accepted for ids but not for names, so a 7 in place of the name refuses the
        // record.
        numberName.replace(R"("Ana")", "7");
        QTest::newRow("name not a text") << numberName << "";
        QByteArray badTime = full;
        badTime.replace("2026-12-16T15:00:00Z", "ayer");
        QTest::newRow("time unreadable") << badTime << "";
        QByteArray noId = full;
        // Replaces the number with an empty text, giving "id":"". The key is present, but an empty
        // id is refused like a missing name.
        noId.replace("1001", R"("")");
        QTest::newRow("empty id") << noId << "";
    }
    void readsOpenRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, read);
        const auto record = ActiveAttendanceModel::fromJson(QJsonDocument::fromJson(json).object());
        // The result is an optional: it must hold a record exactly when the row expects text, and
        // the fields are compared just in that case.
        QCOMPARE(record.has_value(), !read.isEmpty());
        if (record) {
            QCOMPARE(QStringList({record->id, record->userId, record->userName, record->siteId, record->siteName,
                                  record->checkInPointName}).join(' '), read);
            // The Z in the JSON marks UTC, so the expected time is built in UTC and the check does
            // not depend on the machine's time zone.
            QCOMPARE(record->checkInAt, QDateTime(QDate(2026, 12, 16), QTime(15, 0), Qt::UTC));
        }
    }

    // Records 1 and 3 have different site ids, s1 and s3, but the same site name, so they form one
    // group. Record 3 joins the first group although "Sur" stands between them: equal names need
    // not be next to each other.
    void groupingBySiteName()
    {
        const QDateTime t = QDateTime::currentDateTime();
        const QList<ActiveAttendance> records{
            {"1", "u1", "A", "s1", "Norte", "P", t, std::nullopt},
            {"2", "u2", "B", "s2", "Sur", "P", t, std::nullopt},
            {"3", "u3", "C", "s3", "Norte", "P", t, std::nullopt},
        };
        const QList<SiteGroup> groups = groupBySite(records);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].siteName, QStringLiteral("Norte"));
        QCOMPARE(groups[0].records.size(), 2);
        QCOMPARE(groups[0].records[1].id, QStringLiteral("3"));
    }

    void elapsed_data()
    {
        // Whole minutes are counted and left-over seconds dropped: 3599 s gives 59m. From 3600 s
        // the hours appear and zero minutes are kept, "1h 0m". 7980 s is 2 × 3600 + 13 × 60, so
        // "2h 13m".
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59m 59s") << 3599 << "59m";
        QTest::newRow("60m") << 3600 << "1h 0m";
        QTest::newRow("61m") << 3660 << "1h 1m";
        QTest::newRow("a1") << 7980 << "2h 13m";
        QTest::newRow("a2") << 2820 << "47m";
    }
    void elapsed()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(durationText(seconds), text);
    }

    // The dashboard's records stay a consistent model through every kind of reload.
    void activeRecordListModel_data() { test::keyedListSteps(); }
    // The row builder sets just the id and the name, the two roles the walk is given; the other
    // fields of the row keep their defaults.
    void activeRecordListModel()
    {
        ActiveRecordListModel model;
        test::walkKeyedList(model, &ActiveRecordListModel::setRecords,
                            [](const QString &id, const QString &name) { return ActiveRecordRow{.recordId = id, .userName = name}; },
                            ActiveRecordListModel::RecordIdRole, ActiveRecordListModel::UserNameRole);
    }
};

// No window is created here, so a QCoreApplication is enough; its event loop drives the bloc's
// delayed answers.
QTEST_GUILESS_MAIN(TstSupervisor)
#include "tst_supervisor.moc"
