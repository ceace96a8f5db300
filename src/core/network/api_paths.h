#pragma once

#include <QString>
#include <QUrl>

namespace brindle::ApiPaths {
inline const QString login = QStringLiteral("/api/v1/platform-administration/auth/login");
inline const QString mePermissions = QStringLiteral("/api/v1/platform-administration/me/permissions");
inline const QString sitesMine = QStringLiteral("/api/v1/attendance/sites/mine");
inline const QString checkIn = QStringLiteral("/api/v1/attendance/records/check-in");
inline const QString checkOut = QStringLiteral("/api/v1/attendance/records/check-out");
inline const QString recordsMine = QStringLiteral("/api/v1/attendance/records/mine");
inline const QString faceStatus = QStringLiteral("/api/v1/attendance/face/status");
inline const QString faceEnroll = QStringLiteral("/api/v1/attendance/face/enroll");
inline const QString faceEnrollment = QStringLiteral("/api/v1/attendance/face/enrollment");
inline const QString brand = QStringLiteral("/api/v1/brand");

// An id from an answer stays one path segment ("/", "?", ".." and the like are escaped).
inline QString pathSegment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}
inline QString checkInPoints(const QString &siteId)
{
    return QStringLiteral("/api/v1/attendance") + QStringLiteral("/sites/") + pathSegment(siteId) +
           QStringLiteral("/check-in-points");
}
inline QString geofenceStatus(const QString &siteId)
{
    return QStringLiteral("/api/v1/attendance/sites/") + pathSegment(siteId) + QStringLiteral("/geofences/status");
}
} // namespace brindle::ApiPaths
