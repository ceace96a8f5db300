/*
 * Describes the queue of changes waiting to be sent, one row per change with its payload, status,
 * attempt count and owner. Data is a row as read, Companion its fields wrapped in Value, and
 * columns() maps both to the SQL names. Of the columns only the two owner fields may be NULL.
 */
#pragma once

#include "core/database/typed_table.h"

namespace brindle {

struct OutboxTableData {
    // 0 until a row from the file fills it in.
    qint64 id = 0;
    QString feature;
    QString operation;
    QString payload;
    // Empty in a fresh Data. The 'pending' in columns() is an SQL default, which takes effect only
    // when an insert leaves the column out.
    QString status;
    qint64 attempts = 0;
    QDateTime createdAt;
    // Whose change it is: sent only in a session of this tenant and user. None on rows of older
    // files whose owner could not be told: those are kept and never sent.
    std::optional<QString> tenantId;
    std::optional<QString> userId;
    bool operator==(const OutboxTableData &) const = default;
};

struct OutboxTableCompanion {
    Value<qint64> id;
    Value<QString> feature;
    Value<QString> operation;
    Value<QString> payload;
    Value<QString> status;
    Value<qint64> attempts;
    Value<QDateTime> createdAt;
    Value<std::optional<QString>> tenantId;
    Value<std::optional<QString>> userId;
};

struct OutboxTable {
    using Data = OutboxTableData;
    using Companion = OutboxTableCompanion;
    static constexpr const char *name = "outbox_table";
    static constexpr const char *primaryKey = "id";
    // The key is an integer, so the database can number new rows itself. The last argument of the
    // id column says the same, and the two have to agree.
    static constexpr bool autoIncrementKey = true;

    static const auto &columns()
    {
        using D = Data;
        using C = Companion;
        // Defaults are pieces of SQL, which is why 'pending' carries its own quotes and 0 has
        // none. The id passes nullptr, for no default, to reach the argument after it.
        static const auto cols = std::make_tuple(
            Column<D, C, qint64>{"id", &D::id, &C::id, ColumnKind::Integer, false, nullptr, true},
            Column<D, C, QString>{"feature", &D::feature, &C::feature, ColumnKind::Text},
            Column<D, C, QString>{"operation", &D::operation, &C::operation, ColumnKind::Text},
            Column<D, C, QString>{"payload", &D::payload, &C::payload, ColumnKind::Text},
            Column<D, C, QString>{"status", &D::status, &C::status, ColumnKind::Text, false, "'pending'"},
            Column<D, C, qint64>{"attempts", &D::attempts, &C::attempts, ColumnKind::Integer, false, "0"},
            Column<D, C, QDateTime>{"created_at", &D::createdAt, &C::createdAt, ColumnKind::Timestamp},
            Column<D, C, std::optional<QString>>{"tenant_id", &D::tenantId, &C::tenantId, ColumnKind::Text, true},
            Column<D, C, std::optional<QString>>{"user_id", &D::userId, &C::userId, ColumnKind::Text, true});
        return cols;
    }
};

} // namespace brindle
