#pragma once

#include "geo.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace brindle::dev {

struct Tenant {
    QString id;
    QString slug;
    QString name;
    QString logoPath; // served by the server itself; empty when the tenant has no logo
};

struct User {
    qint64 id = 0;
    QString tenantId;
    QString username;
    QString displayName;
    QString passwordHash;
    QStringList permissions;
    QStringList apps;
    bool active = true;
    int tokenVersion = 0; // carried in its tokens; raised when the account is switched off

    bool can(const QString &permission) const { return permissions.contains(permission); }
    bool isSupervisor() const { return can(QStringLiteral("attendance.read")); }
};

// A work crew; the names are those of its supervisors when they were assigned, in user-list order.
struct Crew {
    QString id;
    QString tenantId;
    QString name;
    QStringList supervisorIds;
    QStringList supervisorNames;
};

// A device serving as the QR terminal of one point, with a key of its own.
struct QrHostSession {
    QString id;
    QString tenantId;
    qint64 userId = 0;
    QString pointId;
    QByteArray secret;
    QDateTime startedAt;
    QDateTime expiresAt; // pushed forward by each heartbeat
    std::optional<QDateTime> endedAt;

    // The moment from which its codes no longer verify.
    QDateTime end() const { return endedAt && *endedAt < expiresAt ? *endedAt : expiresAt; }
    // `slack` either side: a time a device's clock gave may drift by that much.
    bool activeAt(const QDateTime &t, qint64 slack = 0) const
    {
        return startedAt.addSecs(-slack) <= t && t <= end().addSecs(slack);
    }
};

struct Geofence {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    QString name;
    LatLng center;
    double radiusMeters = 0;
    QList<LatLng> ring;

    bool contains(LatLng p) const
    {
        return kind == Kind::Circle ? circleContains(center, radiusMeters, p) : polygonContains(ring, p);
    }
};

struct Site {
    QString id;
    QString tenantId;
    QString name;
    QString address;
    QList<Geofence> geofences;
    bool faceVerificationRequired = false;
};

struct CheckInPoint {
    QString id;
    QString tenantId;
    QString siteId;
    QString name;
    double lat = 0;
    double lng = 0;
    int radiusMeters = 50;
};

struct Record {
    qint64 id = 0;
    QString tenantId;
    qint64 userId = 0;
    QString clientId;
    QString siteId;
    std::optional<QString> checkInPointId;
    QString method; // "gps" or "qr_code"
    QDateTime checkInAt;
    std::optional<QDateTime> checkOutAt;
    std::optional<LatLng> location;
    std::optional<bool> livenessPassed;
    std::optional<bool> faceVerified;
    std::optional<double> faceMatchScore;
    QString status = QStringLiteral("open"); // open, closed, voided
    QByteArray firstAnswer;                  // the body of the first check-in answer, for replays
};

struct WorkOrderItem {
    QString id;
    QString description;
    qint64 quantity = 1;
    bool installed = false;
    std::optional<QString> notes;
};

// An order assigned to one installer; status "pending", "in_progress", "completed" or "blocked".
struct WorkOrder {
    QString id;
    QString tenantId;
    qint64 assigneeId = 0;
    QString title;
    QString siteId;
    QString status = QStringLiteral("pending");
    QDateTime dueAt;
    std::optional<QString> blockageReason;
    QList<WorkOrderItem> items;
};

// The first answer to a client's change, replayed when the same change comes again.
struct ChangeAnswer {
    qint64 userId = 0;
    int status = 200;
    QByteArray body;
    QString target; // the path of the change it answered; empty in answers kept before it was
};

struct FaceEnrollment {
    bool enrolled = false;
    QString model;
    QDateTime consentAt;
    QString validationStatus = QStringLiteral("not_enrolled");
    int photos = 0;
};

QJsonObject recordJson(const Record &r);
QJsonObject siteJson(const Site &s);
QJsonObject pointJson(const CheckInPoint &p);
QJsonObject faceJson(const FaceEnrollment &f);
QJsonObject userJson(const User &u);
QJsonObject crewJson(const Crew &c);
QJsonObject workOrderJson(const WorkOrder &o);

} // namespace brindle::dev
