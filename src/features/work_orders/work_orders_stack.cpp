#include "features/work_orders/work_orders_stack.h"

#include "features/work_orders/data/work_order_outbox_handler.h"
#include "features/work_orders/presentation/work_orders_controller.h"

namespace brindle {

WorkOrdersStack makeWorkOrdersStack(const SessionContext &c)
{
    auto local = std::make_shared<WorkOrderLocalDatasource>(c.db);
    WorkOrdersStack s;
    s.context = c;
    s.backEnd = std::make_shared<WorkOrderRemoteDatasourceMock>();
    s.repository = std::make_shared<WorkOrderRepositoryImpl>(local, s.backEnd, c.owner.tenantId, c.owner.userId);
    s.orders = std::make_shared<WorkOrdersBloc>(std::make_shared<WorkOrderUseCases>(s.repository));
    s.orders->setErrorSink(c.errors);
    s.outbox = {WorkOrderLocalDatasource::feature, std::make_shared<WorkOrderOutboxHandler>(local, s.backEnd)};
    return s;
}

QObject *WorkOrdersStack::open() const
{
    return new WorkOrderListController(orders, context.notify);
}

QCoro::Task<> WorkOrdersStack::close() const
{
    auto o = orders;
    auto r = repository;
    if (o)
        co_await o->close();
    if (r)
        co_await r->settle();
}

} // namespace brindle
