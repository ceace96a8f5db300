#pragma once

#include "features/work_orders/domain/work_order.h"

#include <QString>

namespace brindle {

// How an order status is shown: the chip's label and its tone ("pending", "inProgress",
// "completed", "blocked"), which the theme colours.
struct WorkOrderStatusStyle {
    QString tone;
    QString label;
    bool operator==(const WorkOrderStatusStyle &) const = default;
};

WorkOrderStatusStyle workOrderStatusStyle(WorkOrderStatus status);

} // namespace brindle
