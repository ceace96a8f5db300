/*
 * Drives the team feature from event to screen rows against a mock data source: an event enters
 * the bloc, passes through use cases and repository, and the reload that follows gives the state
 * and list rows the tests compare. A fixture wires that chain and records the states passed
 * through. Other tests go around the bloc, parsing JSON, awaiting use cases directly or feeding
 * the list models by hand. Results arrive asynchronously, so a signal spy has to exist before its
 * event is sent. Expected values rest on the mock's starting data of four users and two crews.
 */
#include "core/async/wait_for.h"
#include "features/team/data/team_models.h"
#include "features/team/data/team_repository_impl.h"
#include "features/team/presentation/team_bloc.h"
#include "features/team/presentation/team_controller.h"
#include "support/keyed_list_walk.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QJsonDocument>
#include <QtTest>

using namespace brindle;
using namespace std::chrono_literals;

namespace {

// Each Fixture builds its own mock, so ids and edits from one test don't reach another. The
// connection made in the constructor captures this, so a Fixture must stay where it was
// constructed and not be copied or moved.
struct Fixture {
    std::shared_ptr<TeamBloc> bloc = std::make_shared<TeamBloc>(std::make_shared<TeamUseCases>(
        std::make_shared<TeamRepositoryImpl>(std::make_shared<TeamRemoteDatasourceMock>(1ms, 1ms))));
    // Kinds of the states in the order they were announced. Tests clear it just before an event to
    // see that event's states alone.
    QStringList kinds;
    Fixture()
    {
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { kinds << kindOf(bloc->state()); });
    }
    // Sends `event` and waits for the reload that follows it.
    TeamLoaded apply(TeamEvent event)
    {
        // Must be connected before the event is added; a signal emitted earlier would go
        // uncounted.
        QSignalSpy done(bloc.get(), &BlocBase::eventHandled);
        bloc->add(std::move(event));
        // wait() only notices signals emitted after it starts, so an event already handled during
        // add() would cost the full five seconds without this check.
        if (!done.count())
            done.wait(5000);
        const auto *loaded = std::get_if<TeamLoaded>(&bloc->state());
        // QCOMPARE and QVERIFY leave the function with a plain return, which can't be used where a
        // value is due, so an unexpected state aborts the run and prints itself instead.
        if (!loaded)
            qFatal("not loaded: %s", qPrintable(toString(bloc->state())));
        // Returns a copy, so a test can go on comparing this result after later events have
        // replaced the bloc's state.
        return *loaded;
    }
    // The id has to exist, since the search result is dereferenced unchecked, and the state has to
    // be loaded, or std::get throws. The reference points into the bloc's current state: use it
    // before the next event.
    const Crew &crew(const QString &id) const
    {
        const auto &crews = std::get<TeamLoaded>(bloc->state()).crews;
        return *std::find_if(crews.begin(), crews.end(), [&](const Crew &c) { return c.id == id; });
    }
};

} // namespace

// Qt Test runs each private slot as a test. One named like another plus _data fills that other's
// table, and the test then runs once per row.
class TstTeam : public QObject {
    Q_OBJECT
private slots:
    // One counter for users and crews; created users are active; every change reloads.
    void createdIdsShareOneCounter()
    {
        Fixture f;
        QCOMPARE(f.apply(TeamLoadRequested{}).users.size(), 4);
        f.kinds.clear();
        f.apply(TeamUserCreated{QStringLiteral("Rosa Pérez"), QStringLiteral("rperez"), false});
        // The creation and its reload count as one event: one loading and one loaded, with no
        // state between for the creation itself.
        QCOMPARE(f.kinds, (QStringList{"loading", "loaded"}));
        f.apply(TeamCrewCreated{QStringLiteral("Cuadrilla Este")});
        const TeamLoaded state = f.apply(TeamUserCreated{QStringLiteral("Sol"), QStringLiteral("sol"), true});
        // Created users are appended, so index 4 follows the four starting ones. The shared
        // counter gives u100 here, c101 to the crew and u102 to the next user.
        QCOMPARE(state.users[4].toString(), QStringLiteral("AppUser(id: u100, displayName: Rosa Pérez, username: rperez, active: true, isSupervisor: false)"));
        QCOMPARE(state.crews[2].id, QStringLiteral("c101"));
        QCOMPARE(state.users[5].id, QStringLiteral("u102"));
        QVERIFY(state.users[5].active);
    }

    // Ids keep the order given, names follow the user list; an empty list clears both; a
    // deactivated supervisor stays assigned; an unknown user changes nothing but still reloads.
    void assigningAndToggling()
    {
        Fixture f;
        f.apply(TeamLoadRequested{});
        f.apply(TeamSupervisorsAssigned{QStringLiteral("c2"), {QStringLiteral("u13"), QStringLiteral("u11")}});
        // u11 is Nuria and u13 is Lidia. The ids come back as sent, u13 first, while the names
        // come back in user list order, Nuria first.
        QCOMPARE(f.crew("c2").supervisorIds, (QStringList{"u13", "u11"}));
        QCOMPARE(f.crew("c2").supervisorNames, (QStringList{"Nuria Valcárcel", "Lidia Quesnel"}));
        f.apply(TeamSupervisorsAssigned{QStringLiteral("c2"), {}});
        QVERIFY(f.crew("c2").supervisorIds.isEmpty() && f.crew("c2").supervisorNames.isEmpty());

        f.apply(TeamUserActiveToggled{QStringLiteral("u11"), false});
        QCOMPARE(f.crew("c1").supervisorNames, QStringList{"Nuria Valcárcel"});
        QVERIFY(!std::get<TeamLoaded>(f.bloc->state()).users[1].active);

        // Has to be a copy: a reference into the bloc would end up comparing the reloaded state
        // with itself.
        const TeamLoaded before = std::get<TeamLoaded>(f.bloc->state());
        f.kinds.clear();
        f.apply(TeamUserActiveToggled{QStringLiteral("nobody"), false});
        QCOMPARE(f.kinds, (QStringList{"loading", "loaded"}));
        QCOMPARE(std::get<TeamLoaded>(f.bloc->state()), before);
    }

    // What the screen reads: chips, subtitles, avatars, crew lines, the assign candidates, and the
    // create dialogs' checks.
    // The back end's users and crews: absent flags take their usual values; a wrong type or a
    // missing name refuses the item.
    void readsUsersAndCrews_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("read"); // "" when refused
        // A numeric id is accepted and becomes text, here 101 to "101"; the next row gives it as a
        // string.
        QTest::newRow("user") << QByteArray(R"({"id":101,"display_name":"Ana","username":"ana","active":false,"is_supervisor":true})")
                              << "user 101 Ana ana off supervisor";
        QTest::newRow("user, flags absent") << QByteArray(R"({"id":"7","display_name":"Ana","username":"ana"})")
                                            << "user 7 Ana ana on worker";
        QTest::newRow("user, active as text") << QByteArray(R"({"id":"7","display_name":"Ana","username":"ana","active":"sí"})") << "";
        // Numbers and strings may be mixed within the id list. Two ids with one name still make a
        // crew: the lists need not match in length.
        QTest::newRow("crew") << QByteArray(R"({"id":"c1","name":"Norte","supervisor_ids":[102,"103"],"supervisor_names":["Luis"]})")
                              << "crew c1 Norte 102,103 Luis";
        // A null list reads as empty, unlike the string in the next row, which refuses the crew.
        // The expected text ends in two spaces because both joined lists are empty.
        QTest::newRow("crew, no supervisors") << QByteArray(R"({"id":"c2","name":"Sur","supervisor_ids":null})") << "crew c2 Sur  ";
        QTest::newRow("crew, ids not a list") << QByteArray(R"({"id":"c2","name":"Sur","supervisor_ids":"102"})") << "";
        QTest::newRow("no name") << QByteArray(R"({"id":"c3"})") << "";
    }
    void readsUsersAndCrews()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, read);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QString got;
        // The username key alone picks the reader, so the row without a name, having no username
        // either, tests the crew reader.
        if (o.contains("username")) {
            if (const auto u = AppUserModel::fromJson(o))
                got = QStringLiteral("user %1 %2 %3 %4 %5").arg(u->id, u->displayName, u->username, u->active ? "on" : "off",
                                                                 u->isSupervisor ? "supervisor" : "worker");
        } else if (const auto c = CrewModel::fromJson(o)) {
            got = QStringLiteral("crew %1 %2 %3 %4").arg(c->id, c->name, c->supervisorIds.join(','), c->supervisorNames.join(','));
        }
        // A refused item leaves got empty, which matches the empty text in the refusal rows.
        QCOMPARE(got, read);
    }

    void screenRows()
    {
        // The model testers attach before the first load so that they also watch the lists go from
        // empty to filled. In Fatal mode an inconsistent change aborts the run at the moment it
        // happens.
        Fixture f;
        TeamController team(f.bloc, {});
        // the three lists stay consistent models while they fill and change
        QAbstractItemModelTester usersTester(team.users(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester crewsTester(team.crews(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester candidatesTester(team.candidates(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        f.apply(TeamLoadRequested{});
        const QList<TeamUserRow> users = team.users()->rows();
        QCOMPARE(users[2].subtitle, QStringLiteral("@ozamarro · Inactivo"));
        QCOMPARE(users[1].isSupervisor, true);
        QCOMPARE(team.crews()->rows()[0].supervisorsLine, QStringLiteral("Supervisores: Nuria Valcárcel"));
        // The second crew starts with no supervisors, so its line shows the fallback words rather
        // than an empty list.
        QCOMPARE(team.crews()->rows()[1].supervisorsLine, QStringLiteral("Supervisores: Sin supervisores"));
        QStringList candidates;
        for (const CandidateRow &c : team.candidates()->rows())
            candidates << c.displayName;
        QCOMPARE(candidates, (QStringList{"Nuria Valcárcel", "Lidia Quesnel"}));

        // Names made of spaces alone are refused through the return value, at once, so there is
        // nothing to wait for.
        QVERIFY(!team.createUser(QStringLiteral("  "), QStringLiteral("x"), false));
        QVERIFY(!team.createCrew(QStringLiteral("   ")));
        // Created after the refused calls and before the accepted one. The bare wait() below needs
        // eventHandled to be emitted after createUser has returned.
        QSignalSpy done(f.bloc.get(), &BlocBase::eventHandled);
        QVERIFY(team.createUser(QStringLiteral(" ana  "), QStringLiteral(" ana "), false));
        QVERIFY(done.wait(5000));
        const TeamUserRow created = team.users()->rows().last();
        // The surrounding spaces typed in " ana  " are trimmed, and the avatar letter is the first
        // one in upper case.
        QCOMPARE(created.displayName, QStringLiteral("ana"));
        QCOMPARE(created.initial, QStringLiteral("A"));

        // A supervisor made inactive is no longer offered for a crew.
        const auto candidateNames = [&team] {
            // Reads the model afresh on every call, as QTRY_VERIFY needs: it evaluates its
            // expression repeatedly until it holds or time runs out.
            QStringList names;
            for (const CandidateRow &c : team.candidates()->rows())
                names << c.displayName;
            return names;
        };
        QVERIFY(team.createUser(QStringLiteral("Inés Robles"), QStringLiteral("irobles"), true));
        QTRY_VERIFY(candidateNames().contains(QStringLiteral("Inés Robles")));
        // The wait above also matters here: before the reload, the last row would still be the
        // previously created user.
        team.setActive(team.users()->rows().last().userId, false);
        QTRY_VERIFY(!candidateNames().contains(QStringLiteral("Inés Robles")));
        QCOMPARE(candidateNames(), (QStringList{"Nuria Valcárcel", "Lidia Quesnel"}));
    }

    // A user or crew the back end would refuse is refused at once, in words that say why: the
    // dialog stays open with what was typed (its controller says no and shows a bar) and the use
    // cases send nothing. Names at the limits go.
    void namesTheBackEndRefusesAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        // An empty refusal marks a row that must be accepted; otherwise it is the exact text
        // expected from both the controller and the use cases.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("name at the limit") << "user" << QString(120, u'a') << "ana" << "";
        QTest::newRow("name beyond") << "user" << QString(121, u'a') << "ana" << "El nombre admite hasta 120 caracteres";
        QTest::newRow("user name at the limit") << "user" << "Ana" << QString(64, u'a') << "";
        QTest::newRow("user name beyond") << "user" << "Ana" << QString(65, u'a') << "El usuario admite hasta 64 caracteres";
        // The accent in the display name is fine; the same letter in the user name is what gets
        // refused.
        QTest::newRow("user name with an accent") << "user" << "María" << "maría"
                                                  << "El usuario sólo admite letras, números, punto, guion y guion bajo";
        // Crew rows leave the username empty, since creating a crew takes just a name.
        QTest::newRow("crew at the limit") << "crew" << QString(120, u'c') << "" << "";
        QTest::newRow("crew beyond") << "crew" << QString(121, u'c') << ""
                                     << "El nombre de la cuadrilla admite hasta 120 caracteres";
    }
    void namesTheBackEndRefusesAreRefusedAtOnce()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(QString, refusal);
        const bool user = what == QLatin1String("user");
        Fixture f;
        // Declared before the controller, whose callback holds a reference to it, so it outlives
        // that controller.
        QStringList bars;
        TeamController team(f.bloc, [&bars](const Notice &n) { bars << n.text; });
        QCOMPARE(user ? team.createUser(name, username, false) : team.createCrew(name), refusal.isEmpty());
        // Checked without running the event loop: the bar has to appear during the call itself.
        QCOMPARE(bars, refusal.isEmpty() ? QStringList{} : QStringList{refusal});

        // A second, separate mock, so that what the controller sent through the fixture can't
        // change the counts below.
        auto remote = std::make_shared<TeamRemoteDatasourceMock>(1ms, 1ms);
        TeamUseCases useCases(std::make_shared<TeamRepositoryImpl>(remote));
        // Users and crews are added together so one sum serves both kinds of row: 4 + 2 = 6
        // before, then 7 if accepted or still 6 if refused.
        const auto before = waitForTask(useCases.getUsers()).valueOrThrow().size() + waitForTask(useCases.getCrews()).valueOrThrow().size();
        // The argument order differs from the controller's: here the supervisor flag comes before
        // the username.
        const Result<Unit> done = user ? waitForTask(useCases.createUser(name, false, username)) : waitForTask(useCases.createCrew(name));
        QCOMPARE(done.isFailure() ? done.failureValue().message() : QString(), refusal);
        const auto after = waitForTask(useCases.getUsers()).valueOrThrow().size() + waitForTask(useCases.getCrews()).valueOrThrow().size();
        QCOMPARE(after, before + (refusal.isEmpty() ? 1 : 0));
    }

    // A team screen shows its errors in a bar only while it is shown: once its page is gone, a
    // failure of the session's team state machine raises nothing over the screen below.
    void barsOnlyWhileShown()
    {
        // A repository whose calls all complete with a network failure, so a load ends in the
        // error state.
        class Down final : public TeamRepository {
        public:
            static Result<Unit> no() { return Result<Unit>::failure(Failure::network()); }
            QCoro::Task<Result<QList<AppUser>>> getUsers() override
            {
                co_return Result<QList<AppUser>>::failure(Failure::network());
            }
            QCoro::Task<Result<QList<Crew>>> getCrews() override { co_return Result<QList<Crew>>::failure(Failure::network()); }
            QCoro::Task<Result<Unit>> createUser(QString, bool, QString) override { co_return no(); }
            QCoro::Task<Result<Unit>> createCrew(QString) override { co_return no(); }
            QCoro::Task<Result<Unit>> setUserActive(QString, bool) override { co_return no(); }
            QCoro::Task<Result<Unit>> assignSupervisors(QString, QStringList) override { co_return no(); }
        };
        auto bloc = std::make_shared<TeamBloc>(std::make_shared<TeamUseCases>(std::make_shared<Down>()));
        int bars = 0;
        TeamController team(bloc, [&bars](const Notice &) { ++bars; });
        team.start();
        // Proves first that a shown screen does raise bars; without this the unchanged count at
        // the end would mean little.
        QTRY_VERIFY(bars > 0);
        // The controller object stays alive to the end of the test, so it is close() that has to
        // silence it, not its destruction.
        team.close();
        const int before = bars;
        QSignalSpy done(bloc.get(), &BlocBase::eventHandled);
        bloc->add(TeamLoadRequested{});
        QVERIFY(done.count() || done.wait(5000));
        // Confirms that the second load really failed, and so that there was an error to keep
        // quiet about.
        QVERIFY(std::holds_alternative<TeamError>(bloc->state()));
        QCOMPARE(bars, before);
    }

    // The users, crews and candidates stay consistent models through every kind of reload,
    // emptied ones included.
    void teamListModels_data() { test::keyedListSteps(); }
    // Runs once per step row for all three models. The shared walk gets the setter, a function
    // building a row from id and name, and the two roles to read them back; the other row fields
    // keep their defaults.
    void teamListModels()
    {
        TeamUserListModel users;
        test::walkKeyedList(users, &TeamUserListModel::setUsers,
                            [](const QString &id, const QString &name) { return TeamUserRow{.userId = id, .displayName = name}; },
                            TeamUserListModel::UserIdRole, TeamUserListModel::DisplayNameRole);
        CrewListModel crews;
        test::walkKeyedList(crews, &CrewListModel::setCrews,
                            [](const QString &id, const QString &name) { return CrewRow{.crewId = id, .name = name}; },
                            CrewListModel::CrewIdRole, CrewListModel::NameRole);
        CandidateListModel candidates;
        test::walkKeyedList(candidates, &CandidateListModel::setCandidates,
                            [](const QString &id, const QString &name) { return CandidateRow{.userId = id, .displayName = name}; },
                            CandidateListModel::UserIdRole, CandidateListModel::DisplayNameRole);
    }
};

// Provides an event loop without a GUI application, which is enough for these models and timers.
// The moc include below is needed because the Q_OBJECT class is defined in a source file rather
// than a header.
QTEST_GUILESS_MAIN(TstTeam)
#include "tst_team.moc"
