/*
 * Maps an order status to a fixed tone key and a translated label, keeping no state.
 */
#include <QCoreApplication>
#include "features/work_orders/presentation/work_order_status_style.h"

namespace brindle {

WorkOrderStatusStyle workOrderStatusStyle(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return {QStringLiteral("pending"), QCoreApplication::translate("WorkOrderStatus", "Pendiente")};
    case WorkOrderStatus::inProgress: return {QStringLiteral("inProgress"), QCoreApplication::translate("WorkOrderStatus", "En progreso")};
    case WorkOrderStatus::completed: return {QStringLiteral("completed"), QCoreApplication::translate("WorkOrderStatus", "Completada")};
    case WorkOrderStatus::blocked: return {QStringLiteral("blocked"), QCoreApplication::translate("WorkOrderStatus", "Bloqueada")};
    }
    // Reached only by a value outside the enumerators, which is shown as pending. Without a
    // default case above, compilers can warn about a status left out.
    return {QStringLiteral("pending"), QCoreApplication::translate("WorkOrderStatus", "Pendiente")};
}

} // namespace brindle
