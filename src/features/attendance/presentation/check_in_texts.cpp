#include "features/attendance/presentation/check_in_texts.h"

namespace brindle {

static QString zoneName(const GeofenceStatus &status)
{
    if (status.geofenceName && !status.geofenceName->isEmpty())
        return *status.geofenceName;
    return QStringLiteral("la cobertura de los puntos de registro de esta área de trabajo");
}

GeofenceBanner geofenceBanner(bool checking, const std::optional<GeofenceStatus> &status)
{
    if (checking)
        return {GeofenceBanner::Kind::Checking, QStringLiteral("Verificando tu ubicación…")};
    if (!status || !status->hasGeofences)
        return {};
    if (status->inside)
        return {GeofenceBanner::Kind::Inside, QStringLiteral("Estás dentro de: ") + zoneName(*status)};
    return {GeofenceBanner::Kind::Outside, QStringLiteral("Estás fuera de ") + zoneName(*status)};
}

std::optional<CheckInMessage> checkInMessage(const AttendanceState &state, const std::optional<GeofenceStatus> &status)
{
    if (const auto *e = std::get_if<AttendanceError>(&state))
        return CheckInMessage{e->message, true};
    const auto *s = std::get_if<AttendanceSuccess>(&state);
    if (!s)
        return std::nullopt;
    if (s->record.checkOutAt)
        return CheckInMessage{QStringLiteral("Check-out registrado"), false};
    if (status && status->hasGeofences && !status->inside)
        return CheckInMessage{QStringLiteral("Check-in registrado FUERA de la zona"), true};
    return CheckInMessage{QStringLiteral("Check-in registrado"), false};
}

QString sinceText(const QDateTime &checkInAt)
{
    return QStringLiteral("Desde ") + checkInAt.toLocalTime().toString(QStringLiteral("HH:mm"));
}

} // namespace brindle

namespace brindle {

QString refusedRecordText(bool checkOut, const QDateTime &at, const QString &siteName, const QString &reason)
{
    const QString what = checkOut ? QStringLiteral("check-out") : QStringLiteral("check-in");
    const QString where = siteName.isEmpty() ? QString() : QStringLiteral(" en ") + siteName;
    return QStringLiteral("Tu %1 de las %2%3 fue rechazado: %4")
        .arg(what, at.toLocalTime().toString(QStringLiteral("HH:mm")), where, reason);
}

QString refusedRecordSummary(bool checkOut)
{
    return checkOut ? QStringLiteral("Check-out rechazado") : QStringLiteral("Check-in rechazado");
}

} // namespace brindle
