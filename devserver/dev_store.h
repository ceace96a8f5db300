#pragma once

#include "dev_data.h"

#include <QHash>
#include <QSet>

#include <map>
#include <set>

struct sqlite3;

namespace brindle::dev {

// Whose a record, an order or an enrollment is.
struct Owner {
    QString tenantId;
    qint64 userId = 0;
    bool operator==(const Owner &) const = default;
};
inline size_t qHash(const Owner &o, size_t seed = 0)
{
    return qHashMulti(seed, o.tenantId, o.userId);
}

// The back end's data: seed tenants, users, sites, points, crews and orders (read from the seed
// file), plus what is written through the API (kept in memory, and in a SQLite file when one is
// given). Every lookup a request makes goes through an index by tenant and user, so an answer
// does not slow down as other users' records pile up.
class DevStore {
public:
    // Throws std::runtime_error when the seed data or the database file cannot be read.
    explicit DevStore(const QString &dbFile = {});
    ~DevStore();
    DevStore(const DevStore &) = delete;
    DevStore &operator=(const DevStore &) = delete;

    // A secret of this database file, made at random the first time it is asked for.
    QByteArray secret(const QString &name);

    // The seed's lists. Tests and the demo may change what an entry says, not which entries
    // there are or their ids and tenants: the store adds users and crews itself.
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
    QList<const Site *> sitesOf(const QString &tenantId) const;
    const CheckInPoint *point(const QString &tenantId, const QString &pointId) const;
    QList<const CheckInPoint *> pointsOf(const QString &tenantId, const QString &siteId) const;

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
    // In id order.
    QList<Record> recordsOf(const QString &tenantId, qint64 userId) const;
    // By check-in time, then id.
    QList<Record> openRecords(const QString &tenantId) const;
    QList<Record> allRecords() const;
    Record &addRecord(Record r);
    void saveRecord(const Record &r);

    FaceEnrollment face(const QString &tenantId, qint64 userId) const;
    void setFace(const QString &tenantId, qint64 userId, const FaceEnrollment &f);

private:
    void openDb(const QString &file);
    void load();
    void exec(const char *sql);
    void store(const char *sql, const QString &key, const QJsonObject &json);
    // The indexes of the seed's lists, made again when an entry was added.
    void indexLists() const;
    void indexRecord(const Record &r, const Record *was);
    void indexWorkOrder(const WorkOrder &o, const WorkOrder *was);

    // Positions in the lists above.
    struct ListIndex {
        qsizetype users = -1, sites = -1, points = -1, crews = -1; // the list sizes indexed
        QHash<qint64, qsizetype> userById;
        QHash<QString, qsizetype> userByName;
        QHash<QString, QList<qsizetype>> usersOf; // by tenant, in list order
        QHash<QString, qsizetype> siteByKey;      // "tenant/id"
        QHash<QString, QList<qsizetype>> sitesOf; // by tenant
        QHash<QString, qsizetype> pointByKey;     // "tenant/id"
        QHash<QString, QList<qsizetype>> pointsOf; // "tenant/site"
        QHash<QString, qsizetype> crewByKey;      // "tenant/id"
        QHash<QString, QList<qsizetype>> crewsOf; // by tenant
    };
    mutable ListIndex m_lists;

    std::map<qint64, Record> m_records;
    QHash<Owner, std::set<qint64>> m_recordsOf;
    QHash<QString, qint64> m_byClientId;         // "tenant/client id"
    QHash<Owner, qint64> m_openOf;               // the open record
    QHash<QString, QSet<qint64>> m_openIn;       // open records by tenant
    QHash<Owner, FaceEnrollment> m_faces;
    std::map<QString, QrHostSession> m_hostSessions;
    QHash<QString, QList<QString>> m_hostSessionsAt; // "tenant/point": session ids
    std::map<QString, WorkOrder> m_workOrders;       // "tenant/id"
    QHash<Owner, QSet<QString>> m_workOrdersOf;      // keys of the assignee's orders
    QHash<QString, QHash<QString, ChangeAnswer>> m_changeAnswers; // by tenant, then change id
    qint64 m_nextRecordId = 1001;
    qint64 m_nextUserId = 300;
    int m_nextCrewId = 1;
    sqlite3 *m_db = nullptr;
};

} // namespace brindle::dev
