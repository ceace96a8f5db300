#include "core/async/wait_for.h"
#include "core/error/exceptions.h"
#include "core/network/http_error_mapping.h"
#include "core/sync/sync_engine.h"
#include "support/fakes.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QSet>
#include <QtTest>

using namespace brindle;

namespace {

// A feature of the test's own: each entry carries a name; the handler is told which names the
// back end refuses, and which one depends on something that has not been sent yet.
class NotesHandler final : public OutboxHandler {
public:
    QStringList sent;
    QStringList refused; // "name status" or "name status (given up)"
    QHash<QString, int> refuse; // name: the status the back end answers
    QString notYet;
    QString throwsOn;
    QString setAside;
    QString held;          // waits for `gate` before it is sent
    QString failsOnce;     // its record fails the first time it is written
    test::Latch gate;
    bool offline = false;
    QString lostAt;        // the network goes as this one would leave (and stays gone for the rest)

    QStringList written;    // whose record the engine has written
    QStringList early;      // sent while an earlier entry about the same thing was still unwritten
    QStringList gated;      // held until an earlier entry's record was written
    QSet<QString> keysSent; // of accepted entries
    QSet<QString> keysWritten;

    QString entryKey(const OutboxTableData &, const QJsonObject &payload) const override
    {
        return payload.value(QStringLiteral("key")).toString();
    }

    QCoro::Task<Delivery> send(OutboxTableData, QJsonObject payload, std::shared_ptr<Completion> stored) override
    {
        const QString name = payload.value(QStringLiteral("name")).toString();
        const QString key = payload.value(QStringLiteral("key")).toString();
        co_await test::yieldOnce();
        if (stored) {
            gated << name;
            Completion::Awaiter ready(*stored);
            co_await ready;
        }
        // Now it would leave the device.
        if (!key.isEmpty() && keysSent.contains(key) && !keysWritten.contains(key))
            early << name;
        if (name == held)
            co_await gate.wait();
        if (!lostAt.isEmpty() && name == lostAt)
            offline = true;
        if (offline)
            throw NetworkException(QStringLiteral("Sin conexión a internet"));
        if (name == throwsOn)
            throw std::runtime_error("a fault of the handler");
        if (name == notYet)
            co_return Outcome::NotYet;
        if (name == setAside)
            co_return Outcome::SetAside;
        if (refuse.contains(name))
            throw ServerException(QStringLiteral("refused"), refuse.value(name));
        sent << name;
        keysSent << key;
        co_return Delivery(Outcome::Sent, [this, name, key](Transaction &) {
            if (name == std::exchange(failsOnce, QString()))
                throw DatabaseException("disk I/O error");
            written << name;
            keysWritten << key;
        });
    }

    QCoro::Task<> recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp) override
    {
        const QString name = QJsonDocument::fromJson(entry.payload.toUtf8()).object().value(QStringLiteral("name")).toString();
        const QString why = refusal.unreadable ? QStringLiteral("unreadable")
                                               : QString::number(refusal.statusCode.value_or(0));
        refused << name + u' ' + why + (givenUp ? QStringLiteral(" (given up)") : QString());
        co_return;
    }
};

struct Fixture {
    test::TempAppDataDirectory dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<NotesHandler> notes = std::make_shared<NotesHandler>();
    std::shared_ptr<test::FakeConnectivity> network = std::make_shared<test::FakeConnectivity>();
    std::shared_ptr<SyncEngine> engine;

    Fixture()
    {
        const QString path = dir.documentsPath();
        db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        engine = std::make_shared<SyncEngine>(db, network, std::weak_ptr<UserErrorSink>(), EntryOwner{"t", "me"});
        engine->setHandler(QStringLiteral("notes"), notes);
    }
    ~Fixture() { waitForTask(db->close()); }

    // Entries named "x…" are someone else's, "-…" nobody's (written before entries had owners).
    static OutboxTableCompanion entry(const QString &feature, const QString &name, qint64 attempts = 0,
                                      const QString &key = {})
    {
        OutboxTableCompanion entry;
        if (!name.startsWith(u'-')) {
            entry.tenantId = std::optional<QString>(QStringLiteral("t"));
            entry.userId = std::optional<QString>(name.startsWith(u'x') ? QStringLiteral("other") : QStringLiteral("me"));
        }
        entry.feature = feature;
        entry.operation = QStringLiteral("write");
        entry.payload = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"name", name}, {"key", key}}).toJson(QJsonDocument::Compact));
        entry.createdAt = QDateTime::currentDateTime();
        if (attempts)
            entry.attempts = attempts;
        return entry;
    }
    void queue(const QString &feature, const QString &name, qint64 attempts = 0, const QString &key = {})
    {
        waitForTask(db->outboxTable().insert(entry(feature, name, attempts, key)));
    }
    // Until the run of passes under way (if any) has ended.
    void settle()
    {
        while (engine->isRunning())
            QCoro::waitFor(qCoro(engine.get(), &SyncEngine::passFinished));
    }
    // Records what the engine tells of entries sent after being offline: "notes:3 tasks:1".
    QStringList tellsAfterOffline()
    {
        auto told = std::make_shared<QStringList>();
        QObject::connect(engine.get(), &SyncEngine::deliveredAfterOffline, [told](const QHash<QString, int> &byFeature) {
            QStringList parts;
            for (auto it = byFeature.cbegin(); it != byFeature.cend(); ++it)
                parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
            parts.sort();
            *told << parts.join(u' ');
        });
        m_told = told;
        return {};
    }
    QStringList told() const { return m_told ? *m_told : QStringList(); }
    std::shared_ptr<QStringList> m_told;

    QStringList pending()
    {
        QStringList out;
        const auto rows = waitForTask(db->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
        for (const auto &row : rows)
            out << QStringLiteral("%1:%2:%3")
                       .arg(QJsonDocument::fromJson(row.payload.toUtf8()).object().value("name").toString(), row.status)
                       .arg(row.attempts);
        return out;
    }
};

} // namespace

class TstSyncEngine : public QObject {
    Q_OBJECT
private slots:
    void backoffTable_data()
    {
        QTest::addColumn<int>("highestAttempts");
        QTest::addColumn<int>("seconds");
        QTest::newRow("skip only") << 0 << 2;
        QTest::newRow("one attempt") << 1 << 4;
        QTest::newRow("two attempts") << 2 << 8;
        QTest::newRow("four offline passes") << 4 << 32;
        QTest::newRow("capped") << 9 << 60;
    }
    void backoffTable()
    {
        QFETCH(int, highestAttempts);
        QFETCH(int, seconds);
        QCOMPARE(SyncEngine::backoff(highestAttempts), std::chrono::seconds(seconds));
    }

    // A feature registers its handler and its entries drain through it in queue order; a
    // refusal counts an attempt, is recorded by the feature with the back end's status, and does
    // not hold the rest back; an entry the handler sets aside is never tried again.
    void registeredHandlerDrainsInOrder()
    {
        Fixture f;
        f.notes->refuse = {{QStringLiteral("b"), 422}, {QStringLiteral("d"), 503}};
        f.notes->setAside = QStringLiteral("e");
        f.queue("notes", "a");
        f.queue("notes", "b");
        f.queue("notes", "c");
        f.queue("notes", "d", 2);
        f.queue("notes", "e");
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, (QStringList{"a", "c"}));
        QCOMPARE(f.notes->written, (QStringList{"a", "c"}));
        QCOMPARE(f.notes->refused, (QStringList{"b 422", "d 503", "e 0 (given up)"}));
        QCOMPARE(f.pending(), (QStringList{"b:pending:1", "d:failed:3", "e:set_aside:0"}));
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(4));
        QCOMPARE(waitForTask(f.engine->flush()), 2); // b and d are tried again; e waits for nothing
    }

    // A failed entry is asked again on its own, on a slower schedule when nothing else waits;
    // only a refusal for good, at its third try, ends an entry.
    void failedEntriesAreAskedAgainOnTheirOwn()
    {
        Fixture f;
        f.notes->refuse = {{QStringLiteral("a"), 503}, {QStringLiteral("b"), 422}};
        f.queue("notes", "a", 2);
        f.queue("notes", "b", 2);
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->refused, (QStringList{"a 503", "b 422 (given up)"}));
        QCOMPARE(f.pending(), (QStringList{"a:failed:3", "b:set_aside:3"}));
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(60));
        waitForTask(f.engine->trigger()); // the retry, a restart or the network's return
        QCOMPARE(f.pending(), (QStringList{"a:failed:4", "b:set_aside:3"}));
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(120));
        QCOMPARE(waitForTask(f.engine->ownEntries()), 1);
        f.notes->refuse.clear();
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, QStringList{"a"});
        QCOMPARE(f.pending(), QStringList{"b:set_aside:3"});
        QVERIFY(!f.engine->retryDelay());
        QCOMPARE(SyncEngine::failedBackoff(6), std::chrono::seconds(480));
        QCOMPARE(SyncEngine::failedBackoff(40), std::chrono::seconds(600)); // ten minutes at most
    }

    // Sync now tries failed entries again, also when a pass is already under way: it waits for
    // that pass and runs its own.
    void flushRetriesFailedAfterTheRunningPass()
    {
        Fixture f;
        f.queue("notes", "a");
        f.queue("notes", "b", 3);
        waitForTask(f.db->outboxTable().update(Where().eq("attempts", qint64(3)), [] {
            OutboxTableCompanion failed;
            failed.status = QStringLiteral("failed");
            return failed;
        }()));
        f.notes->held = QStringLiteral("a");
        auto running = f.engine->trigger();
        QTRY_COMPARE(f.notes->gate.waiting(), 1);
        bool flushed = false;
        int left = -1;
        auto flush = [&]() -> QCoro::Task<> {
            left = co_await f.engine->flush();
            flushed = true;
        };
        auto flushing = flush();
        QTRY_COMPARE(f.pending(), (QStringList{"a:pending:0", "b:pending:0"})); // reset
        QTest::qWait(50);
        QVERIFY(!flushed); // held behind the running pass
        f.notes->gate.open();
        waitForTask(std::move(running));
        waitForTask(std::move(flushing));
        QVERIFY(flushed);
        QCOMPARE(f.notes->sent, (QStringList{"a", "b"}));
        QCOMPARE(left, 0);
    }

    // A change queued while a pass runs, after that pass has read the queue, is sent by the same
    // run: its own trigger found the engine busy and is not lost.
    void entryQueuedDuringAPassIsSentWithoutAnotherTrigger()
    {
        Fixture f;
        f.queue("notes", "a");
        f.notes->held = QStringLiteral("a");
        auto running = f.engine->trigger();
        QTRY_COMPARE(f.notes->gate.waiting(), 1);
        f.queue("notes", "b");
        waitForTask(f.engine->trigger()); // busy: returns at once
        f.notes->gate.open();
        waitForTask(std::move(running));
        QCOMPARE(f.notes->sent, (QStringList{"a", "b"}));
        QCOMPARE(f.pending(), QStringList());
        QVERIFY(!f.engine->isRunning());
    }

    // Passes that cannot reach the back end wait longer each time, up to a minute; one pass that
    // reaches it starts the count again.
    void offlinePassesBackOff()
    {
        Fixture f;
        f.queue("notes", "a");
        f.notes->offline = true;
        QList<int> delays;
        for (int i = 0; i < 7; ++i) {
            waitForTask(f.engine->trigger());
            delays << int(f.engine->retryDelay()->count());
        }
        QCOMPARE(delays, (QList<int>{4, 8, 16, 32, 60, 60, 60}));
        QCOMPARE(f.pending(), QStringList{"a:pending:0"}); // nothing counted

        f.notes->offline = false;
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, QStringList{"a"});
        f.queue("notes", "b");
        f.notes->offline = true;
        waitForTask(f.engine->trigger());
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(4));
    }

    // A pass over 12 entries says which it is sending, 1 to 12 of 12 in order, then nothing; the
    // screens' line shows only for more than a few.
    void progressFollowsThePass()
    {
        Fixture f;
        for (int i = 1; i <= 12; ++i)
            f.queue("notes", QStringLiteral("n%1").arg(i));
        f.queue("notes", "xtheirs"); // another person's: not counted
        QStringList seen;
        QObject::connect(f.engine.get(), &SyncEngine::progressChanged, [&] {
            const auto p = f.engine->progress();
            seen << QStringLiteral("%1/%2").arg(p.current).arg(p.total);
        });
        waitForTask(f.engine->trigger());
        QStringList expected{"0/12"};
        for (int i = 1; i <= 12; ++i)
            expected << QStringLiteral("%1/12").arg(i);
        expected << "0/0";
        QCOMPARE(seen, expected);
        QCOMPARE(f.notes->sent.size(), 12);
    }

    void sendingTextTable_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::addRow("between passes") << 0 << 0 << QString();
        QTest::addRow("a short pass") << 2 << 3 << QString();
        QTest::addRow("counted, not sending yet") << 0 << 12 << QString();
        QTest::addRow("a long pass") << 3 << 12 << QStringLiteral("Enviando 3 de 12…");
        QTest::addRow("four") << 4 << 4 << QStringLiteral("Enviando 4 de 4…");
    }
    void sendingTextTable()
    {
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(sendingText({current, total}), text);
    }

    // Entries that went after the device had no answer are told once, with how many went.
    void deliveredAfterOfflineIsToldOnce()
    {
        Fixture f;
        f.tellsAfterOffline();
        f.queue("notes", "a");
        waitForTask(f.engine->trigger());
        QCOMPARE(f.told(), QStringList{}); // online all along

        f.queue("notes", "b");
        f.queue("notes", "c");
        f.queue("notes", "d");
        f.notes->offline = true;
        waitForTask(f.engine->trigger());
        waitForTask(f.engine->trigger());
        f.notes->offline = false;
        waitForTask(f.engine->trigger());
        QCOMPARE(f.told(), QStringList{"notes:3"});

        f.queue("notes", "e");
        waitForTask(f.engine->trigger());
        QCOMPARE(f.told(), QStringList{"notes:3"});
    }

    // Only entries that waited through a spell without a network or an answer are told, by
    // feature, when they go. Steps: "q x" queues x ("t x" one of another feature), "drop" and
    // "back" are the network, "lose x" loses it as x would leave, "answer" brings the back end
    // back, "pass" runs a pass.
    void toldOnlyWhatWaitedOffline_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("told");
        QTest::addRow("offline with nothing queued, a check-out long after")
            << QStringList{"drop", "back", "q a", "pass"} << QStringList{};
        QTest::addRow("sent before the network went, the rest after")
            << QStringList{"q a", "q b", "lose b", "pass", "answer", "pass"} << QStringList{"notes:1"};
        QTest::addRow("queued while offline")
            << QStringList{"drop", "q a", "q b", "back", "q c", "pass"} << QStringList{"notes:2"};
        QTest::addRow("by feature") << QStringList{"drop", "q a", "t w", "q b", "back"}
                                    << QStringList{"notes:2 tasks:1"};
        QTest::addRow("a second spell is told again")
            << QStringList{"drop", "q a", "back", "drop", "back", "q b", "pass", "drop", "q c", "back"}
            << QStringList{"notes:1", "notes:1"};
    }
    void toldOnlyWhatWaitedOffline()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, told);
        Fixture f;
        f.engine->setHandler(QStringLiteral("tasks"), f.notes);
        f.tellsAfterOffline();
        f.engine->start();
        f.settle();
        for (const QString &step : steps) {
            const QString name = step.section(u' ', 1);
            if (step.startsWith(QLatin1String("q ")))
                f.queue("notes", name);
            else if (step.startsWith(QLatin1String("t ")))
                f.queue("tasks", name);
            else if (step == QLatin1String("drop"))
                f.network->set({ConnectionKind::None});
            else if (step == QLatin1String("back"))
                f.network->set({ConnectionKind::Wifi});
            else if (step.startsWith(QLatin1String("lose ")))
                f.notes->lostAt = name;
            else if (step == QLatin1String("answer"))
                f.notes->lostAt.clear(), f.notes->offline = false;
            else if (step == QLatin1String("pass"))
                waitForTask(f.engine->trigger());
            else
                QFAIL(qPrintable(step));
            f.settle();
        }
        QCOMPARE(f.pending(), QStringList{});
        QCOMPARE(f.told(), told);
    }

    // "Not yet" stops the pass without counting; what follows stays as it is.
    void notYetStopsThePass()
    {
        Fixture f;
        f.notes->notYet = QStringLiteral("b");
        f.queue("notes", "a");
        f.queue("notes", "b");
        f.queue("notes", "c");
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, QStringList{"a"});
        QCOMPARE(f.pending(), (QStringList{"b:pending:0", "c:pending:0"}));
        QCOMPARE(f.engine->retryDelay(), std::chrono::seconds(2));
    }

    // An entry of a feature nobody registered is set aside instead of holding the queue; an
    // entry of another person, or of nobody, is never sent nor counted, in any pass or flush.
    void onlyTheOwnersSendableEntriesGo()
    {
        Fixture f;
        f.queue("elsewhere", "y");
        f.queue("notes", "xtheirs");
        f.queue("notes", "-nobody");
        f.queue("notes", "a");
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, QStringList{"a"});
        QCOMPARE(f.pending(), (QStringList{"y:set_aside:0", "xtheirs:pending:0", "-nobody:pending:0"}));
        QCOMPARE(waitForTask(f.engine->flush()), 0);
        QCOMPARE(f.notes->sent, QStringList{"a"});
        QVERIFY(!f.engine->isRunning());
    }

    // A 401 ends the pass: nothing more goes with a token the back end refused, and the entry
    // keeps its attempts for its owner's next session.
    void unauthorizedEndsThePassUncounted()
    {
        Fixture f;
        f.notes->refuse = {{QStringLiteral("b"), 401}};
        f.queue("notes", "a");
        f.queue("notes", "b");
        f.queue("notes", "c");
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, QStringList{"a"});
        QVERIFY(f.notes->refused.isEmpty());
        QCOMPARE(f.pending(), (QStringList{"b:pending:0", "c:pending:0"}));
    }

    // The session ends while an entry is in flight: that entry's answer is still written down,
    // nothing after it is sent, and no pass starts again.
    void stopEndsThePassBetweenEntries()
    {
        Fixture f;
        f.notes->held = QStringLiteral("b");
        f.queue("notes", "a");
        f.queue("notes", "b");
        f.queue("notes", "c");
        auto running = f.engine->trigger();
        QTRY_COMPARE(f.notes->gate.waiting(), 1);
        bool stopped = false;
        auto stop = [&]() -> QCoro::Task<> {
            co_await f.engine->stop(std::chrono::seconds(5));
            stopped = true;
        };
        auto stopping = stop();
        QTest::qWait(50);
        QVERIFY(!stopped); // waits for the entry in flight
        f.notes->gate.open();
        waitForTask(std::move(running));
        QTRY_VERIFY(stopped);
        QCOMPARE(f.notes->sent, (QStringList{"a", "b"}));
        QCOMPARE(f.pending(), QStringList{"c:pending:0"});
        waitForTask(f.engine->trigger());
        QCOMPARE(f.notes->sent, (QStringList{"a", "b"}));
    }

    // Accepted entries are written down together, but an entry about the same thing as an
    // earlier one is sent only after that one's record is written; what the back end took is
    // written even when the pass then ends in an error.
    void acceptedEntriesAreWrittenBeforeWhatDependsOnThem()
    {
        Fixture f;
        f.queue("notes", "a", 0, "k");
        f.queue("notes", "b", 0, "j");
        f.queue("notes", "c", 0, "k");
        f.queue("notes", "d");
        f.queue("notes", "boom");
        f.queue("notes", "e");
        f.notes->throwsOn = QStringLiteral("boom");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, waitForTask(f.engine->trigger()));
        QCOMPARE(f.notes->sent, (QStringList{"a", "b", "c", "d"}));
        QVERIFY2(f.notes->early.isEmpty(), qPrintable(f.notes->early.join(u',')));
        QCOMPARE(f.notes->gated, QStringList{"c"});
        QCOMPARE(f.notes->written, (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(f.pending(), (QStringList{"boom:pending:0", "e:pending:0"}));
    }

    // The record an entry waits for fails to be written: the pass ends there, and what the back
    // end took is still written with its record before its entry leaves the outbox.
    void failedWriteOfAWaitedRecordKeepsIt()
    {
        Fixture f;
        f.queue("notes", "a", 0, "k");
        f.queue("notes", "b", 0, "j");
        f.queue("notes", "c", 0, "k");
        f.notes->failsOnce = QStringLiteral("a");
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(f.engine->trigger()));
        QCOMPARE(f.notes->gated, QStringList{"c"}); // held, then never sent
        QCOMPARE(f.notes->sent, (QStringList{"a", "b"}));
        QCOMPARE(f.notes->written, (QStringList{"a", "b"}));
        QCOMPARE(f.pending(), (QStringList{"c:pending:0"}));
    }

    // A queue longer than the pages it is read in drains in order in one pass: an entry about the
    // same thing as the last one of the page before still waits for its record, other people's
    // entries stay on every page, a refusal counts one attempt, and what is left is counted.
    void longQueueDrainsAcrossPages()
    {
        Fixture f;
        QStringList names;
        std::function<void(Transaction &)> fill = [&names](Transaction &tx) {
            for (int i = 0; i < 1203; ++i) {
                const QString name = (i % 100 == 42 ? QStringLiteral("x%1") : QStringLiteral("n%1")).arg(i);
                // The entries 500 and 501 (last of the first page, first of the second) share a key.
                const QString key = i == 499 || i == 500 ? QStringLiteral("k") : QString();
                tx.insert<OutboxTable>(Fixture::entry("notes", name, 0, key));
                names << name;
            }
        };
        waitForTask(f.db->batch(fill));
        f.notes->refuse = {{QStringLiteral("n7"), 503}};
        waitForTask(f.engine->trigger());

        QStringList expected;
        QStringList left{QStringLiteral("n7:pending:1")};
        for (const QString &name : std::as_const(names)) {
            if (name.startsWith(u'x'))
                left << name + QStringLiteral(":pending:0");
            else if (name != QLatin1String("n7"))
                expected << name;
        }
        QCOMPARE(f.notes->sent, expected);
        QVERIFY2(f.notes->early.isEmpty(), qPrintable(f.notes->early.join(u',')));
        // Each written once; the one a later entry waited for goes ahead of the others.
        QStringList written = f.notes->written;
        written.sort();
        expected.sort();
        QCOMPARE(written, expected);
        QCOMPARE(f.notes->written.indexOf(QStringLiteral("n499")), 7);
        QCOMPARE(f.notes->refused, QStringList{"n7 503"});
        QCOMPARE(f.pending(), left);
        QCOMPARE(waitForTask(f.engine->ownEntries()), 1);
    }

    // The one reading of a failed request, with the attendance and the sign-in tables.
    void httpErrorReading_data()
    {
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QJsonObject outside{{"code", "ERR_OUTSIDE_GEOFENCE"}, {"message", "fuera"}};
        QTest::newRow("401") << false << 401 << QJsonObject{} << "auth" << messages::sessionExpired;
        QTest::newRow("422 outside") << false << 422 << outside << "server" << "Fuera de cobertura";
        QTest::newRow("422 other") << false << 422 << QJsonObject{{"message", "inválido"}} << "server" << "inválido";
        QTest::newRow("409") << false << 409 << QJsonObject{} << "server" << "Abierto";
        QTest::newRow("no answer") << false << 0 << QJsonObject{} << "network" << messages::noConnection;
        QTest::newRow("500 without message") << false << 500 << QJsonObject{} << "server" << messages::serverError;
        QTest::newRow("sign-in 401") << true << 401 << QJsonObject{} << "auth" << "Credenciales";
        QTest::newRow("sign-in 404") << true << 404 << QJsonObject{{"message", "x"}} << "network" << messages::noConnection;
        QTest::newRow("sign-in 503") << true << 503 << QJsonObject{{"message", "x"}} << "server" << messages::serverError;
    }
    void httpErrorReading()
    {
        QFETCH(bool, signIn);
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        HttpErrorTable table;
        if (signIn) {
            table.unauthorized = QStringLiteral("Credenciales");
            table.clientErrorsAsOffline = true;
            table.serverMessage = false;
        } else {
            table.rules = {{422, QStringLiteral("ERR_OUTSIDE_GEOFENCE"), QStringLiteral("Fuera de cobertura")},
                           {409, {}, QStringLiteral("Abierto")}};
        }
        const HttpError error(status ? HttpError::Kind::BadResponse : HttpError::Kind::ConnectionError, "/p", "m",
                              status ? std::optional<int>(status) : std::nullopt, body);
        try {
            throwDataLayerException(error, table);
        } catch (const AuthException &e) {
            QCOMPARE(QStringLiteral("auth"), kind);
            QCOMPARE(e.message(), message);
        } catch (const NetworkException &e) {
            QCOMPARE(QStringLiteral("network"), kind);
            QCOMPARE(e.message(), message);
        } catch (const ServerException &e) {
            QCOMPARE(QStringLiteral("server"), kind);
            QCOMPARE(e.message(), message);
            QCOMPARE(e.statusCode(), std::optional<int>(status));
        }
    }
};

QTEST_GUILESS_MAIN(TstSyncEngine)
#include "tst_sync_engine.moc"
