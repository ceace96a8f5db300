/*
 * Describes the table of cached check-in points, each a position with a radius, held per tenant
 * and user. Data is a full row, Companion the same fields wrapped in Value, and columns() links
 * both to the SQL names. No column is nullable, so NULL in one of them makes fromSql throw.
 */
#pragma once

#include "core/database/typed_table.h"

namespace brindle {

struct CheckInPointsTableData {
    QString id;
    QString tenantId;
    QString userId; // whose cache the row is: one user's copy never shows for another
    QString siteId;
    QString name;
    // Starts at 0, which is also a real coordinate, so an unset position cannot be told from one
    // at 0, 0.
    double lat = 0;
    double lng = 0;
    // The same 50 stands as the SQL default in columns(); change both together, or rows built in
    // code and rows filled in by SQLite will differ.
    qint64 radiusMeters = 50;
    QDateTime updatedAt;
    bool operator==(const CheckInPointsTableData &) const = default;
};

struct CheckInPointsTableCompanion {
    Value<QString> id;
    Value<QString> tenantId;
    Value<QString> userId;
    Value<QString> siteId;
    Value<QString> name;
    Value<double> lat;
    Value<double> lng;
    Value<qint64> radiusMeters;
    Value<QDateTime> updatedAt;
};

struct CheckInPointsTable {
    using Data = CheckInPointsTableData;
    using Companion = CheckInPointsTableCompanion;
    static constexpr const char *name = "check_in_points_table";
    // The owner is part of the key: point p1 cached for users u1 and u2 makes two rows, and
    // neither replaces the other. These are SQL names, so they must match those in columns().
    static constexpr const char *primaryKey = "tenant_id,user_id,id";
    static constexpr bool autoIncrementKey = false;

    static const auto &columns()
    {
        using D = Data;
        using C = Companion;
        static const auto cols = std::make_tuple(
            Column<D, C, QString>{"id", &D::id, &C::id, ColumnKind::Text},
            Column<D, C, QString>{"tenant_id", &D::tenantId, &C::tenantId, ColumnKind::Text},
            Column<D, C, QString>{"user_id", &D::userId, &C::userId, ColumnKind::Text},
            Column<D, C, QString>{"site_id", &D::siteId, &C::siteId, ColumnKind::Text},
            Column<D, C, QString>{"name", &D::name, &C::name, ColumnKind::Text},
            Column<D, C, double>{"lat", &D::lat, &C::lat, ColumnKind::Real},
            Column<D, C, double>{"lng", &D::lng, &C::lng, ColumnKind::Real},
            Column<D, C, qint64>{"radius_meters", &D::radiusMeters, &C::radiusMeters,
                                 ColumnKind::Integer, false, "50"},
            Column<D, C, QDateTime>{"updated_at", &D::updatedAt, &C::updatedAt, ColumnKind::Timestamp});
        return cols;
    }
};

} // namespace brindle
