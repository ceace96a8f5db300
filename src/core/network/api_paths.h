/*
 * Builds the request paths of the service's API, as constants where they are fixed and through
 * functions where an id goes inside. HttpClient::urlFor joins a path to the base URL as plain
 * text, so each path starts with a slash and holds neither host nor query. Ids pass through
 * pathSegment, so a slash or question mark in one cannot change the route.
 */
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
inline const QString activeRecords = QStringLiteral("/api/v1/attendance/records/active");
inline const QString teamUsers = QStringLiteral("/api/v1/team/users");
inline const QString teamCrews = QStringLiteral("/api/v1/team/crews");
inline const QString qrHostSessions = QStringLiteral("/api/v1/attendance/qr-host/sessions");
inline const QString myWorkOrders = QStringLiteral("/api/v1/work-orders/mine");

// An id from an answer stays one path segment ("/", "?", ".." and the like are escaped).
inline QString pathSegment(const QString &id)
{
    // The id must come in raw: "a/b?c" becomes "a%2Fb%3Fc", but an id already escaped as "a%2Fb"
    // would become "a%252Fb". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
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
inline QString closeRecord(const QString &recordId)
{
    return QStringLiteral("/api/v1/attendance/records/") + pathSegment(recordId) + QStringLiteral("/close");
}
inline QString teamUser(const QString &userId)
{
    return teamUsers + QLatin1Char('/') + pathSegment(userId);
}
inline QString crewSupervisors(const QString &crewId)
{
    return teamCrews + QLatin1Char('/') + pathSegment(crewId) + QStringLiteral("/supervisors");
}
inline QString qrHostSession(const QString &sessionId)
{
    return qrHostSessions + QLatin1Char('/') + pathSegment(sessionId);
}
// A change of one work order: "start", "complete", "blockage".
inline QString workOrderChange(const QString &orderId, const char *change)
{
    // Only the id is escaped; change goes in as it stands and must be a fixed path word. Order 42
    // with "start" gives /api/v1/work-orders/42/start.
    return QStringLiteral("/api/v1/work-orders/") + pathSegment(orderId) + QLatin1Char('/') + QLatin1String(change);
}
// Each id is escaped on its own, so order 42 and item 7 give
// /api/v1/work-orders/42/items/7/complete.
inline QString workOrderItemDone(const QString &orderId, const QString &itemId)
{
    return QStringLiteral("/api/v1/work-orders/") + pathSegment(orderId) + QStringLiteral("/items/") +
           pathSegment(itemId) + QStringLiteral("/complete");
}
} // namespace brindle::ApiPaths
