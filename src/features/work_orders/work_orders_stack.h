#pragma once

#include "core/session/session_context.h"
#include "core/sync/sync_engine.h"
#include "features/work_orders/data/work_order_remote_datasource.h"
#include "features/work_orders/data/work_order_repository_impl.h"
#include "features/work_orders/presentation/work_orders_bloc.h"
#include "features/work_orders/presentation/work_orders_controller.h"

namespace brindle {

// The installer's work orders, from the tenant's back end when it serves them and from the in-app
// one otherwise; the sync engine delivers their changes to the same one.
struct WorkOrdersStack {
    std::shared_ptr<WorkOrderRemoteDatasourceChoice> remote;
    std::shared_ptr<WorkOrderRemoteDatasourceMock> inApp;
    std::shared_ptr<WorkOrderLocalDatasource> local;
    std::shared_ptr<WorkOrderRepositoryImpl> repository;
    std::shared_ptr<WorkOrdersBloc> orders;
    OutboxFeature outbox;
    SessionContext context;

    // Queued changes go at once while online.
    void sendWhenQueued(const std::shared_ptr<SyncEngine> &engine) const;
    // The order list screen.
    WorkOrderListController *open(SyncEngine *deliveries) const;
    // Whether the installer's screens open: this user's orders are on the device, or the
    // tenant's back end serves them. A failure to ask is thrown.
    QCoro::Task<bool> served() const;
    // Closes the state machine, then waits for the repository's writes in flight.
    QCoro::Task<> close() const;
};

WorkOrdersStack makeWorkOrdersStack(const SessionContext &context);

// Whether `owner`'s orders on the device are all the in-app back end's: orders of any other id
// came from the tenant's back end, which then serves work orders.
QCoro::Task<bool> holdsOnlyInAppOrders(std::shared_ptr<WorkOrderLocalDatasource> local, EntryOwner owner);

} // namespace brindle
