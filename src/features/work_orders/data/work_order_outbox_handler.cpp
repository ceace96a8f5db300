#include "features/work_orders/data/work_order_outbox_handler.h"

#include "features/work_orders/data/work_order_outbox_payload.h"

namespace brindle {

QCoro::Task<OutboxHandler::Delivery> WorkOrderOutboxHandler::send(OutboxTableData entry, QJsonObject payload)
{
    // Every argument is a named local before the await: GCC 12 mishandles temporaries there.
    auto remote = m_remote;
    const std::optional<WorkOrderChange> change = readWorkOrderChange(entry.operation, payload);
    if (!change)
        co_return Outcome::Sent; // an operation nobody knows: nothing to send
    const QString id = change->id;
    switch (change->kind) {
    case WorkOrderChange::Kind::Start:
        co_await remote->startOrder(id);
        break;
    case WorkOrderChange::Kind::CompleteItem: {
        const std::optional<QString> notes = change->notes;
        co_await remote->completeItem(id, notes);
        break;
    }
    case WorkOrderChange::Kind::CompleteOrder:
        co_await remote->completeOrder(id);
        break;
    case WorkOrderChange::Kind::ReportBlockage: {
        const QString reason = change->reason;
        co_await remote->reportBlockage(id, reason);
        break;
    }
    }
    co_return Outcome::Sent;
}

} // namespace brindle
