/*
 * Checks a change against the work-order rules before the repository is asked for it. A broken
 * rule comes back as a work-order failure carrying the text to show, and the repository is not
 * called.
 */
#include "features/work_orders/domain/work_order_use_cases.h"

namespace brindle {

QCoro::Task<Result<Unit>> WorkOrderUseCases::completeOrder(WorkOrder order)
{
    if (!order.allItemsInstalled())
        co_return Result<Unit>::failure(Failure::workOrder(notAllInstalled()));
    // The coroutine's own shared_ptr keeps the repository alive while its task is suspended, even
    // if this object is destroyed meanwhile.
    auto repo = m_repo;
    co_return co_await repo->completeOrder(order.id);
}

QString WorkOrderUseCases::notesProblem(const std::optional<QString> &notes)
{
    return notes && notes->size() > inputLimits::workOrderNotes ? notesTooLong() : QString();
}

QString WorkOrderUseCases::reasonProblem(const QString &reason)
{
    // Length is measured on the trimmed text because that is what reportBlockage passes on; spaces
    // alone count as no reason.
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return reasonRequired();
    return trimmed.size() > inputLimits::blockageReason ? reasonTooLong() : QString();
}

QCoro::Task<Result<Unit>> WorkOrderUseCases::completeItem(QString itemId, std::optional<QString> notes)
{
    if (const QString problem = notesProblem(notes); !problem.isEmpty())
        co_return Result<Unit>::failure(Failure::workOrder(problem));
    auto repo = m_repo;
    co_return co_await repo->completeItem(itemId, notes);
}

QCoro::Task<Result<Unit>> WorkOrderUseCases::reportBlockage(QString orderId, QString reason)
{
    if (const QString problem = reasonProblem(reason); !problem.isEmpty())
        co_return Result<Unit>::failure(Failure::workOrder(problem));
    auto repo = m_repo;
    co_return co_await repo->reportBlockage(orderId, reason.trimmed());
}

} // namespace brindle
