#pragma once

// The child process side of the crash tests: a line per event on standard output, read by the
// parent, and the closing drain of whatever the killed runs left queued.
#include "core/database/app_database.h"
#include "core/sync/sync_engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>

#include <cstdio>

namespace brindle::test {

inline void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Flushes until the queue is empty ("DRAINED", exit 0), or lists what is left ("LEFT …", exit 3).
inline QCoro::Task<> drainAndExit(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncEngine> engine)
{
    for (int i = 0; i < 200; ++i) {
        int left = -1;
        try {
            left = co_await engine->flush();
        } catch (const std::exception &e) {
            say(QStringLiteral("FLUSH ERROR ") + QString::fromUtf8(e.what()));
        }
        if (left == 0) {
            say(QStringLiteral("DRAINED"));
            QCoreApplication::exit(0);
            co_return;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    }
    const auto outbox = database->outboxTable();
    auto reading = outbox.select();
    const auto left = co_await std::move(reading);
    for (const auto &e : left)
        say(QStringLiteral("LEFT %1 %2 %3 %4").arg(e.operation, e.status).arg(e.attempts).arg(e.payload));
    QCoreApplication::exit(3);
}

} // namespace brindle::test
