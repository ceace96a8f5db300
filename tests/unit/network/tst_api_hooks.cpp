/*
 * Runs the API client's hook chain against a development server started inside the test process. A
 * request picks up its headers from the key store, is recorded by a capturing hook, and its
 * outcome is then read from the returned error, the sign-out counter, the message bar and the log
 * lines. Other slots check the hook order, the error texts and the masking of secrets without any
 * request. Where a slot needs a signed-in user, signIn() has to come before the request, because
 * the headers are built from the stored keys.
 */
#include "app/message_presenter.h"
#include "core/async/wait_for.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "support/fakes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QtTest>

using namespace brindle;

namespace {

// Records what the request carries when it leaves the chain.
class CaptureHook final : public HttpHook {
public:
    QList<Headers> seen;
    QCoro::Task<> onRequest(HttpRequest &request) override
    {
        seen.append(request.headers);
        co_return;
    }
};

// Notes the order in which keys are read.
class TracingStore final : public SecureStore {
public:
    test::InMemorySecureStore inner;
    QStringList reads;
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The key is noted before the inner read is awaited, so the list shows the order in which
        // reads begin, not the order in which they finish.
        reads << key;
        co_return co_await inner.read(key);
    }
    QCoro::Task<> write(QString k, std::optional<QString> v) override { return inner.write(k, v); }
    QCoro::Task<> remove(QString k) override { return inner.remove(k); }
    QCoro::Task<> deleteAll() override { return inner.deleteAll(); }
};

// Wires server, store, presenter and client together for one test. The client's callbacks capture
// `this`, so a Fixture must stay where it was built. Members are destroyed in reverse order, which
// lets go of this client pointer before the log, the counter and the server it uses.
struct Fixture {
    dev::DevServer server{dev::DevServerSettings{}};
    std::shared_ptr<TracingStore> store = std::make_shared<TracingStore>();
    std::shared_ptr<MessagePresenter> presenter = std::make_shared<MessagePresenter>();
    QStringList log;
    int signOuts = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<CaptureHook> capture = std::make_shared<CaptureHook>();

    Fixture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        server.start();
        presenter->setAttached(true);
        client = createApiClient(server.baseUrl(), store, [this](const QString &l) { log << l; });
        attachUnauthorizedHook(*client, [this] { ++signOuts; });
        attachRequestErrorHook(*client, presenter);
        // The last place belongs to the logging hook, as hookOrder() shows, so the capture sits
        // behind the auth hook and sees the headers that one has set.
        client->insertBeforeLast(capture);
    }
    void signIn()
    {
        // Skips the login request: the server issues the token directly and both keys go straight
        // into the inner store, so signing in adds nothing to `log`, `reads` or `capture->seen`.
        const dev::User *u = server.store().userByName(QStringLiteral("trabajador"));
        store->inner.values.insert(keys::accessToken, server.issueToken(*u));
        store->inner.values.insert(keys::tenantId, u->tenantId);
    }
    // Blocks until the request ends and drops the response. An empty result means success; an
    // exception that is not an HttpError passes through to the test.
    std::optional<HttpError> get(const QString &path)
    {
        try {
            waitForTask(client->get(path));
        } catch (const HttpError &e) {
            return e;
        }
        return std::nullopt;
    }
};

QByteArray header(const Headers &headers, const QByteArray &name)
{
    for (const auto &[k, v] : headers)
        if (k == name)
            return v;
    // A default QByteArray is null, which lets callers tell a missing header (isNull) from one
    // that is present but empty.
    return {};
}

} // namespace

// Slots that talk to the server each build their own Fixture, so sign-ins, forced failures and the
// offline switch do not carry over.
class TstApiHooks : public QObject {
    Q_OBJECT
private slots:
    void hookOrder()
    {
        auto store = std::make_shared<test::InMemorySecureStore>();
        auto client = createApiClient(QUrl(QStringLiteral("https://api.example.test")), store);
        auto presenter = std::make_shared<MessagePresenter>();
        attachUnauthorizedHook(*client, [] {});
        attachRequestErrorHook(*client, presenter);
        const auto &hooks = client->hooks();
        // The size is compared first because a failed QCOMPARE leaves the slot, so hooks[3] is not
        // reached on a shorter list.
        QCOMPARE(hooks.size(), size_t(4));
        QVERIFY(dynamic_cast<AuthHook *>(hooks[0].get()));
        QVERIFY(dynamic_cast<UnauthorizedHook *>(hooks[1].get()));
        QVERIFY(dynamic_cast<RequestErrorHook *>(hooks[2].get()));
        QVERIFY(dynamic_cast<LoggingHook *>(hooks[3].get()));
        // plain http only for loopback
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, createApiClient(QUrl("http://api.example.test"), store));
        QVERIFY(isAcceptableBaseUrl(QUrl("http://127.0.0.1:8787")));
        QVERIFY(isAcceptableBaseUrl(QUrl("http://localhost:8787")));
    }

    void headerRules()
    {
        Fixture f;
        f.get(QStringLiteral("/api/v1/attendance/sites/mine")); // before sign-in
        QVERIFY(header(f.capture->seen.last(), "Authorization").isNull());
        QVERIFY(header(f.capture->seen.last(), "X-Tenant-ID").isNull());
        QCOMPARE(header(f.capture->seen.last(), "Content-Type"), QByteArray("application/json"));

        f.store->inner.values.insert(keys::accessToken, QString());
        f.store->inner.values.insert(keys::tenantId, QString());
        f.get(QStringLiteral("/api/v1/attendance/sites/mine"));
        // The two keys differ when stored empty: the token still yields a header with nothing
        // after "Bearer ", while the tenant header is left out.
        QCOMPARE(header(f.capture->seen.last(), "Authorization"), QByteArray("Bearer "));
        QVERIFY(header(f.capture->seen.last(), "X-Tenant-ID").isNull());

        f.signIn();
        QVERIFY(!f.get(QStringLiteral("/api/v1/attendance/sites/mine")));
        QCOMPARE(header(f.capture->seen.last(), "X-Tenant-ID"), QByteArray("t-demo-001"));
    }

    void tokenHookPassesRequestsOneAtATime()
    {
        Fixture f;
        f.signIn();
        f.store->reads.clear();
        // Both requests are started before either is waited for. The expected list has each
        // request's two reads side by side; overlapping requests would show access_token twice in
        // a row.
        auto a = f.client->get(QStringLiteral("/api/v1/attendance/sites/mine"));
        auto b = f.client->get(QStringLiteral("/api/v1/attendance/sites/mine"));
        waitForTask(std::move(a));
        waitForTask(std::move(b));
        QCOMPARE(f.store->reads, (QStringList{"access_token", "tenant_id", "access_token", "tenant_id"}));
    }

    void unauthorizedSignsOutWithoutMessageBar()
    {
        Fixture f;
        // No signIn() here, so the server answers 401; that must count one sign-out and leave the
        // bar hidden.
        const auto e = f.get(QStringLiteral("/api/v1/attendance/sites/mine"));
        QVERIFY(e && e->status() == 401);
        QCOMPARE(f.signOuts, 1);
        QVERIFY(!f.presenter->isVisible());
    }

    void messageBarTexts_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The body's "message" is used first, then "error"; with neither, the text ends after the
        // status. The exception's own "m" does not appear in any row.
        QTest::newRow("message") << QJsonObject{{"message", "falló"}} << 500 << "/p → 500 · falló";
        QTest::newRow("error only") << QJsonObject{{"error", "roto"}} << 502 << "/p → 502 · roto";
        QTest::newRow("neither") << QJsonObject{{"x", 1}} << 404 << "/p → 404";
    }
    void messageBarTexts()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(RequestErrorHook::errorText(HttpError(HttpError::Kind::BadResponse, "/p", "m", status, body)), text);
    }

    void failuresShowInTheMessageBarAndTheLog()
    {
        Fixture f;
        f.signIn();
        f.server.forceStatus(QStringLiteral("/api/v1/attendance/sites/mine"), 500, 1);
        f.get(QStringLiteral("/api/v1/attendance/sites/mine"));
        QVERIFY(f.presenter->isVisible());
        QCOMPARE(f.presenter->text(), QStringLiteral("/api/v1/attendance/sites/mine → 500 · Falla forzada del servidor de desarrollo"));
        QCOMPARE(f.presenter->actionText(), QStringLiteral("Copiar"));
        QVERIFY(f.presenter->isPersistent());

        // no connection: the kind instead of a status, and a newer bar replaces the old one
        f.log.clear();
        f.server.setOffline(true);
        const auto e = f.get(QStringLiteral("/api/v1/attendance/records/mine"));
        QCOMPARE(e->kind(), HttpError::Kind::ConnectionError);
        QCOMPARE(f.presenter->text(), QStringLiteral("/api/v1/attendance/records/mine → connectionError"));
        // The log was cleared after the forced 500, so the first ✗ line found belongs to the
        // offline request.
        const auto line = std::find_if(f.log.begin(), f.log.end(),
                                       [](const QString &l) { return l.startsWith(QStringLiteral("✗")); });
        QVERIFY(line != f.log.end());
        const QString errorLine = *line;
        // With no response there is no status, so "null" takes its place. The log gives the full
        // URL where the bar gives only the path.
        QCOMPARE(errorLine, QStringLiteral("✗ [HTTP ERROR] null %1/api/v1/attendance/records/mine")
                                .arg(f.server.baseUrl().toString()));
        QVERIFY(f.log.contains(QStringLiteral("   Type: connectionError")));

        // "Copiar" copies exactly the shown text
        const QString shown = f.presenter->text();
        // The text is saved beforehand because the action replaces it with the confirmation
        // checked below.
        f.presenter->triggerAction();
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QCOMPARE(f.presenter->text(), QStringLiteral("Error copiado al portapapeles"));
    }

    void logMasksSecrets()
    {
        // QJsonObject keeps its keys sorted, so password comes out ahead of username despite the
        // order written here.
        QCOMPARE(LoggingHook::mapText(QJsonObject{{"username", "ana"}, {"password", "s3cret"}}),
                 QStringLiteral("{password: ***, username: ana}"));
        // Masking reaches nested objects too: "data" itself is printed, and only the tokens inside
        // it are hidden.
        QCOMPARE(LoggingHook::mapText(QJsonObject{{"data", QJsonObject{{"access_token", "a"}, {"refresh_token", "r"}}}}),
                 QStringLiteral("{data: {access_token: ***, refresh_token: ***}}"));
        QCOMPARE(LoggingHook::headersText({{"Authorization", "Bearer abc"}, {"X-Tenant-ID", "t"}}),
                 QStringLiteral("{Authorization: ***, X-Tenant-ID: t}"));
    }
};

// The clipboard needs a GUI application object, which the guiless main does not create.
QTEST_MAIN(TstApiHooks)
#include "tst_api_hooks.moc"
