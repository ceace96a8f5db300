/*
 * Maps an order status to the tone the theme colours and the Spanish label the user reads.
 */
#include "features/work_orders/presentation/work_order_status_style.h"

namespace brindle {

WorkOrderStatusStyle workOrderStatusStyle(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return {QStringLiteral("pending"), QStringLiteral("Pendiente")};
    case WorkOrderStatus::inProgress: return {QStringLiteral("inProgress"), QStringLiteral("En progreso")};
    case WorkOrderStatus::completed: return {QStringLiteral("completed"), QStringLiteral("Completada")};
    case WorkOrderStatus::blocked: return {QStringLiteral("blocked"), QStringLiteral("Bloqueada")};
    }
    // Only a value outside the enum gets here, and it is shown as pending.
    return {QStringLiteral("pending"), QStringLiteral("Pendiente")};
}

} // namespace brindle
