/*
 * Drives an update request through the cubit and checks that it first sends what the signed-in
 * person still has queued, and goes on to apply only when the flush leaves nothing of theirs to
 * send. Each test builds a Fixture, queues entries, sets the connectivity or a server fault,
 * awaits applyUpdate() and compares the recorded states and what is left in the outbox. The cubit
 * reaches the sync engine through the callback bound in bindSession(), so taking that callback
 * away plays a missing session.
 */
#include "core/async/wait_for.h"
#include "core/update/update_cubit.h"
#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "features/attendance/data/attendance_remote_datasource.h"
#include "features/work_orders/data/work_order_local_datasource.h"
#include "support/attendance_engine.h"
#include "support/signed_in_backend.h"

#include <QUuid>
#include <QtTest>

using namespace brindle;

namespace {

const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");

// The update flow over the real sync engine, a real SQLite file and the development back end.
struct Fixture : test::SignedInBackend {
    std::shared_ptr<AttendanceLocalDatasource> local = std::make_shared<AttendanceLocalDatasource>(db);
    std::shared_ptr<test::FakeConnectivity> connectivity = std::make_shared<test::FakeConnectivity>();
    // The engine and the cubit share one connectivity object, so a test sets `kinds` once for
    // both. Members initialize in declaration order, so connectivity has to stay above the two.
    std::shared_ptr<SyncEngine> engine =
        test::attendanceEngine(db, std::make_shared<AttendanceRemoteDatasourceImpl>(client), connectivity);
    std::shared_ptr<DesktopUpdateBridge> bridge = std::make_shared<DesktopUpdateBridge>();
    std::shared_ptr<UpdateCubit> cubit = std::make_shared<UpdateCubit>(bridge, connectivity);
    QStringList published; // every state the cubit published, in order
    int flushes = 0;

    Fixture() : SignedInBackend(QStringLiteral("brindle.devserver.info=false\nbrindle.sync.warning=false\nbrindle.update.warning=false"))
    {
        // Connected before reportReady(), so the ready state is the first entry of `published`;
        // the tests count their mid() offsets from there.
        QObject::connect(cubit.get(), &BlocBase::stateChanged, cubit.get(),
                         [this] { published << cubit->state().toString(); });
        bindSession();
        bridge->reportReady();
    }
    ~Fixture()
    {
        // The cubit closes first because its flush callback uses the engine, which is disposed
        // after it.
        waitForTask(cubit->close());
        waitForTask(engine->dispose());
    }
    void bindSession()
    {
        // Counts the calls, not the entries sent. The task handed back is the engine's own flush,
        // so a failure in it reaches the cubit.
        cubit->setFlushBeforeUpdate([this] {
            ++flushes;
            return engine->flush();
        });
    }
    // A record checked in and out while offline, and the next check-in: three entries.
    void queueThreeEntries()
    {
        // The check-out is dated 60 s ahead so that it falls after its check-in, and it closes the
        // first record before the second check-in is queued.
        const QString first = queueCheckIn();
        waitForTask(local->checkOutTransaction(QDateTime::currentDateTime().addSecs(60), first));
        queueCheckIn();
    }
    QString queueCheckIn() { return test::queueCheckIn(*local); }
    size_t outboxSize() { return waitForTask(db->outboxTable().select()).size(); }
};

// A feature whose back end never answers.
class UnreachableHandler final : public OutboxHandler {
public:
    QCoro::Task<Delivery> send(OutboxTableData, QJsonObject, std::shared_ptr<Completion>) override
    {
        // The co_await makes send() a coroutine, so the exception travels in the task to whoever
        // awaits it.
        co_await test::yieldOnce();
        throw NetworkException(messages::noConnection);
    }
};

QString stateText(UpdateStatus status, std::optional<QString> message = std::nullopt, int pending = 0)
{
    return UpdateState{status, std::move(message), pending}.toString();
}

} // namespace

class TstUpdate : public QObject {
    Q_OBJECT
private slots:
    void applyUpdate_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("backEnd"); // "up", "5xx" or "down"
        QTest::addColumn<bool>("session");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("flushes");
        QTest::addColumn<int>("checkInRequests");
        QTest::addColumn<int>("left");

        const QString ready = stateText(UpdateStatus::Ready);
        const QString syncing = stateText(UpdateStatus::Syncing);
        const QString applying = stateText(UpdateStatus::Applying);
        const QString unsent = stateText(UpdateStatus::Blocked, UpdateCubit::pendingMessage(3), 3);
        // The rows build their text with pendingMessage(), so the wording is pinned here once
        // against a literal.
        QCOMPARE(UpdateCubit::pendingMessage(3),
                 QStringLiteral("Faltan 3 registro(s) por enviar. Revisa tu conexión e inténtalo de nuevo."));
        QTest::newRow("device offline: nothing is sent")
            << false << "up" << true
            << QStringList{ready, stateText(UpdateStatus::Blocked,
                                            QStringLiteral("Conéctate a internet para actualizar de forma segura."))}
            << 0 << 0 << 3;
        // The second check-in is not tried after the 500 on the first: one request, and all three
        // entries stay queued.
        QTest::newRow("back end refuses with 500") << true << "5xx" << true << QStringList{ready, syncing, unsent} << 1 << 1 << 3;
        QTest::newRow("back end unreachable") << true << "down" << true << QStringList{ready, syncing, unsent} << 1 << 0 << 3;
        // Three entries but two check-in requests, since the check-out goes to another path.
        QTest::newRow("outbox drained") << true << "up" << true << QStringList{ready, syncing, applying} << 1 << 2 << 0;
        QTest::newRow("no session: no flush") << true << "up" << false << QStringList{ready, applying} << 0 << 0 << 3;
    }
    void applyUpdate()
    {
        QFETCH(bool, online);
        QFETCH(QString, backEnd);
        QFETCH(bool, session);
        QFETCH(QStringList, states);
        QFETCH(int, flushes);
        QFETCH(int, checkInRequests);
        QFETCH(int, left);
        Fixture f;
        f.queueThreeEntries();
        f.connectivity->kinds = online ? QList<ConnectionKind>{ConnectionKind::Wifi} : QList<ConnectionKind>{ConnectionKind::None};
        if (backEnd == QLatin1String("5xx"))
            f.server.forceStatus(checkInPath, 500, 10);
        // Separate from `kinds`: with "down" the device still reports Wi-Fi, so the flush starts
        // (1) but the server receives no check-in (0).
        f.server.setOffline(backEnd == QLatin1String("down"));
        if (!session)
            f.cubit->setFlushBeforeUpdate({});

        waitForTask(f.cubit->applyUpdate());
        QCOMPARE(f.published, states);
        QCOMPARE(f.flushes, flushes);
        QCOMPARE(f.server.requestCount("POST", checkInPath), checkInRequests);
        QCOMPARE(f.outboxSize(), size_t(left));
    }

    // A flush that fails (here the device's store refuses to let an entry go) ends blocked with a
    // retry, never stuck in syncing; the retry goes through once the fault is gone.
    void failingFlushEndsBlocked()
    {
        Fixture f;
        f.queueCheckIn();
        // SQLite fires the trigger before each row it deletes and aborts the statement, so the
        // entry stays in the outbox.
        waitForTask(f.db->customStatement(QStringLiteral(
            "CREATE TRIGGER keep_outbox BEFORE DELETE ON outbox_table BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // Shows first that the engine itself throws here, so the check below is about how the
        // cubit takes that exception.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.engine->flush()));

        waitForTask(f.cubit->applyUpdate());
        const QString failed = stateText(UpdateStatus::Blocked, QStringLiteral("No se pudo actualizar. Inténtalo de nuevo."));
        // An exception brings no count of entries, so pending stays at stateText()'s default of 0.
        QCOMPARE(f.published, (QStringList{stateText(UpdateStatus::Ready), stateText(UpdateStatus::Syncing), failed}));

        waitForTask(f.db->customStatement(QStringLiteral("DROP TRIGGER keep_outbox")));
        waitForTask(f.cubit->applyUpdate());
        QCOMPARE(f.published.mid(3), (QStringList{stateText(UpdateStatus::Syncing), stateText(UpdateStatus::Applying)}));
    }

    // What holds an update back is this person's unsent changes of every feature, and only those
    // that can still be sent: another user's entries and one set aside for good do not count.
    void updateWaitsForThisPersonsChangesOfEveryFeature()
    {
        Fixture f;
        // The payload is a JSON array where a handler takes an object. It carries this person's
        // tenant and user, so only its content can keep it out of the count.
        OutboxTableCompanion unreadable;
        unreadable.feature = QStringLiteral("attendance");
        unreadable.operation = QStringLiteral("check_out");
        unreadable.payload = QStringLiteral("[1]");
        unreadable.createdAt = QDateTime::currentDateTime();
        unreadable.tenantId = std::optional<QString>(QStringLiteral("t-demo-001"));
        unreadable.userId = std::optional<QString>(QStringLiteral("101"));
        waitForTask(f.db->outboxTable().insert(unreadable));
        f.engine->setHandler(WorkOrderLocalDatasource::feature, std::make_shared<UnreachableHandler>());
        test::queueEntry(*f.db, WorkOrderLocalDatasource::feature, QStringLiteral("start"), QJsonObject{{"id", "wo1"}});
        test::queueCheckIn(*f.local, QStringLiteral("site-oficina-reforma"), QStringLiteral("555"));

        waitForTask(f.cubit->applyUpdate());
        // Three rows remain but one counts: the work order entry, whose handler fails with a
        // network error. The array payload and the entry of user 555 are left out.
        QCOMPARE(f.published.last(), stateText(UpdateStatus::Blocked, UpdateCubit::pendingMessage(1), 1));
        QCOMPARE(f.outboxSize(), size_t(3));
    }

    // Asking again while blocked for the same reason publishes nothing new; a second request
    // while the first is still sending starts no second flush.
    void repeatedRequests()
    {
        Fixture f;
        f.queueThreeEntries();
        f.connectivity->kinds = {ConnectionKind::None};
        waitForTask(f.cubit->applyUpdate());
        waitForTask(f.cubit->applyUpdate());
        QCOMPARE(f.published.size(), 2); // ready, blocked once

        f.connectivity->kinds = {ConnectionKind::Wifi};
        // A QCoro task starts running at the call, so the state is already syncing before anything
        // awaits it.
        auto first = f.cubit->applyUpdate(); // suspended in the flush
        QCOMPARE(f.cubit->state().status, UpdateStatus::Syncing);
        waitForTask(f.cubit->applyUpdate());
        QCOMPARE(f.flushes, 1);
        // The first request has to finish before the fixture goes, since its coroutine still uses
        // the cubit and the engine.
        waitForTask(std::move(first));
        QCOMPARE(f.flushes, 1);
        QCOMPARE(f.published.mid(2), (QStringList{stateText(UpdateStatus::Syncing), stateText(UpdateStatus::Applying)}));
        QCOMPARE(f.outboxSize(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TstUpdate)
#include "tst_update.moc"
