/*
 * Checks the completion and blockage rules before the repository is called, so a broken rule comes
 * back as a Failure and nothing is written.
 */
#include "features/work_orders/domain/work_order_use_cases.h"

namespace brindle {

QCoro::Task<Result<Unit>> WorkOrderUseCases::completeOrder(WorkOrder order)
{
    // This also turns down an order without items, since allItemsInstalled is false for an empty
    // list.
    if (!order.allItemsInstalled())
        co_return Result<Unit>::failure(Failure::workOrder(notAllInstalled));
    auto repo = m_repo;
    co_return co_await repo->completeOrder(order.id);
}

QCoro::Task<Result<Unit>> WorkOrderUseCases::reportBlockage(QString orderId, QString reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        co_return Result<Unit>::failure(Failure::workOrder(reasonRequired));
    auto repo = m_repo;
    co_return co_await repo->reportBlockage(orderId, trimmed);
}

} // namespace brindle
