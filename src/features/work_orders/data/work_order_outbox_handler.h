#pragma once

#include "core/sync/outbox_handler.h"
#include "features/work_orders/data/work_order_local_datasource.h"
#include "features/work_orders/data/work_order_remote_datasource.h"

#include <memory>

namespace brindle {

// Sends the queued work-order changes. The local rows already hold them, so nothing is written
// on acceptance; a change refused for good leaves the queue and the refusal shows on its order.
class WorkOrderOutboxHandler final : public OutboxHandler {
public:
    WorkOrderOutboxHandler(std::shared_ptr<WorkOrderLocalDatasource> local,
                           std::shared_ptr<WorkOrderRemoteDatasource> remote)
        : m_local(std::move(local)), m_remote(std::move(remote))
    {
    }

    // Its entries read nothing an acceptance writes: `stored` is never set for them.
    QCoro::Task<Delivery> send(OutboxTableData entry, QJsonObject payload, std::shared_ptr<Completion> stored) override;
    QCoro::Task<> recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp) override;

    // The change id of an entry queued before changes carried one: the same for every send of
    // that entry, and unlike any other entry's, on this device or another.
    static QString derivedChangeId(const OutboxTableData &entry);

private:
    std::shared_ptr<WorkOrderLocalDatasource> m_local;
    std::shared_ptr<WorkOrderRemoteDatasource> m_remote;
};

} // namespace brindle
