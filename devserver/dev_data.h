#pragma once

#include "geo.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include <map>
#include <optional>

struct sqlite3;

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
};

struct Geofence {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    QString name;
    LatLng center;
    double radiusMeters = 0;
    QList<LatLng> ring;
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

// The back end's data: seed tenants, users, sites and points, plus the records and face
// enrollments written through the API (kept in memory, and in a SQLite file when one is given).
class DevStore {
public:
    explicit DevStore(const QString &dbFile = {});
    ~DevStore();
    DevStore(const DevStore &) = delete;
    DevStore &operator=(const DevStore &) = delete;

    static QString demoPassword(const QString &username);

    QList<Tenant> tenants;
    QList<User> users;
    QList<Site> sites;
    QList<CheckInPoint> points;

    const Tenant *tenantBySlug(const QString &slug) const;
    const Tenant *tenantById(const QString &id) const;
    const User *userByName(const QString &username) const;
    const User *userById(qint64 id) const;
    const Site *site(const QString &tenantId, const QString &siteId) const;
    const CheckInPoint *point(const QString &tenantId, const QString &pointId) const;

    // Records
    const Record *recordByClientId(const QString &tenantId, const QString &clientId) const;
    const Record *record(const QString &tenantId, qint64 id) const;
    const Record *openRecordOf(const QString &tenantId, qint64 userId) const;
    QList<Record> recordsOf(const QString &tenantId, qint64 userId) const;
    QList<Record> allRecords() const;
    Record &addRecord(Record r);
    void saveRecord(const Record &r);

    FaceEnrollment face(const QString &tenantId, qint64 userId) const;
    void setFace(const QString &tenantId, qint64 userId, const FaceEnrollment &f);

private:
    void seed();
    void openDb(const QString &file);
    void load();
    void exec(const char *sql);
    void index(const Record &r);

    std::map<qint64, Record> m_records;
    // Lookups a real back end answers from an index, so a long run does not slow down.
    QHash<QString, qint64> m_byClientId; // "tenant/client id"
    QHash<QString, qint64> m_openOf;     // "tenant/user": the open record
    QHash<QString, FaceEnrollment> m_faces; // "tenant/user"
    qint64 m_nextRecordId = 1001;
    sqlite3 *m_db = nullptr;
};

} // namespace brindle::dev
