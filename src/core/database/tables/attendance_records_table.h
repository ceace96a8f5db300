/*
 * Describes the table of attendance check-ins for generic table code. A row exists in two shapes,
 * Data with plain members and Companion with each member wrapped in Value, and columns() ties each
 * SQL name to the matching member of both. A new field therefore has to be added in three places,
 * with the same type in each. AttendanceRecordsTable is the entry point: it names both shapes, the
 * table and its key.
 */
#pragma once

#include "core/database/typed_table.h"

namespace brindle {

// The std::optional members are exactly those whose column passes true after its kind. The two
// must agree, since fromSql throws when NULL meets a plain member.
struct AttendanceRecordsTableData {
    QString id;
    QString tenantId;
    QString siteId;
    std::optional<QString> checkInPointId;
    QString userId;
    QDateTime checkInAt;
    std::optional<QDateTime> checkOutAt;
    QString method;
    std::optional<double> checkInLat;
    std::optional<double> checkInLng;
    // Three states, kept apart in the file as NULL, 0 and 1: an empty value is not the same as
    // false.
    std::optional<bool> livenessPassed;
    std::optional<bool> faceVerified;
    std::optional<double> faceMatchScore;
    std::optional<QString> remoteId;
    bool isSynced = false;
    // Why the back end refused the row's queued change for good; cleared when it is accepted.
    std::optional<QString> refusal;
    // Compares every member, timestamps included. As toSql keeps whole seconds only, a row whose
    // checkInAt has milliseconds differs from the same row read back.
    bool operator==(const AttendanceRecordsTableData &) const = default;
};

// Nullable columns keep their own optional inside the Value, so that NULL stays a value that can
// be written. Each member needs the value type of its namesake in Data, because a Column points
// into both with one type.
struct AttendanceRecordsTableCompanion {
    Value<QString> id;
    Value<QString> tenantId;
    Value<QString> siteId;
    Value<std::optional<QString>> checkInPointId;
    Value<QString> userId;
    Value<QDateTime> checkInAt;
    Value<std::optional<QDateTime>> checkOutAt;
    Value<QString> method;
    Value<std::optional<double>> checkInLat;
    Value<std::optional<double>> checkInLng;
    Value<std::optional<bool>> livenessPassed;
    Value<std::optional<bool>> faceVerified;
    Value<std::optional<double>> faceMatchScore;
    Value<std::optional<QString>> remoteId;
    Value<bool> isSynced;
    Value<std::optional<QString>> refusal;
};

struct AttendanceRecordsTable {
    using Data = AttendanceRecordsTableData;
    using Companion = AttendanceRecordsTableCompanion;
    // This name and the column names below are what existing files contain, so changing one here
    // does not rename it there.
    static constexpr const char *name = "attendance_records_table";
    static constexpr const char *primaryKey = "id";
    // The id is text, and SQLite numbers only integer keys, so whoever inserts a row has to supply
    // it.
    static constexpr bool autoIncrementKey = false;

    static const auto &columns()
    {
        using D = Data;
        using C = Companion;
        using OptText = std::optional<QString>;
        using OptReal = std::optional<double>;
        using OptBool = std::optional<bool>;
        // Built on the first call and shared from then on, so the returned reference stays valid.
        // The tuple's type spells out every column, hence the auto return type. The "0" given for
        // is_synced matches the false that Data starts with; keep them equal.
        static const auto cols = std::make_tuple(
            Column<D, C, QString>{"id", &D::id, &C::id, ColumnKind::Text},
            Column<D, C, QString>{"tenant_id", &D::tenantId, &C::tenantId, ColumnKind::Text},
            Column<D, C, QString>{"site_id", &D::siteId, &C::siteId, ColumnKind::Text},
            Column<D, C, OptText>{"check_in_point_id", &D::checkInPointId, &C::checkInPointId,
                                  ColumnKind::Text, true},
            Column<D, C, QString>{"user_id", &D::userId, &C::userId, ColumnKind::Text},
            Column<D, C, QDateTime>{"check_in_at", &D::checkInAt, &C::checkInAt, ColumnKind::Timestamp},
            Column<D, C, std::optional<QDateTime>>{"check_out_at", &D::checkOutAt, &C::checkOutAt,
                                                   ColumnKind::Timestamp, true},
            Column<D, C, QString>{"method", &D::method, &C::method, ColumnKind::Text},
            Column<D, C, OptReal>{"check_in_lat", &D::checkInLat, &C::checkInLat, ColumnKind::Real, true},
            Column<D, C, OptReal>{"check_in_lng", &D::checkInLng, &C::checkInLng, ColumnKind::Real, true},
            Column<D, C, OptBool>{"liveness_passed", &D::livenessPassed, &C::livenessPassed,
                                  ColumnKind::Boolean, true},
            Column<D, C, OptBool>{"face_verified", &D::faceVerified, &C::faceVerified,
                                  ColumnKind::Boolean, true},
            Column<D, C, OptReal>{"face_match_score", &D::faceMatchScore, &C::faceMatchScore,
                                  ColumnKind::Real, true},
            Column<D, C, OptText>{"remote_id", &D::remoteId, &C::remoteId, ColumnKind::Text, true},
            Column<D, C, bool>{"is_synced", &D::isSynced, &C::isSynced, ColumnKind::Boolean, false, "0"},
            Column<D, C, OptText>{"refusal", &D::refusal, &C::refusal, ColumnKind::Text, true});
        return cols;
    }
};

} // namespace brindle
