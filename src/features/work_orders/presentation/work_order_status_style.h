#pragma once

#include "features/work_orders/domain/work_order.h"

#include <QColor>

namespace brindle {

// How an order status is shown: the chip's label, text colour and background.
struct WorkOrderStatusStyle {
    QColor background;
    QColor text;
    QString label;
    bool operator==(const WorkOrderStatusStyle &) const = default;
};

WorkOrderStatusStyle workOrderStatusStyle(WorkOrderStatus status);

} // namespace brindle
