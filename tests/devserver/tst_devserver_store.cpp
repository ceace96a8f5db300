// The development back end's data: it starts from its seed data file, and one it cannot start
// with is refused with a message that says where and why; its lookups by tenant and user follow
// every change of a record or an order, also after a restart from its file.
#include "dev_store.h"
#include "seed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace brindle::dev;

namespace {

// Every call parses the resource afresh, so an edit made for one row can't leak into the next. A
// missing resource ends the whole run through qFatal: without the seed no row would have anything
// to change.
QJsonObject builtIn()
{
    QFile file(QStringLiteral(":/brindle/devserver/seed.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the built-in seed is missing");
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The member `list`[index] of the seed, changed by `edit`.
QByteArray edited(const char *list, int index, const std::function<void(QJsonObject &)> &edit)
{
    // Qt's JSON containers are values, and toArray() and toObject() hand out copies. The changed
    // item therefore has to go back into the list and the list back into the seed; leaving out
    // either step would return the seed unchanged, and a row expecting a refusal would fail.
    QJsonObject seed = builtIn();
    QJsonArray items = seed.value(QLatin1String(list)).toArray();
    QJsonObject item = items.at(index).toObject();
    edit(item);
    items.replace(index, item);
    seed.insert(QLatin1String(list), items);
    return QJsonDocument(seed).toJson();
}

using Edit = std::function<QByteArray()>;

const QString demo = QStringLiteral("t-demo-001");
const QString norbeck = QStringLiteral("t-norbeck-002");

// The status, the check-out time and the id stay at their Record defaults. The lookups must count
// such a record as open, and the id to use is the one addRecord returns.
Record openRecord(const QString &tenant, qint64 user, const QString &clientId)
{
    Record r;
    r.tenantId = tenant;
    r.userId = user;
    r.clientId = clientId;
    r.siteId = QStringLiteral("site-planta-vallejo");
    r.method = QStringLiteral("gps");
    // Ten minutes in the past, so that the check-out at the current time in the "closed" row falls
    // after the check-in.
    r.checkInAt = QDateTime::currentDateTimeUtc().addSecs(-600);
    return r;
}

// Keeps the order the lookup gave, so comparing the result with a list checks the order as well as
// the content.
QList<qint64> ids(const QList<Record> &records)
{
    QList<qint64> out;
    for (const Record &r : records)
        out << r.id;
    return out;
}

// A change made to a record or an order after it was stored.
using Change = std::function<void(DevStore &, qint64 record)>;

} // namespace
// QTest::addColumn and QFETCH carry values by their meta type. The macro specialises a Qt
// template, so it stands after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Change)

class TstDevServerStore : public QObject {
    Q_OBJECT
private slots:
    void builtInSeedReads()
    {
        // A fixed time makes the due date exact: the order's date is worked out from the `now`
        // passed in, so four days on gives 2025-03-14 at 12:00 UTC whenever the test runs.
        const QDateTime now = QDateTime::fromString(QStringLiteral("2025-03-10T12:00:00Z"), Qt::ISODate);
        const Seed seed = builtInSeed(now);
        const auto order = std::find_if(seed.workOrders.begin(), seed.workOrders.end(),
                                        [](const WorkOrder &o) { return o.id == QLatin1String("ot-1003"); });
        // QVERIFY leaves the function on failure, so the end iterator is never dereferenced below.
        QVERIFY(order != seed.workOrders.end());
        QCOMPARE(order->dueAt, now.addDays(4));
        const auto cedis = std::find_if(seed.sites.begin(), seed.sites.end(),
                                        [](const Site &s) { return s.id == QLatin1String("site-cedis-tlalnepantla"); });
        QVERIFY(cedis != seed.sites.end());
        QCOMPARE(cedis->geofences.first().kind, Geofence::Kind::Polygon);
        QCOMPARE(cedis->geofences.first().ring.size(), 4);
    }

    // Each row builds a complete seed with one fault and names a part of the message expected for
    // it. The indexes in the message are those given to edited(), so a row also checks that the
    // fault is reported at its own place.
    void malformedSeedIsRefused_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << Edit([] { return QByteArray("{\"tenants\": ["); }) << "not valid JSON at byte";
        QTest::newRow("not an object") << Edit([] { return QByteArray("[]"); }) << "must be an object";
        QTest::newRow("list missing") << Edit([] {
            QJsonObject seed = builtIn();
            seed.remove(QStringLiteral("users"));
            return QJsonDocument(seed).toJson();
        }) << "users is missing";
        QTest::newRow("text of the wrong type") << Edit([] {
            return edited("users", 1, [](QJsonObject &u) { u.insert(QStringLiteral("username"), 7); });
        }) << "users[1].username must be a text";
        QTest::newRow("permission not a text") << Edit([] {
            return edited("users", 0, [](QJsonObject &u) { u.insert(QStringLiteral("permissions"), QJsonArray{1}); });
        }) << "users[0].permissions[0] must be a text";
        QTest::newRow("unknown tenant") << Edit([] {
            return edited("sites", 2, [](QJsonObject &s) { s.insert(QStringLiteral("tenant_id"), QStringLiteral("t-x")); });
        }) << "sites[2].tenant_id names no tenant";
        // The site id is well formed and in use elsewhere, so the refusal has to come from
        // comparing the tenants of the point and the site.
        QTest::newRow("point of another tenant's site") << Edit([] {
            return edited("check_in_points", 4, [](QJsonObject &p) {
                p.insert(QStringLiteral("site_id"), QStringLiteral("site-planta-vallejo"));
            });
        }) << "check_in_points[4].site_id names no site of its tenant";
        // Two corners are taken off because a ring of four that lost only one would still have the
        // three it needs. The ring goes back into the fence and the fence into the site, as these
        // too are copies.
        QTest::newRow("polygon of two corners") << Edit([] {
            return edited("sites", 1, [](QJsonObject &s) {
                QJsonObject fence = s.value(QStringLiteral("geofences")).toArray().first().toObject();
                QJsonArray ring = fence.value(QStringLiteral("ring")).toArray();
                ring.removeLast();
                ring.removeLast();
                fence.insert(QStringLiteral("ring"), ring);
                s.insert(QStringLiteral("geofences"), QJsonArray{fence});
            });
        }) << "sites[1].geofences[0].ring needs at least 3 corners";
        // A latitude ends at 90 degrees, so 91 is just past the limit while still being a proper
        // number.
        QTest::newRow("position off the earth") << Edit([] {
            return edited("check_in_points", 0, [](QJsonObject &p) { p.insert(QStringLiteral("lat"), 91); });
        }) << "check_in_points[0] is not a position on earth";
        QTest::newRow("unknown order status") << Edit([] {
            return edited("work_orders", 0, [](QJsonObject &o) { o.insert(QStringLiteral("status"), QStringLiteral("done")); });
        }) << "work_orders[0].status must be one of";
        // JSON has a single number type, so 1.5 passes as a number and only a check for whole
        // numbers can refuse it.
        QTest::newRow("fractional quantity") << Edit([] {
            return edited("work_orders", 3, [](QJsonObject &o) {
                QJsonArray items = o.value(QStringLiteral("items")).toArray();
                QJsonObject item = items.first().toObject();
                item.insert(QStringLiteral("quantity"), 1.5);
                items.replace(0, item);
                o.insert(QStringLiteral("items"), items);
            });
        }) << "work_orders[3].items[0].quantity must be a whole number";
    }
    void malformedSeedIsRefused()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, message);
        try {
            readSeed(edit(), QDateTime::currentDateTimeUtc(), QStringLiteral("test.json"));
            // Reached only when readSeed returned without throwing.
            QFAIL("a malformed seed was read");
        } catch (const SeedError &e) {
            const QString what = QString::fromUtf8(e.what());
            // The prefix carries the source name given to readSeed, so a message that has the
            // right reason but doesn't say which file it is about fails too.
            QVERIFY2(what.startsWith(QStringLiteral("seed data test.json: ")) && what.contains(message), e.what());
        }
    }

    // Ana's open record, and one of Jorge's in the other tenant, after `change` to Ana's: what each
    // lookup finds, in memory and again from the file.
    void lookupsFollowChanges_data()
    {
        // The id isn't known until the record is stored, so the two list columns use 1 as a mark
        // for "has an open record" and the test puts the real id in where it compares lists.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QList<qint64>>("anaOpen");   // 0, or 1 for her record
        QTest::addColumn<QList<qint64>>("luisOpen");
        QTest::addColumn<QString>("clientId");        // the one her record is found by
        QTest::newRow("unchanged") << Change([](DevStore &, qint64) {}) << QList<qint64>{1} << QList<qint64>{}
                                   << "c-ana";
        // Works on a copy of the stored record; nothing changes in the store until saveRecord. The
        // other changes go the same way.
        QTest::newRow("closed") << Change([](DevStore &s, qint64 id) {
            Record r = *s.record(demo, id);
            r.status = QStringLiteral("closed");
            r.checkOutAt = QDateTime::currentDateTimeUtc();
            s.saveRecord(r);
        }) << QList<qint64>{} << QList<qint64>{} << "c-ana";
        // User 102 is Luis. The record stays open, so it has to leave Ana's lookups and turn up in
        // his, not merely vanish from hers.
        QTest::newRow("given to another user") << Change([](DevStore &s, qint64 id) {
            Record r = *s.record(demo, id);
            r.userId = 102;
            s.saveRecord(r);
        }) << QList<qint64>{} << QList<qint64>{1} << "c-ana";
        // The record must be found by the new client id and no longer by the old one, which a
        // lookup that only added entries would still answer.
        QTest::newRow("client id changed") << Change([](DevStore &s, qint64 id) {
            Record r = *s.record(demo, id);
            r.clientId = QStringLiteral("c-ana-2");
            s.saveRecord(r);
        }) << QList<qint64>{1} << QList<qint64>{} << "c-ana-2";
    }
    void lookupsFollowChanges()
    {
        QFETCH(Change, change);
        QFETCH(QList<qint64>, anaOpen);
        QFETCH(QList<qint64>, luisOpen);
        QFETCH(QString, clientId);
        // A new directory for each row, so every row starts from the seed and not from the records
        // of the row before.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dev.sqlite"));
        qint64 id = 0, jorge = 0;
        // Captures `id` and `jorge` by reference, as they are filled in only after this point. A
        // failed QCOMPARE in here returns from the lambda alone, so the caller has to ask whether
        // the test has failed.
        const auto check = [&](DevStore &s) {
            const QList<qint64> mine = ids(s.recordsOf(demo, 101)), luis = ids(s.recordsOf(demo, 102));
            // her history holds the record unless it went to Luis; his, only then
            QCOMPARE(luis, luisOpen.isEmpty() ? QList<qint64>{} : QList<qint64>{id});
            QCOMPARE(mine, luisOpen.isEmpty() ? QList<qint64>{id} : QList<qint64>{});
            QCOMPARE(s.openRecordOf(demo, 101) ? QList<qint64>{1} : QList<qint64>{}, anaOpen);
            QCOMPARE(s.openRecordOf(demo, 102) ? QList<qint64>{1} : QList<qint64>{}, luisOpen);
            // The tenant's open list doesn't depend on who holds the record: given to Luis,
            // anaOpen is empty and luisOpen is {1}, so the record is still expected. It is empty
            // only in the "closed" row.
            QCOMPARE(ids(s.openRecords(demo)), anaOpen.isEmpty() && luisOpen.isEmpty() ? QList<qint64>{} : QList<qint64>{id});
            // Jorge's record is never changed, so it must be there in every row, and in his tenant
            // alone.
            QCOMPARE(ids(s.openRecords(norbeck)), QList<qint64>{jorge});
            QVERIFY(s.recordByClientId(demo, clientId) && s.recordByClientId(demo, clientId)->id == id);
            // Only the row that changed the client id gets here; in the others "c-ana" is still
            // the valid one.
            if (clientId != QLatin1String("c-ana"))
                QCOMPARE(s.recordByClientId(demo, QStringLiteral("c-ana")), nullptr);
            // the same client id in another tenant is another record
            QVERIFY(s.recordByClientId(norbeck, QStringLiteral("c-ana")) &&
                    s.recordByClientId(norbeck, QStringLiteral("c-ana"))->id == jorge);
        };
        {
            // The block ends this store's life before the file is opened again below, so the
            // second check sees what was written to the file and nothing held in memory.
            DevStore s(file);
            id = s.addRecord(openRecord(demo, 101, QStringLiteral("c-ana"))).id;
            jorge = s.addRecord(openRecord(norbeck, 201, QStringLiteral("c-ana"))).id;
            change(s, id);
            check(s);
            // Without this a failure in memory would be followed by a second round of failures
            // from the reopened store, hiding where it began.
            if (QTest::currentTestFailed())
                return;
        }
        DevStore reopened(file);
        check(reopened);
    }

    // Reassigns one order and expects it to move from one user's list to the other's, with the
    // remaining orders still in sequence, both at once and after reopening the file.
    void ordersFollowTheirAssignee()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dev.sqlite"));
        const auto orderIds = [](const QList<WorkOrder> &orders) {
            QStringList out;
            for (const WorkOrder &o : orders)
                out << o.id;
            return out;
        };
        {
            DevStore s(file);
            QCOMPARE(orderIds(s.workOrdersOf(demo, 101)), (QStringList{"ot-1001", "ot-1002", "ot-1003"}));
            WorkOrder o = *s.workOrder(demo, QStringLiteral("ot-1002"));
            o.assigneeId = 102;
            s.saveWorkOrder(o);
            QCOMPARE(orderIds(s.workOrdersOf(demo, 101)), (QStringList{"ot-1001", "ot-1003"}));
            // Luis's list holds this order alone, so the seed gives him none of his own.
            QCOMPARE(orderIds(s.workOrdersOf(demo, 102)), QStringList{"ot-1002"});
        }
        DevStore reopened(file);
        QCOMPARE(orderIds(reopened.workOrdersOf(demo, 101)), (QStringList{"ot-1001", "ot-1003"}));
        QCOMPARE(orderIds(reopened.workOrdersOf(demo, 102)), QStringList{"ot-1002"});
        // The same user number under another tenant finds nothing: the lookup goes by tenant and
        // user together.
        QCOMPARE(orderIds(reopened.workOrdersOf(norbeck, 102)), QStringList{});
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstDevServerStore)
#include "tst_devserver_store.moc"
