/*
 * Turns orders, their items and both status enums into text. WorkOrder::toString builds on the
 * item texts, and the status names carry their enum's name as a prefix, which statusName in the
 * controller cuts off again.
 */
#include "features/work_orders/domain/work_order.h"

#include <QStringList>

namespace brindle {

namespace {
QString optionalText(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("null");
}
} // namespace

QString statusText(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return QStringLiteral("WorkOrderStatus.pending");
    case WorkOrderStatus::inProgress: return QStringLiteral("WorkOrderStatus.inProgress");
    case WorkOrderStatus::completed: return QStringLiteral("WorkOrderStatus.completed");
    case WorkOrderStatus::blocked: return QStringLiteral("WorkOrderStatus.blocked");
    }
    // Reached only with a value outside the enum; the result is then a null string.
    return {};
}

QString statusText(ItemStatus status)
{
    return status == ItemStatus::installed ? QStringLiteral("ItemStatus.installed") : QStringLiteral("ItemStatus.pending");
}

QString WorkOrderItem::toString() const
{
    // One arg call with all the values replaces the markers in a single pass, so a description
    // that contains "%4" is printed as it is.
    return QStringLiteral("WorkOrderItem(id: %1, workOrderId: %2, description: %3, quantity: %4, status: %5, notes: %6)")
        .arg(id, workOrderId, description, QString::number(quantity), brindle::statusText(status), optionalText(notes));
}

// The refusal is not part of the text, so two orders that differ only in it print alike although
// they compare unequal.
QString WorkOrder::toString() const
{
    QStringList itemTexts;
    for (const WorkOrderItem &item : items)
        itemTexts << item.toString();
    return QStringLiteral("WorkOrder(id: %1, tenantId: %2, title: %3, siteId: %4, assignedToId: %5, status: %6, "
                          "dueDate: %7, notes: %8, items: [%9])")
        .arg(id, tenantId, title, siteId, assignedToId, brindle::statusText(status),
             dueDate.toString(Qt::ISODateWithMs), optionalText(notes), itemTexts.join(QStringLiteral(", ")));
}

} // namespace brindle
