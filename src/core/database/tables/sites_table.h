/*
 * Describes the table of cached sites, one copy of a site for each tenant and user that holds it.
 * Data is a full row, Companion the same fields wrapped in Value, and columns() connects both to
 * the SQL names. Only the address and the geofence may be NULL.
 */
#pragma once

#include "core/database/typed_table.h"

namespace brindle {

struct SitesTableData {
    QString id;
    QString tenantId;
    QString userId; // whose cache the row is: one user's copy never shows for another
    QString name;
    std::optional<QString> address;
    // Kept as plain text; nothing in the table definition checks that it parses.
    std::optional<QString> geofenceJson;
    // False here and "0" in columns() are the same default written twice, so a change to one needs
    // the other.
    bool faceVerificationRequired = false;
    QDateTime updatedAt;
    bool operator==(const SitesTableData &) const = default;
};

struct SitesTableCompanion {
    Value<QString> id;
    Value<QString> tenantId;
    Value<QString> userId;
    Value<QString> name;
    Value<std::optional<QString>> address;
    Value<std::optional<QString>> geofenceJson;
    Value<bool> faceVerificationRequired;
    Value<QDateTime> updatedAt;
};

struct SitesTable {
    using Data = SitesTableData;
    using Companion = SitesTableCompanion;
    static constexpr const char *name = "sites_table";
    // A site id alone does not identify a row: a lookup or delete by id only can touch the copies
    // of several users. All three columns are needed to hit one.
    static constexpr const char *primaryKey = "tenant_id,user_id,id";
    static constexpr bool autoIncrementKey = false;

    static const auto &columns()
    {
        using D = Data;
        using C = Companion;
        // Each entry's C++ type and its ColumnKind have to fit together: the bool is declared
        // Boolean and updatedAt Timestamp, though toSql turns both into integers.
        static const auto cols = std::make_tuple(
            Column<D, C, QString>{"id", &D::id, &C::id, ColumnKind::Text},
            Column<D, C, QString>{"tenant_id", &D::tenantId, &C::tenantId, ColumnKind::Text},
            Column<D, C, QString>{"user_id", &D::userId, &C::userId, ColumnKind::Text},
            Column<D, C, QString>{"name", &D::name, &C::name, ColumnKind::Text},
            Column<D, C, std::optional<QString>>{"address", &D::address, &C::address, ColumnKind::Text, true},
            Column<D, C, std::optional<QString>>{"geofence_json", &D::geofenceJson, &C::geofenceJson,
                                                 ColumnKind::Text, true},
            Column<D, C, bool>{"face_verification_required", &D::faceVerificationRequired,
                               &C::faceVerificationRequired, ColumnKind::Boolean, false, "0"},
            Column<D, C, QDateTime>{"updated_at", &D::updatedAt, &C::updatedAt, ColumnKind::Timestamp});
        return cols;
    }
};

} // namespace brindle
