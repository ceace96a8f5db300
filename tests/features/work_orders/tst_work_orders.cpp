#include "core/async/wait_for.h"
#include "core/network/api_hooks.h"
#include "core/network/api_paths.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "core/database/connection/database_connection.h"
#include "core/sync/sync_engine.h"
#include "features/work_orders/data/work_order_local_datasource.h"
#include "features/work_orders/data/work_order_model.h"
#include "features/work_orders/data/work_order_outbox_handler.h"
#include "features/work_orders/data/work_order_repository_impl.h"
#include "features/work_orders/presentation/work_order_status_style.h"
#include "features/work_orders/presentation/work_orders_bloc.h"
#include "features/work_orders/presentation/work_orders_controller.h"
#include "features/work_orders/work_orders_stack.h"
#include "support/dev_settings.h"
#include "support/fakes.h"
#include "support/keyed_list_walk.h"

#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace brindle;
using namespace std::chrono_literals;

namespace QTest {
template<> inline char *toString(const WorkOrderStatus &s) { return qstrdup(qPrintable(brindle::statusText(s))); }
template<> inline char *toString(const ItemStatus &s) { return qstrdup(qPrintable(brindle::statusText(s))); }
template<> inline char *toString(const WorkOrder &o) { return qstrdup(qPrintable(o.toString())); }
template<> inline char *toString(const std::optional<QString> &v)
{
    const QByteArray text = v ? v->toUtf8() : QByteArrayLiteral("none");
    return qstrdup(text.constData());
}
} // namespace QTest

namespace {

const QString tenant = QStringLiteral("t-demo-001");
const QString user = QStringLiteral("101");
const EntryOwner me{tenant, user};

// A real SQLite file, the in-app back end with short delays, and the repository of one user.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<WorkOrderLocalDatasource> local;
    std::shared_ptr<WorkOrderRemoteDatasourceMock> remote = std::make_shared<WorkOrderRemoteDatasourceMock>(5ms, 2ms);
    std::shared_ptr<WorkOrderRemoteDatasource> backEnd; // the in-app one unless given
    std::shared_ptr<WorkOrderRepositoryImpl> repository;
    std::shared_ptr<WorkOrderUseCases> useCases;

    explicit Fixture(std::shared_ptr<WorkOrderRemoteDatasource> served = nullptr)
        : backEnd(served ? std::move(served) : remote)
    {
        const QString path = dir.path();
        db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        local = std::make_shared<WorkOrderLocalDatasource>(db);
        repository = std::make_shared<WorkOrderRepositoryImpl>(local, backEnd, tenant, user);
        useCases = std::make_shared<WorkOrderUseCases>(repository);
    }
    ~Fixture()
    {
        waitForTask(repository->settle());
        waitForTask(db->close());
    }

    std::vector<OutboxTableData> outbox() { return waitForTask(db->outboxTable().select({}, OrderBy{QStringLiteral("id")})); }
    QList<WorkOrder> load()
    {
        const auto result = waitForTask(useCases->getMyOrders());
        if (result.isFailure())
            qWarning() << result.failureValue().message();
        return result.isFailure() ? QList<WorkOrder>{} : result.valueOrThrow();
    }
    WorkOrder stored(const QString &id)
    {
        for (const WorkOrder &order : waitForTask(local->getByUser(tenant, user)))
            if (order.id == id)
                return order;
        return {};
    }
    // Loads the list (which refreshes it from the back end behind it) and waits for that refresh.
    void loadAndRefresh()
    {
        QSignalSpy refreshed(repository.get(), &WorkOrderRepositoryImpl::refreshed);
        load();
        QTRY_VERIFY(!refreshed.isEmpty()); // it may have finished while the load was awaited
    }
    std::shared_ptr<SyncEngine> engine(const QString &owner = user)
    {
        auto e = std::make_shared<SyncEngine>(db, std::make_shared<test::FakeConnectivity>(), std::weak_ptr<UserErrorSink>(),
                                              EntryOwner{tenant, owner});
        e->setHandler(WorkOrderLocalDatasource::feature, std::make_shared<WorkOrderOutboxHandler>(local, backEnd));
        return e;
    }
};

WorkOrder order(const QString &id, const QDateTime &due, QList<WorkOrderItem> items = {},
                WorkOrderStatus status = WorkOrderStatus::pending)
{
    return WorkOrder{id, tenant, QStringLiteral("Orden ") + id, QStringLiteral("s1"), user, status, due, std::nullopt, items};
}

WorkOrderItem item(const QString &orderId, const QString &id, ItemStatus status = ItemStatus::pending)
{
    return WorkOrderItem{id, orderId, QStringLiteral("Ítem ") + id, 1, status, std::nullopt};
}

QJsonObject payloadOf(const OutboxTableData &entry)
{
    return QJsonDocument::fromJson(entry.payload.toUtf8()).object();
}

QJsonObject withoutChangeId(const OutboxTableData &entry)
{
    QJsonObject payload = payloadOf(entry);
    payload.remove(QStringLiteral("change_id"));
    return payload;
}

// The installer's orders as the development back end serves them, over HTTP, with the in-app
// back end behind it for a back end without the routes.
struct Served {
    dev::DevServer server{test::plainDevSettings()};
    std::shared_ptr<WorkOrderRemoteDatasourceMock> inApp = std::make_shared<WorkOrderRemoteDatasourceMock>(5ms, 2ms);
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<WorkOrderRemoteDatasourceChoice> choice;

    Served()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        server.start();
        auto keys = std::make_shared<test::InMemorySecureStore>();
        keys->values.insert(keys::accessToken, server.issueToken(*server.store().userByName("trabajador")));
        keys->values.insert(keys::tenantId, tenant);
        client = createApiClient(server.baseUrl(), keys, [](const QString &) {});
        choice = std::make_shared<WorkOrderRemoteDatasourceChoice>(std::make_shared<WorkOrderRemoteDatasourceImpl>(client),
                                                                   inApp, tenant, user);
    }
    dev::WorkOrder order(const QString &id) { return *server.store().workOrder(tenant, id); }
    int changesMade() { return int(server.store().changeAnswersOf(tenant).size()); }
};

// The in-app back end, with a fetch that takes its copy and then waits while `hold` is set.
class HeldFetch final : public WorkOrderRemoteDatasource {
public:
    std::shared_ptr<WorkOrderRemoteDatasourceMock> inner = std::make_shared<WorkOrderRemoteDatasourceMock>(5ms, 2ms);
    bool hold = false;
    bool copied = false; // the held fetch has taken its copy

    QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) override
    {
        const QList<WorkOrder> copy = co_await inner->getMyOrders(tenantId, userId);
        copied = true;
        while (hold)
            co_await QCoro::sleepFor(5ms);
        co_return copy;
    }
    QCoro::Task<> startOrder(QString orderId, QString changeId) override
    {
        return inner->startOrder(orderId, changeId);
    }
    QCoro::Task<> completeItem(QString orderId, QString itemId, std::optional<QString> notes, QString changeId) override
    {
        return inner->completeItem(orderId, itemId, notes, changeId);
    }
    QCoro::Task<> completeOrder(QString orderId, QString changeId) override
    {
        return inner->completeOrder(orderId, changeId);
    }
    QCoro::Task<> reportBlockage(QString orderId, QString reason, QString changeId) override
    {
        return inner->reportBlockage(orderId, reason, changeId);
    }
};

// Passes until the queue is empty or `passes` have run.
void drain(SyncEngine &engine, Fixture &f, int passes = 6)
{
    for (int i = 0; i < passes && !f.outbox().empty(); ++i)
        waitForTask(engine.trigger());
}

} // namespace

class TstWorkOrders : public QObject {
    Q_OBJECT
private slots:
    void derivedCounts_data()
    {
        QTest::addColumn<int>("installed");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("all");
        QTest::newRow("no items") << 0 << 0 << false;
        QTest::newRow("2 of 3") << 2 << 3 << false;
        QTest::newRow("3 of 3") << 3 << 3 << true;
    }
    void derivedCounts()
    {
        QFETCH(int, installed);
        QFETCH(int, total);
        QFETCH(bool, all);
        WorkOrder o = order(QStringLiteral("w"), QDateTime::currentDateTime());
        for (int i = 0; i < total; ++i)
            o.items << item(o.id, QString::number(i), i < installed ? ItemStatus::installed : ItemStatus::pending);
        QCOMPARE(o.installedCount(), installed);
        QCOMPARE(o.allItemsInstalled(), all);
    }

    void statusTextsAndStyles()
    {
        QCOMPARE(WorkOrderModel::statusFrom(QStringLiteral("in_progress")), WorkOrderStatus::inProgress);
        QCOMPARE(WorkOrderModel::statusFrom(QStringLiteral("IN_PROGRESS")), WorkOrderStatus::pending);
        QCOMPARE(WorkOrderModel::itemStatusFrom(QStringLiteral("done")), ItemStatus::pending);
        QCOMPARE(statusText(WorkOrderStatus::inProgress), QStringLiteral("WorkOrderStatus.inProgress"));
        QCOMPARE(workOrderStatusStyle(WorkOrderStatus::blocked),
                 (WorkOrderStatusStyle{QStringLiteral("blocked"), QStringLiteral("Bloqueada")}));
        QCOMPARE(workOrderStatusStyle(WorkOrderStatus::inProgress).label, QStringLiteral("En progreso"));
    }

    // What the device stores and reads back.
    void localStore()
    {
        Fixture f;
        QVERIFY(waitForTask(f.local->getByUser(tenant, user)).isEmpty());

        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()); // stored to the second
        // Stored latest first; the order's own tenant differs from the store's.
        WorkOrder late = order(QStringLiteral("late"), now.addDays(3), {item(QStringLiteral("late"), QStringLiteral("l1"))});
        WorkOrder early = order(QStringLiteral("early"), now.addDays(1), {}, WorkOrderStatus::inProgress);
        waitForTask(f.local->upsertAll({late, early}, me));
        WorkOrder foreign = order(QStringLiteral("foreign"), now.addDays(5), {item(QStringLiteral("foreign"), QStringLiteral("f1"))});
        foreign.tenantId = QStringLiteral("t-other");
        waitForTask(f.local->upsertAll({foreign}, me));

        const QList<WorkOrder> mine = waitForTask(f.local->getByUser(tenant, user));
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine[0].id, QStringLiteral("early"));
        QCOMPARE(mine[1], late);
        const auto foreignItem = waitForTask(f.db->workOrderItemsTable().getSingle(Where().eq("id", "f1")));
        QCOMPARE(foreignItem.tenantId, tenant); // the store's tenant, not the order's

        // The back end's pending replaces a stored in_progress.
        waitForTask(f.local->upsertAll({early.withStatus(WorkOrderStatus::pending)}, me));
        QCOMPARE(f.stored(QStringLiteral("early")).status, WorkOrderStatus::pending);

        // A status nobody knows reads as pending.
        WorkOrdersTableCompanion odd;
        odd.status = QStringLiteral("archivada");
        waitForTask(f.db->workOrdersTable().update(Where().eq("id", "late"), odd));
        QCOMPARE(f.stored(QStringLiteral("late")).status, WorkOrderStatus::pending);

        // Installing without notes clears earlier notes.
        waitForTask(f.local->setItemInstalled(me, QStringLiteral("l1"), QStringLiteral("primera")));
        QCOMPARE(f.stored(QStringLiteral("late")).items[0].notes, std::optional<QString>(QStringLiteral("primera")));
        waitForTask(f.local->setItemInstalled(me, QStringLiteral("l1"), std::nullopt));
        const WorkOrderItem cleared = f.stored(QStringLiteral("late")).items[0];
        QCOMPARE(cleared.status, ItemStatus::installed);
        QCOMPARE(cleared.notes, std::nullopt);
    }

    void firstLoadFetchesTheSeed()
    {
        Fixture f;
        const QList<WorkOrder> orders = f.load();
        QCOMPARE(orders.size(), 3);
        QCOMPARE(orders[0].id, QStringLiteral("wo1"));
        QCOMPARE(orders[1].id, QStringLiteral("wo2"));
        QCOMPARE(orders[2].id, QStringLiteral("wo3"));
        QCOMPARE(orders[1].status, WorkOrderStatus::inProgress);
        QCOMPARE(orders[1].installedCount(), 1);
        QCOMPARE(orders[1].items.size(), 3);
        QCOMPARE(orders[0].tenantId, tenant);
        QCOMPARE(orders[0].assignedToId, user);
        QVERIFY(f.outbox().empty());
    }

    // Each change: the local row and exactly one outbox entry, or a rule's failure and nothing.
    void changesAndRules()
    {
        Fixture f;
        const QList<WorkOrder> orders = f.load();

        auto refused = waitForTask(f.useCases->completeOrder(orders[0]));
        QVERIFY(refused.isFailure());
        QCOMPARE(refused.failureValue().kind(), Failure::Kind::WorkOrder);
        QCOMPARE(refused.failureValue().message(), QStringLiteral("Instala todos los ítems antes de completar la orden"));
        auto blank = waitForTask(f.useCases->reportBlockage(QStringLiteral("wo3"), QStringLiteral("  \t ")));
        QCOMPARE(blank.failureValue().message(), QStringLiteral("El motivo del bloqueo es obligatorio"));
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::pending);

        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo1"))).isFailure());
        QVERIFY(!waitForTask(f.useCases->completeItem(QStringLiteral("wo1-i1"), std::nullopt)).isFailure());
        QVERIFY(!waitForTask(f.useCases->reportBlockage(QStringLiteral("wo3"), QStringLiteral("  Sin acceso al edificio "))).isFailure());

        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::inProgress);
        QCOMPARE(f.stored(QStringLiteral("wo1")).items[0].status, ItemStatus::installed);
        QCOMPARE(f.stored(QStringLiteral("wo1")).items[0].notes, std::nullopt);
        QCOMPARE(f.stored(QStringLiteral("wo3")).status, WorkOrderStatus::blocked);

        const auto entries = f.outbox();
        QCOMPARE(entries.size(), size_t(3));
        for (const auto &e : entries)
            QCOMPARE(e.feature, QStringLiteral("work_orders"));
        // Each change carries an id of its own, by which the back end makes it once.
        QSet<QString> changeIds;
        for (const auto &e : entries) {
            const QString id = payloadOf(e).value(QStringLiteral("change_id")).toString();
            QVERIFY(!QUuid::fromString(id).isNull());
            changeIds.insert(id);
        }
        QCOMPARE(changeIds.size(), 3);
        QCOMPARE(entries[0].operation, QStringLiteral("start"));
        QCOMPARE(withoutChangeId(entries[0]), (QJsonObject{{"id", "wo1"}}));
        QCOMPARE(entries[1].operation, QStringLiteral("complete_item"));
        QVERIFY(payloadOf(entries[1]).contains(QStringLiteral("notes")));
        QVERIFY(payloadOf(entries[1]).value(QStringLiteral("notes")).isNull());
        QCOMPARE(entries[2].operation, QStringLiteral("report_blockage"));
        QCOMPARE(withoutChangeId(entries[2]), (QJsonObject{{"id", "wo3"}, {"reason", "Sin acceso al edificio"}}));
    }

    // A note or a reason longer than the back end takes is refused before it is queued, by the
    // dialog's controller (which keeps the dialog and its text) and by the use cases; one at the
    // limit goes.
    void textsBeyondTheBackEndsLimitsAreRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString longest(2000, u'n');
        QTest::newRow("notes at the limit") << "notes" << longest << "";
        QTest::newRow("notes beyond") << "notes" << longest + u'n' << "Las notas admiten hasta 2000 caracteres";
        QTest::newRow("reason at the limit, blanks around") << "reason" << "  " + longest + " " << "";
        QTest::newRow("reason beyond") << "reason" << longest + u'n'
                                       << "El motivo del bloqueo admite hasta 2000 caracteres";
    }
    void textsBeyondTheBackEndsLimitsAreRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        Fixture f;
        f.load();
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo1"))).isFailure());
        const size_t queued = f.outbox().size();

        auto bloc = std::make_shared<WorkOrdersBloc>(f.useCases);
        WorkOrderDetailController detail(bloc, QStringLiteral("wo1"), {});
        const QString told = change == QLatin1String("notes") ? detail.install(QStringLiteral("wo1-i1"), text)
                                                              : detail.reportBlockage(text);
        QCOMPARE(told, refusal);
        const Result<Unit> done = change == QLatin1String("notes")
                                      ? waitForTask(f.useCases->completeItem(QStringLiteral("wo1-i2"), text))
                                      : waitForTask(f.useCases->reportBlockage(QStringLiteral("wo3"), text));
        QCOMPARE(done.isFailure() ? done.failureValue().message() : QString(), refusal);
        QTRY_COMPARE(f.outbox().size(), queued + (refusal.isEmpty() ? 2 : 0));
        waitForTask(bloc->close());
    }

    // Two taps on one change while the first is being written queue it once.
    void doubleTapQueuesOnce()
    {
        Fixture f;
        f.load();
        auto first = f.useCases->startOrder(QStringLiteral("wo1"));
        auto second = f.useCases->startOrder(QStringLiteral("wo1"));
        QVERIFY(!waitForTask(std::move(first)).isFailure());
        QVERIFY(!waitForTask(std::move(second)).isFailure());
        QCOMPARE(f.outbox().size(), size_t(1));
        // Once written, the same change can be asked for again.
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo1"))).isFailure());
        QCOMPARE(f.outbox().size(), size_t(2));
    }

    // The change and its entry go together: a failing entry leaves the order as it was.
    void failingOutboxWritesNothing()
    {
        Fixture f;
        f.load();
        waitForTask(f.db->customStatement(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON outbox_table BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        const auto result = waitForTask(f.useCases->startOrder(QStringLiteral("wo1")));
        QVERIFY(result.isFailure());
        QCOMPARE(result.failureValue().kind(), Failure::Kind::Cache);
        QCOMPARE(result.failureValue().message(), messages::storageFailed); // in the user's words
        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::pending);
        QVERIFY(f.outbox().empty());
    }

    // A refresh never undoes a change still queued; after the drain the back end has it too.
    void refreshKeepsQueuedChanges()
    {
        Fixture f;
        f.load();
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo1"))).isFailure());
        QVERIFY(!waitForTask(f.useCases->completeItem(QStringLiteral("wo2-i2"), QStringLiteral("ok"))).isFailure());
        // A local change without an entry is the back end's to overwrite.
        waitForTask(f.local->setOrderStatus(me, QStringLiteral("wo3"), WorkOrderStatus::completed));

        f.loadAndRefresh();
        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::inProgress);
        QCOMPARE(f.stored(QStringLiteral("wo2")).items[1].status, ItemStatus::installed);
        QCOMPARE(f.stored(QStringLiteral("wo2")).items[1].notes, std::optional<QString>(QStringLiteral("ok")));
        QCOMPARE(f.stored(QStringLiteral("wo3")).status, WorkOrderStatus::pending);

        // Another user's session leaves these entries alone.
        auto other = f.engine(QStringLiteral("102"));
        waitForTask(other->trigger());
        QCOMPARE(f.outbox().size(), size_t(2));
        QVERIFY(f.remote->received().isEmpty());
        waitForTask(other->dispose());

        auto engine = f.engine();
        waitForTask(engine->trigger());
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.remote->received(), (QStringList{"start wo1", "complete_item wo2-i2"}));
        waitForTask(engine->dispose());

        f.loadAndRefresh();
        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::inProgress);
        QCOMPARE(f.stored(QStringLiteral("wo2")).items[1].notes, std::optional<QString>(QStringLiteral("ok")));
    }

    // Two users of one device get the same order ids: each keeps a copy of their own. A's
    // installed item stays A's (B's list shows it pending, without A's notes), B's session never
    // sends it, and A's does.
    void eachUserKeepsTheirOwnCopy()
    {
        Fixture f;
        f.load();
        QVERIFY(!waitForTask(f.useCases->completeItem(QStringLiteral("wo2-i2"), QStringLiteral("de A"))).isFailure());
        const QString other = QStringLiteral("102");
        auto theirs = std::make_shared<WorkOrderRepositoryImpl>(f.local, f.remote, tenant, other);
        const auto loaded = waitForTask(theirs->getMyOrders());
        QVERIFY(loaded.isValue());
        waitForTask(theirs->settle());
        QStringList theirItem;
        for (const WorkOrder &order : waitForTask(f.local->getByUser(tenant, other)))
            for (const WorkOrderItem &it : order.items)
                if (it.id == QLatin1String("wo2-i2"))
                    theirItem << statusText(it.status) << it.notes.value_or(QStringLiteral("-"));
        QCOMPARE(theirItem, (QStringList{statusText(ItemStatus::pending), QStringLiteral("-")}));
        QCOMPARE(f.stored(QStringLiteral("wo2")).items[1].notes, std::optional<QString>(QStringLiteral("de A")));

        auto bEngine = f.engine(other);
        waitForTask(bEngine->trigger());
        QVERIFY(f.remote->received().isEmpty());
        waitForTask(bEngine->dispose());
        auto aEngine = f.engine();
        waitForTask(aEngine->trigger());
        QCOMPARE(f.remote->received(), QStringList{"complete_item wo2-i2"});
        waitForTask(aEngine->dispose());
    }

    // Entries that cannot be read are set aside; the rest drain. One set aside is never sent, so
    // it holds nothing of its order against the back end's copy at the next refresh.
    void unreadableEntriesAreSetAside()
    {
        Fixture f;
        f.load();
        test::queueEntry(*f.db, WorkOrderLocalDatasource::feature, QStringLiteral("report_blockage"), QJsonObject{{"id", "wo1"}}, me);
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo2"))).isFailure());
        auto engine = f.engine();
        waitForTask(engine->trigger());
        const auto left = f.outbox();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0].status, QStringLiteral("set_aside"));
        QCOMPARE(f.remote->received(), QStringList{"start wo2"});
        waitForTask(engine->dispose());

        waitForTask(f.local->setOrderStatus(me, QStringLiteral("wo1"), WorkOrderStatus::blocked));
        f.loadAndRefresh();
        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::pending);
    }

    // Each change reaches the back end once: also when its answer is lost after the back end made
    // it, and also an entry queued before changes carried an id.
    void theBackEndMakesEachChangeOnce()
    {
        Served b;
        Fixture f(b.choice);
        const QList<WorkOrder> orders = f.load();
        QStringList ids;
        for (const WorkOrder &o : orders)
            ids << o.id + QLatin1Char(' ') + QString::number(o.installedCount()) + QLatin1Char('/') +
                       QString::number(o.items.size());
        QCOMPARE(ids, (QStringList{"ot-1001 0/3", "ot-1002 1/3", "ot-1003 0/2"}));
        QCOMPARE(orders[1].status, WorkOrderStatus::inProgress);

        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("ot-1001"))).isFailure());
        QVERIFY(!waitForTask(f.useCases->completeItem(QStringLiteral("ot-1001-1"), QStringLiteral("nota"))).isFailure());
        test::queueEntry(*f.db, WorkOrderLocalDatasource::feature, QStringLiteral("start"), QJsonObject{{"id", "ot-1003"}}, me);
        b.server.dropConnections(ApiPaths::workOrderItemDone(QStringLiteral("ot-1001"), QStringLiteral("ot-1001-1")), 1);
        b.server.dropConnections(ApiPaths::workOrderChange(QStringLiteral("ot-1003"), "start"), 1);

        auto engine = f.engine();
        drain(*engine, f);
        QVERIFY(f.outbox().empty());
        QCOMPARE(b.order(QStringLiteral("ot-1001")).status, QStringLiteral("in_progress"));
        QVERIFY(b.order(QStringLiteral("ot-1001")).items[0].installed);
        QCOMPARE(b.order(QStringLiteral("ot-1001")).items[0].notes, std::optional<QString>(QStringLiteral("nota")));
        QCOMPARE(b.order(QStringLiteral("ot-1003")).status, QStringLiteral("in_progress"));
        QCOMPARE(b.changesMade(), 3);
        QVERIFY(b.inApp->received().isEmpty());
        waitForTask(engine->dispose());
    }

    // A change the back end refuses for good leaves the queue and shows on its order with the
    // back end's reason, until the next change of that order.
    void aRefusalShowsOnItsOrder()
    {
        Served b;
        Fixture f(b.choice);
        f.load();
        dev::WorkOrder elsewhere = b.order(QStringLiteral("ot-1002")); // completed from another device
        for (dev::WorkOrderItem &i : elsewhere.items)
            i.installed = true;
        elsewhere.status = QStringLiteral("completed");
        b.server.store().saveWorkOrder(elsewhere);

        QVERIFY(!waitForTask(f.useCases->reportBlockage(QStringLiteral("ot-1002"), QStringLiteral("Falta material"))).isFailure());
        auto engine = f.engine();
        drain(*engine, f);
        QVERIFY(f.outbox().empty());
        QCOMPARE(f.stored(QStringLiteral("ot-1002")).refusal, std::optional<QString>(QStringLiteral("La orden ya está completada")));
        QCOMPARE(b.order(QStringLiteral("ot-1002")).status, QStringLiteral("completed"));
        QCOMPARE(f.stored(QStringLiteral("ot-1002")).status, WorkOrderStatus::completed); // the back end's copy, not "blocked"

        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("ot-1002"))).isFailure());
        QCOMPARE(f.stored(QStringLiteral("ot-1002")).refusal, std::nullopt);
        waitForTask(engine->dispose());
    }

    // A back end that has served this user's orders and then answers "no such route" (a proxy,
    // a deploy) is not replaced by the in-app one: no demo orders, and a queued change waits,
    // uncounted, until the back end answers again.
    void aServingBackEndIsNeverReplaced()
    {
        Served b;
        Fixture f(b.choice);
        b.choice->setInAppAllowed([local = f.local] { return holdsOnlyInAppOrders(local, me); });
        // orders from an earlier session
        const auto earlier = std::make_shared<WorkOrderRemoteDatasourceImpl>(b.client);
        waitForTask(f.local->upsertAll(waitForTask(earlier->getMyOrders(tenant, user)), me));
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("ot-1003"))).isFailure());

        b.server.forceStatus(ApiPaths::myWorkOrders, 404, 1000);
        auto engine = f.engine();
        drain(*engine, f, 4);
        const auto waiting = f.outbox();
        QCOMPARE(waiting.size(), size_t(1));
        QCOMPARE(waiting[0].attempts, 0);
        QVERIFY(b.inApp->received().isEmpty());
        f.loadAndRefresh();
        QVERIFY(f.stored(QStringLiteral("wo1")).id.isEmpty()); // no demo order came in

        b.server.clearFaults();
        drain(*engine, f);
        QVERIFY(f.outbox().empty());
        QCOMPARE(b.order(QStringLiteral("ot-1003")).status, QStringLiteral("in_progress"));
        waitForTask(engine->dispose());
    }

    // A change made while a refresh's copy is on its way, and delivered before that copy is
    // stored, is not undone by it.
    void aRefreshKeepsAChangeDeliveredMeanwhile()
    {
        auto held = std::make_shared<HeldFetch>();
        Fixture f(held);
        f.load();
        held->hold = true;
        held->copied = false;
        QSignalSpy refreshed(f.repository.get(), &WorkOrderRepositoryImpl::refreshed);
        f.load(); // the stored list, and a refresh behind it
        QTRY_VERIFY(held->copied);
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo1"))).isFailure());
        auto engine = f.engine();
        drain(*engine, f);
        QVERIFY(f.outbox().empty()); // delivered: nothing queued holds the row any more
        held->hold = false;
        QTRY_VERIFY(!refreshed.isEmpty());
        QCOMPARE(f.stored(QStringLiteral("wo1")).status, WorkOrderStatus::inProgress);
        waitForTask(engine->dispose());
    }

    // A back end without the routes: the in-app orders, and the changes go to the in-app back end.
    void aBackEndWithoutTheRoutes()
    {
        Served b;
        b.server.forceStatus(ApiPaths::myWorkOrders, 404, 1);
        Fixture f(b.choice);
        QCOMPARE(f.load().value(0).id, QStringLiteral("wo1"));
        QVERIFY(!waitForTask(b.choice->offered()));
        QVERIFY(!waitForTask(f.useCases->startOrder(QStringLiteral("wo1"))).isFailure());
        auto engine = f.engine();
        drain(*engine, f);
        QVERIFY(f.outbox().empty());
        QCOMPARE(b.inApp->received(), QStringList{"start wo1"});
        QCOMPARE(b.changesMade(), 0);
        waitForTask(engine->dispose());
    }

    // A change queued before the list was read this session (an earlier session's) still asks
    // first whether the back end serves work orders, so a missing route is not a refusal.
    void aQueuedChangeFirstAsksWhereItGoes()
    {
        Served b;
        b.server.forceStatus(ApiPaths::myWorkOrders, 404, 1);
        Fixture f(b.choice);
        waitForTask(f.local->upsertAll(WorkOrderRemoteDatasourceMock::seed(tenant, user, QDateTime::currentDateTime()), me));
        test::queueEntry(*f.db, WorkOrderLocalDatasource::feature, QStringLiteral("start"), QJsonObject{{"id", "wo1"}}, me);
        auto engine = f.engine();
        drain(*engine, f);
        QVERIFY(f.outbox().empty());
        QCOMPARE(b.inApp->received(), QStringList{"start wo1"});
        waitForTask(engine->dispose());
    }

    // The back end's order as the app reads it; what it cannot read is refused whole.
    void readingAnOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("read"); // "" when refused
        const QByteArray good = R"({"id":"o1","title":"T","site_id":"s1","assigned_to_id":101,"status":"in_progress",
            "due_date":"2026-12-20T15:00:00Z","notes":null,"items":[{"id":"i1","work_order_id":"o1","description":"D",
            "quantity":2,"status":"installed","notes":"ok"}]})";
        QTest::newRow("good") << good << "o1 101 inProgress 1/1 i1x2 ok";
        const auto with = [&](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
        QTest::newRow("unknown status") << with(R"("in_progress")", R"("archived")") << "";
        QTest::newRow("item of another order") << with(R"("work_order_id":"o1")", R"("work_order_id":"o2")") << "";
        QTest::newRow("fractional quantity") << with(R"("quantity":2)", R"("quantity":2.5)") << "";
        QTest::newRow("negative quantity") << with(R"("quantity":2)", R"("quantity":-1)") << "";
        QTest::newRow("huge quantity") << with(R"("quantity":2)", R"("quantity":1e300)") << "";
        QTest::newRow("no due date") << with(R"("due_date":"2026-12-20T15:00:00Z",)", "") << "";
        QTest::newRow("items not a list") << with(R"("items":[)", R"("items":{"a":[)").replace("]}", "]}}") << "";
        QTest::newRow("empty notes are none") << with(R"("notes":"ok")", R"("notes":"")") << "o1 101 inProgress 1/1 i1x2 -";
    }
    void readingAnOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, read);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QVERIFY(!object.isEmpty());
        const std::optional<WorkOrder> order = WorkOrderModel::fromJson(object, tenant);
        QString got;
        if (order) {
            const WorkOrderItem &i = order->items.value(0);
            got = QStringLiteral("%1 %2 %3 %4/%5 %6x%7 %8")
                      .arg(order->id, order->assignedToId, statusText(order->status).section(u'.', 1))
                      .arg(order->installedCount())
                      .arg(order->items.size())
                      .arg(i.id)
                      .arg(i.quantity)
                      .arg(i.notes.value_or(QStringLiteral("-")));
            QCOMPARE(order->tenantId, tenant);
        }
        QCOMPARE(got, read);
    }

    // Completion works only on an order of the loaded list; every change passes through a load.
    void blocFlow()
    {
        Fixture f;
        auto bloc = std::make_shared<WorkOrdersBloc>(f.useCases);
        QStringList seen;
        connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] { seen << kindOf(bloc->state()); });

        bloc->add(WorkOrdersOrderCompleted{QStringLiteral("wo2")});
        QTest::qWait(20);
        QVERIFY(std::holds_alternative<WorkOrdersInitial>(bloc->state()));

        bloc->add(WorkOrdersLoadRequested{});
        QTRY_VERIFY(std::holds_alternative<WorkOrdersLoaded>(bloc->state()));
        seen.clear();
        bloc->add(WorkOrdersOrderCompleted{QStringLiteral("nope")});
        QTest::qWait(20);
        QVERIFY(seen.isEmpty());

        bloc->add(WorkOrdersOrderCompleted{QStringLiteral("wo2")}); // 1 of 3 installed
        QTRY_VERIFY(std::holds_alternative<WorkOrdersError>(bloc->state()));
        QCOMPARE(std::get<WorkOrdersError>(bloc->state()).message,
                 QStringLiteral("Instala todos los ítems antes de completar la orden"));

        seen.clear();
        bloc->add(WorkOrdersStartRequested{QStringLiteral("wo1")});
        QTRY_VERIFY(std::holds_alternative<WorkOrdersLoaded>(bloc->state()));
        QCOMPARE(seen, (QStringList{"loading", "loaded"}));
        QCOMPARE(std::get<WorkOrdersLoaded>(bloc->state()).find(QStringLiteral("wo1"))->status, WorkOrderStatus::inProgress);
        waitForTask(bloc->close());
    }

    // The orders and an order's items stay consistent models through every kind of reload.
    void workOrderListModel_data() { test::keyedListSteps(); }
    void workOrderListModel()
    {
        WorkOrderListModel model;
        test::walkKeyedList(model, &WorkOrderListModel::setOrders,
                            [](const QString &id, const QString &title) { return WorkOrderRow{.orderId = id, .title = title}; },
                            WorkOrderListModel::OrderIdRole, WorkOrderListModel::TitleRole);
    }
    void workOrderItemListModel_data() { test::keyedListSteps(); }
    void workOrderItemListModel()
    {
        WorkOrderItemListModel model;
        test::walkKeyedList(model, &WorkOrderItemListModel::setItems,
                            [](const QString &id, const QString &text) { return WorkOrderItemRow{.itemId = id, .description = text}; },
                            WorkOrderItemListModel::ItemIdRole, WorkOrderItemListModel::DescriptionRole);
    }
};

QTEST_GUILESS_MAIN(TstWorkOrders)
#include "tst_work_orders.moc"
