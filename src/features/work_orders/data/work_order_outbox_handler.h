#pragma once

#include "core/sync/outbox_handler.h"
#include "features/work_orders/data/work_order_local_datasource.h"
#include "features/work_orders/data/work_order_remote_datasource.h"

#include <memory>

namespace brindle {

// Sends the queued work-order changes. The local rows already hold them, so nothing is written
// on acceptance.
class WorkOrderOutboxHandler final : public OutboxHandler {
public:
    WorkOrderOutboxHandler(std::shared_ptr<WorkOrderLocalDatasource> local,
                           std::shared_ptr<WorkOrderRemoteDatasource> remote)
        : m_local(std::move(local)), m_remote(std::move(remote))
    {
    }

    QCoro::Task<Delivery> send(OutboxTableData entry, QJsonObject payload) override;

private:
    std::shared_ptr<WorkOrderLocalDatasource> m_local;
    std::shared_ptr<WorkOrderRemoteDatasource> m_remote;
};

} // namespace brindle
