#include "core/async/wait_for.h"
#include "features/qr/data/qr_host_repository_impl.h"
#include "features/qr/data/qr_host_session_model.h"
#include "features/qr/presentation/qr_host_bloc.h"
#include "features/qr/presentation/qr_host_controller.h"
#include "features/qr/presentation/qr_host_setup_controller.h"
#include "support/fakes.h"

#include <QJsonDocument>
#include <QtTest>

#include <map>

using namespace brindle;
using namespace std::chrono_literals;

namespace {

// A host back end the test holds at its gates and counts.
class GatedHost final : public QrHostRepository {
public:
    test::Latch activation;
    test::Latch beat;
    std::map<QString, test::Latch> pointGates; // a point held here waits at its own gate
    int activations = 0;
    int heartbeats = 0;
    QStringList beaten; // the session ids the heartbeats named
    std::optional<Failure> beatFails; // what the heartbeats answer instead of a new lease
    QStringList ended;
    QDateTime nextExpiry = QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC);

    GatedHost()
    {
        activation.open();
        beat.open();
    }
    QCoro::Task<Result<QrHostSession>> activate(QString checkInPointId) override
    {
        ++activations;
        auto held = pointGates.find(checkInPointId);
        co_await (held != pointGates.end() ? held->second : activation).wait();
        co_return Result<QrHostSession>::value(
            QrHostSession{QStringLiteral("s-") + checkInPointId, checkInPointId, "key", nextExpiry});
    }
    QCoro::Task<Result<QDateTime>> heartbeat(QString sessionId) override
    {
        ++heartbeats;
        beaten << sessionId;
        co_await beat.wait();
        if (beatFails)
            co_return Result<QDateTime>::failure(*beatFails);
        co_return Result<QDateTime>::value(nextExpiry.addSecs(60));
    }
    QCoro::Task<Result<Unit>> end(QString sessionId) override
    {
        ended << sessionId;
        co_return Result<Unit>::value(Unit{});
    }
};

struct Fixture {
    std::shared_ptr<GatedHost> host = std::make_shared<GatedHost>();
    std::shared_ptr<QrHostBloc> bloc;
    explicit Fixture(std::chrono::milliseconds every = 60s)
        : bloc(std::make_shared<QrHostBloc>(std::make_shared<QrHostUseCases>(host), every))
    {
    }
    // Adds `event` and waits until its handler has finished.
    void handle(QrHostEvent event)
    {
        QSignalSpy done(bloc.get(), &BlocBase::eventHandled);
        bloc->add(std::move(event));
        QVERIFY(done.count() > 0 || done.wait(5000));
    }
    QString state() const { return toString(bloc->state()); }
};

} // namespace

class TstQrHost : public QObject {
    Q_OBJECT
private slots:
    // The in-app back end names the session after the point and leases it for 30 minutes; the
    // key is the shared text's own bytes; the secret never shows in a text form.
    void inAppBackEndSession()
    {
        const QString shared = QStringLiteral("brindle-development-qr-shared-secret-0123456789-abcdefghijklmnop");
        QrHostRepositoryImpl repository(std::make_shared<QrHostRemoteDatasourceMock>(shared, 1ms, 1ms));
        const QDateTime before = QDateTime::currentDateTime();
        const QrHostSession session = waitForTask(repository.activate(QStringLiteral("cp-vallejo-acceso"))).valueOrThrow();
        QCOMPARE(session.sessionId, QStringLiteral("mock-session-cp-vallejo-acceso"));
        QCOMPARE(session.secret, shared.toUtf8());
        QVERIFY(qAbs(before.secsTo(session.expiresAt) - 1800) <= 1);
        QVERIFY(!session.toString().contains(shared));
        QVERIFY(!toString(QrHostState{QrHostActive{session}}).contains(QStringLiteral("brindle-development")));
    }

    // A session start of the back end needs an id, a lease end and a secret that is neither empty
    // nor of an unreasonable size.
    void readsSessionStarts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("read");
        QTest::newRow("start") << QByteArray(R"({"id":"qrs-1","expires_at":"2026-12-16T15:05:00Z","secret":"ab12"})") << true;
        QTest::newRow("no secret") << QByteArray(R"({"id":"qrs-1","expires_at":"2026-12-16T15:05:00Z"})") << false;
        QTest::newRow("empty secret") << QByteArray(R"({"id":"qrs-1","expires_at":"2026-12-16T15:05:00Z","secret":""})") << false;
        QTest::newRow("huge secret") << QByteArray(R"({"id":"qrs-1","expires_at":"2026-12-16T15:05:00Z","secret":")" +
                                                   QByteArray(2000, 'a') + R"("})")
                                     << false;
        QTest::newRow("no lease end") << QByteArray(R"({"id":"qrs-1","secret":"ab12"})") << false;
        QTest::newRow("no id") << QByteArray(R"({"expires_at":"2026-12-16T15:05:00Z","secret":"ab12"})") << false;
    }
    void readsSessionStarts()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, read);
        const auto start = QrHostSessionModel::startFromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(start.has_value(), read);
        if (start)
            QCOMPARE(start->secret, QStringLiteral("ab12"));
    }

    // Activation publishes loading, then active with a running heartbeat; a stop ends it and
    // its timer; activating twice keeps one timer that beats once per interval.
    void activateAndStop()
    {
        Fixture f(40ms);
        f.handle(QrHostActivateRequested{QStringLiteral("p1")});
        QVERIFY(std::holds_alternative<QrHostActive>(f.bloc->state()));
        QVERIFY(f.bloc->heartbeatRunning());
        f.handle(QrHostActivateRequested{QStringLiteral("p1")});
        QVERIFY(f.bloc->heartbeatRunning());
        QTRY_VERIFY(f.host->heartbeats >= 1);
        QCOMPARE(f.host->beaten.first(), QStringLiteral("s-p1"));
        f.handle(QrHostStopRequested{});
        QVERIFY(std::holds_alternative<QrHostInitial>(f.bloc->state()));
        QVERIFY(!f.bloc->heartbeatRunning());
        QCOMPARE(f.host->ended, QStringList{QStringLiteral("s-p1")}); // the back end stops accepting its codes
        f.handle(QrHostStopRequested{});
        QCOMPARE(f.host->ended.size(), 1); // nothing to end twice
        // the signed-in session ends with a host session active: it is ended at the back end too
        f.handle(QrHostActivateRequested{QStringLiteral("p2")});
        waitForTask(f.bloc->release());
        QCOMPARE(f.host->ended, (QStringList{QStringLiteral("s-p1"), QStringLiteral("s-p2")}));
        QVERIFY(!f.bloc->heartbeatRunning());
        const int beats = f.host->heartbeats;
        QTest::qWait(120); // three intervals: nothing beats after a stop
        QCOMPARE(f.host->heartbeats, beats);
    }

    // A heartbeat without an answer changes nothing; one the back end answers with "no such
    // session" (its lease ran out) ends the host with a message: its codes would be refused.
    void heartbeatOfALapsedSession()
    {
        Fixture f;
        f.handle(QrHostActivateRequested{QStringLiteral("p1")});
        f.host->beatFails = Failure::network();
        f.handle(QrHostHeartbeatTick{});
        QVERIFY(std::holds_alternative<QrHostActive>(f.bloc->state()));
        QVERIFY(f.bloc->heartbeatRunning());
        f.host->beatFails = Failure::server(QStringLiteral("La sesión de QR Host ya terminó"), 410);
        f.handle(QrHostHeartbeatTick{});
        QCOMPARE(f.state(), QStringLiteral("QrHostState.error(message: La sesión de QR Host terminó. Vuelve a activarla.)"));
        QVERIFY(!f.bloc->heartbeatRunning());
    }

    // A tick outside an active session asks the back end nothing.
    void tickOutsideActiveCallsNothing()
    {
        Fixture f;
        f.handle(QrHostHeartbeatTick{}); // initial
        f.host->activation = test::Latch();
        f.bloc->add(QrHostActivateRequested{QStringLiteral("p1")});
        QVERIFY(std::holds_alternative<QrHostLoading>(f.bloc->state()));
        f.handle(QrHostHeartbeatTick{}); // loading
        QCOMPARE(f.host->heartbeats, 0);
        f.host->activation.open();
        QTRY_VERIFY(std::holds_alternative<QrHostActive>(f.bloc->state()));
        f.handle(QrHostHeartbeatTick{});
        QCOMPARE(f.host->heartbeats, 1);
        QCOMPARE(std::get<QrHostActive>(f.bloc->state()).session.expiresAt, f.host->nextExpiry.addSecs(60));
    }

    // A heartbeat answer that crosses a stop or a new activation changes nothing.
    void staleHeartbeatIsDropped()
    {
        Fixture f;
        f.handle(QrHostActivateRequested{QStringLiteral("p1")});
        f.host->beat = test::Latch();
        f.bloc->add(QrHostHeartbeatTick{});
        QTRY_COMPARE(f.host->beat.waiting(), 1);
        f.handle(QrHostStopRequested{});
        f.handle(QrHostActivateRequested{QStringLiteral("p1")}); // the same session id again
        const QString before = f.state();
        f.host->beat.open();
        QTRY_COMPARE(f.host->beat.waiting(), 0);
        QCOMPARE(f.state(), before);
    }

    // A stop does not cancel a pending activation; closing does: no state and no timer after it.
    void pendingActivationAfterStopAndClose()
    {
        {
            Fixture f;
            f.host->activation = test::Latch();
            f.bloc->add(QrHostActivateRequested{QStringLiteral("p1")});
            f.handle(QrHostStopRequested{});
            QSignalSpy done(f.bloc.get(), &BlocBase::eventHandled);
            f.host->activation.open();
            QVERIFY(done.count() || done.wait(5000));
            QVERIFY(std::holds_alternative<QrHostActive>(f.bloc->state()));
            QVERIFY(f.bloc->heartbeatRunning());
        }
        Fixture f;
        f.host->activation = test::Latch();
        f.bloc->add(QrHostActivateRequested{QStringLiteral("p1")});
        waitForTask(f.bloc->close());
        QSignalSpy done(f.bloc.get(), &BlocBase::eventHandled);
        f.host->activation.open();
        QVERIFY(done.count() || done.wait(5000));
        QVERIFY(std::holds_alternative<QrHostLoading>(f.bloc->state()));
        QVERIFY(!f.bloc->heartbeatRunning());
    }

    // Of two activations, the newer one's stays, even when the older one answers last.
    void newerActivationWins()
    {
        Fixture f;
        f.host->pointGates[QStringLiteral("p1")];
        f.bloc->add(QrHostActivateRequested{QStringLiteral("p1")});
        f.handle(QrHostActivateRequested{QStringLiteral("p2")});
        QCOMPARE(std::get<QrHostActive>(f.bloc->state()).session.checkInPointId, QStringLiteral("p2"));
        QSignalSpy done(f.bloc.get(), &BlocBase::eventHandled);
        f.host->pointGates[QStringLiteral("p1")].open();
        QVERIFY(done.count() || done.wait(5000));
        QCOMPARE(std::get<QrHostActive>(f.bloc->state()).session.checkInPointId, QStringLiteral("p2"));
        QVERIFY(f.bloc->heartbeatRunning());
    }

    void presence_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("message");
        QTest::newRow("inside") << 12.0 << QString();
        QTest::newRow("exactly the radius") << 50.0 << QString();
        QTest::newRow("radius + 0.4 m") << 50.4 << "Estás a 51m del punto. Acércate a menos de 50m";
        QTest::newRow("radius + 0.6 m") << 50.6 << "Estás a 51m del punto. Acércate a menos de 50m";
        QTest::newRow("far") << 1234.2 << "Estás a 1235m del punto. Acércate a menos de 50m";
    }
    void presence()
    {
        QFETCH(double, distance);
        QFETCH(QString, message);
        QCOMPARE(QrHostSetupController::presenceProblem(distance, 50).value_or(QString()), message);
    }

    void countdown_data()
    {
        QTest::addColumn<qint64>("epochMs");
        QTest::addColumn<int>("seconds");
        QTest::newRow("window starts") << qint64(1765800000000) << 10;
        QTest::newRow("just after") << qint64(1765800000999) << 10;
        QTest::newRow("last second") << qint64(1765800009500) << 1;
        QTest::newRow("next window") << qint64(1765800010000) << 10;
    }
    void countdown()
    {
        QFETCH(qint64, epochMs);
        QFETCH(int, seconds);
        QCOMPARE(QrHostController::secondsToRenewal(QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC)), seconds);
    }

    // The code changes exactly when the countdown wraps from 1 to 10.
    void linkChangesWithTheWindow()
    {
        Fixture f;
        f.handle(QrHostActivateRequested{QStringLiteral("p1")});
        QDateTime now = QDateTime::fromMSecsSinceEpoch(1765800009000, Qt::UTC);
        QrHostController host(f.bloc, QStringLiteral("Acceso"), [&] { return now; });
        const QString last = host.link();
        QCOMPARE(host.secondsLeft(), 1);
        QVERIFY(last.startsWith(QStringLiteral("brindle://attendance/checkin?p=p1&t=")));
        now = now.addMSecs(999);
        QCOMPARE(host.link(), last);
        now = now.addMSecs(1);
        QCOMPARE(host.secondsLeft(), 10);
        QVERIFY(host.link() != last);
    }
};

QTEST_GUILESS_MAIN(TstQrHost)
#include "tst_qr_host.moc"
