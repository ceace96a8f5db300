#pragma once

// The parent side of the crash tests.
#include <QProcess>
#include <QtTest>

namespace brindle::test {

// Runs `worker --drain` to its end while this process's event loop (and its back end) turns;
// true when it drained everything.
inline bool drainedByChild(const QProcessEnvironment &env, const QString &worker)
{
    QProcess drain;
    drain.setProcessEnvironment(env);
    drain.start(worker, {QStringLiteral("--drain")});
    if (!drain.waitForStarted())
        return false;
    QDeadlineTimer deadline(60000);
    while (drain.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    const QByteArray out = drain.readAllStandardOutput();
    const bool drained = drain.state() == QProcess::NotRunning && drain.exitCode() == 0 && out.contains("DRAINED");
    if (!drained)
        qWarning().noquote() << out.left(2000);
    return drained;
}

} // namespace brindle::test
