/*
 * Words the check-in screen's banner, its message bar and the notices for refused records. The
 * functions keep no state: each picks a translated text from its arguments, and times are
 * converted to local time first. The banner and the check-in message read the same geofence
 * status, so both name the outside case alike.
 */
#include <QCoreApplication>
#include "features/attendance/presentation/check_in_texts.h"

namespace brindle {

// A missing name and an empty one are treated alike, so the sentence around it never ends in a
// blank.
static QString zoneName(const GeofenceStatus &status)
{
    if (status.geofenceName && !status.geofenceName->isEmpty())
        return *status.geofenceName;
    return QCoreApplication::translate("CheckInTexts", "la cobertura de los puntos de registro de esta área de trabajo");
}

GeofenceBanner geofenceBanner(bool checking, const std::optional<GeofenceStatus> &status)
{
    // A running check wins over any earlier status.
    if (checking)
        return {GeofenceBanner::Kind::Checking, QCoreApplication::translate("CheckInTexts", "Verificando tu ubicación…")};
    if (!status || !status->hasGeofences)
        return {};
    if (status->inside)
        return {GeofenceBanner::Kind::Inside, QCoreApplication::translate("CheckInTexts", "Estás dentro de: %1").arg(zoneName(*status))};
    return {GeofenceBanner::Kind::Outside, QCoreApplication::translate("CheckInTexts", "Estás fuera de %1").arg(zoneName(*status))};
}

std::optional<CheckInMessage> checkInMessage(const AttendanceState &state, const std::optional<GeofenceStatus> &status)
{
    if (const auto *e = std::get_if<AttendanceError>(&state))
        return CheckInMessage{e->message, true};
    const auto *s = std::get_if<AttendanceSuccess>(&state);
    if (!s)
        return std::nullopt;
    // Tested before the geofence, so a check-out made outside the zone gets no zone warning.
    if (s->record.checkOutAt)
        return CheckInMessage{QCoreApplication::translate("CheckInTexts", "Check-out registrado"), false};
    // The check-in did succeed; the error flag only makes the notice stand out. An unknown status
    // falls through to the plain text.
    if (status && status->hasGeofences && !status->inside)
        return CheckInMessage{QCoreApplication::translate("CheckInTexts", "Check-in registrado FUERA de la zona"), true};
    return CheckInMessage{QCoreApplication::translate("CheckInTexts", "Check-in registrado"), false};
}

// Only the hour is shown, not the day: 13:05 UTC on a device at UTC-6 reads "Desde 07:05", even if
// that was yesterday.
QString sinceText(const QDateTime &checkInAt)
{
    return QCoreApplication::translate("CheckInTexts", "Desde %1").arg(checkInAt.toLocalTime().toString(QStringLiteral("HH:mm")));
}

} // namespace brindle

namespace brindle {

// All values go into one arg() call, which replaces the markers in a single pass. With chained
// calls, a reason containing "%1" could have that part replaced too.
QString refusedRecordText(bool checkOut, const QDateTime &at, const QString &siteName, const QString &reason)
{
    const QString what = checkOut ? QCoreApplication::translate("CheckInTexts", "check-out")
                                  : QCoreApplication::translate("CheckInTexts", "check-in");
    const QString time = at.toLocalTime().toString(QStringLiteral("HH:mm"));
    if (siteName.isEmpty())
        return QCoreApplication::translate("CheckInTexts", "Tu %1 de las %2 fue rechazado: %3").arg(what, time, reason);
    return QCoreApplication::translate("CheckInTexts", "Tu %1 de las %2 en %3 fue rechazado: %4").arg(what, time, siteName, reason);
}

QString refusedRecordSummary(bool checkOut)
{
    return checkOut ? QCoreApplication::translate("CheckInTexts", "Check-out rechazado") : QCoreApplication::translate("CheckInTexts", "Check-in rechazado");
}

} // namespace brindle
