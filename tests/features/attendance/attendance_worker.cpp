// A child process for the crash test: makes check-ins and check-outs against the back end at
// BRINDLE_API_BASE_URL with a real database in BRINDLE_DATA_DIR, and prints a line for every
// change the app has reported as stored. Killed at random moments by the parent.
#include "core/async/wait_for.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "core/sync/sync_engine.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "features/attendance/data/attendance_repository_impl.h"
#include "support/attendance_engine.h"
#include "support/crash_child.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace brindle;
using test::say;

static QCoro::Task<> work(std::shared_ptr<AppDatabase> database, std::shared_ptr<AttendanceRepositoryImpl> repo,
                         std::shared_ptr<SyncEngine> engine, bool drain)
{
    const QString site = QStringLiteral("site-oficina-reforma");
    if (drain) {
        co_await test::drainAndExit(database, engine);
        co_return;
    }
    for (;;) {
        // Close what an earlier run left open, then a new check-in and, usually, its check-out.
        const auto open = co_await repo->getActiveRecord(site, QStringLiteral("101"));
        if (open.isValue() && open.valueOrThrow()) {
            const QString id = open.valueOrThrow()->id;
            const auto out = co_await repo->checkOut(id);
            if (out.isValue())
                say(QStringLiteral("CHECKED_OUT ") + id);
            continue;
        }
        CheckInRequest r;
        r.siteId = site;
        r.tenantId = QStringLiteral("t-demo-001");
        r.userId = QStringLiteral("101");
        const auto in = co_await repo->checkIn(r);
        if (in.isValue())
            say(QStringLiteral("STORED ") + in.valueOrThrow().id);
        QTimer t;
        t.setSingleShot(true);
        t.start(20);
        co_await t;
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool drain = app.arguments().contains(QStringLiteral("--drain"));
    const QString dir = qEnvironmentVariable("BRINDLE_DATA_DIR");
    auto db = std::make_shared<AppDatabase>(openConnection([dir] { return dir; }));
    auto store = std::make_shared<test::InMemorySecureStore>();
    store->values.insert(keys::accessToken, qEnvironmentVariable("BRINDLE_TOKEN"));
    store->values.insert(keys::tenantId, QStringLiteral("t-demo-001"));
    auto client = createApiClient(QUrl(qEnvironmentVariable("BRINDLE_API_BASE_URL")), store, [](const QString &) {});
    const test::AttendanceSession session = test::attendanceSession(
        db, std::make_shared<AttendanceRemoteDatasourceImpl>(client), std::make_shared<test::FakeConnectivity>());
    if (!drain)
        session.engine->start();
    auto task = work(db, session.stack.repository, session.engine, drain);
    return app.exec();
}
