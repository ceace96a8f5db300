#include "dev_server.h"
#include "support/crash_parent.h"
#include "support/dev_settings.h"
#include "support/fakes.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <csignal>

using namespace brindle;

// A worker that makes check-ins and check-outs is killed with SIGKILL at random moments while
// the back end flips between offline and online. Afterwards one clean drain must leave the back
// end holding every check-in the worker had reported as stored exactly once, closed where a
// check-out was reported, and an empty outbox.
class TstCrashRecovery : public QObject {
    Q_OBJECT
private slots:
    void killedWorkerLosesNothing()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        dev::DevServer server{test::plainDevSettings()};
        server.start();
        test::TempAppDataDirectory dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRINDLE_DATA_DIR", dir.documentsPath());
        env.insert("BRINDLE_API_BASE_URL", server.baseUrl().toString());
        env.insert("BRINDLE_TOKEN", server.issueToken(*server.store().userByName("trabajador")));
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/attendance_worker");

        QSet<QString> stored, checkedOut;
        auto collect = [&](QProcess &p) {
            for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
                if (line.startsWith("STORED "))
                    stored.insert(QString::fromLatin1(line.mid(7)));
                else if (line.startsWith("CHECKED_OUT "))
                    checkedOut.insert(QString::fromLatin1(line.mid(12)));
            }
        };
        // The moments of the kills and of the outages come from one seed: printed, and taken
        // from BRINDLE_TEST_SEED when given, so a failing run can be replayed.
        bool seeded = false;
        quint32 seed = qEnvironmentVariable("BRINDLE_TEST_SEED").toUInt(&seeded);
        if (!seeded)
            seed = QRandomGenerator::global()->generate();
        qInfo().nospace() << "BRINDLE_TEST_SEED=" << seed;
        QRandomGenerator random(seed);
        auto *rng = &random;
        // BRINDLE_CRASH_KILLS runs it longer by hand (the suite keeps twelve).
        bool counted = false;
        const int asked = qEnvironmentVariable("BRINDLE_CRASH_KILLS").toInt(&counted);
        const int runs = counted && asked > 0 ? asked : 12;
        for (int run = 0; run < runs; ++run) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(worker, {});
            QVERIFY(p.waitForStarted());
            // Every run lives until it has stored at least one new check-in, however slow the
            // machine, and then a random while longer.
            server.setOffline(rng->bounded(2) == 0);
            const qsizetype before = stored.size();
            QDeadlineTimer firstWork(60000);
            while (stored.size() == before && !firstWork.hasExpired()) {
                QTest::qWait(10);
                collect(p);
            }
            QVERIFY2(stored.size() > before, "the worker stored nothing within a minute");
            const int rounds = int(rng->bounded(8));
            for (int i = 0; i < rounds; ++i) {
                QTest::qWait(20 + int(rng->bounded(100)));
                server.setOffline(rng->bounded(2) == 0);
                collect(p);
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            collect(p);
        }
        QVERIFY(stored.size() >= runs);

        server.setOffline(false);
        QVERIFY(test::drainedByChild(env, worker));

        QHash<QString, int> seen;
        QHash<QString, QString> status;
        for (const auto &r : server.store().allRecords()) {
            ++seen[r.clientId];
            status[r.clientId] = r.status;
        }
        for (const QString &id : stored) {
            QCOMPARE(seen.value(id), 1);
            if (checkedOut.contains(id))
                QCOMPARE(status.value(id), QStringLiteral("closed"));
        }
        qInfo() << "runs" << runs << "stored" << stored.size() << "checked out" << checkedOut.size()
                << "records at the back end" << seen.size();
    }
};

QTEST_GUILESS_MAIN(TstCrashRecovery)
#include "tst_crash_recovery.moc"
