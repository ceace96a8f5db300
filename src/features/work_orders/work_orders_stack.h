#pragma once

#include "core/session/session_context.h"
#include "features/work_orders/data/work_order_remote_datasource.h"
#include "features/work_orders/data/work_order_repository_impl.h"
#include "features/work_orders/presentation/work_orders_bloc.h"

namespace brindle {

// The installer's work orders: the in-app back end is also where the sync engine delivers
// their changes.
struct WorkOrdersStack {
    std::shared_ptr<WorkOrderRemoteDatasourceMock> backEnd;
    std::shared_ptr<WorkOrderRepositoryImpl> repository;
    std::shared_ptr<WorkOrdersBloc> orders;
    OutboxFeature outbox;
    SessionContext context;

    // The order list screen.
    QObject *open() const;
    // Closes the state machine, then waits for the repository's writes in flight.
    QCoro::Task<> close() const;
};

WorkOrdersStack makeWorkOrdersStack(const SessionContext &context);

} // namespace brindle
