#include "dev_server.h"
#include "support/crash_parent.h"
#include "support/dev_settings.h"
#include "support/fakes.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <csignal>

using namespace brindle;

// A worker that starts orders, installs their items and completes them is killed with SIGKILL at
// random moments while the back end flips between offline and online and loses some answers
// after acting on them. Afterwards one clean drain must leave the back end holding every change
// the worker had reported as stored, each made exactly once.
class TstWorkOrderCrash : public QObject {
    Q_OBJECT
private slots:
    void killedWorkerAppliesEveryChangeOnce()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        dev::DevServer server{test::plainDevSettings()};
        server.start();
        test::TempAppDataDirectory dir;
        const QString tenant = QStringLiteral("t-demo-001");
        const dev::User *installer = server.store().userByName(QStringLiteral("trabajador"));
        QVERIFY(installer);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRINDLE_DATA_DIR", dir.documentsPath());
        env.insert("BRINDLE_API_BASE_URL", server.baseUrl().toString());
        env.insert("BRINDLE_TOKEN", server.issueToken(*installer));
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/work_order_worker");

        const QList<dev::WorkOrder> seed = server.store().workOrdersOf(tenant, installer->id);
        QVERIFY(!seed.isEmpty());
        // Where the worker's changes are sent (the server matches a fault's path exactly).
        QStringList changePaths;
        for (const dev::WorkOrder &o : seed) {
            const QString base = QStringLiteral("/api/v1/work-orders/") + o.id;
            changePaths << base + QStringLiteral("/start") << base + QStringLiteral("/complete");
            for (const dev::WorkOrderItem &i : o.items)
                changePaths << base + QStringLiteral("/items/") + i.id + QStringLiteral("/complete");
        }

        QSet<QString> done; // "start ot-1001", "complete_item ot-1001-2", …
        bool idle = false;
        auto collect = [&](QProcess &p) {
            while (p.canReadLine()) {
                const QByteArray line = p.readLine().trimmed();
                if (line.startsWith("DONE "))
                    done.insert(QString::fromLatin1(line.mid(5)));
                else if (line == "IDLE")
                    idle = true;
            }
        };
        // The moments of the kills, the outages and the lost answers come from one seed: printed,
        // and taken from BRINDLE_TEST_SEED when given, so a failing run can be replayed.
        bool seeded = false;
        quint32 seedValue = qEnvironmentVariable("BRINDLE_TEST_SEED").toUInt(&seeded);
        if (!seeded)
            seedValue = QRandomGenerator::global()->generate();
        qInfo().nospace() << "BRINDLE_TEST_SEED=" << seedValue;
        QRandomGenerator random(seedValue);
        auto *rng = &random;
        auto shake = [&] {
            server.setOffline(rng->bounded(2) == 0);
            if (rng->bounded(3) == 0) // the next answer on that path is lost after the change is made
                server.dropConnections(changePaths.at(rng->bounded(int(changePaths.size()))), 1);
        };
        // BRINDLE_CRASH_KILLS runs it longer by hand; the runs stop early once nothing is left.
        bool counted = false;
        const int asked = qEnvironmentVariable("BRINDLE_CRASH_KILLS").toInt(&counted);
        const int runs = counted && asked > 0 ? asked : 8;
        int started = 0;
        for (; started < runs && !idle; ++started) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(worker, {});
            QVERIFY(p.waitForStarted());
            // Every run lives until it has stored at least one new change (or has none left),
            // however slow the machine, and then a random while longer. The back end keeps
            // flipping meanwhile, so a first load is never stuck behind one long outage.
            const qsizetype before = done.size();
            QDeadlineTimer firstWork(60000);
            while (done.size() == before && !idle && !firstWork.hasExpired()) {
                QTest::qWait(20 + int(rng->bounded(100)));
                shake();
                collect(p);
            }
            QVERIFY2(done.size() > before || idle, "the worker stored nothing within a minute");
            const int rounds = int(rng->bounded(4));
            for (int i = 0; i < rounds; ++i) {
                QTest::qWait(20 + int(rng->bounded(100)));
                shake();
                collect(p);
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            collect(p);
        }

        server.setOffline(false);
        QVERIFY(test::drainedByChild(env, worker));

        // The changes the back end's orders show against the seed. A change stored just before a
        // kill may never have been printed, so this can hold more than `done`, never less.
        QSet<QString> made;
        for (const dev::WorkOrder &was : seed) {
            const dev::WorkOrder *now = server.store().workOrder(tenant, was.id);
            QVERIFY(now);
            if (was.status == QLatin1String("pending") && now->status != QLatin1String("pending"))
                made.insert(QStringLiteral("start ") + was.id);
            if (now->status == QLatin1String("completed") && was.status != QLatin1String("completed"))
                made.insert(QStringLiteral("complete_order ") + was.id);
            for (const dev::WorkOrderItem &item : now->items) {
                const bool wasInstalled = std::any_of(was.items.begin(), was.items.end(), [&](const dev::WorkOrderItem &i) {
                    return i.id == item.id && i.installed;
                });
                if (!item.installed || wasInstalled)
                    continue;
                made.insert(QStringLiteral("complete_item ") + item.id);
                const QString note = QStringLiteral("nota ") + item.id;
                QCOMPARE(item.notes.value_or(QString()), note);
            }
            if (idle)
                QCOMPARE(now->status, QStringLiteral("completed"));
        }
        for (const QString &change : done) {
            const QString missing = change + QStringLiteral(" is not at the back end");
            QVERIFY2(made.contains(change), qPrintable(missing));
        }
        // Exactly once: one accepted change id per change made, however often its answer was lost
        // and it was sent again.
        const QList<dev::ChangeAnswer> answers = server.store().changeAnswersOf(tenant);
        for (const dev::ChangeAnswer &a : answers)
            QCOMPARE(a.status, 200);
        QCOMPARE(answers.size(), made.size());
        qInfo() << "runs" << started << "changes reported" << done.size() << "made at the back end" << made.size()
                << "idle" << idle;
    }
};

QTEST_GUILESS_MAIN(TstWorkOrderCrash)
#include "tst_work_order_crash.moc"
