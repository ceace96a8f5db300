#include "features/work_orders/data/work_order_model.h"

namespace brindle {

WorkOrderStatus WorkOrderModel::statusFrom(const QString &stored)
{
    if (stored == QLatin1String("in_progress"))
        return WorkOrderStatus::inProgress;
    if (stored == QLatin1String("completed"))
        return WorkOrderStatus::completed;
    if (stored == QLatin1String("blocked"))
        return WorkOrderStatus::blocked;
    return WorkOrderStatus::pending;
}

ItemStatus WorkOrderModel::itemStatusFrom(const QString &stored)
{
    return stored == QLatin1String("installed") ? ItemStatus::installed : ItemStatus::pending;
}

QString WorkOrderModel::storedText(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return QStringLiteral("pending");
    case WorkOrderStatus::inProgress: return QStringLiteral("in_progress");
    case WorkOrderStatus::completed: return QStringLiteral("completed");
    case WorkOrderStatus::blocked: return QStringLiteral("blocked");
    }
    return QStringLiteral("pending");
}

QString WorkOrderModel::storedText(ItemStatus status)
{
    return status == ItemStatus::installed ? QStringLiteral("installed") : QStringLiteral("pending");
}

WorkOrder WorkOrderModel::fromRows(const WorkOrdersTableData &order, const std::vector<WorkOrderItemsTableData> &items)
{
    WorkOrder out{order.id, order.tenantId, order.title, order.siteId, order.assignedToId,
                  statusFrom(order.status), order.dueDate, order.notes, {}};
    out.items.reserve(qsizetype(items.size()));
    for (const WorkOrderItemsTableData &row : items)
        out.items.append(WorkOrderItem{row.id, row.workOrderId, row.description, row.quantity,
                                       itemStatusFrom(row.status), row.notes});
    return out;
}

WorkOrdersTableCompanion WorkOrderModel::orderCompanion(const WorkOrder &order)
{
    WorkOrdersTableCompanion c;
    c.id = order.id;
    c.tenantId = order.tenantId;
    c.title = order.title;
    c.siteId = order.siteId;
    c.assignedToId = order.assignedToId;
    c.status = storedText(order.status);
    c.dueDate = order.dueDate;
    c.notes = Value<std::optional<QString>>(std::in_place, order.notes); // NULL when absent
    c.updatedAt = QDateTime::currentDateTime();
    return c;
}

WorkOrderItemsTableCompanion WorkOrderModel::itemCompanion(const WorkOrderItem &item, const QString &tenantId,
                                                          const QString &userId)
{
    WorkOrderItemsTableCompanion c;
    c.id = item.id;
    c.workOrderId = item.workOrderId;
    c.tenantId = tenantId;
    c.userId = userId;
    c.description = item.description;
    c.quantity = item.quantity;
    c.status = storedText(item.status);
    c.notes = Value<std::optional<QString>>(std::in_place, item.notes);
    return c;
}

} // namespace brindle
