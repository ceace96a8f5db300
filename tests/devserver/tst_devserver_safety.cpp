// The development back end is safe to run on a shared machine: its keys are its own, its admin
// routes answer only this machine's tools, sign-in resists guessing, and no client makes it hold
// or wait for more than a bounded amount.
#include "support/dev_client.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace brindle;
using namespace brindle::dev;
using test::RawConnection;

namespace {

using Fixture = test::DevFixture;

const QString loginPath = QStringLiteral("/api/v1/platform-administration/auth/login");
const QString sitesPath = QStringLiteral("/api/v1/attendance/sites/mine");

QJsonObject credentials(const QString &username, const QString &password)
{
    return {{"username", username}, {"password", password}};
}

// The request as written, "%1" standing for the server's port.
QByteArray withPort(QByteArray request, quint16 port)
{
    return request.replace("%1", QByteArray::number(port));
}

} // namespace

class TstDevServerSafety : public QObject {
    Q_OBJECT
private slots:
    // Tokens are signed with a key of the back end's own: made at random for each database file
    // and kept in it, unless one is given. The key the source once held opens nothing.
    void signingKey_data()
    {
        QTest::addColumn<QString>("signedBy"); // "former built-in", "a file" (a.sqlite), "given"
        QTest::addColumn<QString>("askedOf");  // "memory", "the same file", "another file", "given"
        QTest::addColumn<int>("status");
        QTest::newRow("the former built-in key, in memory") << "former built-in" << "memory" << 401;
        QTest::newRow("the former built-in key, on a file") << "former built-in" << "the same file" << 401;
        QTest::newRow("the file's key after a restart") << "a file" << "the same file" << 200;
        QTest::newRow("another file's key") << "a file" << "another file" << 401;
        QTest::newRow("a given key") << "given" << "given" << 200;
    }
    void signingKey()
    {
        QFETCH(QString, signedBy);
        QFETCH(QString, askedOf);
        QFETCH(int, status);
        const QByteArray given("a key of the operator's own");
        QTemporaryDir dir;
        const QString a = dir.filePath("a.sqlite"), b = dir.filePath("b.sqlite");
        QByteArray token;
        if (signedBy == "a file") {
            Fixture first({}, a);
            token = first.server.issueToken(*first.server.store().userById(101)).toLatin1();
        }
        Fixture asked({}, askedOf == "the same file" ? a : askedOf == "another file" ? b : QString(),
                      [&](DevServerSettings &s) {
                          if (askedOf == "given")
                              s.tokenKey = given;
                      });
        if (token.isEmpty()) {
            const QJsonObject claims{{"sub", "101"}, {"tenant_id", "t-demo-001"}, {"ver", 0},
                                     {"exp", asked.clock.toSecsSinceEpoch() + 3600}};
            token = signJwt(claims, signedBy == "given" ? given
                                                        : QByteArray("brindle-development-token-signing-key-not-for-production"))
                        .toLatin1();
        }
        asked.client.token = token;
        QCOMPARE(asked.client.get(sitesPath).status, status);
    }

    // The database file holds the token key and the QR host sessions' secrets: it and its
    // journal files are the owner's alone, also when the file was made readable by all before.
    void databaseFileIsTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("madeBefore");
        QTest::newRow("a new file") << false;
        QTest::newRow("a file left readable by all") << true;
    }
    void databaseFileIsTheOwnersAlone()
    {
        QFETCH(bool, madeBefore);
        const mode_t mask = umask(022); // as most sessions have it
        QTemporaryDir dir;
        const QString file = dir.filePath("dev.sqlite");
        if (madeBefore) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(f.setPermissions(f.permissions() | QFile::ReadGroup | QFile::ReadOther));
        }
        {
            Fixture f({}, file);
            f.signIn("supervisor");
            QCOMPARE(f.client.post("/api/v1/attendance/qr-host/sessions", {{"check_in_point_id", "cp-vallejo-acceso"}}).status,
                     201);
            const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::WriteOther | QFile::ExeOther;
            for (const char *suffix : {"", "-wal", "-shm"}) {
                const QFileInfo info(file + QLatin1String(suffix));
                QVERIFY2(info.exists(), suffix);
                QVERIFY2(!(info.permissions() & others), suffix);
            }
        }
        umask(mask);
    }

    // The admin routes answer a program of this machine that shows the admin token, and never a
    // web page: not its cross-site form, not with the token, not under a name it points here.
    void adminRoutes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("token"); // "right", "wrong" or none
        QTest::addColumn<QByteArray>("host");  // "%1": the port; "-": no Host at all
        QTest::addColumn<QByteArray>("origin"); // none when empty
        QTest::addColumn<int>("status");
        const QByteArray faults("/__admin/faults"), records("/__admin/records"), loopback("127.0.0.1:%1");
        QTest::newRow("no token") << QByteArray("POST") << faults << QByteArray() << loopback << QByteArray() << 401;
        QTest::newRow("a wrong token") << QByteArray("POST") << faults << QByteArray("wrong") << loopback << QByteArray() << 401;
        QTest::newRow("the admin token") << QByteArray("POST") << faults << QByteArray("right") << loopback << QByteArray() << 200;
        QTest::newRow("the admin token, by the name localhost")
            << QByteArray("POST") << faults << QByteArray("right") << QByteArray("localhost:%1") << QByteArray() << 200;
        QTest::newRow("a page's cross-site form")
            << QByteArray("POST") << faults << QByteArray() << loopback << QByteArray("http://evil.example") << 403;
        QTest::newRow("a page that knows the token")
            << QByteArray("POST") << faults << QByteArray("right") << loopback << QByteArray("http://evil.example") << 403;
        QTest::newRow("a sandboxed page") << QByteArray("POST") << faults << QByteArray("right") << loopback << QByteArray("null") << 403;
        QTest::newRow("a name of the page's own pointed here")
            << QByteArray("POST") << faults << QByteArray("right") << QByteArray("evil.example:%1") << QByteArray() << 403;
        QTest::newRow("a host behind user info")
            << QByteArray("POST") << faults << QByteArray("right") << QByteArray("evil.example@127.0.0.1:%1") << QByteArray() << 403;
        QTest::newRow("no Host") << QByteArray("POST") << faults << QByteArray("right") << QByteArray("-") << QByteArray() << 403;
        QTest::newRow("the records, no token") << QByteArray("GET") << records << QByteArray() << loopback << QByteArray() << 401;
        QTest::newRow("the records, the token") << QByteArray("GET") << records << QByteArray("right") << loopback << QByteArray() << 200;
    }
    void adminRoutes()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        Fixture f;
        const QByteArray body = method == "POST" ? QByteArray(R"({"force":{"path":"/api/v1/attendance/sites/mine","status":500}})")
                                                 : QByteArray();
        QByteArray request = method + ' ' + path + " HTTP/1.1\r\n";
        if (host != "-")
            request += "Host: " + withPort(host, f.server.port()) + "\r\n";
        if (!token.isEmpty())
            request += "X-Admin-Token: " + (token == "right" ? f.server.adminToken() : token) + "\r\n";
        if (!origin.isEmpty())
            request += "Origin: " + origin + "\r\n";
        request += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        RawConnection c(f.server.port());
        c.write(request);
        QCOMPARE(c.status(), status);
        // what a refused request asked for is not done
        f.signIn("trabajador");
        if (method == "POST")
            QCOMPARE(f.client.get(sitesPath).status, status == 200 ? 500 : 200);
    }

    // Failed sign-ins are throttled per account and per peer: past the free ones each failure
    // shuts the door for a delay that doubles, for the right password too, and a sign-in after
    // the wait goes through. (The back end's clock is the test's: nothing is waited for.)
    void signInThrottle_data()
    {
        QTest::addColumn<bool>("oneAccount"); // else each failure under a name of its own
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("waited"); // seconds, before the right password is tried
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::newRow("five failures") << true << 5 << 0 << 200 << QByteArray();
        QTest::newRow("a sixth: a second") << true << 6 << 0 << 429 << QByteArray("1");
        QTest::newRow("an eighth: four seconds") << true << 8 << 0 << 429 << QByteArray("4");
        QTest::newRow("an eighth, four seconds later") << true << 8 << 4 << 200 << QByteArray();
        QTest::newRow("a twelfth: sixty-four seconds") << true << 12 << 0 << 429 << QByteArray("64");
        QTest::newRow("twenty from one peer") << false << 20 << 0 << 200 << QByteArray();
        QTest::newRow("a twenty-first from one peer") << false << 21 << 0 << 429 << QByteArray("1");
    }
    void signInThrottle()
    {
        QFETCH(bool, oneAccount);
        QFETCH(int, failures);
        QFETCH(int, waited);
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        Fixture f;
        for (int i = 0; i < failures; ++i) {
            const QString name = oneAccount ? QStringLiteral("trabajador") : QStringLiteral("nadie-%1").arg(i);
            auto answer = f.client.post(loginPath, credentials(name, "adivina"));
            if (answer.status == 429) { // each failure counts: wait it out first
                f.clock = f.clock.addSecs(answer.retryAfter.toInt());
                answer = f.client.post(loginPath, credentials(name, "adivina"));
            }
            QCOMPARE(answer.status, 401);
        }
        f.clock = f.clock.addSecs(waited);
        const auto right = f.client.post(loginPath, credentials("trabajador", "Trabajo-2026"));
        QCOMPARE(right.status, status);
        QCOMPARE(right.retryAfter, retryAfter);
        if (status == 429)
            QCOMPARE(right.body.value("code").toString(), QStringLiteral("ERR_TOO_MANY_ATTEMPTS"));
    }

    // Every refused sign-in spends the work of one check at the current cost, so the time it takes
    // tells no unknown user from a known one (counted in PBKDF2 iterations, not timed).
    void signInWorkIsTheSameForEveryRefusal_data()
    {
        QTest::addColumn<int>("cost");
        QTest::addColumn<QString>("username");
        QTest::newRow("an unknown user") << 20000 << "nadie";
        QTest::newRow("a wrong password") << 20000 << "trabajador";
        QTest::newRow("an account without a password") << 20000 << "sinclave";
        QTest::newRow("an older hash, a wrong password") << 30000 << "trabajador";
        QTest::newRow("an unknown user at that cost") << 30000 << "nadie";
    }
    void signInWorkIsTheSameForEveryRefusal()
    {
        QFETCH(int, cost);
        QFETCH(QString, username);
        Fixture f({}, {}, [cost](DevServerSettings &s) { s.passwordIterations = cost; });
        User keyless;
        keyless.tenantId = QStringLiteral("t-demo-001");
        keyless.username = QStringLiteral("sinclave");
        f.server.store().addUser(keyless);
        const qint64 before = passwordWorkDone();
        QCOMPARE(f.client.post(loginPath, credentials(username, "adivina")).status, 401);
        QCOMPARE(passwordWorkDone() - before, qint64(cost));
    }

    // A stored hash of fewer iterations than the back end's cost is replaced at its next sign-in
    // and kept in the file; at the service's cost that is at least 600,000.
    void passwordHashesAreUpgradedAtSignIn_data()
    {
        QTest::addColumn<int>("cost"); // 0: the back end's own
        QTest::addColumn<int>("least");
        QTest::newRow("the service's cost") << 0 << 600000;
        QTest::newRow("a cost given") << 30000 << 30000;
    }
    void passwordHashesAreUpgradedAtSignIn()
    {
        QFETCH(int, cost);
        QFETCH(int, least);
        QTemporaryDir dir;
        const QString file = dir.filePath("dev.sqlite");
        const auto settings = [cost](DevServerSettings &s) {
            s.passwordIterations = cost ? cost : DevServerSettings{}.passwordIterations;
        };
        QString upgraded;
        {
            Fixture f({}, file, settings);
            const QString seed = f.server.store().userByName("trabajador")->passwordHash;
            QCOMPARE(f.client.post(loginPath, credentials("trabajador", "Trabajo-2026")).status, 200);
            upgraded = f.server.store().userByName("trabajador")->passwordHash;
            QVERIFY(upgraded != seed);
            QVERIFY(hashIterations(upgraded) >= least);
        }
        Fixture reopened({}, file, settings);
        QCOMPARE(reopened.server.store().userByName("trabajador")->passwordHash, upgraded);
        QCOMPARE(reopened.client.post(loginPath, credentials("trabajador", "Trabajo-2026")).status, 200);
        QCOMPARE(reopened.server.store().userByName("trabajador")->passwordHash, upgraded);
    }

    // Requests past the caps are refused before they are held whole, and the connection closes;
    // one within them keeps its connection for the next.
    void requestLimits_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        const QByteArray login = "POST /api/v1/platform-administration/auth/login HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n";
        const QByteArray brand = "GET /api/v1/brand?subdomain=demo HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n";
        const QByteArray chunk = "400\r\n" + QByteArray(1024, 'a') + "\r\n";
        QByteArray atTheCap = "{\"username\":\"nadie\",\"password\":\"";
        atTheCap += QByteArray(1024 - atTheCap.size() - 2, 'x') + "\"}";
        QTest::newRow("a body declared past the cap") << login + "Content-Length: 300000000\r\n\r\n" << 413 << true;
        QTest::newRow("a chunked body past the cap") << login + "Transfer-Encoding: chunked\r\n\r\n" + chunk + chunk << 413 << true;
        QTest::newRow("a body at the cap") << login + "Content-Length: 1024\r\n\r\n" + atTheCap << 401 << false;
        QTest::newRow("headers past the cap") << brand + "X-Pad: " + QByteArray(3000, 'a') + "\r\n\r\n" << 431 << true;
        QTest::newRow("headers within the cap") << brand + "X-Pad: " + QByteArray(1500, 'a') + "\r\n\r\n" << 200 << false;
        QTest::newRow("Connection: close") << brand + "Connection: close\r\n\r\n" << 200 << true;
    }
    void requestLimits()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(bool, closes);
        Fixture f({}, {}, [](DevServerSettings &s) {
            s.limits.maxBodyBytes = 1024;
            s.limits.maxHeaderBytes = 2048;
        });
        RawConnection c(f.server.port());
        c.write(withPort(request, f.server.port()));
        QCOMPARE(c.status(), status);
        QCOMPARE(c.header("Connection") == "close", closes);
        if (closes) {
            QVERIFY(c.waitForServerToClose());
            return;
        }
        c.received.clear();
        c.write(withPort("GET /api/v1/brand?subdomain=demo HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n", f.server.port()));
        QCOMPARE(c.status(), 200);
    }

    // A connection with nothing under way is closed, and so is one whose request trickles in;
    // one waiting for a slow answer is neither.
    void idleAndTricklingConnections_data()
    {
        QTest::addColumn<QString>("client"); // "idle", "trickling", "waiting"
        QTest::addColumn<int>("status");     // 0: closed without an answer
        QTest::newRow("idle") << "idle" << 0;
        QTest::newRow("trickling") << "trickling" << 408;
        QTest::newRow("waiting for a slow answer") << "waiting" << 200;
    }
    void idleAndTricklingConnections()
    {
        QFETCH(QString, client);
        QFETCH(int, status);
        Fixture f({}, {}, [](DevServerSettings &s) {
            s.limits.idleTimeoutMs = 150;
            s.limits.requestTimeoutMs = 300;
        });
        const QByteArray request =
            withPort("GET /api/v1/brand?subdomain=demo HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nX-Pad: " + QByteArray(150, 'a') + "\r\n\r\n",
                     f.server.port());
        RawConnection c(f.server.port());
        if (client == "trickling") {
            // a byte every 20 ms would take four seconds
            for (qsizetype i = 0; i < request.size() && c.received.isEmpty() && !c.closedByServer(); ++i) {
                c.write(request.mid(i, 1));
                c.until([] { return false; }, 20);
            }
        } else if (client == "waiting") {
            f.server.setLatency(600);
            c.write(request);
        }
        QCOMPARE(c.status(), status);
        QVERIFY(c.waitForServerToClose());
    }

    // Connections past the cap are turned away at once; those within it are served, and a place
    // freed is taken again.
    void connectionsPastTheCap()
    {
        Fixture f({}, {}, [](DevServerSettings &s) { s.limits.maxConnections = 3; });
        const QByteArray brand = withPort("GET /api/v1/brand?subdomain=demo HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n", f.server.port());
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < 3; ++i)
            open.push_back(std::make_unique<RawConnection>(f.server.port()));
        RawConnection turnedAway(f.server.port());
        QCOMPARE(turnedAway.status(), 503);
        QVERIFY(turnedAway.waitForServerToClose());
        open[1]->write(brand);
        QCOMPARE(open[1]->status(), 200);

        // the place is free once the server has seen the close: a few tries at most
        open[0].reset();
        int status = 0;
        for (int tries = 0; tries < 50 && status != 200; ++tries) {
            RawConnection again(f.server.port());
            again.write(brand);
            status = again.status();
        }
        QCOMPARE(status, 200);
    }

    // The request log keeps the latest requests only, each path cut to a bounded length.
    void requestLogIsARing()
    {
        Fixture f({}, {}, [](DevServerSettings &s) { s.requestLogEntries = 5; });
        QStringList sent;
        for (int i = 0; i < 7; ++i)
            sent << QStringLiteral("/nada/%1").arg(i);
        sent << QStringLiteral("/larga/") + QString(1000, QLatin1Char('a'));
        for (const QString &path : sent)
            QCOMPARE(f.client.get(path).status, 404);
        QStringList kept;
        for (const RequestLogEntry &e : f.server.requestLog())
            kept << e.path;
        QCOMPARE(kept.mid(0, 4), sent.mid(3, 4));
        QCOMPARE(kept.size(), 5);
        QCOMPARE(kept.last(), sent.last().left(256));
    }
};

QTEST_GUILESS_MAIN(TstDevServerSafety)
#include "tst_devserver_safety.moc"
