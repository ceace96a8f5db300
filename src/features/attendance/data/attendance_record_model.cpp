/*
 * Builds an AttendanceRecord from either of two sources, a back-end JSON object or a stored row,
 * and prints one as text. The JSON path reads its members through helpers that throw
 * RecordFormatError on a type they do not take, so a bad object yields no half-filled record; the
 * row path copies fields that are already typed. Both give times in local time, so records from
 * the two can share one list.
 */
#include "features/attendance/data/attendance_record_model.h"

#include "core/util/iso_time.h"
#include "core/util/json_text.h"

namespace brindle {

static QString optText(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("null");
}
template<typename T>
static QString optNum(const std::optional<T> &v)
{
    if (!v)
        return QStringLiteral("null");
    // A bool would otherwise go to QString::number as an integer and print as 1 or 0. Doubles
    // print with six significant digits, so 19.4326077 shows as 19.4326.
    if constexpr (std::is_same_v<T, bool>)
        return *v ? QStringLiteral("true") : QStringLiteral("false");
    else
        return QString::number(*v);
}

QString AttendanceRecord::toString() const
{
    // Nine values fill %1 to %9, then the second call's seven fill %10 to %16, as each call takes
    // the lowest markers left. The refusal is not printed.
    return QStringLiteral("AttendanceRecord(id: %1, tenantId: %2, siteId: %3, checkInPointId: %4, userId: %5, "
                          "checkInAt: %6, checkOutAt: %7, method: %8, checkInLat: %9, checkInLng: %10, "
                          "livenessPassed: %11, faceVerified: %12, faceMatchScore: %13, remoteId: %14, isSynced: %15, "
                          "status: %16)")
        .arg(id, tenantId, siteId, optText(checkInPointId), userId, checkInAt.toString(Qt::ISODateWithMs),
             checkOutAt ? checkOutAt->toString(Qt::ISODateWithMs) : QStringLiteral("null"),
             QStringLiteral("CheckInMethod.") + methodName(method), optNum(checkInLat))
        .arg(optNum(checkInLng), optNum(livenessPassed), optNum(faceVerified), optNum(faceMatchScore),
             optText(remoteId), isSynced ? QStringLiteral("true") : QStringLiteral("false"), optText(status));
}

namespace {

// Lenient: a number or bool is taken as text, and a missing or null member gives a null string
// instead of an error. An object or array throws.
QString anyText(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return QString();
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return numberText(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    throw RecordFormatError("a record member is not a scalar");
}

// Stricter than anyText: a number throws here, while missing or null means no value.
std::optional<QString> textOrNull(const QJsonValue &v, const char *key)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw RecordFormatError(std::string(key) + " is not text");
    return v.toString();
}

std::optional<bool> boolOrNull(const QJsonValue &v, const char *key)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isBool())
        throw RecordFormatError(std::string(key) + " is not a bool");
    return v.toBool();
}

// The member is required: missing or null is not a string either, so it throws too.
QDateTime time(const QJsonValue &v, const char *key)
{
    if (!v.isString())
        throw RecordFormatError(std::string(key) + " is not text");
    const QDateTime t = parseIsoToLocal(v.toString());
    if (!t.isValid())
        throw RecordFormatError(std::string(key) + " is not an ISO-8601 time");
    return t;
}

} // namespace

AttendanceRecord AttendanceRecordModel::fromJson(const QJsonObject &map)
{
    AttendanceRecord r;
    r.id = anyText(map.value(QStringLiteral("id")));
    r.tenantId = anyText(map.value(QStringLiteral("tenant_id")));
    r.siteId = anyText(map.value(QStringLiteral("site_id")));
    r.checkInPointId = textOrNull(map.value(QStringLiteral("check_in_point_id")), "check_in_point_id");
    r.userId = anyText(map.value(QStringLiteral("user_id")));
    r.checkInAt = time(map.value(QStringLiteral("check_in_at")), "check_in_at");
    // Checked first because time() throws on null, and an open record has no check-out time.
    const QJsonValue out = map.value(QStringLiteral("check_out_at"));
    if (!out.isUndefined() && !out.isNull())
        r.checkOutAt = time(out, "check_out_at");
    // Any value other than qr_code, even a missing one, reads as Gps. The stored row spells the
    // same method qr.
    r.method = map.value(QStringLiteral("check_in_method")) == QJsonValue(QStringLiteral("qr_code")) ? CheckInMethod::Qr
                                                                                                     : CheckInMethod::Gps;
    const QJsonValue loc = map.value(QStringLiteral("check_in_location"));
    // A location that is not an object is skipped. Inside one, each coordinate may be absent on
    // its own, but a non-number throws.
    if (loc.isObject()) {
        const QJsonObject o = loc.toObject();
        for (const auto &[key, field] : {std::pair{"lat", &r.checkInLat}, std::pair{"lon", &r.checkInLng}}) {
            const QJsonValue v = o.value(QLatin1String(key));
            if (v.isUndefined() || v.isNull())
                continue;
            if (!v.isDouble())
                throw RecordFormatError(std::string(key) + " is not a number");
            *field = v.toDouble();
        }
    }
    r.faceVerified = boolOrNull(map.value(QStringLiteral("face_verified")), "face_verified");
    r.status = textOrNull(map.value(QStringLiteral("status")), "status");
    // The back end's id fills both fields; a stored row has its own id beside an optional
    // remoteId.
    r.remoteId = r.id;
    r.isSynced = true;
    return r;
}

AttendanceRecord AttendanceRecordModel::fromRow(const AttendanceRecordsTableData &row)
{
    AttendanceRecord r;
    r.id = row.id;
    r.tenantId = row.tenantId;
    r.siteId = row.siteId;
    r.checkInPointId = row.checkInPointId;
    r.userId = row.userId;
    r.checkInAt = row.checkInAt.toLocalTime();
    if (row.checkOutAt)
        r.checkOutAt = row.checkOutAt->toLocalTime();
    r.method = row.method == QLatin1String("qr") ? CheckInMethod::Qr : CheckInMethod::Gps;
    r.checkInLat = row.checkInLat;
    r.checkInLng = row.checkInLng;
    r.livenessPassed = row.livenessPassed;
    r.faceVerified = row.faceVerified;
    r.faceMatchScore = row.faceMatchScore;
    r.remoteId = row.remoteId;
    r.isSynced = row.isSynced;
    // Set on this path only; status, in turn, is set only from JSON.
    r.refusal = row.refusal;
    return r;
}

} // namespace brindle
