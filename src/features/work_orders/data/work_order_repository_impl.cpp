/*
 * Serves one user's orders from the device store and asks the back end only for the list.
 * getMyOrders answers with stored rows and starts refresh behind them, or waits for the remote
 * list when nothing is stored. The four public changes all go through change, which hands the row
 * update and its queue entry to the local datasource. refresh and change share m_refreshing and
 * m_changedMeanwhile, so that a fetched copy does not undo a change made while it was on its way.
 * After an await, members are touched only through a checked QPointer.
 */
#include "features/work_orders/data/work_order_repository_impl.h"

#include "core/async/detached.h"
#include "core/error/guard.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QUuid>

namespace brindle {

WorkOrderRepositoryImpl::WorkOrderRepositoryImpl(std::shared_ptr<WorkOrderLocalDatasource> local,
                                                 std::shared_ptr<WorkOrderRemoteDatasource> remote, QString tenantId,
                                                 QString userId)
    : m_local(std::move(local)), m_remote(std::move(remote)), m_tenantId(std::move(tenantId)), m_userId(std::move(userId))
{
}

QCoro::Task<Result<QList<WorkOrder>>> WorkOrderRepositoryImpl::getMyOrders()
{
    // Copied into locals because the repository may be destroyed while this coroutine is
    // suspended; the shared pointers keep both data sources alive until it ends.
    auto local = m_local;
    auto remote = m_remote;
    const QString tenantId = m_tenantId;
    const QString userId = m_userId;
    QPointer<WorkOrderRepositoryImpl> self(this);
    // The captures live in the lambda object, not in its coroutine's frame, so the lambda is a
    // named local that lasts until guard has been awaited.
    auto read = [local, remote, tenantId, userId, self]() -> QCoro::Task<QList<WorkOrder>> {
        QList<WorkOrder> stored = co_await local->getByUser(tenantId, userId);
        if (!stored.isEmpty()) {
            // A QCoro task runs at once up to its first suspension, so refresh has set
            // m_refreshing before this call returns and a second load sees it.
            if (self && !self->m_refreshing)
                runDetached(self->refresh(), self.data());
            co_return stored;
        }
        const QList<WorkOrder> fetched = co_await remote->getMyOrders(tenantId, userId);
        const EntryOwner owner{tenantId, userId}; // named: GCC 12 destroys a temporary of an await twice
        // No stored row was found for this user, so no id is named as one to keep its local
        // values.
        const WorkOrderLocalDatasource::Held nothingMore;
        co_await local->upsertAll(fetched, owner, nothingMore);
        QList<WorkOrder> again = co_await local->getByUser(tenantId, userId);
        co_return again;
    };
    Result<QList<WorkOrder>> result = co_await guard(read);
    // Reading the orders is a fetch, wherever it failed.
    if (result.isFailure() && result.failureValue().kind() == Failure::Kind::Cache)
        co_return Result<QList<WorkOrder>>::failure(Failure::server(result.failureValue().message()));
    co_return result;
}

QCoro::Task<> WorkOrderRepositoryImpl::settle()
{
    // The flag is tested again after each signal, because a new refresh may have begun or the
    // repository may be gone by the time this resumes.
    QPointer<WorkOrderRepositoryImpl> self(this);
    while (self && self->m_refreshing)
        co_await qCoro(self.data(), &WorkOrderRepositoryImpl::refreshed);
}

QCoro::Task<> WorkOrderRepositoryImpl::refresh()
{
    m_refreshing = true;
    auto local = m_local;
    auto remote = m_remote;
    const QString tenantId = m_tenantId;
    const QString userId = m_userId;
    // Emptied before the queue is read: changes queued earlier come from queued(), later ones are
    // added by change() while m_refreshing is set.
    m_changedMeanwhile.clear();
    QPointer<WorkOrderRepositoryImpl> self(this);
    auto fetchAndStore = [local, remote, tenantId, userId, self]() -> QCoro::Task<> {
        const EntryOwner owner{tenantId, userId};
        // A change queued now, or made while the copy is on its way, may be delivered before the
        // copy is stored, and the copy may predate it: such rows keep their local values.
        WorkOrderLocalDatasource::Held held = co_await local->queued(owner);
        const QList<WorkOrder> fetched = co_await remote->getMyOrders(tenantId, userId);
        // Read only after the fetch, to include changes made during it. The set does not tell
        // order ids from item ids, so it goes into both lists.
        if (self) {
            held.orders += self->m_changedMeanwhile;
            held.items += self->m_changedMeanwhile;
        }
        co_await local->upsertAll(fetched, owner, held);
    };
    // A failure ends here as a log line; the caller has already been given the stored list.
    const Result<Unit> done = co_await guard(fetchAndStore);
    if (done.isFailure()) // the list already shown stands
        qInfo().noquote() << "work orders: background refresh failed:" << done.failureValue().message();
    if (self) {
        // Cleared before the signal, because settle() tests the flag when it wakes and would
        // otherwise wait for another refresh.
        self->m_refreshing = false;
        Q_EMIT self->refreshed();
    }
}

QCoro::Task<Result<Unit>> WorkOrderRepositoryImpl::change(QString key, std::function<void(Transaction &)> step,
                                                          QString operation, QJsonObject payload)
{
    // The key is the operation and the id, such as "start 7", so "complete_order 7" is not held up
    // by it. A repeat is answered as a success although it writes nothing itself.
    if (m_writing.contains(key))
        co_return Result<Unit>::value(Unit{});
    // Entered before the first await, so a second call arriving while the write is suspended finds
    // the key. The id is likewise noted for the refresh before the write begins: "complete_item
    // 42" gives "42", and an id with spaces stays whole.
    m_writing.insert(key);
    if (m_refreshing)
        m_changedMeanwhile.insert(key.section(QLatin1Char(' '), 1, -1)); // the order's or the item's id
    // The back end makes a change once per id, however often a lost answer makes it come again.
    payload.insert(QStringLiteral("change_id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    auto local = m_local;
    QPointer<WorkOrderRepositoryImpl> self(this);
    const EntryOwner owner = this->owner();
    auto write = [local, owner, step, operation, payload]() -> QCoro::Task<> {
        co_await local->change(owner, step, operation, payload);
    };
    const Result<Unit> done = co_await guard(write, Origin::Device);
    // The key is released after a failure too, so the user can try again, while the callback runs
    // only once the entry has been stored.
    if (self) {
        self->m_writing.remove(key);
        if (done.isValue() && self->m_onQueued)
            self->m_onQueued();
    }
    co_return done;
}

QCoro::Task<Result<Unit>> WorkOrderRepositoryImpl::startOrder(QString orderId)
{
    // The owner is captured by value, so the step needs nothing from the repository when the
    // transaction runs it.
    auto step = [owner = owner(), orderId](Transaction &tx) {
        WorkOrderLocalDatasource::setOrderStatus(tx, owner, orderId, WorkOrderStatus::inProgress);
    };
    auto task = change(QStringLiteral("start ") + orderId, step, QStringLiteral("start"), QJsonObject{{QStringLiteral("id"), orderId}});
    co_return co_await std::move(task);
}

QCoro::Task<Result<Unit>> WorkOrderRepositoryImpl::completeItem(QString itemId, std::optional<QString> notes)
{
    auto step = [owner = owner(), itemId, notes](Transaction &tx) {
        WorkOrderLocalDatasource::setItemInstalled(tx, owner, itemId, notes);
    };
    // Missing notes are sent as an explicit JSON null, so the payload has the same two keys either
    // way.
    const QJsonObject payload{{QStringLiteral("item_id"), itemId},
                              {QStringLiteral("notes"), notes ? QJsonValue(*notes) : QJsonValue(QJsonValue::Null)}};
    auto task = change(QStringLiteral("complete_item ") + itemId, step, QStringLiteral("complete_item"), payload);
    co_return co_await std::move(task);
}

QCoro::Task<Result<Unit>> WorkOrderRepositoryImpl::completeOrder(QString orderId)
{
    auto step = [owner = owner(), orderId](Transaction &tx) {
        WorkOrderLocalDatasource::setOrderStatus(tx, owner, orderId, WorkOrderStatus::completed);
    };
    auto task = change(QStringLiteral("complete_order ") + orderId, step, QStringLiteral("complete_order"),
                       QJsonObject{{QStringLiteral("id"), orderId}});
    co_return co_await std::move(task);
}

QCoro::Task<Result<Unit>> WorkOrderRepositoryImpl::reportBlockage(QString orderId, QString reason)
{
    // The device row only changes status; the reason travels in the payload alone.
    auto step = [owner = owner(), orderId](Transaction &tx) {
        WorkOrderLocalDatasource::setOrderStatus(tx, owner, orderId, WorkOrderStatus::blocked);
    };
    auto task = change(QStringLiteral("report_blockage ") + orderId, step, QStringLiteral("report_blockage"),
                       QJsonObject{{QStringLiteral("id"), orderId}, {QStringLiteral("reason"), reason}});
    co_return co_await std::move(task);
}

} // namespace brindle
