#include "features/work_orders/presentation/work_order_status_style.h"

namespace brindle {

WorkOrderStatusStyle workOrderStatusStyle(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return {QColor(0xF3F4F6), QColor(0x6B7280), QStringLiteral("Pendiente")};
    case WorkOrderStatus::inProgress: return {QColor(0xFFEDE7), QColor(0xC2410C), QStringLiteral("En progreso")};
    case WorkOrderStatus::completed: return {QColor(0xF0FDF4), QColor(0x16A34A), QStringLiteral("Completada")};
    case WorkOrderStatus::blocked: return {QColor(0xFEF2F2), QColor(0xB91C1C), QStringLiteral("Bloqueada")};
    }
    return {QColor(0xF3F4F6), QColor(0x6B7280), QStringLiteral("Pendiente")};
}

} // namespace brindle
