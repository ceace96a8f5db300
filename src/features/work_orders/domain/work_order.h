#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace brindle {

enum class WorkOrderStatus { pending, inProgress, completed, blocked };
enum class ItemStatus { pending, installed };

QString statusText(WorkOrderStatus status); // "WorkOrderStatus.inProgress"
QString statusText(ItemStatus status);      // "ItemStatus.installed"

struct WorkOrderItem {
    QString id;
    QString workOrderId;
    QString description;
    qint64 quantity = 0;
    ItemStatus status = ItemStatus::pending;
    std::optional<QString> notes;

    WorkOrderItem withStatus(ItemStatus value, std::optional<QString> newNotes) const
    {
        WorkOrderItem copy = *this;
        copy.status = value;
        copy.notes = std::move(newNotes);
        return copy;
    }
    QString toString() const;
    bool operator==(const WorkOrderItem &) const = default;
};

struct WorkOrder {
    QString id;
    QString tenantId;
    QString title;
    QString siteId;
    QString assignedToId;
    WorkOrderStatus status = WorkOrderStatus::pending;
    QDateTime dueDate;
    std::optional<QString> notes;
    QList<WorkOrderItem> items;
    // Why the back end refused for good a change of this order made on this device; none once
    // a later change of it is made.
    std::optional<QString> refusal;

    int installedCount() const
    {
        return int(std::count_if(items.begin(), items.end(),
                                 [](const WorkOrderItem &i) { return i.status == ItemStatus::installed; }));
    }
    // An order without items never counts as fully installed.
    bool allItemsInstalled() const { return !items.isEmpty() && installedCount() == items.size(); }

    WorkOrder withStatus(WorkOrderStatus value) const
    {
        WorkOrder copy = *this;
        copy.status = value;
        return copy;
    }
    QString toString() const;
    bool operator==(const WorkOrder &) const = default;
};

} // namespace brindle
