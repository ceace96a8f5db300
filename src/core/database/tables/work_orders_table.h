/*
 * Maps cached work orders to SQL with a full row, a partial row and a column tuple that joins
 * them. The templates in typed_table.h use the tuple both ways: Data is filled from a query, while
 * Companion supplies just the columns an insert or update should touch.
 */
#pragma once

#include "core/database/typed_table.h"

namespace brindle {

struct WorkOrdersTableData {
    QString id;
    QString tenantId;
    QString title;
    QString siteId;
    QString assignedToId;
    QString status;
    QDateTime dueDate;
    std::optional<QString> notes;
    QDateTime updatedAt;
    // Null when there is none; its column passes true for nullable, so an insert may leave it out.
    std::optional<QString> refusal;
    bool operator==(const WorkOrdersTableData &) const = default;
};

struct WorkOrdersTableCompanion {
    Value<QString> id;
    Value<QString> tenantId;
    Value<QString> title;
    Value<QString> siteId;
    Value<QString> assignedToId;
    Value<QString> status;
    Value<QDateTime> dueDate;
    // Has three states in an update: absent keeps the stored notes, presentNull() writes NULL, and
    // a text replaces them.
    Value<std::optional<QString>> notes;
    Value<QDateTime> updatedAt;
    Value<std::optional<QString>> refusal;
};

struct WorkOrdersTable {
    using Data = WorkOrdersTableData;
    using Companion = WorkOrdersTableCompanion;
    static constexpr const char *name = "work_orders_table";
    // Because the assignee is in the key, an upsert for another assignee adds a second row and
    // leaves the former one in place.
    static constexpr const char *primaryKey = "tenant_id,assigned_to_id,id"; // one copy per assignee
    static constexpr bool autoIncrementKey = false;

    static const auto &columns()
    {
        using D = Data;
        using C = Companion;
        static const auto cols = std::make_tuple(
            Column<D, C, QString>{"id", &D::id, &C::id, ColumnKind::Text},
            Column<D, C, QString>{"tenant_id", &D::tenantId, &C::tenantId, ColumnKind::Text},
            Column<D, C, QString>{"title", &D::title, &C::title, ColumnKind::Text},
            Column<D, C, QString>{"site_id", &D::siteId, &C::siteId, ColumnKind::Text},
            Column<D, C, QString>{"assigned_to_id", &D::assignedToId, &C::assignedToId, ColumnKind::Text},
            Column<D, C, QString>{"status", &D::status, &C::status, ColumnKind::Text},
            Column<D, C, QDateTime>{"due_date", &D::dueDate, &C::dueDate, ColumnKind::Timestamp},
            Column<D, C, std::optional<QString>>{"notes", &D::notes, &C::notes, ColumnKind::Text, true},
            Column<D, C, QDateTime>{"updated_at", &D::updatedAt, &C::updatedAt, ColumnKind::Timestamp},
            Column<D, C, std::optional<QString>>{"refusal", &D::refusal, &C::refusal, ColumnKind::Text, true});
        return cols;
    }
};

} // namespace brindle
