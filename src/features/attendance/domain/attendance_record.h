#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brindle {

enum class CheckInMethod { Gps, Qr };

inline QString methodName(CheckInMethod m)
{
    return m == CheckInMethod::Qr ? QStringLiteral("qr") : QStringLiteral("gps");
}

// One check-in of one user at one site, later closed by a check-out.
struct AttendanceRecord {
    QString id;
    QString tenantId;
    QString siteId;
    std::optional<QString> checkInPointId;
    QString userId;
    QDateTime checkInAt;
    std::optional<QDateTime> checkOutAt;
    CheckInMethod method = CheckInMethod::Gps;
    std::optional<double> checkInLat;
    std::optional<double> checkInLng;
    std::optional<bool> livenessPassed;
    std::optional<bool> faceVerified;
    std::optional<double> faceMatchScore;
    std::optional<QString> remoteId;
    bool isSynced = false;
    std::optional<QString> status;
    // The back end's reason for refusing this device's queued change for good.
    std::optional<QString> refusal;

    bool isVoided() const { return status == QStringLiteral("voided"); }
    // Kept on the device only: the back end will not take it as it is.
    bool isRefused() const { return !isSynced && refusal.has_value(); }
    QString toString() const;
    bool operator==(const AttendanceRecord &) const = default;
};

} // namespace brindle
