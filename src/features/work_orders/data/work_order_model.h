#pragma once

#include "core/database/app_database.h"
#include "features/work_orders/domain/work_order.h"

#include <QJsonObject>

namespace brindle {

// Conversions between work orders and their rows.
struct WorkOrderModel {
    // One order of the back end's answer, kept under `tenantId`; none when a member it needs is
    // missing or of another kind, or when it names a status this app does not know.
    static std::optional<WorkOrder> fromJson(const QJsonObject &json, const QString &tenantId);
    static WorkOrder fromRows(const WorkOrdersTableData &order, const std::vector<WorkOrderItemsTableData> &items);
    static WorkOrdersTableCompanion orderCompanion(const WorkOrder &order);
    // The item under `tenantId`, the tenant of the store that keeps it.
    static WorkOrderItemsTableCompanion itemCompanion(const WorkOrderItem &item, const QString &tenantId,
                                                      const QString &userId);
    // "installed" or anything else, which reads as pending.
    static ItemStatus itemStatusFrom(const QString &stored);
    // Unknown texts read as pending.
    static WorkOrderStatus statusFrom(const QString &stored);
    static QString storedText(WorkOrderStatus status);
    static QString storedText(ItemStatus status);
};

} // namespace brindle
