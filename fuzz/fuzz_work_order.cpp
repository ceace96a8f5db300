#include "features/work_orders/data/work_order_model.h"
#include "fuzz_common.h"

// One order of the back end's work-order list; what it reads must also go to its rows and back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    const auto order = brindle::WorkOrderModel::fromJson(doc->object(), QStringLiteral("t-demo-001"));
    if (!order)
        return 0;
    const auto row = brindle::WorkOrderModel::orderCompanion(*order);
    for (const brindle::WorkOrderItem &item : order->items)
        brindle::WorkOrderModel::itemCompanion(item, order->tenantId, order->assignedToId);
    if (!row.id || *row.id != order->id)
        __builtin_trap();
    return 0;
}
