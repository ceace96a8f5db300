// A child process for the work-order crash test: works through the demo installer's orders
// against the back end at BRINDLE_API_BASE_URL with a real database in BRINDLE_DATA_DIR, and
// prints a line for every change the repository has reported as stored. Killed at random moments
// by the parent; a new run goes on from what the database holds.
#include "core/async/detached.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "core/sync/sync_engine.h"
#include "features/work_orders/data/work_order_local_datasource.h"
#include "features/work_orders/data/work_order_outbox_handler.h"
#include "features/work_orders/data/work_order_remote_datasource.h"
#include "features/work_orders/data/work_order_repository_impl.h"
#include "support/crash_child.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

using namespace brindle;
using test::say;

// The next change of the walk: the first order not completed is started, then its items are
// installed one by one, then it is completed. Empty when every order is completed.
struct Step {
    QString operation;
    QString id;
};

static std::optional<Step> nextStep(QList<WorkOrder> orders)
{
    std::sort(orders.begin(), orders.end(), [](const WorkOrder &a, const WorkOrder &b) { return a.id < b.id; });
    for (WorkOrder &order : orders) {
        if (order.status == WorkOrderStatus::completed)
            continue;
        if (order.status != WorkOrderStatus::inProgress)
            return Step{QStringLiteral("start"), order.id};
        std::sort(order.items.begin(), order.items.end(),
                  [](const WorkOrderItem &a, const WorkOrderItem &b) { return a.id < b.id; });
        for (const WorkOrderItem &item : order.items)
            if (item.status == ItemStatus::pending)
                return Step{QStringLiteral("complete_item"), item.id};
        return Step{QStringLiteral("complete_order"), order.id};
    }
    return std::nullopt;
}

static QCoro::Task<> work(std::shared_ptr<WorkOrderRepositoryImpl> repo, std::shared_ptr<SyncEngine> engine)
{
    for (;;) {
        // Read every time: what a killed run stored is where this one goes on.
        const Result<QList<WorkOrder>> loaded = co_await repo->getMyOrders();
        if (!loaded.isValue()) { // nothing stored yet and the back end is away
            co_await QCoro::sleepFor(std::chrono::milliseconds(100));
            continue;
        }
        const QList<WorkOrder> orders = loaded.valueOrThrow();
        const std::optional<Step> step = nextStep(orders);
        if (!step)
            break;
        const QString id = step->id;
        Result<Unit> stored = Result<Unit>::value(Unit{});
        if (step->operation == QLatin1String("start")) {
            stored = co_await repo->startOrder(id);
        } else if (step->operation == QLatin1String("complete_item")) {
            const QString note = QStringLiteral("nota ") + id;
            const std::optional<QString> notes = note;
            stored = co_await repo->completeItem(id, notes);
        } else {
            stored = co_await repo->completeOrder(id);
        }
        if (stored.isValue())
            say(QStringLiteral("DONE %1 %2").arg(step->operation, id));
        // Paced, so the parent's kills land between changes as well as on them.
        co_await QCoro::sleepFor(std::chrono::milliseconds(150));
    }
    say(QStringLiteral("IDLE"));
    for (;;) { // what waits after a lost answer goes before its back-off
        runDetached(engine->trigger(), engine.get());
        co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool drain = app.arguments().contains(QStringLiteral("--drain"));
    const QString dir = qEnvironmentVariable("BRINDLE_DATA_DIR");
    const EntryOwner owner{QStringLiteral("t-demo-001"), QStringLiteral("101")};
    auto db = std::make_shared<AppDatabase>(openConnection([dir] { return dir; }));
    auto store = std::make_shared<test::InMemorySecureStore>();
    store->values.insert(keys::accessToken, qEnvironmentVariable("BRINDLE_TOKEN"));
    store->values.insert(keys::tenantId, owner.tenantId);
    auto client = createApiClient(QUrl(qEnvironmentVariable("BRINDLE_API_BASE_URL")), store, [](const QString &) {});
    auto local = std::make_shared<WorkOrderLocalDatasource>(db);
    auto remote = std::make_shared<WorkOrderRemoteDatasourceImpl>(client);
    auto repo = std::make_shared<WorkOrderRepositoryImpl>(local, remote, owner.tenantId, owner.userId);
    auto engine = std::make_shared<SyncEngine>(db, std::make_shared<test::FakeConnectivity>(),
                                               std::weak_ptr<UserErrorSink>(), owner);
    engine->setHandler(WorkOrderLocalDatasource::feature, std::make_shared<WorkOrderOutboxHandler>(local, remote));
    if (drain) {
        auto task = test::drainAndExit(db, engine);
        return app.exec();
    }
    engine->start();
    repo->setOnQueued(sendWhenOnline(engine, nullptr, {})); // as the app does
    auto task = work(repo, engine);
    return app.exec();
}
