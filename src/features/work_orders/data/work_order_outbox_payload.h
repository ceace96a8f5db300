#pragma once

#include "core/sync/outbox_payload.h"

namespace brindle {

// A queued work-order change as the back end is to get it.
struct WorkOrderChange {
    enum class Kind { Start, CompleteItem, CompleteOrder, ReportBlockage };
    Kind kind = Kind::Start;
    QString id;                   // the order's, or the item's for CompleteItem
    std::optional<QString> notes; // CompleteItem
    QString reason;               // ReportBlockage
    // The id the back end knows the change by; empty in entries queued before changes had one.
    QString changeId;
};

// None for an operation nobody knows; UnreadableEntry when the payload lacks what it needs.
std::optional<WorkOrderChange> readWorkOrderChange(const QString &operation, const QJsonObject &payload);

// The order (or, for an item's change, the item) an entry is about; none when it names none.
struct WorkOrderEntryTarget {
    QString id;
    bool item = false;
};
std::optional<WorkOrderEntryTarget> workOrderEntryTarget(const QString &operation, const QJsonObject &payload);

} // namespace brindle
