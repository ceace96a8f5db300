/*
 * Turns screen events into use case calls and publishes the resulting states. A change goes
 * through afterChange, which loads the list again on success, so the new state comes from the
 * repository and is not patched in place.
 */
#include "features/work_orders/presentation/work_orders_bloc.h"

namespace brindle {

QCoro::Task<> WorkOrdersBloc::onEvent(WorkOrdersEvent event)
{
    auto useCases = m_useCases;
    if (std::holds_alternative<WorkOrdersLoadRequested>(event)) {
        co_await load();
    } else if (const auto *start = std::get_if<WorkOrdersStartRequested>(&event)) {
        auto change = useCases->startOrder(start->orderId);
        co_await afterChange(std::move(change));
    } else if (const auto *item = std::get_if<WorkOrdersItemCompleted>(&event)) {
        auto change = useCases->completeItem(item->itemId, item->notes);
        co_await afterChange(std::move(change));
    } else if (const auto *blockage = std::get_if<WorkOrdersBlockageReported>(&event)) {
        auto change = useCases->reportBlockage(blockage->orderId, blockage->reason);
        co_await afterChange(std::move(change));
    } else {
        // Completion works on the order as the screen shows it; without a loaded list it does nothing.
        const auto &complete = std::get<WorkOrdersOrderCompleted>(event);
        const auto *loaded = std::get_if<WorkOrdersLoaded>(&state());
        const WorkOrder *order = loaded ? loaded->find(complete.orderId) : nullptr;
        if (!order)
            co_return;
        // The pointer leads into the current state, which the next publish replaces; completeOrder
        // takes the order by value, so its own copy survives the awaits.
        auto change = useCases->completeOrder(*order);
        co_await afterChange(std::move(change));
    }
}

QCoro::Task<> WorkOrdersBloc::load()
{
    // Published before the await, so the screens see a load in progress even when the orders come
    // straight from the device.
    publish(WorkOrdersLoading{});
    auto useCases = m_useCases;
    const Result<QList<WorkOrder>> orders = co_await useCases->getMyOrders();
    if (orders.isFailure())
        publish(WorkOrdersError{orders.failureValue().message()});
    else
        publish(WorkOrdersLoaded{orders.valueOrThrow()});
}

QCoro::Task<> WorkOrdersBloc::afterChange(QCoro::Task<Result<Unit>> change)
{
    const Result<Unit> done = co_await std::move(change);
    if (done.isFailure()) {
        publish(WorkOrdersError{done.failureValue().message()});
        // Returns without loading, because a load would at once replace the error with the loading
        // state.
        co_return;
    }
    co_await load();
}

} // namespace brindle
