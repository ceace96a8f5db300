/*
 * Builds one session's work-order objects over a single local store and a single remote choice,
 * which the repository and the outbox handler share, so reads, edits and deliveries meet the same
 * data. Every query is scoped to the session's tenant and user. The coroutines copy the shared
 * pointers they need before suspending.
 */
#include "features/work_orders/work_orders_stack.h"

#include "features/work_orders/data/work_order_outbox_handler.h"
#include "features/work_orders/presentation/work_orders_controller.h"

#include <algorithm>

namespace brindle {

QCoro::Task<bool> holdsOnlyInAppOrders(std::shared_ptr<WorkOrderLocalDatasource> local, EntryOwner owner)
{
    const QList<WorkOrder> stored = co_await local->getByUser(owner.tenantId, owner.userId);
    // An empty list gives true, so a user with nothing stored still counts as in-app; a single
    // order with an unseeded id gives false.
    co_return std::all_of(stored.begin(), stored.end(),
                          [](const WorkOrder &o) { return WorkOrderRemoteDatasourceMock::seeded(o.id); });
}

WorkOrdersStack makeWorkOrdersStack(const SessionContext &c)
{
    auto local = std::make_shared<WorkOrderLocalDatasource>(c.db);
    WorkOrdersStack s;
    s.context = c;
    s.inApp = std::make_shared<WorkOrderRemoteDatasourceMock>();
    s.remote = std::make_shared<WorkOrderRemoteDatasourceChoice>(std::make_shared<WorkOrderRemoteDatasourceImpl>(c.api),
                                                                 s.inApp, c.owner.tenantId, c.owner.userId);
    s.local = local;
    // Captures the store and owner by value, not the stack, so the callback stays valid once `s`
    // is returned, copied or destroyed.
    s.remote->setInAppAllowed([local, owner = c.owner] { return holdsOnlyInAppOrders(local, owner); });
    s.repository = std::make_shared<WorkOrderRepositoryImpl>(local, s.remote, c.owner.tenantId, c.owner.userId);
    s.orders = std::make_shared<WorkOrdersBloc>(std::make_shared<WorkOrderUseCases>(s.repository));
    s.orders->setErrorSink(c.errors);
    s.outbox = {WorkOrderLocalDatasource::feature, std::make_shared<WorkOrderOutboxHandler>(local, s.remote)};
    return s;
}

void WorkOrdersStack::sendWhenQueued(const std::shared_ptr<SyncEngine> &engine) const
{
    // Needs a stack from makeWorkOrdersStack: unlike close(), this doesn't check for a null
    // repository.
    repository->setOnQueued(sendWhenOnline(engine, context.connectivity, context.errors));
}

WorkOrderListController *WorkOrdersStack::open(SyncEngine *deliveries) const
{
    // Each call makes a new controller, but all of them share the one `orders` state machine.
    return new WorkOrderListController(orders, context.notify, deliveries);
}

QCoro::Task<bool> WorkOrdersStack::served() const
{
    // Nothing after the first co_await reads a member, so the stack may go away while the query
    // runs.
    auto local = this->local;
    auto remote = this->remote;
    const EntryOwner owner = context.owner;
    const QList<WorkOrder> stored = co_await local->getByUser(owner.tenantId, owner.userId);
    if (!stored.isEmpty())
        co_return true; // offline, the orders already here still open
    auto asking = remote->offered();
    co_return co_await std::move(asking);
}

QCoro::Task<> WorkOrdersStack::close() const
{
    auto o = orders;
    auto r = repository;
    // The state machine goes first because it works through the repository and could otherwise
    // start a write after settle() had finished. A default-constructed stack skips both steps.
    if (o)
        co_await o->close();
    if (r)
        co_await r->settle();
}

} // namespace brindle
