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

// The back end's data: seed tenants, users, sites and points, plus the records and face
// enrollments written through the API (kept in memory, and in a SQLite file when one is given).
class DevStore {
public:
    explicit DevStore(const QString &dbFile = {});
    ~DevStore();
    DevStore(const DevStore &) = delete;
    DevStore &operator=(const DevStore &) = delete;

    static QString demoPassword(const QString &username);

    // A secret of this database file, made at random the first time it is asked for.
    QByteArray secret(const QString &name);

    QList<Tenant> tenants;
    QList<User> users;
    QList<Site> sites;
    QList<CheckInPoint> points;
    QList<Crew> crews;

    const Tenant *tenantBySlug(const QString &slug) const;
    const Tenant *tenantById(const QString &id) const;
    const User *userByName(const QString &username) const;
    const User *userById(qint64 id) const;
    const Site *site(const QString &tenantId, const QString &siteId) const;
    const CheckInPoint *point(const QString &tenantId, const QString &pointId) const;

    // Team: users in list order; a change is kept (and stored) at once.
    const User *user(const QString &tenantId, qint64 id) const;
    QList<User> usersOf(const QString &tenantId) const;
    const User &addUser(User u);
    void saveUser(const User &u);
    QList<Crew> crewsOf(const QString &tenantId) const;
    const Crew *crew(const QString &tenantId, const QString &id) const;
    const Crew &addCrew(Crew c);
    void saveCrew(const Crew &c);

    // Work orders, and the answers to the changes made to them
    QList<WorkOrder> workOrdersOf(const QString &tenantId, qint64 assigneeId) const;
    const WorkOrder *workOrder(const QString &tenantId, const QString &id) const;
    void saveWorkOrder(const WorkOrder &o);
    std::optional<ChangeAnswer> changeAnswer(const QString &tenantId, const QString &changeId) const;
    void saveChangeAnswer(const QString &tenantId, const QString &changeId, const ChangeAnswer &a);
    // One answer per change id the tenant's clients sent: a change sent again is not counted again.
    QList<ChangeAnswer> changeAnswersOf(const QString &tenantId) const;

    // QR host sessions
    const QrHostSession *hostSession(const QString &tenantId, const QString &id) const;
    QList<QrHostSession> hostSessionsOf(const QString &tenantId, const QString &pointId) const;
    void saveHostSession(const QrHostSession &s);

    // Records
    const Record *recordByClientId(const QString &tenantId, const QString &clientId) const;
    const Record *record(const QString &tenantId, qint64 id) const;
    const Record *openRecordOf(const QString &tenantId, qint64 userId) const;
    QList<Record> recordsOf(const QString &tenantId, qint64 userId) const;
    QList<Record> openRecords(const QString &tenantId) const;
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
    void store(const char *sql, const QString &key, const QJsonObject &json);

    std::map<qint64, Record> m_records;
    // Lookups a real back end answers from an index, so a long run does not slow down.
    QHash<QString, qint64> m_byClientId; // "tenant/client id"
    QHash<QString, qint64> m_openOf;     // "tenant/user": the open record
    QHash<QString, FaceEnrollment> m_faces; // "tenant/user"
    std::map<QString, QrHostSession> m_hostSessions;
    std::map<QString, WorkOrder> m_workOrders;       // "tenant/id"
    QHash<QString, ChangeAnswer> m_changeAnswers;    // "tenant/change id"
    qint64 m_nextRecordId = 1001;
    qint64 m_nextUserId = 300;
    int m_nextCrewId = 1;
    sqlite3 *m_db = nullptr;
};

} // namespace brindle::dev
