/*
 * Describes the cached lines of a work order to the typed SQL layer, through a full-row record, a
 * partial-row record for writes, and a descriptor that ties each SQL column to its field in both.
 * The functions in typed_table.h take the descriptor as their template argument and walk columns()
 * to build statements, bind values and read rows. A new field therefore has to go into both
 * records and into the tuple.
 */
#pragma once

#include "core/database/typed_table.h"

namespace brindle {

struct WorkOrderItemsTableData {
    QString id;
    QString workOrderId;
    QString tenantId;
    QString userId; // whose cache the row is: one user's copy never shows for another
    QString description;
    qint64 quantity = 0;
    QString status;
    std::optional<QString> notes;
    bool operator==(const WorkOrderItemsTableData &) const = default;
};

struct WorkOrderItemsTableCompanion {
    Value<QString> id;
    Value<QString> workOrderId;
    Value<QString> tenantId;
    Value<QString> userId;
    Value<QString> description;
    Value<qint64> quantity;
    Value<QString> status;
    Value<std::optional<QString>> notes;
};

struct WorkOrderItemsTable {
    using Data = WorkOrderItemsTableData;
    using Companion = WorkOrderItemsTableCompanion;
    static constexpr const char *name = "work_order_items_table";
    // One item id may be stored once per tenant and user, and an upsert meets an existing row only
    // when all three values match.
    static constexpr const char *primaryKey = "tenant_id,user_id,id";
    static constexpr bool autoIncrementKey = false;

    static const auto &columns()
    {
        using D = Data;
        using C = Companion;
        // The order here is also the order of the SELECT list and of the cells read back.
        static const auto cols = std::make_tuple(
            Column<D, C, QString>{"id", &D::id, &C::id, ColumnKind::Text},
            Column<D, C, QString>{"work_order_id", &D::workOrderId, &C::workOrderId, ColumnKind::Text},
            Column<D, C, QString>{"tenant_id", &D::tenantId, &C::tenantId, ColumnKind::Text},
            Column<D, C, QString>{"user_id", &D::userId, &C::userId, ColumnKind::Text},
            Column<D, C, QString>{"description", &D::description, &C::description, ColumnKind::Text},
            Column<D, C, qint64>{"quantity", &D::quantity, &C::quantity, ColumnKind::Integer},
            Column<D, C, QString>{"status", &D::status, &C::status, ColumnKind::Text},
            Column<D, C, std::optional<QString>>{"notes", &D::notes, &C::notes, ColumnKind::Text, true});
        return cols;
    }
};

} // namespace brindle
