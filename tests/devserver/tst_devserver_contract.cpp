/*
 * Drives the development back end over HTTP and checks the contract a client relies on: status
 * codes, JSON fields, error codes, and what the store holds afterwards. A test's fixture joins a
 * server, a client and a settable clock; signing in changes whom the client speaks for, and moving
 * the clock ages tokens, leases and claimed times without waiting. Requests go through the client,
 * while the store and the request counters are read directly to prove that a refused or repeated
 * request added nothing. Two tests open a second fixture on the same database file to show what
 * survives a restart.
 */
#include "support/dev_client.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;
using namespace brindle::dev;

namespace {

using Answer = test::DevAnswer;
using Client = test::DevClient;
using Fixture = test::DevFixture;

// The paths are shared between data tables and test bodies, so a row and the request it describes
// cannot drift apart. The sessions path has no trailing slash, so callers add "/" before an id.
const QString checkInPath = QStringLiteral("/api/v1/attendance/records/check-in");
const QString hostSessions = QStringLiteral("/api/v1/attendance/qr-host/sessions");
const QString activePath = QStringLiteral("/api/v1/attendance/records/active");
const QString checkOutPath = QStringLiteral("/api/v1/attendance/records/check-out");
// Ends in a slash, unlike the paths above: callers append "mine" or an order and its action, such
// as "ot-1001/start", directly.
const QString orders = QStringLiteral("/api/v1/work-orders/");

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, calling it once per row. Fixtures are local to a slot, so records, sessions, change ids
// and clock shifts of one test or row do not reach the next; a new test can reuse a client id such
// as "t-1" without a clash.
class TstDevServerContract : public QObject {
    Q_OBJECT
private slots:
    // Covers the way in: a wrong password answers 401, a right one answers a token whose claims
    // the client can read by itself, and that token then opens a protected endpoint.
    void signIn()
    {
        Fixture f;
        const auto bad = f.client.post(QStringLiteral("/api/v1/platform-administration/auth/login"),
                                       {{"username", "trabajador"}, {"password", "wrong"}});
        QCOMPARE(bad.status, 401);
        const auto ok = f.client.post(QStringLiteral("/api/v1/platform-administration/auth/login"),
                                      {{"username", "supervisor"}, {"password", "Supervisa-2026"}});
        QCOMPARE(ok.status, 200);
        // The key doubles as the failure message, so a failing run names the field that is absent
        // from the answer.
        for (const char *key : {"access_token", "refresh_token", "user_id", "expires_in", "username", "display_name"})
            QVERIFY2(ok.body.contains(QLatin1String(key)), key);
        // The access token is a JWT: header, claims and signature joined by dots. The middle part
        // is base64url, hence the decoding option; with the plain alphabet, "-" and "_" would not
        // decode to the right bytes.
        const QStringList parts = ok.body.value("access_token").toString().split('.');
        QCOMPARE(parts.size(), 3);
        const QJsonObject claims = QJsonDocument::fromJson(
            QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding)).object();
        QCOMPARE(claims.value("tenant_id").toString(), QStringLiteral("t-demo-001"));
        QCOMPARE(claims.value("display_name").toString(), QStringLiteral("Luis Supervisor"));
        QVERIFY(claims.value("permissions").toArray().contains(QJsonValue("attendance.read")));
        QVERIFY(claims.value("apps").isArray());
        // The expiry is compared with the fixture's clock and not with the system time, because
        // the server issues and judges tokens by that clock.
        QVERIFY(claims.value("exp").toDouble() > f.clock.toSecsSinceEpoch());

        // the issued token opens the API
        f.client.token = ok.body.value("access_token").toString().toLatin1();
        // The tenant header has to agree with the token's tenant_id claim; a different tenant is
        // answered with 403, as the table of the next test shows.
        f.client.tenant = "t-demo-001";
        QCOMPARE(f.client.get(QStringLiteral("/api/v1/platform-administration/me/permissions")).status, 200);
    }

    // The token column holds either literal text to send or a keyword that the test turns into a
    // real token: "good", "forged", "expired" and the two ending in "e300". The empty and the
    // malformed values go out as they stand.
    void tokenAndTenantChecks_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("tenant");
        QTest::addColumn<int>("status");
        QTest::newRow("missing token") << QByteArray() << QByteArray("t-demo-001") << 401;
        QTest::newRow("malformed") << QByteArray("not-a-token") << QByteArray("t-demo-001") << 401;
        QTest::newRow("bad signature") << QByteArray("forged") << QByteArray("t-demo-001") << 401;
        QTest::newRow("expired") << QByteArray("expired") << QByteArray("t-demo-001") << 401;
        // signed with the server's own key, an expiry beyond the integers: made-up claims without a
        // version, and the worker's own claims long expired
        QTest::newRow("made-up claims, expiry 1e300") << QByteArray("1e300") << QByteArray("t-demo-001") << 401;
        QTest::newRow("expiry -1e300") << QByteArray("-1e300") << QByteArray("t-demo-001") << 401;
        // The token itself is good here, so the mismatch is a 403 and not a 401: the caller is
        // known but may not act for that tenant.
        QTest::newRow("other tenant header") << QByteArray("good") << QByteArray("t-norbeck-002") << 403;
        QTest::newRow("no tenant header: the token's") << QByteArray("good") << QByteArray() << 200;
        QTest::newRow("good") << QByteArray("good") << QByteArray("t-demo-001") << 200;
    }
    // Builds the token the row asks for, then sends one request to an endpoint the worker may
    // read. A new keyword needs a branch here; without one its text would be sent as the token and
    // end in 401.
    void tokenAndTenantChecks()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, tenant);
        QFETCH(int, status);
        Fixture f;
        const User &worker = *f.server.store().userByName("trabajador");
        if (token == "good") {
            token = f.server.issueToken(worker).toLatin1();
        } else if (token == "forged") {
            // The expiry lies an hour ahead, so the token is not refused for its age; it is signed
            // with a key that is not the server's.
            token = signJwt({{"sub", "101"}, {"tenant_id", "t-demo-001"}, {"exp", f.clock.toSecsSinceEpoch() + 3600}},
                            "some other key").toLatin1();
        } else if (token == "expired") {
            // The token must be issued before the clock moves, since its expiry is counted from
            // the issue. Nine hours then pass, one more than the eight a token lives.
            token = f.server.issueToken(worker).toLatin1();
            f.clock = f.clock.addSecs(9 * 3600);
        } else if (token.endsWith("e300")) {
            // The row's own text becomes the expiry: "-1e300" is parsed as that double. Both
            // values lie far outside a 64-bit integer, so the server has to refuse them as numbers
            // instead of converting them. The negative row also carries the worker's current token
            // version, which leaves the expiry as the reason for its refusal.
            QJsonObject claims{{"sub", "101"}, {"tenant_id", "t-demo-001"}, {"exp", token.toDouble()}};
            if (token.startsWith('-'))
                claims.insert("ver", worker.tokenVersion);
            token = signJwt(claims, f.server.settings().tokenKey).toLatin1();
        }
        f.client.token = token;
        f.client.tenant = tenant;
        QCOMPARE(f.client.get(QStringLiteral("/api/v1/attendance/sites/mine")).status, status);
    }

    // A check-in is known by its client_id. Posting the same body twice gives the same bytes back
    // and leaves one record, which lets a client that lost the answer simply send again. The test
    // then follows one record through check-out and a new check-in, to see that the first answer
    // is still replayed once the state has moved on.
    void checkInIsIdempotentByClientId()
    {
        Fixture f;
        f.signIn("trabajador");
        const auto body = f.gpsCheckIn("uuid-1", "site-oficina-reforma", 19.427, -99.1677);
        const auto first = f.client.post(checkInPath, body);
        QCOMPARE(first.status, 201);
        const auto replay = f.client.post(checkInPath, body);
        QCOMPARE(replay.status, 201);
        // The raw bytes are compared, not just the status, so a replay that rebuilt its answer
        // with another id or time would fail.
        QCOMPARE(replay.raw, first.raw);
        QCOMPARE(f.server.store().allRecords().size(), 1);

        // a second open record is refused; after check-out a new one is taken
        QCOMPARE(f.client.post(checkInPath, f.gpsCheckIn("uuid-2", "site-oficina-reforma", 19.427, -99.1677)).status, 409);
        const auto id = first.body.value("data").toObject().value("id");
        // An hour passes so that the check-out lies after the check-in; the same body is reused
        // below for the repeat and for the numeric id.
        f.clock = f.clock.addSecs(3600);
        const QJsonObject out{{"record_id", QString::number(id.toInteger())}, {"check_out_at", isoUtc(f.clock)}};
        QCOMPARE(f.client.post(checkOutPath, out).status, 200);
        QCOMPARE(f.client.post(checkOutPath, out).status, 200); // idempotent too
        // the record id may come as a number; one that names no single integer is refused
        QJsonObject asNumber = out;
        asNumber["record_id"] = double(id.toInteger());
        QCOMPARE(f.client.post(checkOutPath, asNumber).status, 200);
        // 1e300 and -1e19 are outside the 64-bit range, whose lower end is about -9.22e18, and
        // 1001.5 has a fraction. Rounding or clamping any of them could name some other record, so
        // they answer 422, even though the record from the previous line would accept a repeat.
        for (const double unusable : {1e300, -1e19, 1001.5}) {
            asNumber["record_id"] = unusable;
            QCOMPARE(f.client.post(checkOutPath, asNumber).status, 422);
        }
        // "uuid-2" was refused with 409 while the first record was open, and the same id is
        // accepted now. A refused check-in is therefore not remembered under its client id, unlike
        // a refused work order change, which is replayed.
        QCOMPARE(f.client.post(checkInPath, f.gpsCheckIn("uuid-2", "site-oficina-reforma", 19.427, -99.1677)).status, 201);
        // the replay of the first still answers the first answer, and adds nothing
        QCOMPARE(f.client.post(checkInPath, body).raw, first.raw);
        // Two records: "uuid-1" and "uuid-2". The three posts of the first body and the refused
        // attempt added none.
        QCOMPARE(f.server.store().allRecords().size(), 2);

        // the same client id from another user is refused and creates nothing for them
        f.signIn("supervisor");
        // The body is the worker's own, sent under another account. It must neither replay the
        // worker's answer, which would show her record to someone else, nor create a record for
        // the sender.
        const auto foreign = f.client.post(checkInPath, body);
        QCOMPARE(foreign.status, 422);
        QVERIFY(foreign.raw != first.raw);
        QCOMPARE(f.server.store().allRecords().size(), 2);
        QVERIFY(f.client.get(QStringLiteral("/api/v1/attendance/records/mine")).body.value("data").toArray().isEmpty());
    }

    // Points on both sides of each boundary, for a circle, a polygon and a site without a fence.
    void geofences_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<bool>("inside");
        QTest::newRow("circle centre") << "site-planta-vallejo" << 19.4897 << -99.1580 << true;
        // The shift north is 0.00126 degrees; at about 111.2 km per degree of latitude that is 140
        // m. The next row's 0.0018 degrees is about 200 m, so the two rows bracket the radius of
        // this site's circle.
        QTest::newRow("circle 140 m north") << "site-planta-vallejo" << 19.49096 << -99.1580 << true;
        QTest::newRow("circle 200 m north") << "site-planta-vallejo" << 19.4915 << -99.1580 << false;
        QTest::newRow("polygon inside") << "site-cedis-tlalnepantla" << 19.5389 << -99.1948 << true;
        QTest::newRow("polygon outside") << "site-cedis-tlalnepantla" << 19.5420 << -99.1948 << false;
        // inside the polygon's bounding box, but past its slanted north and west edges
        QTest::newRow("polygon box, north corner") << "site-cedis-tlalnepantla" << 19.54015 << -99.1963 << false;
        // A check against the bounding box alone would accept this row and the one before it; they
        // hold the server to testing the real edges.
        QTest::newRow("polygon box, west corner") << "site-cedis-tlalnepantla" << 19.5377 << -99.19645 << false;
        // A site without a fence counts as inside from anywhere, even from 0, 0. Later tests rely
        // on this when they check in at this site with zero coordinates.
        QTest::newRow("no geofence") << "site-oficina-reforma" << 0.0 << 0.0 << true;
    }
    // Asks the same question twice, through the status endpoint and through a real check-in, so
    // the advice a client shows beforehand and the decision made on arrival cannot disagree.
    void geofences()
    {
        QFETCH(QString, site);
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(bool, inside);
        Fixture f;
        f.signIn("trabajador");
        // Fixed notation with six decimals keeps the position to about 0.1 m. The default
        // formatting of arg has six significant digits and would send 19.49096 as 19.491, a few
        // metres away.
        const auto status = f.client.get(QStringLiteral("/api/v1/attendance/sites/%1/geofences/status?lat=%2&lng=%3")
                                             .arg(site).arg(lat, 0, 'f', 6).arg(lng, 0, 'f', 6));
        QCOMPARE(status.status, 200);
        QCOMPARE(status.body.value("data").toObject().value("inside").toBool(), inside);
        const auto answer = f.client.post(checkInPath, f.gpsCheckIn("c", site, lat, lng));
        // Outside the fence the refusal carries its own code, which tells it apart from the other
        // reasons for a 422, such as an unusable time.
        QCOMPARE(answer.status, inside ? 201 : 422);
        if (!inside)
            QCOMPARE(answer.body.value("code").toString(), QStringLiteral("ERR_OUTSIDE_GEOFENCE"));
    }

    // Who may read and change what: the permission named by each endpoint, and ids of another
    // tenant are unknown.
    void permissions_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QString norbeckUser = QStringLiteral("/api/v1/team/users/201");
        QTest::newRow("worker: open records") << "trabajador" << QByteArray("GET") << activePath << 403;
        // A fresh store holds no record, so record 1 does not exist; the answer is still 403, not
        // 404. The permission is checked before the record is looked up, and a caller without it
        // learns nothing about which ids exist.
        QTest::newRow("worker: close") << "trabajador" << QByteArray("POST") << "/api/v1/attendance/records/1/close" << 403;
        QTest::newRow("worker: users") << "trabajador" << QByteArray("GET") << "/api/v1/team/users" << 403;
        QTest::newRow("worker: crews") << "trabajador" << QByteArray("GET") << "/api/v1/team/crews" << 403;
        QTest::newRow("worker: host session") << "trabajador" << QByteArray("POST") << hostSessions << 403;
        // The body sent for this row has no check-in fields at all, so a 403 also shows that the
        // permission is judged before the content.
        QTest::newRow("admin: check-in") << "admin" << QByteArray("POST") << checkInPath << 403;
        QTest::newRow("admin: users") << "admin" << QByteArray("GET") << "/api/v1/team/users" << 200;
        QTest::newRow("admin: open records") << "admin" << QByteArray("GET") << activePath << 403;
        QTest::newRow("supervisor: open records") << "supervisor" << QByteArray("GET") << activePath << 200;
        // An id of another tenant answers 404, the same as one that does not exist. A 403 would
        // confirm that the user is there.
        QTest::newRow("supervisor: another tenant's user") << "supervisor" << QByteArray("PATCH") << norbeckUser << 404;
        QTest::newRow("supervisor: another tenant's crew")
            << "supervisor" << QByteArray("PUT") << "/api/v1/team/crews/crew-apodaca/supervisors" << 404;
        // The supervisor may edit users, but not switch off her own account or the
        // administrator's. The row for the administrator below sends the same request for user 102
        // and succeeds, so the rule depends on who asks and about whom.
        QTest::newRow("supervisor: deactivating herself") << "supervisor" << QByteArray("PATCH") << "/api/v1/team/users/102" << 403;
        QTest::newRow("supervisor: deactivating the administrator")
            << "supervisor" << QByteArray("PATCH") << "/api/v1/team/users/103" << 403;
        QTest::newRow("admin: deactivating a supervisor") << "admin" << QByteArray("PATCH") << "/api/v1/team/users/102" << 200;
        QTest::newRow("supervisor: unknown record") << "supervisor" << QByteArray("POST") << "/api/v1/attendance/records/9999/close" << 404;
    }
    // Sends one request per row as the named user. A refusal must also bring a message that is not
    // empty, since that is what a client can show.
    void permissions()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        Fixture f;
        // The temporary Latin-1 copy lives until the end of this statement, so the pointer must
        // not be kept beyond the call.
        f.signIn(user.toLatin1().constData());
        // One body serves the PATCH and PUT rows: "active" switches a user off, "supervisor_ids"
        // empties a crew. GET rows get an empty object instead.
        const QJsonObject body{{"active", false}, {"supervisor_ids", QJsonArray{}}};
        const auto answer = f.client.send(method, path, method == "GET" ? QJsonObject() : body);
        QCOMPARE(answer.status, status);
        if (status >= 400)
            QVERIFY(!answer.body.value("message").toString().isEmpty());
    }

    // The open records of the tenant with names; a close happens at the back end's time, once.
    void activeRecordsAndClose()
    {
        Fixture f;
        f.signIn("trabajador");
        QJsonObject in = f.gpsCheckIn("w-1", "site-planta-vallejo", 19.4897, -99.1580);
        in["check_in_point_id"] = "cp-vallejo-acceso";
        const auto taken = f.client.post(checkInPath, in);
        QCOMPARE(taken.status, 201);
        // The check-in answer gives the id as a number, while the list of open records gives it as
        // text; turning it into a string here allows the comparison below and the building of the
        // close path.
        const QString id = QString::number(taken.body.value("data").toObject().value("id").toInteger());
        f.signIn("operario"); // another tenant's record stays out of sight
        QCOMPARE(f.client.post(checkInPath, f.gpsCheckIn("o-1", "site-norbeck-apodaca", 25.7810, -100.1880)).status, 201);

        f.signIn("supervisor");
        // Two records are open in the store at this point, one per tenant, so a list of one shows
        // that the filter works.
        const QJsonArray open = f.client.get(activePath).body.value("data").toArray();
        QCOMPARE(open.size(), 1);
        const QJsonObject row = open.first().toObject();
        QCOMPARE(row.value("id").toString(), id);
        QCOMPARE(row.value("user_name").toString(), QStringLiteral("Ana Trabajadora"));
        QCOMPARE(row.value("site_name").toString(), QStringLiteral("Planta Vallejo"));
        QCOMPARE(row.value("check_in_point_name").toString(), QStringLiteral("Acceso principal"));

        f.clock = f.clock.addSecs(3600);
        // The close request claims no time of its own: the answer must carry the clock's present
        // value, an hour after the check-in.
        const auto closed = f.client.post("/api/v1/attendance/records/" + id + "/close", {});
        QCOMPARE(closed.status, 200);
        QCOMPARE(closed.body.value("data").toObject().value("check_out_at").toString(), isoUtc(f.clock));
        // Time moves on by ten minutes before the second close. Without that step, a close that
        // wrote the time again would look the same as one that left it alone; the expected value
        // below is the clock less those 600 seconds.
        f.clock = f.clock.addSecs(600);
        const auto again = f.client.post("/api/v1/attendance/records/" + id + "/close", {});
        QCOMPARE(again.status, 200); // closing a closed record is no error and changes nothing
        QCOMPARE(again.body.value("data").toObject().value("check_out_at").toString(), isoUtc(f.clock.addSecs(-600)));
        QVERIFY(f.client.get(activePath).body.value("data").toArray().isEmpty());

        f.signIn("trabajador");
        const QJsonObject mine = f.client.get("/api/v1/attendance/records/mine").body.value("data").toArray().first().toObject();
        QCOMPARE(mine.value("status").toString(), QStringLiteral("closed"));
    }

    // A claimed check-in time lies at most five minutes ahead of the back end, and at most the
    // week a device can keep a check-in queued behind it.
    void claimedCheckInTimes_data()
    {
        QTest::addColumn<qint64>("offset"); // seconds from the back end's now
        QTest::addColumn<int>("status");
        // The rows sit on either side of the two limits: six and four minutes around the five
        // ahead, six and eight days around the week behind.
        QTest::newRow("six minutes ahead") << qint64(6 * 60) << 422;
        QTest::newRow("four minutes ahead") << qint64(4 * 60) << 201;
        QTest::newRow("six days back") << qint64(-6 * 86400) << 201;
        QTest::newRow("eight days back") << qint64(-8 * 86400) << 422;
        QTest::newRow("years back") << qint64(-3 * 365 * 86400) << 422;
    }
    // Overrides the time in an otherwise good check-in, at a site without a fence, so the outcome
    // depends on the time alone. A refusal must leave the store empty and ask the user to look at
    // the device's date and time.
    void claimedCheckInTimes()
    {
        QFETCH(qint64, offset);
        QFETCH(int, status);
        Fixture f;
        f.signIn("trabajador");
        QJsonObject in = f.gpsCheckIn("t-1", "site-oficina-reforma", 19.427, -99.1677);
        in["check_in_at"] = isoUtc(f.clock.addSecs(offset));
        const auto answer = f.client.post(checkInPath, in);
        QCOMPARE(answer.status, status);
        QCOMPARE(f.server.store().allRecords().size(), status == 201 ? 1 : 0);
        if (status == 422)
            QVERIFY(answer.body.value("message").toString().contains("Revisa la fecha y la hora del equipo"));
    }

    // A check-out lies at most five minutes ahead of the back end, and not before its check-in.
    void claimedCheckOutTimes()
    {
        Fixture f;
        f.signIn("trabajador");
        QJsonObject in = f.gpsCheckIn("t-1", "site-oficina-reforma", 19.427, -99.1677);
        // The check-in is claimed four minutes ahead, which is allowed, and that leaves a narrow
        // space for the check-out. Six minutes ahead is past the five-minute limit; the present
        // moment is within it but four minutes before the check-in; exactly five minutes ahead
        // satisfies both rules, so that limit is inclusive. The two refusals leave the record
        // open, otherwise the third request could not close it.
        in["check_in_at"] = isoUtc(f.clock.addSecs(4 * 60));
        const auto taken = f.client.post(checkInPath, in);
        QCOMPARE(taken.status, 201);
        const QString id = QString::number(taken.body.value("data").toObject().value("id").toInteger());
        QCOMPARE(f.client.post(checkOutPath, {{"record_id", id}, {"check_out_at", isoUtc(f.clock.addSecs(6 * 60))}}).status, 422);
        QCOMPARE(f.client.post(checkOutPath, {{"record_id", id}, {"check_out_at", isoUtc(f.clock)}}).status, 422);
        QCOMPARE(f.client.post(checkOutPath, {{"record_id", id}, {"check_out_at", isoUtc(f.clock.addSecs(5 * 60))}}).status, 200);
    }

    // Users and crews of the tenant: creation rules, the active switch (which also closes the door
    // to sign-in and voids every token issued before it, for good), supervisor names in user-list
    // order; everything kept in the back end's file.
    void team()
    {
        QByteArrayList workerTokens; // the worker's, each issued before she was switched off
        // Declared outside the block below so that the directory outlives both fixtures; it is
        // deleted with everything in it when the test returns.
        QTemporaryDir dir;
        const QString file = dir.filePath("dev.sqlite");
        {
            // The inner block ends this fixture, and its server, before a second one opens the
            // same file. What the second one shows must have come from disk.
            Fixture f({}, file);
            f.signIn("supervisor");
            const QString users = QStringLiteral("/api/v1/team/users");
            QCOMPARE(f.client.post(users, {{"display_name", "  "}, {"username", "rosa"}}).status, 422);
            QCOMPARE(f.client.post(users, {{"display_name", "Rosa"}, {"username", "no válido"}}).status, 422);
            QCOMPARE(f.client.post(users, {{"display_name", "Otra Ana"}, {"username", "trabajador"}}).status, 409);
            const auto rosa = f.client.post(users, {{"display_name", "Rosa Cruz"}, {"username", "rcruz"}, {"is_supervisor", true}});
            QCOMPARE(rosa.status, 201);
            QCOMPARE(rosa.body.value("data").toObject().value("is_supervisor").toBool(), true);
            const QString rosaId = rosa.body.value("data").toObject().value("id").toString();

            // The token comes straight from the server rather than through a sign-in, so the
            // client stays signed in as the supervisor for the requests that follow.
            workerTokens << f.server.issueToken(*f.server.store().userByName("trabajador")).toLatin1();
            QCOMPARE(f.client.send("PATCH", users + "/101", {{"active", false}}).status, 200);
            // The list mixes two users of this tenant with one of another tenant (201) and one
            // that belongs to nobody here (999). The request still succeeds and the last two are
            // dropped, as the reopened fixture checks.
            QCOMPARE(f.client.send("PUT", "/api/v1/team/crews/crew-sur/supervisors",
                                   {{"supervisor_ids", QJsonArray{rosaId, "102", "201", "999"}}}).status, 200);
            const auto crew = f.client.post("/api/v1/team/crews", {{"name", "Cuadrilla Este"}});
            QCOMPARE(crew.status, 201);

            // the deactivated worker cannot sign in, and the token she holds stops working
            f.client.token.clear();
            const auto login = f.client.post("/api/v1/platform-administration/auth/login",
                                             {{"username", "trabajador"}, {"password", "Trabajo-2026"}});
            // The password is right, as the later sign-in with it shows, so the answer is 403 with
            // a code of its own and not the 401 of a wrong password.
            QCOMPARE(login.status, 403);
            QCOMPARE(login.body.value("code").toString(), QStringLiteral("ERR_USER_INACTIVE"));
            f.client.token = workerTokens.last();
            QCOMPARE(f.client.get("/api/v1/attendance/sites/mine").status, 401);

            // switched on again, she signs in anew; what she held before stays void
            f.signIn("supervisor");
            // Switching a user on restores the right to sign in, not the old tokens. The new
            // sign-in yields a second token, and the switch-off that ends this block voids that
            // one too.
            QCOMPARE(f.client.send("PATCH", users + "/101", {{"active", true}}).status, 200);
            f.client.token = workerTokens.last();
            QCOMPARE(f.client.get("/api/v1/attendance/sites/mine").status, 401);
            f.client.token.clear();
            const auto again = f.client.post("/api/v1/platform-administration/auth/login",
                                             {{"username", "trabajador"}, {"password", "Trabajo-2026"}});
            QCOMPARE(again.status, 200);
            workerTokens << again.body.value("access_token").toString().toLatin1();
            f.client.token = workerTokens.last();
            QCOMPARE(f.client.get("/api/v1/attendance/sites/mine").status, 200);
            f.signIn("supervisor");
            QCOMPARE(f.client.send("PATCH", users + "/101", {{"active", false}}).status, 200);
        }
        Fixture reopened({}, file);
        reopened.signIn("supervisor");
        const QJsonArray users = reopened.client.get("/api/v1/team/users").body.value("data").toArray();
        QStringList listed;
        for (const QJsonValue &u : users)
            listed << QStringLiteral("%1:%2").arg(u["username"].toString(), u["active"].toBool() ? "on" : "off");
        // The other tenant's users are absent, the worker's last switch-off was kept, and the new
        // user comes last. That puts her at index 3, which the crew check below uses to find her
        // generated id.
        QCOMPARE(listed, (QStringList{"trabajador:off", "supervisor:on", "admin:on", "rcruz:on"}));
        QJsonObject sur, este;
        for (const QJsonValue &c : reopened.client.get("/api/v1/team/crews").body.value("data").toArray()) {
            if (c["id"] == "crew-sur")
                sur = c.toObject();
            if (c["name"] == "Cuadrilla Este")
                este = c.toObject();
        }
        // ids as given (those of no user of the tenant left out), names in user-list order
        QCOMPARE(sur.value("supervisor_ids").toArray(), (QJsonArray{users[3]["id"], "102"}));
        // The ids keep the order of the request, with the new user before 102, but the names
        // follow the user list, where 102 comes first. The two arrays therefore cannot be paired
        // by position.
        QCOMPARE(sur.value("supervisor_names").toArray(), (QJsonArray{"Luis Supervisor", "Rosa Cruz"}));
        QVERIFY(!este.isEmpty());

        // switched on after the restart, none of the tokens issued before a switch-off opens again
        QCOMPARE(reopened.client.send("PATCH", "/api/v1/team/users/101", {{"active", true}}).status, 200);
        // The worker is active again by now, so these refusals are not due to a switched-off
        // account: the tokens themselves are void. The list holds two, one from before each
        // switch-off.
        for (const QByteArray &token : workerTokens) {
            reopened.client.token = token;
            QCOMPARE(reopened.client.get("/api/v1/attendance/sites/mine").status, 401);
        }
    }

    // A QR check-in is judged against the host sessions of its point: online at the time it
    // arrives, queued (a scan more than two minutes back) at its scan time. The shared secret
    // counts only when the server was started with one.
    void qrTokens_data()
    {
        // The times, in seconds from now: both sessions start at -240, and the one of "almacen"
        // ends at -200. A scan at -180 falls inside the running session, one at -220 inside the
        // ended one, and one at -300 before both; -245 misses the start by five seconds and is
        // tolerated.
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("key"); // "acceso", "ended" (a session of "almacen" ended 200 s ago), "shared", "forged"
        QTest::addColumn<int>("scanOffset");  // seconds from now of the claimed scan time
        QTest::addColumn<int>("tokenOffset"); // seconds from the scan of the token's window
        QTest::addColumn<bool>("sharedConfigured");
        QTest::addColumn<int>("status");
        const QString acceso = QStringLiteral("cp-vallejo-acceso"), almacen = QStringLiteral("cp-vallejo-almacen");
        QTest::newRow("session code, online") << acceso << "acceso" << 0 << 0 << false << 201;
        // The token offsets step by ten seconds, one window per step. The current window and the
        // one before it are accepted, which covers a code that changed between the scan and its
        // arrival; two steps back is refused.
        QTest::newRow("previous window") << acceso << "acceso" << 0 << -10 << false << 201;
        QTest::newRow("two windows back, sent online") << acceso << "acceso" << 0 << -20 << false << 422;
        QTest::newRow("two minutes old, sent online") << acceso << "acceso" << 0 << -120 << false << 422;
        QTest::newRow("another point's code") << almacen << "acceso" << 0 << 0 << false << 422;
        QTest::newRow("queued, scanned inside the session") << acceso << "acceso" << -180 << 0 << false << 201;
        QTest::newRow("queued, scanned before the session") << acceso << "acceso" << -300 << 0 << false << 422;
        QTest::newRow("queued, a clock a few seconds slow at the start") << acceso << "acceso" << -245 << 0 << false << 201;
        QTest::newRow("ended session, online") << almacen << "ended" << 0 << 0 << false << 422;
        QTest::newRow("ended session, queued while it ran") << almacen << "ended" << -220 << 0 << false << 201;
        QTest::newRow("forged") << acceso << "forged" << 0 << 0 << false << 422;
        QTest::newRow("shared secret, none configured") << acceso << "shared" << 0 << 0 << false << 422;
        // The point is the one whose session has ended, so no session code could explain the 201:
        // the shared secret alone carries it.
        QTest::newRow("shared secret, configured") << almacen << "shared" << 0 << 0 << true << 201;
        QTest::newRow("claimed in the future") << acceso << "acceso" << 600 << 0 << false << 422;
        // The shared secret is configured, so no session has to cover the scan, and the age is
        // what refuses it. A GPS check-in six days back is still accepted; a QR check-in has this
        // shorter limit.
        QTest::newRow("older than a day") << acceso << "shared" << -25 * 3600 << 0 << true << 422;
    }
    // Builds the past first, two host sessions of which one is ended, then returns to the present
    // and posts a single check-in whose token is made from the row's secret and times.
    void qrTokens()
    {
        QFETCH(QString, point);
        QFETCH(QString, key);
        QFETCH(int, scanOffset);
        QFETCH(int, tokenOffset);
        QFETCH(bool, sharedConfigured);
        QFETCH(int, status);
        const QByteArray shared("test-shared-secret");
        Fixture f(sharedConfigured ? shared : QByteArray());
        const QDateTime now = f.clock;
        // Session start and end are taken from the clock, so it has to be set back before the
        // calls and brought forward again afterwards. The lease of 300 seconds outlasts the 240
        // that pass, so the open session needs no heartbeat.
        f.clock = now.addSecs(-240);
        const auto acceso = f.startHost("cp-vallejo-acceso");
        const auto ended = f.startHost("cp-vallejo-almacen");
        f.clock = now.addSecs(-200);
        // startHost returns the session id and its secret, and leaves the client signed in as
        // someone who may end the session, so this request needs no sign-in of its own.
        QCOMPARE(f.client.send("DELETE", hostSessions + "/" + ended.first).status, 204);
        f.clock = now;

        // The secret is chosen apart from the point, which is how a row can present the code of
        // one point at another.
        const QByteArray secret = key == "acceso" ? acceso.second
                                  : key == "ended" ? ended.second
                                  : key == "shared" ? shared
                                                    : QByteArray("guess");
        // Two shifts are applied: the claimed scan time counts from now, the token's window from
        // that scan. A row can thus claim a scan of this moment with a code from two minutes ago,
        // which must fail.
        const QDateTime scanned = now.addSecs(scanOffset);
        f.signIn("trabajador");
        const auto answer = f.client.post(checkInPath, {{"client_id", "qr-1"}, {"site_id", "site-planta-vallejo"},
                                                        {"check_in_point_id", point}, {"method", "qr_code"},
                                                        {"check_in_at", isoUtc(scanned)},
                                                        {"qr_token", qrToken(qrWindow(scanned.addSecs(tokenOffset)), secret)}});
        QCOMPARE(answer.status, status);
    }

    // A host session: a secret of its own, a heartbeat that renews the lease, an end (or a lease
    // that lapsed) after which no heartbeat revives it; without the host permission nobody ends it.
    void hostSessionLifecycle()
    {
        Fixture f;
        // Two sessions run at the same point side by side, with secrets that differ. Ending one
        // below must leave the other running.
        const auto [id, secret] = f.startHost("cp-vallejo-acceso");
        const auto [otherId, otherSecret] = f.startHost("cp-vallejo-acceso");
        QCOMPARE(secret.size(), 64);
        QVERIFY(secret != otherSecret);
        QCOMPARE(f.client.post(hostSessions, {{"check_in_point_id", "cp-apodaca-puerta"}}).status, 422);
        f.clock = f.clock.addSecs(60);
        const auto beat = f.client.post(hostSessions + "/" + id + "/heartbeat", {});
        QCOMPARE(beat.status, 200);
        // The lease is counted from the heartbeat and not added to the old end: a beat at 60
        // seconds gives an end at 360, not at 600.
        QCOMPARE(beat.body.value("data").toObject().value("expires_at").toString(), isoUtc(f.clock.addSecs(300)));
        // The secret is handed over when the session starts; a heartbeat does not repeat it.
        QVERIFY(!beat.body.value("data").toObject().contains("secret"));
        f.signIn("admin");
        QCOMPARE(f.client.send("DELETE", hostSessions + "/" + id).status, 403);
        f.signIn("supervisor");
        QCOMPARE(f.client.send("DELETE", hostSessions + "/" + id).status, 204);
        // Ending an ended session answers 204 again, so a client unsure whether its first request
        // arrived can resend it. A heartbeat, by contrast, gets 410, which tells the host to start
        // a new session.
        QCOMPARE(f.client.send("DELETE", hostSessions + "/" + id).status, 204);
        QCOMPARE(f.client.post(hostSessions + "/" + id + "/heartbeat", {}).status, 410);
        // This beat arrives at 60 seconds, well inside the first lease, and moves the end to 360.
        // The clock then goes on by 301 to 361, one second past it.
        QCOMPARE(f.client.post(hostSessions + "/" + otherId + "/heartbeat", {}).status, 200);
        // a lease that lapsed without a heartbeat is over too
        f.clock = f.clock.addSecs(301);
        QCOMPARE(f.client.post(hostSessions + "/" + otherId + "/heartbeat", {}).status, 410);
    }

    // The installer's own orders; each change is made once per client change id (a resend answers
    // what the first answered, a refusal included), and the order rules hold at the back end too.
    void workOrders()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("dev.sqlite");
        QByteArray noted;
        {
            Fixture f({}, file);
            f.signIn("operario"); // another tenant's installer sees only hers and reaches no other
            const QJsonArray theirs = f.client.get(orders + "mine").body.value("data").toArray();
            QCOMPARE(theirs.size(), 1);
            QCOMPARE(f.client.post(orders + "ot-1001/start", {{"change_id", "n-0"}}).status, 404);

            f.signIn("trabajador");
            QStringList ids;
            for (const QJsonValue &o : f.client.get(orders + "mine").body.value("data").toArray())
                ids << o["id"].toString();
            QCOMPARE(ids, (QStringList{"ot-1001", "ot-1002", "ot-1003"})); // by due date
            // Without a change id the server could not recognise a resend, so the request is
            // refused before the order is touched: the start that follows still succeeds.
            QCOMPARE(f.client.post(orders + "ot-1001/start", {}).status, 422); // no change id
            const auto started = f.client.post(orders + "ot-1001/start", {{"change_id", "c-1"}});
            QCOMPARE(started.status, 200);
            QCOMPARE(started.body.value("data").toObject().value("status").toString(), QStringLiteral("in_progress"));
            // No item is installed yet, so completing is refused, and the refusal is stored under
            // "c-2" for the check further down.
            const auto early = f.client.post(orders + "ot-1001/complete", {{"change_id", "c-2"}});
            QCOMPARE(early.status, 422);
            QCOMPARE(early.body.value("message").toString(), QStringLiteral("Instala todos los ítems antes de completar la orden"));
            const auto item = f.client.post(orders + "ot-1001/items/ot-1001-1/complete", {{"change_id", "c-3"}, {"notes", "Pared irregular"}});
            QCOMPARE(item.status, 200);
            noted = item.raw;
            // The notes differ from the first request, yet the bytes of the first answer come
            // back. The change id decides, not the content, so a client that wants to alter the
            // notes needs a new id.
            const auto resent = f.client.post(orders + "ot-1001/items/ot-1001-1/complete", {{"change_id", "c-3"}, {"notes", "otra"}});
            QCOMPARE(resent.raw, noted); // the first answer, and the notes stay
            QCOMPARE(f.client.post(orders + "ot-1001/items/nada/complete", {{"change_id", "c-4"}}).status, 404);
            // A null for the notes is accepted like an absent field.
            QCOMPARE(f.client.post(orders + "ot-1001/items/ot-1001-2/complete", {{"change_id", "c-5"}, {"notes", QJsonValue()}}).status, 200);
            QCOMPARE(f.client.post(orders + "ot-1001/items/ot-1001-3/complete", {{"change_id", "c-6"}}).status, 200);
            // All three items are installed now, so this request would succeed on its merits, but
            // "c-2" still answers its stored refusal. A client has to take a new id to try again,
            // as the next line does with "c-7".
            QCOMPARE(f.client.post(orders + "ot-1001/complete", {{"change_id", "c-2"}}).status, 422); // a refusal is kept
            const auto done = f.client.post(orders + "ot-1001/complete", {{"change_id", "c-7"}});
            QCOMPARE(done.body.value("data").toObject().value("status").toString(), QStringLiteral("completed"));

            QCOMPARE(f.client.post(orders + "ot-1003/blockage", {{"change_id", "c-8"}, {"reason", "   "}}).status, 422);
            const auto blocked = f.client.post(orders + "ot-1003/blockage", {{"change_id", "c-9"}, {"reason", " Falta material "}});
            // The reason is kept in the order's notes without its surrounding blanks. A reason of
            // blanks alone counts as missing, hence the 422 above.
            QCOMPARE(blocked.body.value("data").toObject().value("notes").toString(), QStringLiteral("Falta material"));
        }
        Fixture reopened({}, file);
        reopened.signIn("trabajador");
        QStringList statuses;
        for (const QJsonValue &o : reopened.client.get(orders + "mine").body.value("data").toArray())
            statuses << o["status"].toString();
        // In due-date order. The middle order was not changed by this test: it is in progress from
        // the start, which the next test's expected lists count on too.
        QCOMPARE(statuses, (QStringList{"completed", "in_progress", "blocked"}));
        // The stored answers live in the file as well: the resend carries no notes this time and
        // still gets the bytes noted before the restart.
        QCOMPARE(reopened.client.post(orders + "ot-1001/items/ot-1001-1/complete", {{"change_id", "c-3"}}).raw, noted);
    }

    // A change id names one change: sent again for the same order and action it replays the first
    // answer; sent for another order or another action it is a conflict, and changes nothing.
    void aChangeIdIsOneChange_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("changeId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("statuses"); // of the three orders afterwards
        // After the test's first request the orders stand at in progress, in progress and pending.
        // Rows that replay or conflict must leave exactly that; the last row uses a new id, so the
        // third order starts as well.
        const QString started = QStringLiteral("in_progress"), pending = QStringLiteral("pending");
        QTest::newRow("the same change again") << "ot-1001/start" << "c-1" << 200 << QStringList{started, started, pending};
        QTest::newRow("another order") << "ot-1003/start" << "c-1" << 409 << QStringList{started, started, pending};
        QTest::newRow("another action") << "ot-1001/blockage" << "c-1" << 409 << QStringList{started, started, pending};
        QTest::newRow("a change id of its own") << "ot-1003/start" << "c-2" << 200 << QStringList{started, started, started};
    }
    // Spends "c-1" on starting the first order, then sends the row's request and reads the three
    // statuses back, so a conflict that changed something anyway would show.
    void aChangeIdIsOneChange()
    {
        QFETCH(QString, second);
        QFETCH(QString, changeId);
        QFETCH(int, status);
        QFETCH(QStringList, statuses);
        Fixture f;
        f.signIn("trabajador");
        QCOMPARE(f.client.post(orders + "ot-1001/start", {{"change_id", "c-1"}}).status, 200);
        // The reason is sent with every row because a blockage needs one; without it that row
        // could be refused for its content instead of the reused id. The start rows show that an
        // extra field does not matter.
        const auto answer = f.client.post(orders + second, {{"change_id", changeId}, {"reason", "Falta material"}});
        QCOMPARE(answer.status, status);
        if (status == 409)
            QCOMPARE(answer.body.value("code").toString(), QStringLiteral("ERR_CHANGE_ID_REUSED"));
        QStringList now;
        for (const QJsonValue &o : f.client.get(orders + "mine").body.value("data").toArray())
            now << o["status"].toString();
        QCOMPARE(now, statuses);
    }

    // Makes one closed record a day for three days, "d0" to "d2", and then reads the list whole,
    // by range with a limit, and as another user.
    void recordsRangeAndOrder()
    {
        Fixture f;
        f.signIn("trabajador");
        const QDateTime start = f.clock;
        for (int day = 0; day < 3; ++day) {
            // The clock is set from the fixed start and not moved on from its last value, which
            // undoes the seven hours added below and keeps the check-ins exactly a day apart. The
            // range query depends on that.
            f.clock = start.addDays(day);
            f.signIn("trabajador"); // a token lives 8 hours
            const auto in = f.client.post(checkInPath, f.gpsCheckIn(QStringLiteral("d%1").arg(day), "site-oficina-reforma", 0, 0));
            QCOMPARE(in.status, 201);
            // Seven hours is a shift that still fits within the eight a token lives, so the
            // check-out goes through on the same sign-in.
            f.clock = f.clock.addSecs(7 * 3600);
            QCOMPARE(f.client.post(checkOutPath, {{"record_id", in.body.value("data").toObject().value("id")},
                                                  {"check_out_at", isoUtc(f.clock)}}).status, 200);
        }
        const auto all = f.client.get(QStringLiteral("/api/v1/attendance/records/mine?limit=200"));
        const QJsonArray data = all.body.value("data").toArray();
        QCOMPARE(data.size(), 3);
        QCOMPARE(data[0].toObject().value("client_id").toString(), QStringLiteral("d2")); // newest first
        QCOMPARE(data[0].toObject().value("status").toString(), QStringLiteral("closed"));
        for (const char *key : {"id", "tenant_id", "site_id", "user_id", "check_in_at", "check_out_at", "check_in_method",
                                "check_in_location", "face_verified", "status"})
            QVERIFY2(data[0].toObject().contains(QLatin1String(key)), key);
        QUrlQuery q;
        // The range runs from the check-in time of "d1" to that of "d2". The answer is "d2", so
        // the upper bound is inclusive and the limit is applied after sorting newest first;
        // otherwise the single row would be "d1".
        q.addQueryItem("from", isoUtc(start.addDays(1)));
        q.addQueryItem("to", isoUtc(start.addDays(2)));
        q.addQueryItem("limit", "1");
        const auto ranged = f.client.get(QStringLiteral("/api/v1/attendance/records/mine?") + q.toString(QUrl::FullyEncoded));
        QCOMPARE(ranged.body.value("data").toArray().size(), 1);
        QCOMPARE(ranged.body.value("data").toArray()[0].toObject().value("client_id").toString(), QStringLiteral("d2"));
        // another user's records stay apart
        f.signIn("supervisor");
        QVERIFY(f.client.get(QStringLiteral("/api/v1/attendance/records/mine")).body.value("data").toArray().isEmpty());
    }

    // Exercises the faults the server can play on request: forced statuses, delay, dropped
    // connections and being offline. The steps share one server and its request counter, so their
    // order and number matter to the last check.
    void faults()
    {
        Fixture f;
        f.signIn("trabajador");
        const QString sites = QStringLiteral("/api/v1/attendance/sites/mine");

        // Forces the status for the next two requests to this path; the third is answered
        // normally, with nothing to reset.
        f.server.forceStatus(sites, 503, 2);
        QCOMPARE(f.client.get(sites).status, 503);
        QCOMPARE(f.client.get(sites).status, 503);
        QCOMPARE(f.client.get(sites).status, 200);

        f.server.setLatency(300);
        QElapsedTimer t;
        t.start();
        QCOMPARE(f.client.get(sites).status, 200);
        // The timer measures real time, which the fixture's clock does not affect. The bound is 20
        // ms below the delay, to allow for timers that fire a little early.
        QVERIFY(t.elapsed() >= 280);
        f.server.setLatency(0);

        // An answer lost after the server acted: the replay finds the record. The network stack
        // resends a request whose connection closed without an answer once by itself, so two
        // drops are needed before the client sees the failure.
        f.server.dropConnections(checkInPath, 2, DropMode::AfterProcessing);
        const auto body = f.gpsCheckIn("lost-answer", "site-oficina-reforma", 0, 0);
        Client fresh;
        // A new client has to be given the address, token and tenant by hand to speak to the same
        // server as the same user.
        fresh.base = f.client.base;
        fresh.token = f.client.token;
        fresh.tenant = f.client.tenant;
        const auto lost = fresh.post(checkInPath, body);
        // Status 0 stands for no HTTP answer at all, so the network error is checked beside it.
        QCOMPARE(lost.status, 0);
        QVERIFY(lost.error != QNetworkReply::NoError);
        // The server processed the check-in twice, once per dropped connection, and still holds
        // one record, because both attempts carried the same client id. The explicit resend below
        // adds none either.
        QCOMPARE(f.server.store().allRecords().size(), 1);
        QCOMPARE(f.server.requestCount("POST", checkInPath), 2);
        QCOMPARE(f.client.post(checkInPath, body).status, 201);
        QCOMPARE(f.server.store().allRecords().size(), 1);

        // This time the connection closes before the request is acted on. The two attempts still
        // count as requests, which the total at the end includes.
        f.server.dropConnections(sites, 2, DropMode::BeforeProcessing);
        Client fresh2;
        fresh2.base = f.client.base;
        fresh2.token = f.client.token;
        fresh2.tenant = f.client.tenant;
        QCOMPARE(fresh2.get(sites).status, 0);

        f.server.setOffline(true);
        const auto refused = f.client.get(sites);
        QCOMPARE(refused.status, 0);
        // Offline means that nothing listens on the port, so the client sees a refused connection
        // rather than a timeout. Coming back uses the same port, as the client's address is not
        // changed.
        QCOMPARE(refused.error, QNetworkReply::ConnectionRefusedError);
        f.server.setOffline(false);
        QCOMPARE(f.client.get(sites).status, 200);

        // going back online when the port has been taken meanwhile fails loudly and stays offline
        f.server.setOffline(true);
        QTcpServer squatter;
        // Going offline frees the port, while port() still reports it, so another listener can
        // take it here.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, f.server.port()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.server.setOffline(false));
        QVERIFY(f.server.isOffline());
        // The port must be released before the next attempt, or that would throw as well.
        squatter.close();
        f.server.setOffline(false);
        QCOMPARE(f.client.get(sites).status, 200);

        // the same faults through the loopback admin endpoint
        f.client.token.clear();
        // The admin endpoint answers without a token, and its "force" object takes the same path,
        // status and count as forceStatus. The sign-in afterwards is needed because the token was
        // cleared.
        QCOMPARE(f.client.post(QStringLiteral("/__admin/faults"),
                               {{"force", QJsonObject{{"path", sites}, {"status", 500}, {"count", 1}}}}).status, 200);
        f.signIn("trabajador");
        QCOMPARE(f.client.get(sites).status, 500);
        // The nine are three around the forced 503, one delayed, two dropped before processing,
        // one after each of the two returns from offline, and the forced 500. Requests refused
        // while offline did not reach the server. Adding or removing a read of this path above
        // changes the number.
        QCOMPARE(f.server.requestCount("GET", sites), 9);
    }
};

// Runs the tests under a QCoreApplication, which the network classes need for their event loop,
// without requiring a display. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstDevServerContract)
#include "tst_devserver_contract.moc"
