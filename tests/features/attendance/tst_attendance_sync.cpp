#include "core/async/wait_for.h"
#include "core/error/exceptions.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "core/sync/sync_engine.h"
#include "core/util/iso_time.h"
#include "dev_crypto.h"
#include "dev_server.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "features/attendance/data/attendance_outbox_handler.h"
#include "features/attendance/data/attendance_outbox_payload.h"
#include "features/attendance/data/attendance_record_model.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "features/attendance/data/geofence_status_api.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "features/attendance/presentation/attendance_bloc.h"
#include "support/attendance_engine.h"
#include "support/fakes.h"
#include "support/signed_in_backend.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QUuid>
#include "core/util/wall_clock.h"

#include <QtTest>

#include <ctime>

using namespace brindle;

namespace {

QDateTime endOfDayOf(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

// Real SQLite file, real HTTP client, the development back end in-process.
struct Fixture : test::SignedInBackend {
    std::shared_ptr<AttendanceRemoteDatasourceImpl> remote;
    std::shared_ptr<AttendanceLocalDatasource> local;
    std::shared_ptr<test::FakeConnectivity> connectivity = std::make_shared<test::FakeConnectivity>();
    std::shared_ptr<SyncEngine> engine;
    std::shared_ptr<AttendanceRepositoryImpl> repository;

    Fixture() : SignedInBackend(QStringLiteral("brindle.devserver.info=false\nbrindle.sync.warning=false"))
    {
        remote = std::make_shared<AttendanceRemoteDatasourceImpl>(client);
        local = std::make_shared<AttendanceLocalDatasource>(db);
        engine = test::attendanceEngine(db, remote, connectivity);
        repository = std::make_shared<AttendanceRepositoryImpl>(local, remote, QStringLiteral("t-demo-001"),
                                                                AttendanceRepositoryImpl::uuidV4());
    }
    CheckInRequest gps(const QString &site, double lat, double lng)
    {
        CheckInRequest r;
        r.siteId = site;
        r.tenantId = QStringLiteral("t-demo-001");
        r.userId = QStringLiteral("101");
        r.lat = lat;
        r.lng = lng;
        return r;
    }
    ~Fixture() { waitForTask(engine->dispose()); } // the store closes after

    QString queueCheckIn(const QString &site = QStringLiteral("site-oficina-reforma"),
                         const QString &userId = QStringLiteral("101"), const QString &tenantId = QStringLiteral("t-demo-001"))
    {
        return test::queueCheckIn(*local, site, userId, tenantId);
    }
    // A check-in and its check-out `minutes` later, both queued.
    QString queueVisit(int minutes)
    {
        const QString id = queueCheckIn();
        waitForTask(local->checkOutTransaction(QDateTime::currentDateTime().addSecs(60 * minutes), id));
        return id;
    }
    std::vector<OutboxTableData> outbox() { return waitForTask(db->outboxTable().select({}, OrderBy{QStringLiteral("id")})); }
    AttendanceRecordsTableData row(const QString &id)
    {
        return waitForTask(db->attendanceRecordsTable().getSingle(Where().eq("id", id)));
    }
    // The file may grow by `pages` more pages from now on (SQLite's page limit of this connection).
    void allowPages(qint64 pages)
    {
        qint64 now = 0;
        fromSql(waitForTask(db->customSelect(QStringLiteral("PRAGMA page_count"))).at(0).at(0), now);
        waitForTask(db->customStatement(QStringLiteral("PRAGMA max_page_count = %1").arg(now + pages)));
    }
    // The queue against the records: every record of these offline check-ins has its queued
    // check-in, every closed one its queued check-out, and no entry is without its record.
    void verifyQueueMatchesRecords()
    {
        QStringList records, closed, checkIns, checkOuts;
        for (const auto &r : waitForTask(db->attendanceRecordsTable().select())) {
            records << r.id;
            if (r.checkOutAt)
                closed << r.id;
        }
        for (const auto &e : outbox()) {
            const QJsonObject payload = QJsonDocument::fromJson(e.payload.toUtf8()).object();
            if (e.operation == QLatin1String("check_in"))
                checkIns << payload.value("client_id").toString();
            else
                checkOuts << payload.value("record_id").toString();
        }
        for (QStringList *list : {&records, &closed, &checkIns, &checkOuts})
            list->sort();
        QCOMPARE(checkIns, records);
        QCOMPARE(checkOuts, closed);
    }
};

} // namespace

class TstAttendanceSync : public QObject {
    Q_OBJECT
private slots:
    void queuedCheckInAndCheckOutDrainInOrder()
    {
        Fixture f;
        const QString id = f.queueVisit(1);
        QCOMPARE(f.outbox().size(), size_t(2));
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        const auto r = f.row(id);
        QVERIFY(r.isSynced);
        QVERIFY(r.remoteId);
        const auto records = f.server.store().allRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().clientId, id);
        QCOMPARE(records.first().status, QStringLiteral("closed"));
        QCOMPARE(QString::number(records.first().id), *r.remoteId);
    }

    // Offline, nothing counts an attempt: entries wait, and drain once the network is back.
    void offlineNeverUsesUpAttempts()
    {
        Fixture f;
        const QString a = f.queueCheckIn();
        f.server.setOffline(true);
        f.engine->start();
        QTRY_VERIFY(!f.engine->isRunning());
        // a connectivity event that reports no network starts nothing
        f.connectivity->set({ConnectionKind::None});
        QVERIFY(!f.engine->isRunning());
        for (int i = 0; i < 5; ++i)
            waitForTask(f.engine->trigger());
        auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].attempts, 0);
        QCOMPARE(entries[0].status, QStringLiteral("pending"));
        QVERIFY(f.engine->retryDelay());
        QVERIFY(*f.engine->retryDelay() <= std::chrono::seconds(60));

        f.server.setOffline(false);
        f.connectivity->set({ConnectionKind::Wifi}); // the network is back: a pass starts
        QTRY_VERIFY(f.outbox().empty());
        QVERIFY(f.row(a).isSynced);
    }

    // A check-out whose check-in is still unsent holds the whole queue behind it: what follows
    // (here another check-in) would otherwise reach the back end out of order.
    void checkOutWaitsForItsCheckIn()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString a = f.queueVisit(1);
        const QString b = f.queueCheckIn();
        f.server.forceStatus(checkInPath, 500, 1);
        waitForTask(f.engine->trigger());
        auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(entries[0].attempts, 1); // A's refused check-in
        QCOMPARE(entries[1].attempts, 0); // A's check-out stopped the pass untouched
        QCOMPARE(entries[2].attempts, 0); // B waits behind it
        QCOMPARE(f.server.requestCount("POST", checkInPath), 1);
        QCOMPARE(f.server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-out")), 0);
        QCOMPARE(*f.engine->retryDelay(), std::chrono::seconds(4));
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        QVERIFY(f.row(a).isSynced);
        QVERIFY(f.row(b).isSynced);
    }

    // A check-out leaves only once its check-in's remote id is committed: when that write fails,
    // the check-out is not sent at all, and the next pass sends the pair again.
    void checkOutLeavesOnlyOnceItsCheckInIsWritten()
    {
        Fixture f;
        const QString checkOutPath = QStringLiteral("/api/v1/attendance/records/check-out");
        const QString a = f.queueVisit(1);
        waitForTask(f.db->customStatement(QStringLiteral(
            "CREATE TRIGGER no_remote_id BEFORE UPDATE OF remote_id ON attendance_records_table "
            "WHEN NEW.remote_id IS NOT NULL BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.engine->trigger()));
        QCOMPARE(f.server.store().allRecords().size(), 1);
        QCOMPARE(f.server.requestCount("POST", checkOutPath), 0);
        const auto left = f.outbox();
        QCOMPARE(left.size(), size_t(2));
        QCOMPARE(left[1].attempts, 0); // the check-out counts nothing
        QVERIFY(!f.row(a).remoteId);

        waitForTask(f.db->customStatement(QStringLiteral("DROP TRIGGER no_remote_id")));
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        const auto records = f.server.store().allRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().status, QStringLiteral("closed"));
        QCOMPARE(f.row(a).remoteId, std::optional<QString>(QString::number(records.first().id)));
    }

    // The record and its outbox entry are written together or not at all.
    void recordAndEntryInOneTransaction_data()
    {
        QTest::addColumn<bool>("checkOut");
        QTest::newRow("check-in") << false;
        QTest::newRow("check-out") << true;
    }
    void recordAndEntryInOneTransaction()
    {
        QFETCH(bool, checkOut);
        Fixture f;
        const auto open = waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 19.427, -99.1677)));
        if (!checkOut)
            waitForTask(f.repository->checkOut(open.valueOrThrow().id));
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        waitForTask(f.db->customStatement(QStringLiteral(
            "CREATE TRIGGER no_outbox BEFORE INSERT ON outbox_table BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
        const auto before = waitForTask(f.db->attendanceRecordsTable().select());

        const auto result = checkOut ? waitForTask(f.repository->checkOut(open.valueOrThrow().id))
                                     : waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 19.427, -99.1677)));
        QVERIFY(result.isFailure());
        QCOMPARE(result.failureValue().kind(), Failure::Kind::Cache);
        const auto after = waitForTask(f.db->attendanceRecordsTable().select());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.front().checkOutAt, before.front().checkOutAt);
        QCOMPARE(after.front().isSynced, before.front().isSynced);
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.server.store().allRecords().size(), 1); // nothing was sent either
    }

    // The check-in is on disk before its request leaves: a device that dies while the back end
    // is answering replays it once it is back, and the back end keeps one record.
    void checkInIsWrittenAhead()
    {
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        auto f = std::make_unique<Fixture>();
        f->server.setLatency(60000); // the answer never comes in time
        bool finished = false;
        auto attempt = [&finished](std::shared_ptr<AttendanceRepositoryImpl> repository, CheckInRequest request) -> QCoro::Task<> {
            co_await repository->checkIn(request);
            finished = true;
        };
        auto inFlight = attempt(f->repository, f->gps("site-oficina-reforma", 19.427, -99.1677));
        QTRY_COMPARE(f->server.requestCount("POST", checkInPath), 1); // taken, answer pending
        QCOMPARE(f->server.store().allRecords().size(), 1);

        // The device dies: its store closes under the request, then the connection goes.
        waitForTask(f->db->close());
        f->server.setOffline(true);
        QTRY_VERIFY(finished);
        f->server.setOffline(false);
        f->server.setLatency(0);

        // Restart over the same file.
        const QString path = f->dir.documentsPath();
        auto db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        auto engine = test::attendanceEngine(db, f->remote, f->connectivity);
        waitForTask(engine->trigger());
        const auto rows = waitForTask(db->attendanceRecordsTable().select());
        QCOMPARE(rows.size(), size_t(1));
        QVERIFY(rows[0].isSynced);
        const auto records = f->server.store().allRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(rows[0].remoteId, std::optional<QString>(QString::number(records.first().id)));
        QVERIFY(waitForTask(db->outboxTable().select()).empty());
        waitForTask(engine->dispose());
        waitForTask(db->close());
        f->db = std::make_shared<AppDatabase>(openConnection([path] { return path; })); // for the fixture's own close
    }

    // A records answer that cannot be read is an error, not an empty history.
    void unreadableRecordsAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("a list") << QByteArray("[]") << QByteArray("application/json");
        QTest::newRow("plain text") << QByteArray("ok") << QByteArray("text/plain");
    }
    void unreadableRecordsAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        Fixture f;
        f.server.forceAnswer(QStringLiteral("/api/v1/attendance/records/mine"), 200, body, type);
        QVERIFY_THROWS_EXCEPTION(UnreadableAnswerException,
                                 waitForTask(f.remote->getMyRecords(QDateTime::currentDateTime().addDays(-1), 200,
                                                                    QDateTime::currentDateTime())));
    }

    // A short outage (three server errors in a row) leaves the entry "failed", not parked: it is
    // asked again on the slow schedule, and the next pass (that retry, or a restart) sends it.
    void shortOutageNeverParksAnEntry()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString id = f.queueCheckIn();
        f.server.forceStatus(checkInPath, 502, SyncEngine::maxAttempts);
        for (int i = 0; i < SyncEngine::maxAttempts; ++i)
            waitForTask(f.engine->trigger());
        auto entries = f.outbox();
        QCOMPARE(entries[0].status, QStringLiteral("failed"));
        QCOMPARE(entries[0].attempts, 3);
        QVERIFY(!f.row(id).refusal); // a server error is no refusal for good
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(60));
        auto restarted = test::attendanceEngine(f.db, f.remote, f.connectivity);
        waitForTask(restarted->trigger());
        QCOMPARE(f.server.requestCount("POST", checkInPath), 4);
        QVERIFY(f.outbox().empty());
        QVERIFY(f.row(id).isSynced);
        QCOMPARE(f.server.store().allRecords().size(), 1);
        waitForTask(restarted->dispose());
    }

    // Only the back end's own answer confirms a change. A 2xx that is empty, text, a captive
    // portal's page or a list, or a check-in whose id is no id, leaves the entry queued with an
    // attempt counted and the record unsynced; the next pass delivers it.
    void foreignAnswersConfirmNothing_data()
    {
        QTest::addColumn<bool>("checkOut");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        const QByteArray json = "application/json";
        for (const bool out : {false, true}) {
            const char *what = out ? "check-out" : "check-in";
            QTest::addRow("%s, empty", what) << out << QByteArray() << json;
            QTest::addRow("%s, portal", what) << out << QByteArray("<html><body>Acepta las condiciones</body></html>")
                                              << QByteArray("text/html");
            QTest::addRow("%s, text", what) << out << QByteArray("OK") << QByteArray("text/plain");
            QTest::addRow("%s, list", what) << out << QByteArray("[]") << json;
            QTest::addRow("%s, empty object", what) << out << QByteArray("{}") << json;
            QTest::addRow("%s, data a list", what) << out << QByteArray(R"({"data":[]})") << json;
        }
        QTest::newRow("check-in, text body") << false << QByteArray(R"("")") << json;
        QTest::newRow("check-in, id an object") << false << QByteArray(R"({"data":{"id":{"n":1}}})") << json;
        QTest::newRow("check-in, empty id") << false << QByteArray(R"({"data":{"id":" "}})") << json;
        QTest::newRow("check-in, id a fraction") << false << QByteArray(R"({"data":{"id":2.5}})") << json;
        QTest::newRow("check-in, id true") << false << QByteArray(R"({"id":true})") << json;
    }
    void foreignAnswersConfirmNothing()
    {
        QFETCH(bool, checkOut);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString checkOutPath = QStringLiteral("/api/v1/attendance/records/check-out");
        const QString id = f.queueVisit(1);
        f.server.forceAnswer(checkOut ? checkOutPath : checkInPath, 200, body, type);
        waitForTask(f.engine->trigger());
        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(checkOut ? 1 : 2));
        QCOMPARE(entries.at(0).attempts, 1);
        QCOMPARE(entries.at(0).operation, QString(checkOut ? "check_out" : "check_in"));
        QCOMPARE(bool(f.row(id).remoteId), checkOut);
        if (checkOut) // still open at the back end: nothing may say otherwise
            QCOMPARE(f.server.store().allRecords().first().status, QStringLiteral("open"));
        else
            QVERIFY(!f.row(id).isSynced);
        QCOMPARE(f.server.requestCount("POST", checkOutPath), checkOut ? 1 : 0);

        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        QVERIFY(f.row(id).isSynced);
        const auto records = f.server.store().allRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().status, QStringLiteral("closed"));
        QCOMPARE(QString::number(records.first().id), *f.row(id).remoteId);
    }

    // A device clock set hours wrong books no false hours and loses no attendance. Offline, the
    // check-in is recorded by the wrong clock; the clock is set right, six seconds later the worker
    // checks out, and the pair is sent: the check-in is placed again by the boot clock, so the
    // back end gets six seconds (not three hours and six seconds), a clock that was ahead is not
    // refused as "in the future", and the device shows the same times as the back end.
    void wrongDeviceClock_data()
    {
        QTest::addColumn<int>("skewHours");
        QTest::newRow("3 h behind") << -3;
        QTest::newRow("3 h ahead") << 3;
    }
    void wrongDeviceClock()
    {
        QFETCH(int, skewHours);
        Fixture f;
        qint64 skewSeconds = skewHours * 3600;
        qint64 passedMs = 0; // time that passes in the test, on every clock
        QElapsedTimer boot;
        boot.start();
        TrustedClock::Source device;
        device.deviceNow = [&] { return QDateTime::currentDateTime().addSecs(skewSeconds).addMSecs(passedMs); };
        device.sinceBootMs = [&] { return boot.elapsed() + passedMs; };
        device.bootId = QStringLiteral("boot-1");
        auto clock = std::make_shared<TrustedClock>(device);
        f.server.setClock([&] { return QDateTime::currentDateTimeUtc().addMSecs(passedMs); });
        auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(
            createApiClient(f.server.baseUrl(), f.store, [](const QString &) {}, clock));
        auto repository = std::make_shared<AttendanceRepositoryImpl>(f.local, remote, QStringLiteral("t-demo-001"),
                                                                     AttendanceRepositoryImpl::uuidV4(), nullptr, clock);
        auto engine = std::make_shared<SyncEngine>(f.db, f.connectivity, std::weak_ptr<UserErrorSink>(), test::demoWorker());
        engine->setHandler(AttendanceOutboxHandler::feature,
                           std::make_shared<AttendanceOutboxHandler>(f.local, remote, clock));

        f.server.setOffline(true);
        const auto checkedIn = waitForTask(repository->checkIn(f.gps("site-planta-vallejo", 19.4897, -99.1580)));
        const QString id = checkedIn.valueOrThrow().id;
        skewSeconds = 0; // the clock is set right
        passedMs += 6000;
        QVERIFY(waitForTask(repository->checkOut(id)).isValue());
        f.server.setOffline(false);
        waitForTask(engine->trigger());

        QVERIFY(f.outbox().empty());
        const auto records = f.server.store().allRecords();
        QCOMPARE(records.size(), 1);
        const qint64 booked = records.first().checkInAt.secsTo(*records.first().checkOutAt);
        QVERIFY2(booked >= 5 && booked <= 7, qPrintable(QString::number(booked)));
        const auto row = f.row(id);
        QVERIFY(row.isSynced);
        QVERIFY(std::abs(row.checkInAt.secsTo(records.first().checkInAt)) < 1);
        QVERIFY(std::abs(row.checkOutAt->secsTo(*records.first().checkOutAt)) < 1);
        waitForTask(engine->dispose());
    }

    // Once an answer has told the back end's time, a clock that is still wrong records the right
    // time at once, and one set back between check-in and check-out never ends a record before it
    // began; after a restart of the device a queued moment goes as it was recorded.
    void clockLearntFromAnswers()
    {
        Fixture f;
        qint64 skewSeconds = -3 * 3600;
        QString bootId = QStringLiteral("boot-1");
        TrustedClock::Source device;
        QElapsedTimer boot;
        boot.start();
        device.deviceNow = [&] { return QDateTime::currentDateTime().addSecs(skewSeconds); };
        device.sinceBootMs = [&] { return boot.elapsed(); };
        device.bootId = bootId;
        auto clock = std::make_shared<TrustedClock>(device);
        auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(
            createApiClient(f.server.baseUrl(), f.store, [](const QString &) {}, clock));
        auto repository = std::make_shared<AttendanceRepositoryImpl>(f.local, remote, QStringLiteral("t-demo-001"),
                                                                     AttendanceRepositoryImpl::uuidV4(), nullptr, clock);
        QVERIFY(!clock->knowsServerTime());
        waitForTask(repository->getHistory(QDateTime::currentDateTime().addDays(-1), 200, QDateTime::currentDateTime(),
                                           QStringLiteral("101")));
        QVERIFY(clock->knowsServerTime());
        const auto checkedIn = waitForTask(repository->checkIn(f.gps("site-planta-vallejo", 19.4897, -99.1580)));
        QVERIFY(checkedIn.valueOrThrow().isSynced);
        QVERIFY(std::abs(checkedIn.valueOrThrow().checkInAt.secsTo(QDateTime::currentDateTime())) < 5);
        // The screens' "hace 5m" and "Hoy" count from the back end's time too, here two hours on.
        auto ahead = std::make_shared<TrustedClock>();
        ahead->learn(QDateTime::currentDateTimeUtc().addSecs(2 * 3600));
        const WallClock screens(ahead);
        QVERIFY(std::abs(screens.now().secsTo(QDateTime::currentDateTime().addSecs(2 * 3600))) < 5);

        // A moment of another start of the device is not placed by this start's boot clock.
        const ClockMoment earlier{QDateTime::currentDateTime().addSecs(-600), QStringLiteral("boot-0"), 5};
        QCOMPARE(clock->placed(earlier), earlier.at);

        // The local store alone: a check-out stamped before its check-in is moved to it.
        const QString queued = f.queueCheckIn();
        const auto closed = waitForTask(f.local->checkOutTransaction(f.row(queued).checkInAt.addSecs(-3600), queued));
        QCOMPARE(*closed.checkOutAt, closed.checkInAt);
    }

    // The back end took a check-in whose answer was lost: the history shows it once (the
    // device's copy, matched by its client id), and the queued replay starts on its own.
    void lostAnswerIsOneRecordRetriedByItself()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        // Two: the network stack sends a request once more when a kept-alive connection drops.
        f.server.dropConnections(checkInPath, 2, dev::DropMode::AfterProcessing);
        const auto sent = waitForTask(f.repository->checkIn(f.gps("site-planta-vallejo", 19.4897, -99.1580)));
        f.server.clearFaults();
        QVERIFY(sent.isValue());
        const QString id = sent.valueOrThrow().id;
        QCOMPARE(f.server.store().allRecords().size(), 1); // taken, answer lost
        const auto history = waitForTask(f.repository->getHistory(QDateTime::currentDateTime().addDays(-1), 200,
                                                                  QDateTime::currentDateTime().addDays(1),
                                                                  QStringLiteral("101")));
        QCOMPARE(history.valueOrThrow().records.size(), 1);
        QCOMPARE(history.valueOrThrow().records.first().id, id);

        int told = 0;
        f.repository->setOnQueued([&f, &told] {
            ++told;
            f.engine->trigger();
        });
        QVERIFY(waitForTask(f.repository->checkOut(id)).isValue());
        QTRY_VERIFY(f.outbox().empty());
        QVERIFY(f.row(id).isSynced);
        f.server.dropConnections(checkInPath, 2, dev::DropMode::AfterProcessing);
        const auto again = waitForTask(f.repository->checkIn(f.gps("site-planta-vallejo", 19.4897, -99.1580)));
        f.server.clearFaults();
        QVERIFY(again.isValue());
        QCOMPARE(told, 2); // the check-out, then the check-in left queued
        QTRY_VERIFY(f.outbox().empty());
        QVERIFY(f.row(again.valueOrThrow().id).isSynced);
        QCOMPARE(f.server.store().allRecords().size(), 2);
    }

    // A check-in the back end refuses for good keeps the reason on its record once it is given
    // up, and leaves the queue with the check-out behind it; it is not the site's open record, so
    // the worker can check in there again at once.
    void refusedCheckInKeepsItsReason()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString a = f.queueVisit(1);
        const QString b = f.queueVisit(2);
        for (int i = 0; i < SyncEngine::maxAttempts; ++i)
            f.server.forceAnswer(checkInPath, 422, R"({"message":"Código QR inválido"})", "application/json");
        for (int i = 0; i < SyncEngine::maxAttempts; ++i) {
            QVERIFY(!f.row(a).refusal); // not before it is given up
            waitForTask(f.engine->trigger());
        }
        QCOMPARE(f.row(a).refusal, std::optional<QString>(QStringLiteral("Código QR inválido")));
        QVERIFY(f.row(b).isSynced); // not held behind A's check-out
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-out")), 1); // B's
        QCOMPARE(waitForTask(f.engine->flush()), 0);

        const QDateTime day = QDateTime::currentDateTime();
        const auto history = waitForTask(f.repository->getHistory(day.addDays(-1), 200, day.addDays(1), "101")).valueOrThrow().records;
        QCOMPARE(std::count_if(history.begin(), history.end(), [](const AttendanceRecord &r) { return r.isRefused(); }), 1);

        // A refused check-in that was never closed opens nothing.
        const QString c = f.queueCheckIn(QStringLiteral("site-planta-vallejo"));
        for (int i = 0; i < SyncEngine::maxAttempts; ++i) {
            f.server.forceAnswer(checkInPath, 422, R"({"message":"Fuera de la geocerca"})", "application/json");
            waitForTask(f.engine->trigger());
        }
        QVERIFY(f.row(c).refusal);
        QVERIFY(f.outbox().empty());
        const auto open = waitForTask(f.repository->getActiveRecord(QStringLiteral("site-planta-vallejo"), "101"));
        QVERIFY(!open.valueOrThrow());
    }

    // A check-in refused for good is told to its owner with its time, its site and the reason;
    // one sent, or refused for a while, is not.
    void refusalForGoodIsTold()
    {
        Fixture f;
        auto session = test::attendanceSession(f.db, f.remote, f.connectivity);
        std::vector<RefusedChange> told;
        session.stack.tellRefusals([](const QString &site) { return site == "site-planta-vallejo" ? QStringLiteral("Planta Vallejo") : QString(); },
                                   [&told](const RefusedChange &c) { told.push_back(c); });
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString sent = f.queueCheckIn();
        waitForTask(session.engine->trigger());
        const QString refused = f.queueCheckIn(QStringLiteral("site-planta-vallejo"));
        for (int i = 0; i < SyncEngine::maxAttempts; ++i) {
            QVERIFY(told.empty());
            f.server.forceAnswer(checkInPath, 422, R"({"message":"Fuera de la geocerca"})", "application/json");
            waitForTask(session.engine->trigger());
        }
        QCOMPARE(told.size(), size_t(1));
        const QDateTime at = f.row(refused).checkInAt;
        QCOMPARE(told[0].recordId, refused);
        QCOMPARE(told[0].owner, test::demoWorker());
        QCOMPARE(told[0].at, at);
        QCOMPARE(told[0].summary, QStringLiteral("Check-in rechazado"));
        QCOMPARE(told[0].text, QStringLiteral("Tu check-in de las %1 en Planta Vallejo fue rechazado: Fuera de la geocerca")
                                   .arg(at.toString(QStringLiteral("HH:mm"))));
        QVERIFY(f.row(sent).isSynced);
        waitForTask(session.engine->dispose());
    }

    // A check-in given up takes only its own record's check-out along: another record whose
    // check-in gets a server error in the same pass keeps its check-out queued, and it arrives
    // with that check-in later.
    void refusalForGoodDropsOnlyItsOwnCheckOut()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString a = f.queueVisit(1);
        const QString b = f.queueVisit(2);
        for (int i = 0; i < SyncEngine::maxAttempts; ++i)
            f.server.forceAnswer(checkInPath, 422, R"({"message":"Código QR inválido"})", "application/json");
        f.server.forceStatus(checkInPath, 503, 1); // B's, in the pass that gives A up
        for (int i = 0; i < SyncEngine::maxAttempts; ++i)
            waitForTask(f.engine->trigger());
        QVERIFY(f.row(a).refusal);
        QVERIFY(!f.row(b).refusal);
        const auto left = f.outbox();
        QCOMPARE(left.size(), size_t(2)); // B's pair
        QCOMPARE(left[0].attempts, 1);
        QCOMPARE(left[1].operation, QStringLiteral("check_out"));
        QCOMPARE(left[1].attempts, 0);

        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        QVERIFY(f.row(b).isSynced);
        const auto records = f.server.store().allRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().clientId, b);
        QCOMPARE(records.first().status, QStringLiteral("closed"));
    }

    // Only the signed-in person's entries are sent; another user's or another tenant's wait,
    // untouched and uncounted, and do not hold the pass.
    void entriesWaitForTheirOwner()
    {
        Fixture f;
        auto engine = test::attendanceEngine(f.db, f.remote, f.connectivity, EntryOwner{"t-demo-001", "101"});
        const QString other = f.queueCheckIn(QStringLiteral("site-oficina-reforma"), QStringLiteral("555"));
        const QString otherTenant = f.queueCheckIn(QStringLiteral("site-oficina-reforma"), QStringLiteral("101"), QStringLiteral("t-norbeck-002"));
        const QString mine = f.queueCheckIn();
        waitForTask(engine->trigger());
        QVERIFY(f.row(mine).isSynced);
        QVERIFY(!f.row(other).isSynced);
        QVERIFY(!f.row(otherTenant).isSynced);
        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(2));
        for (const auto &e : entries) {
            QCOMPARE(e.status, QStringLiteral("pending"));
            QCOMPARE(e.attempts, 0);
        }
        QCOMPARE(f.server.store().allRecords().size(), 1);
        QVERIFY(!engine->retryDelay()); // nothing of its own left to retry
        QCOMPARE(waitForTask(engine->ownEntries()), 0);
        f.queueCheckIn(QStringLiteral("site-oficina-reforma"));
        QCOMPARE(waitForTask(engine->ownEntries()), 1);
        waitForTask(engine->dispose());
    }

    // The key store stops answering mid-session: the check-in is stored and queued, nothing is
    // sent or counted, the user is told once, and it arrives exactly once when the store is back.
    void keyStoreGoneMidSession()
    {
        Fixture f;
        auto sink = std::make_shared<test::RecordingSink>();
        auto engine = test::attendanceEngine(f.db, f.remote, f.connectivity, test::demoWorker(), sink);
        f.store->failing = true;
        const auto stored = waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 0, 0)));
        QVERIFY(stored.isValue());
        QVERIFY(!stored.valueOrThrow().isSynced);
        const QDateTime day = QDateTime::currentDateTime();
        const auto history = waitForTask(f.repository->getHistory(day.addDays(-1), 200, day.addDays(1), "101"));
        QCOMPARE(history.valueOrThrow().records.size(), 1); // the device's own
        for (int i = 0; i < 3; ++i)
            waitForTask(engine->trigger());
        auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].attempts, 0);
        QCOMPARE(entries[0].status, QStringLiteral("pending"));
        QVERIFY(engine->retryDelay());
        QCOMPARE(sink->shown, QStringList{messages::keyStoreUnavailable});
        QCOMPARE(f.server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-in")), 0);

        f.store->failing = false;
        waitForTask(engine->trigger());
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.server.store().allRecords().size(), 1);
        QCOMPARE(f.server.store().allRecords().first().clientId, stored.valueOrThrow().id);
        // a later outage is told again
        waitForTask(f.local->checkOutTransaction(QDateTime::currentDateTime().addSecs(60), stored.valueOrThrow().id));
        f.store->failing = true;
        waitForTask(engine->trigger());
        QCOMPARE(sink->shown.size(), 2);
        waitForTask(engine->dispose());
    }

    void unknownOperationsAndOrphansAreDropped()
    {
        Fixture f;
        const EntryOwner me = test::demoWorker();
        const QString attendance = AttendanceLocalDatasource::feature;
        test::queueEntry(*f.db, attendance, QStringLiteral("mystery"), QJsonObject{{"x", 1}}, me);
        test::queueEntry(*f.db, attendance, QStringLiteral("check_out"),
                         QJsonObject{{"record_id", "gone"}, {"check_out_at", "2026-01-01T10:00:00.000"}}, me);
        test::queueEntry(*f.db, attendance, QStringLiteral("check_in"), QJsonObject{{"site_id", "x"}}, me);
        QCOMPARE(waitForTask(f.engine->flush()), 0);
        QCOMPARE(f.server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-out")), 0);
        QCOMPARE(f.server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-in")), 0);
    }

    // An entry that can never be sent is set aside at once; what was queued after it drains.
    void poisonEntriesAreSetAside_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("payload");
        QTest::newRow("not a JSON object") << "check_out" << "[1, 2]";
        QTest::newRow("not JSON at all") << "check_in" << "{client_id";
        QTest::newRow("check-out without its time") << "check_out" << R"({"record_id": "x"})";
        QTest::newRow("check-out time that is no time") << "check_out" << R"({"record_id": "x", "check_out_at": "ayer"})";
    }
    void poisonEntriesAreSetAside()
    {
        QFETCH(QString, operation);
        QFETCH(QString, payload);
        Fixture f;
        const QString before = f.queueCheckIn();
        // the record exists, so only the payload can stop the entry
        OutboxTableCompanion poison;
        poison.feature = QStringLiteral("attendance");
        poison.operation = operation;
        poison.payload = QString(payload).replace(QLatin1String("\"x\""), QLatin1Char('"') + before + QLatin1Char('"'));
        poison.createdAt = QDateTime::currentDateTime();
        poison.tenantId = std::optional<QString>(QStringLiteral("t-demo-001"));
        poison.userId = std::optional<QString>(QStringLiteral("101"));
        waitForTask(f.db->outboxTable().insert(poison));
        waitForTask(f.local->checkOutTransaction(QDateTime::currentDateTime(), before)); // frees the user for `after`
        const QString after = f.queueCheckIn();
        waitForTask(f.engine->trigger());
        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].status, QStringLiteral("set_aside"));
        QCOMPARE(waitForTask(f.engine->flush()), 0); // never tried again, nor counted as waiting
        QVERIFY(f.row(before).isSynced);
        QVERIFY(f.row(after).remoteId);
        QVERIFY(!f.engine->retryDelay()); // nothing left to retry
    }

    // A 2xx answer that cannot be read counts an attempt like a server error; it is not a wedge.
    void unreadableAnswerCountsAnAttempt()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        const QString id = f.queueCheckIn();
        f.server.forceStatus(checkInPath, 200, 1);
        waitForTask(f.engine->trigger());
        QCOMPARE(f.outbox().at(0).attempts, qint64(1));
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(4));
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        QVERIFY(f.row(id).isSynced);

        // the same answer to a direct check-in: it may have been taken, so it stays stored and queued
        waitForTask(f.local->checkOutTransaction(QDateTime::currentDateTime(), id));
        waitForTask(f.engine->trigger());
        f.server.forceStatus(checkInPath, 200, 1);
        const auto result = waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 19.427, -99.1677)));
        QVERIFY(result.isValue());
        QVERIFY(!f.row(result.valueOrThrow().id).isSynced);
        QCOMPARE(f.outbox().size(), size_t(1));
    }

    // A database error ends the pass without counting, and a retry is armed.
    void databaseErrorRetriesLater()
    {
        Fixture f;
        f.queueCheckIn();
        waitForTask(f.db->customStatement(QStringLiteral(
            "CREATE TRIGGER keep_outbox BEFORE DELETE ON outbox_table BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.engine->trigger()));
        QCOMPARE(f.outbox().at(0).attempts, qint64(0));
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(2));
        QVERIFY(!f.engine->isRunning());
    }

    // The device runs out of room part-way through a day of offline work: the user is told so in
    // words, nothing is reported stored that is not, the queue still matches the records, and
    // the same change goes through once there is room again.
    void fullStorage_data()
    {
        QTest::addColumn<bool>("checkOut");
        QTest::newRow("check-in") << false;
        QTest::newRow("check-out") << true;
    }
    void fullStorage()
    {
        QFETCH(bool, checkOut);
        Fixture f;
        f.server.setOffline(true);
        // Client ids in rising order: each write lands at the end of its table, so once one finds
        // no room, the next of the same shape finds none either.
        int issued = 0;
        auto repository = std::make_shared<AttendanceRepositoryImpl>(f.local, f.remote, QStringLiteral("t-demo-001"), [&issued] {
            return QUuid(uint(++issued), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0).toString(QUuid::WithoutBraces);
        });
        auto bloc = std::make_shared<AttendanceBloc>(std::make_shared<AttendanceUseCases>(repository));
        const CheckInRequest request = f.gps("site-oficina-reforma", 19.427, -99.1677);
        AttendanceCheckInWithGpsRequested checkIn;
        checkIn.site.id = request.siteId;
        checkIn.userId = request.userId;
        checkIn.tenantId = request.tenantId;
        checkIn.lat = *request.lat;
        checkIn.lng = *request.lng;

        // Work until the store refuses a change; the refused one is what the user tries again.
        std::vector<QString> open;
        if (checkOut)
            for (int i = 0; i < 150; ++i)
                open.push_back(waitForTask(repository->checkIn(request)).valueOrThrow().id);
        f.allowPages(1);
        std::optional<Failure> refused;
        QString refusedRecord;
        const int tries = checkOut ? int(open.size()) : 500;
        for (int i = 0; i < tries && !refused; ++i) {
            refusedRecord = checkOut ? open.at(size_t(i)) : QString();
            const auto result = waitForTask(checkOut ? repository->checkOut(refusedRecord) : repository->checkIn(request));
            if (result.isFailure())
                refused = result.failureValue();
        }
        QVERIFY(refused);
        QCOMPARE(refused->kind(), Failure::Kind::Cache);
        f.verifyQueueMatchesRecords();

        // Through the screen's state machine: an error in words, and nothing stored.
        const auto records = waitForTask(f.db->attendanceRecordsTable().select()).size();
        const auto entries = f.outbox().size();
        const AttendanceEvent again = checkOut ? AttendanceEvent(AttendanceCheckOutRequested{refusedRecord, request.siteId})
                                               : AttendanceEvent(checkIn);
        bloc->add(again);
        QTRY_VERIFY(std::holds_alternative<AttendanceError>(bloc->state()));
        QCOMPARE(std::get<AttendanceError>(bloc->state()).message,
                 QStringLiteral("No hay espacio para guardar el registro en este equipo."));
        QCOMPARE(waitForTask(f.db->attendanceRecordsTable().select()).size(), records);
        QCOMPARE(f.outbox().size(), entries);
        f.verifyQueueMatchesRecords();

        // Room again: the same change is stored, with its entry.
        f.allowPages(1000);
        bloc->add(again);
        QTRY_VERIFY(std::holds_alternative<AttendanceSuccess>(bloc->state()));
        const AttendanceRecord stored = std::get<AttendanceSuccess>(bloc->state()).record;
        QCOMPARE(bool(stored.checkOutAt), checkOut);
        QCOMPARE(waitForTask(f.db->attendanceRecordsTable().select()).size(), records + (checkOut ? 0 : 1));
        QCOMPARE(f.outbox().size(), entries + 1);
        f.verifyQueueMatchesRecords();
        waitForTask(bloc->close());
    }

    // A check-in queued behind older changes starts a pass at once.
    void queuedCheckInStartsAPass()
    {
        Fixture f;
        const QString older = f.queueCheckIn();
        waitForTask(f.local->checkOutTransaction(QDateTime::currentDateTime(), older));
        f.repository->setOnQueued([&f] { f.engine->trigger(); });
        const auto result = waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 19.427, -99.1677)));
        QVERIFY(result.isValue());
        QTRY_VERIFY(f.outbox().empty());
        QVERIFY(f.row(result.valueOrThrow().id).isSynced);
    }

    void repositoryOnlineOfflineAndRefusals()
    {
        Fixture f;
        const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
        // online: one POST, a synced row, no outbox
        auto online = waitForTask(f.repository->checkIn(f.gps("site-planta-vallejo", 19.4897, -99.1580)));
        QVERIFY(online.isValue());
        QVERIFY(online.valueOrThrow().isSynced);
        QVERIFY(online.valueOrThrow().remoteId);
        QCOMPARE(f.server.requestCount("POST", checkInPath), 1);
        QVERIFY(f.outbox().empty());
        // a second open record: refused, nothing stored
        const auto conflict = waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 0, 0)));
        QCOMPARE(conflict.failureValue().message(), AttendanceRemoteDatasourceImpl::openRecordMessage());
        // check-out is local first, then sent by the engine
        const auto out = waitForTask(f.repository->checkOut(online.valueOrThrow().id));
        QVERIFY(!out.valueOrThrow().isSynced);
        QCOMPARE(f.outbox().size(), size_t(1));
        // until it is sent, the history lists the record once: the device's copy with its check-out
        const QDateTime day = QDateTime::currentDateTime();
        const auto pending = waitForTask(f.repository->getHistory(day.addDays(-1), 200, day.addDays(1), "101")).valueOrThrow().records;
        QCOMPARE(pending.size(), 1);
        QVERIFY(pending[0].checkOutAt);
        QVERIFY(!pending[0].isSynced);
        waitForTask(f.engine->trigger());
        QVERIFY(f.row(online.valueOrThrow().id).isSynced);
        // outside the geofence: refused, nothing stored
        const auto outside = waitForTask(f.repository->checkIn(f.gps("site-planta-vallejo", 0, 0)));
        QCOMPARE(outside.failureValue().message(), AttendanceRemoteDatasourceImpl::outsideGeofenceMessage());
        QCOMPARE(waitForTask(f.db->attendanceRecordsTable().select()).size(), size_t(1));

        // offline: stored unsynced with its outbox entry, reported as success
        f.server.setOffline(true);
        CheckInRequest qr;
        qr.method = CheckInMethod::Qr;
        qr.siteId = QStringLiteral("site-cedis-tlalnepantla");
        qr.checkInPointId = QStringLiteral("cp-cedis-anden");
        qr.tenantId = QStringLiteral("t-demo-001");
        qr.userId = QStringLiteral("101");
        qr.qrToken = dev::qrToken(dev::qrWindow(QDateTime::currentDateTimeUtc()), f.server.settings().qrSecret);
        const auto offline = waitForTask(f.repository->checkIn(qr));
        QVERIFY(offline.isValue());
        QVERIFY(!offline.valueOrThrow().isSynced);
        QCOMPARE(offline.valueOrThrow().method, CheckInMethod::Qr);
        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(1));
        const QJsonObject payload = QJsonDocument::fromJson(entries[0].payload.toUtf8()).object();
        QCOMPARE(payload.value("method").toString(), QStringLiteral("qr_code"));
        QVERIFY(payload.contains("qr_token"));
        QVERIFY(!payload.contains("location"));
        QCOMPARE(payload.value("client_id").toString(), offline.valueOrThrow().id);

        // history offline: the device's own records
        const QDateTime from = QDateTime::currentDateTime().addDays(-1), to = QDateTime::currentDateTime().addDays(1);
        QCOMPARE(waitForTask(f.repository->getHistory(from, 200, to, "101")).valueOrThrow().records.size(), 2);
        // network back: drained, and the history lists each record once
        f.server.setOffline(false);
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        QVERIFY(f.row(offline.valueOrThrow().id).remoteId);
        const auto history = waitForTask(f.repository->getHistory(from, 200, to, "101")).valueOrThrow().records;
        QCOMPARE(history.size(), 2);
        QVERIFY(history[0].checkInAt >= history[1].checkInAt);
        QCOMPARE(f.server.store().allRecords().size(), 2);
    }

    // Each source gives its newest records of the range: one that gave as many as it was asked
    // for may hold older ones, and the history says from where it may lack records.
    void historySaysWhereItIsCut_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("localRows");
        QTest::addColumn<QTime>("cutAt"); // invalid: the whole range
        QTest::newRow("the back end gave all it had") << 4 << true << 0 << QTime();
        QTest::newRow("the back end gave as many as asked") << 3 << true << 0 << QTime(8, 0);
        QTest::newRow("offline, fewer rows than the device keeps") << 200 << false << 199 << QTime();
        QTest::newRow("offline, as many rows as the device keeps") << 200 << false << 200 << QTime(12, 0);
    }
    void historySaysWhereItIsCut()
    {
        QFETCH(int, limit);
        QFETCH(bool, online);
        QFETCH(int, localRows);
        QFETCH(QTime, cutAt);
        Fixture f;
        const QDate day = QDate::currentDate().addDays(-1);
        for (int hour : {8, 9, 10}) {
            const QDateTime in(day, QTime(hour, 0));
            f.server.store().addRecord(test::demoWorkerRecord(QStringLiteral("site-oficina-reforma"), in, in.addSecs(1800)));
        }
        std::function<int(Transaction &)> fill = [&](Transaction &tx) {
            for (int i = 0; i < localRows; ++i) {
                AttendanceRecordsTableCompanion row;
                row.id = QStringLiteral("local-%1").arg(i);
                row.tenantId = QStringLiteral("t-demo-001");
                row.siteId = QStringLiteral("site-oficina-reforma");
                row.userId = QStringLiteral("101");
                row.checkInAt = QDateTime(day, QTime(12, 0)).addSecs(60 * i);
                row.method = QStringLiteral("gps");
                row.isSynced = true;
                tx.insert<AttendanceRecordsTable>(row);
            }
            return localRows;
        };
        waitForTask(f.db->transaction(fill));
        f.server.setOffline(!online);
        const auto history =
            waitForTask(f.repository->getHistory(day.startOfDay(), limit, endOfDayOf(day), QStringLiteral("101"))).valueOrThrow();
        QCOMPARE(history.cutAt.has_value(), cutAt.isValid());
        if (cutAt.isValid())
            QCOMPARE(history.cutAt->toLocalTime(), QDateTime(day, cutAt));
    }

    void faceCheckIn()
    {
        Fixture f;
        // the use case picks the face path only when there is a selfie
        AttendanceUseCases useCases(f.repository);
        const auto plain = waitForTask(useCases.checkInWithGps(std::nullopt, "site-oficina-reforma", "t-demo-001", 19.427, -99.1677, "101"));
        QCOMPARE(plain.valueOrThrow().livenessPassed, std::nullopt);
        waitForTask(useCases.checkOut(plain.valueOrThrow().id));
        waitForTask(f.engine->trigger());
        FaceCheckInRequest face;
        face.siteId = QStringLiteral("site-oficina-reforma");
        face.tenantId = QStringLiteral("t-demo-001");
        face.userId = QStringLiteral("101");
        face.lat = 19.427;
        face.lng = -99.1677;
        face.livenessPassed = true;
        face.selfieBase64 = QStringLiteral("aGVsbG8=");
        const auto online = waitForTask(f.repository->checkInWithFace(face));
        QVERIFY(online.isValue());
        QCOMPARE(online.valueOrThrow().livenessPassed, std::optional<bool>(true));
        QCOMPARE(online.valueOrThrow().faceVerified, std::optional<bool>(false)); // not enrolled
        waitForTask(f.repository->checkOut(online.valueOrThrow().id));
        waitForTask(f.engine->trigger());

        // offline: a plain GPS check-in under a new client id; the selfie is not kept
        f.server.setOffline(true);
        const auto offline = waitForTask(f.repository->checkInWithFace(face));
        QVERIFY(offline.isValue());
        QVERIFY(offline.valueOrThrow().id != online.valueOrThrow().id);
        QCOMPARE(offline.valueOrThrow().livenessPassed, std::nullopt);
        QCOMPARE(offline.valueOrThrow().faceVerified, std::nullopt);
        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(1));
        QVERIFY(!entries[0].payload.contains(QLatin1String("selfie_base64")));
    }

    void queuedChangesGoFirst()
    {
        Fixture f;
        const QString first = f.queueCheckIn();
        waitForTask(f.local->checkOutTransaction(QDateTime::currentDateTime(), first));
        // online, but older changes wait: the new check-in queues behind them
        const auto next = waitForTask(f.repository->checkIn(f.gps("site-oficina-reforma", 0, 0)));
        QVERIFY(next.isValue());
        QVERIFY(!next.valueOrThrow().isSynced);
        QCOMPARE(f.server.requestCount("POST", QStringLiteral("/api/v1/attendance/records/check-in")), 0);
        QCOMPARE(f.outbox().size(), size_t(3));
        waitForTask(f.engine->trigger());
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.server.store().allRecords().size(), 2);
    }

    void geofenceStatus()
    {
        Fixture f;
        GeofenceStatusApi api(f.client);
        const auto inside = waitForTask(api.check("site-planta-vallejo", 19.4897, -99.1580));
        QVERIFY(inside && inside->inside && inside->hasGeofences);
        QCOMPARE(inside->geofenceName, std::optional<QString>(QStringLiteral("Perímetro planta")));
        const auto outside = waitForTask(api.check("site-planta-vallejo", 19.50, -99.1580));
        QVERIFY(outside && !outside->inside);
        QCOMPARE(waitForTask(api.check("no-such-site", 0, 0)), std::nullopt);
        f.server.setOffline(true);
        QCOMPARE(waitForTask(api.check("site-planta-vallejo", 19.4897, -99.1580)), std::nullopt);
    }

    void localStoreRules()
    {
        Fixture f;
        // a check-out of an unknown record changes nothing
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.local->checkOutTransaction(QDateTime::currentDateTime(), "nope")));
        QVERIFY(f.outbox().empty());
        // checking out a synced record clears its flag and queues one entry with the local id
        const QString id = f.queueCheckIn();
        waitForTask(f.engine->trigger());
        QVERIFY(f.row(id).isSynced);
        const QDateTime out = QDateTime::fromString(QStringLiteral("2030-03-01T18:30:15.250"), Qt::ISODateWithMs);
        waitForTask(f.local->checkOutTransaction(out, id));
        QVERIFY(!f.row(id).isSynced);
        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(1));
        const QJsonObject payload = QJsonDocument::fromJson(entries[0].payload.toUtf8()).object();
        QCOMPARE(payload.value("record_id").toString(), id);
        // In UTC with its zone: read back the same instant after the device's zone has changed; an
        // older entry without a zone still reads as local time.
        QCOMPARE(payload.value("check_out_at").toString(), QStringLiteral("2030-03-02T00:30:15.250Z"));
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Madrid");
        tzset();
        const qint64 readElsewhere = readCheckOutChange(payload).checkOutAt.toMSecsSinceEpoch();
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(readElsewhere, out.toMSecsSinceEpoch());
        QCOMPARE(readCheckOutChange(QJsonObject{{"record_id", id}, {"check_out_at", "2030-03-01T18:30:15.250"}}).checkOutAt, out);
        // active record and history bounds
        QVERIFY(!waitForTask(f.local->getActiveRecord("site-oficina-reforma", test::demoWorker())));
        const auto checkIn = f.row(id).checkInAt;
        QCOMPARE(waitForTask(f.local->getHistory(checkIn, checkIn, test::demoWorker())).size(), size_t(1));
        QVERIFY(waitForTask(f.local->getHistory(checkIn.addSecs(1), checkIn.addSecs(5), test::demoWorker())).empty());
    }

    void remoteErrorMapping()
    {
        Fixture f;
        // outside the geofence, and a second open record
        QJsonObject outside{{"client_id", "g1"}, {"site_id", "site-planta-vallejo"}, {"method", "gps"},
                            {"check_in_at", isoUtcText(QDateTime::currentDateTime())},
                            {"location", QJsonObject{{"lon", 0.0}, {"lat", 0.0}}}};
        try {
            waitForTask(f.remote->checkIn(outside));
            QFAIL("expected a refusal");
        } catch (const ServerException &e) {
            QCOMPARE(e.message(), AttendanceRemoteDatasourceImpl::outsideGeofenceMessage());
        }
        QJsonObject ok{{"client_id", "g2"}, {"site_id", "site-oficina-reforma"}, {"method", "gps"},
                       {"check_in_at", isoUtcText(QDateTime::currentDateTime())}};
        QVERIFY(!waitForTask(f.remote->checkIn(ok)).isEmpty());
        ok.insert("client_id", "g3");
        try {
            waitForTask(f.remote->checkIn(ok));
            QFAIL("expected a refusal");
        } catch (const ServerException &e) {
            QCOMPARE(e.message(), AttendanceRemoteDatasourceImpl::openRecordMessage());
        }
        f.server.setOffline(true);
        QVERIFY_THROWS_EXCEPTION(NetworkException, waitForTask(f.remote->getMyRecords(QDateTime::currentDateTime(), 200,
                                                                                        QDateTime::currentDateTime())));
    }
};

QTEST_GUILESS_MAIN(TstAttendanceSync)
#include "tst_attendance_sync.moc"
