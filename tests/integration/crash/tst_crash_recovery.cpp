/*
 * Runs the back end inside the test process and the worker as a separate program, so the worker
 * can be killed without harming the server's records. The worker reports progress on standard
 * output, and those lines become the sets of client ids that the server's store is compared with
 * at the end. The runs and the final drain share one environment and so one data directory, which
 * is how work left by a killed worker reaches the next one.
 */
#include "dev_server.h"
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
        dev::DevServer server{dev::DevServerSettings{}};
        server.start();
        test::TempAppDataDirectory dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRINDLE_DATA_DIR", dir.documentsPath());
        env.insert("BRINDLE_API_BASE_URL", server.baseUrl().toString());
        env.insert("BRINDLE_TOKEN", server.issueToken(*server.store().userByName("trabajador")));
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/attendance_worker");

        QSet<QString> stored, checkedOut;
        // Sorts the worker's lines by prefix; 7 and 12 are the lengths of "STORED " and
        // "CHECKED_OUT " with their space. Sets make a repeated report of the same id harmless.
        auto collect = [&](QProcess &p) {
            for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
                if (line.startsWith("STORED "))
                    stored.insert(QString::fromLatin1(line.mid(7)));
                else if (line.startsWith("CHECKED_OUT "))
                    checkedOut.insert(QString::fromLatin1(line.mid(12)));
            }
        };
        auto *rng = QRandomGenerator::global();
        const int runs = 12;
        for (int run = 0; run < runs; ++run) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(worker, {});
            QVERIFY(p.waitForStarted());
            // A worker lives at least 300 to 999 ms. Within that time the server's state is drawn
            // again after each wait of 40 to 159 ms, and qWait keeps the server's event loop
            // running meanwhile.
            const int lifetime = 300 + int(rng->bounded(700));
            QElapsedTimer alive;
            alive.start();
            while (alive.elapsed() < lifetime) {
                QTest::qWait(40 + int(rng->bounded(120)));
                server.setOffline(rng->bounded(2) == 0);
                collect(p);
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            // Output written just before the kill is still in the pipe, so it is read once more
            // after the process has ended.
            collect(p);
        }
        // Without a minimum number of reports the loop over stored ids below could pass with
        // nothing to check.
        QVERIFY(stored.size() > 5);

        // The last random draw may have left the server offline, and the drain needs it online.
        server.setOffline(false);
        QProcess drain;
        drain.setProcessEnvironment(env);
        drain.start(worker, {QStringLiteral("--drain")});
        QVERIFY(drain.waitForStarted());
        // the drain runs against this process's server, so keep its event loop turning
        QDeadlineTimer deadline(60000);
        while (drain.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        const QByteArray drainOut = drain.readAllStandardOutput();
        if (drain.exitCode() != 0)
            qWarning().noquote() << drainOut.left(2000);
        QCOMPARE(drain.exitCode(), 0);
        QVERIFY(drainOut.contains("DRAINED"));

        QHash<QString, int> seen;
        QHash<QString, QString> status;
        for (const auto &r : server.store().allRecords()) {
            ++seen[r.clientId];
            status[r.clientId] = r.status;
        }
        for (const QString &id : stored) {
            // An id the server never received yields 0 and a duplicate yields 2, so one comparison
            // catches both loss and double sending.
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
