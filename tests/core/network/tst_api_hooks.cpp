/*
 * Runs the HTTP client and its hooks against local servers and checks what goes out, what is
 * logged, what the message bar shows and when the session ends. Fixture joins the API client to a
 * DevServer, a traced key store and a presenter; its slots send through get and then read the
 * traces left in log, signOuts and capture. Slots about redirects, timers and size limits use a
 * plain HttpClient with a RawServer that answers from a script, and the masking slots call the
 * hooks directly on made-up data. The word s3cret stands for a secret throughout, so finding it in
 * an output means a leak.
 */
#include "app/message_presenter.h"
#include "core/async/wait_for.h"
#include "core/error/exceptions.h"
#include "core/network/api_hooks.h"
#include "core/network/http_error_mapping.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "support/dev_settings.h"
#include "support/fakes.h"
#include "support/raw_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

using namespace brindle;
using brindle::test::RawServer;
using brindle::test::rawAnswer;

namespace {

// Records what the request carries when it leaves the chain.
class CaptureHook final : public HttpHook {
public:
    QList<Headers> seen;
    QCoro::Task<> onRequest(HttpRequest &request) override
    {
        // Stores a copy, so each entry keeps the headers as they were at this point of the chain,
        // in sending order.
        seen.append(request.headers);
        co_return;
    }
};

// Notes the keys read; a read can be held at a gate the test opens.
class TracingStore final : public SecureStore {
public:
    test::InMemorySecureStore inner;
    QStringList reads;
    // Not owned: the latch must outlive the read that waits on it.
    test::Latch *gate = nullptr;
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Noted before the wait, so a read held at the gate already shows in the list.
        reads << key;
        // The exchange empties the gate as it takes it, so one read is held and the ones after it
        // pass freely.
        if (test::Latch *held = std::exchange(gate, nullptr))
            co_await held->wait();
        co_return co_await inner.read(key);
    }
    QCoro::Task<> write(QString k, std::optional<QString> v) override { return inner.write(k, v); }
    QCoro::Task<> remove(QString k) override { return inner.remove(k); }
    QCoro::Task<> deleteAll() override { return inner.deleteAll(); }
};

// The client's callbacks capture this, so a Fixture must stay where it was built. The log and
// signOuts are declared before client and are therefore destroyed after it.
struct Fixture {
    dev::DevServer server{test::plainDevSettings()};
    std::shared_ptr<TracingStore> store = std::make_shared<TracingStore>();
    std::shared_ptr<MessagePresenter> presenter = std::make_shared<MessagePresenter>();
    QStringList log;
    int signOuts = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<CaptureHook> capture = std::make_shared<CaptureHook>();

    Fixture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.devserver.info=false"));
        // Must run before createApiClient, which is given the server's base URL at construction.
        server.start();
        presenter->setAttached(true);
        client = createApiClient(server.baseUrl(), store, [this](const QString &l) { log << l; });
        attachUnauthorizedHook(*client, [this] { ++signOuts; });
        attachRequestErrorHook(*client, presenter);
        // Places the capture behind the hooks that add the token and tenant; further forward it
        // would record requests without them, and headerRules could not check either header.
        client->insertBeforeLast(capture);
    }
    void signIn()
    {
        // The user must exist in the dev server's store, because the result is dereferenced
        // straight away.
        const dev::User *u = server.store().userByName(QStringLiteral("trabajador"));
        // Writes to the inner map directly, so no coroutine has to be awaited. Token and tenant
        // come from the same user and together make up the session.
        store->inner.values.insert(keys::accessToken, server.issueToken(*u));
        store->inner.values.insert(keys::tenantId, u->tenantId);
    }
    std::optional<HttpError> get(const QString &path)
    {
        // An HttpError becomes the return value and nullopt means success, so a test can write
        // !f.get(path) for a request that went well. Other exceptions pass through and fail the
        // slot.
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
    // Compares names exactly, case included, and returns the first match. A missing header gives a
    // null QByteArray, which isNull() tells apart from a header sent with an empty value.
    for (const auto &[k, v] : headers)
        if (k == name)
            return v;
    return {};
}

// Sends `request` and notes how it ended.
QCoro::Task<> sendNoting(std::shared_ptr<HttpClient> client, HttpRequest request, bool *ended, std::exception_ptr *error)
{
    // Client and request are taken by value, so the coroutine keeps them across its suspensions;
    // the caller must keep both pointers valid until it ends. Errors are stored rather than
    // thrown, and the ended flag is set last, so whoever sees it can read the error at once.
    try {
        co_await client->send(std::move(request));
    } catch (...) {
        *error = std::current_exception();
    }
    *ended = true;
}

// A client that signs every request, as the API client does.
std::shared_ptr<HttpClient> signedClient(const QUrl &baseUrl)
{
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    // The token is a default header here, so no key store or signing hook is involved.
    options.defaultHeaders = {{"Authorization", "Bearer s3cret"}};
    return std::make_shared<HttpClient>(options);
}

} // namespace

class TstApiHooks : public QObject {
    Q_OBJECT
private slots:
    // Plain http only for loopback.
    void baseUrlRules()
    {
        auto store = std::make_shared<test::InMemorySecureStore>();
        // The refusal comes while the client is being built, before a request could carry a token
        // over plain http.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, createApiClient(QUrl("http://api.example.test"), store));
        QVERIFY(isAcceptableBaseUrl(QUrl("https://api.example.test")));
        QVERIFY(isAcceptableBaseUrl(QUrl("http://127.0.0.1:8787")));
        QVERIFY(isAcceptableBaseUrl(QUrl("http://localhost:8787")));
    }

    void headerRules()
    {
        Fixture f;
        // With no session stored, both headers must be absent altogether, not present with an
        // empty value.
        f.get(QStringLiteral("/api/v1/attendance/sites/mine")); // before sign-in
        QVERIFY(header(f.capture->seen.last(), "Authorization").isNull());
        QVERIFY(header(f.capture->seen.last(), "X-Tenant-ID").isNull());
        QCOMPARE(header(f.capture->seen.last(), "Content-Type"), QByteArray("application/json"));

        f.signIn();
        // Leaves only the lines of the next request for the search below.
        f.log.clear();
        QVERIFY(!f.get(QStringLiteral("/api/v1/attendance/sites/mine")));
        QCOMPARE(header(f.capture->seen.last(), "X-Tenant-ID"), QByteArray("t-demo-001"));
        // the log sees the request as it leaves, token included, and masks it
        QVERIFY(f.log.contains(QStringLiteral("   Headers: {Content-Type: application/json, Authorization: ***, X-Tenant-ID: t-demo-001}")));

        // a damaged session (an empty token) is refused by the back end and ends the session
        const int before = f.signOuts;
        f.store->inner.values.insert(keys::accessToken, QString());
        QCOMPARE(f.get(QStringLiteral("/api/v1/attendance/sites/mine"))->status(), 401);
        // Compared with the count taken just before, since the unsigned request at the top went
        // through the same sign-out hook.
        QCOMPARE(f.signOuts, before + 1);
    }

    // While one request reads the session, another does not start reading: it could otherwise
    // pair a token and a tenant from two different sign-ins.
    void sessionReadsDoNotInterleave()
    {
        Fixture f;
        f.signIn();
        f.store->reads.clear();
        test::Latch gate;
        // Set after signing in, so the first read made by a request takes the gate.
        f.store->gate = &gate;
        // QCoro tasks start at the call: this one runs up to the token read and stops at the gate.
        // The next call then starts while the first is halfway through the session.
        auto a = f.client->get(QStringLiteral("/api/v1/attendance/sites/mine"));
        auto b = f.client->get(QStringLiteral("/api/v1/attendance/sites/mine"));
        QCOMPARE(f.store->reads, QStringList{"access_token"}); // the second waits its turn
        gate.open();
        waitForTask(std::move(a));
        waitForTask(std::move(b));
        // Two requests times two keys, token and tenant: the second request reads the session
        // afresh instead of reusing what the first one read.
        QCOMPARE(f.store->reads.size(), 4);
        QCOMPARE(f.capture->seen.size(), 2);
        for (const Headers &h : f.capture->seen)
            QCOMPARE(header(h, "X-Tenant-ID"), QByteArray("t-demo-001"));
    }

    // Only a 401 signs out; every other failure, and no answer at all, keeps the session.
    void whoGetsSignedOut_data()
    {
        QTest::addColumn<int>("status"); // 0: the back end does not answer
        QTest::addColumn<int>("signOuts");
        QTest::newRow("401") << 401 << 1;
        QTest::newRow("403") << 403 << 0;
        QTest::newRow("404") << 404 << 0;
        QTest::newRow("500") << 500 << 0;
        QTest::newRow("no answer") << 0 << 0;
    }
    void whoGetsSignedOut()
    {
        QFETCH(int, status);
        QFETCH(int, signOuts);
        Fixture f;
        f.signIn();
        const QString path = QStringLiteral("/api/v1/attendance/sites/mine");
        if (status)
            f.server.forceStatus(path, status, 1);
        else
            f.server.setOffline(true);
        const auto e = f.get(path);
        QVERIFY(e);
        // Without an answer there is no status at all, so the row with 0 expects nullopt rather
        // than a zero.
        QCOMPARE(e->status(), status ? std::optional<int>(status) : std::nullopt);
        QCOMPARE(f.signOuts, signOuts);
        // the bar shows every failure but the sign-out
        QCOMPARE(f.presenter->isVisible(), signOuts == 0);
    }

    // The text the bar shows, the text "Copiar" copies, and the server's words a screen shows:
    // a secret the server put in them stays hidden.
    void messageBarTexts_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("message") << QJsonObject{{"message", "falló"}} << 500 << "/p → 500 · falló";
        QTest::newRow("error only") << QJsonObject{{"error", "roto"}} << 502 << "/p → 502 · roto";
        // A null message counts as missing, so the error field is used, as in the row above.
        QTest::newRow("message null") << QJsonObject{{"message", QJsonValue::Null}, {"error", "roto"}} << 502 << "/p → 502 · roto";
        // With no usable text the separator goes too, and the line ends at the status.
        QTest::newRow("neither") << QJsonObject{{"x", 1}} << 404 << "/p → 404";
        QTest::newRow("bearer in the message") << QJsonObject{{"message", "rechazado: Bearer s3cret"}} << 500
                                               << "/p → 500 · rechazado: Bearer ***";
        // All three dot-separated parts of the JWT collapse into one mask, while the words around
        // it survive.
        QTest::newRow("jwt in the message")
            << QJsonObject{{"message", "sesión eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI3In0.s3cret vencida"}} << 500
            << "/p → 500 · sesión *** vencida";
        QTest::newRow("qr link in the message")
            << QJsonObject{{"message", "QR brindle://attendance/checkin?p=cp1&t=s3cret caducado"}} << 500
            << "/p → 500 · QR brindle://*** caducado";
        QTest::newRow("named token in the error") << QJsonObject{{"error", "accessToken=s3cret inválido"}} << 503
                                                  << "/p → 503 · accessToken=*** inválido";
        // An object is written out as text and masked by key. QJsonObject sorts its keys and
        // capitals come first, so Password precedes campo.
        QTest::newRow("object message") << QJsonObject{{"message", QJsonObject{{"Password", "s3cret"}, {"campo", "x"}}}}
                                        << 500 << "/p → 500 · {Password: ***, campo: x}";
    }
    void messageBarTexts()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        const HttpError error(HttpError::Kind::BadResponse, "/p", "m", status, body);
        // The same text is checked at three stations: the function that builds it, the bar after
        // onError, and the clipboard after the action.
        QCOMPARE(RequestErrorHook::errorText(error), text);

        auto presenter = std::make_shared<MessagePresenter>();
        presenter->setAttached(true);
        // The request is empty on purpose: path and status in the text must come from the error
        // alone.
        RequestErrorHook(presenter).onError(HttpRequest{}, error);
        QCOMPARE(presenter->text(), text);
        presenter->triggerAction();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);

        // the same words as a data source's failure, which screens show
        QString failure;
        // An empty table leaves no special mapping, and a ServerException is expected. If nothing
        // were thrown, the text would stay empty and the check after the try would fail.
        try {
            throwDataLayerException(error, HttpErrorTable{});
        } catch (const ServerException &e) {
            failure = e.message();
        }
        QVERIFY(!failure.isEmpty());
        QVERIFY2(!failure.contains(QLatin1String("s3cret")), qPrintable(failure));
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
        // The log was cleared before this request, so the first line with the cross belongs to it.
        const auto line = std::find_if(f.log.begin(), f.log.end(),
                                       [](const QString &l) { return l.startsWith(QStringLiteral("✗")); });
        QVERIFY(line != f.log.end());
        const QString errorLine = *line;
        // The word null takes the place of the missing status. The log writes the full URL,
        // whereas the bar shows only the path.
        QCOMPARE(errorLine, QStringLiteral("✗ [HTTP ERROR] null %1/api/v1/attendance/records/mine")
                                .arg(f.server.baseUrl().toString()));
        QVERIFY(f.log.contains(QStringLiteral("   Type: connectionError")));

        // "Copiar" copies exactly the shown text
        const QString shown = f.presenter->text();
        f.presenter->triggerAction();
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QCOMPARE(f.presenter->text(), QStringLiteral("Error copiado al portapapeles"));
    }

    // A redirect is followed within the same origin only: the headers, the token among them, go
    // along with it.
    void redirectsStayOnTheOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin") << true;
        QTest::newRow("another port") << false;
    }
    void redirectsStayOnTheOrigin()
    {
        QFETCH(bool, sameOrigin);
        RawServer origin;
        RawServer other;
        // An absolute URL in both rows, so the two cases differ only in the server that the
        // redirect names.
        const QByteArray location = (sameOrigin ? origin : other).url(QStringLiteral("/landing")).toEncoded();
        origin.answer = [location](const QByteArray &head) {
            // The trailing space ends the path in the request line, so only /landing itself gets
            // the final answer; /start gets the 302.
            if (head.startsWith("GET /landing "))
                return rawAnswer("200 OK", "Content-Type: application/json\r\n", "{}");
            return rawAnswer("302 Found", "Location: " + location + "\r\n", QByteArray());
        };
        auto client = signedClient(origin.url());
        std::optional<HttpError> error;
        try {
            waitForTask(client->get(QStringLiteral("/start")));
        } catch (const HttpError &e) {
            error = e;
        }
        QCOMPARE(error.has_value(), !sameOrigin);
        // Within one origin the server sees /start and /landing, hence 2. Otherwise it sees /start
        // alone, the send throws, and the other server must not have received even a connection's
        // worth of headers.
        QCOMPARE(origin.heads.size(), sameOrigin ? 2 : 1);
        QVERIFY(other.heads.isEmpty());
    }

    // A request that has to wait for something leaves only once it is settled, and not at all
    // when it is settled with an error, which the send throws.
    void requestLeavesOnlyOnceReady_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("ready") << false;
        QTest::newRow("never ready") << true;
    }
    void requestLeavesOnlyOnceReady()
    {
        QFETCH(bool, fails);
        RawServer server;
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/changes");
        request.body = QJsonObject{{QStringLiteral("n"), 1}};
        auto ready = std::make_shared<Completion>();
        // Shared by the test and the request: settling it here is what releases the send.
        request.notBefore = ready;
        bool ended = false;
        std::exception_ptr error;
        auto sending = sendNoting(signedClient(server.url()), request, &ended, &error);
        QVERIFY(!ended);

        // A null pointer settles it as ready; an exception settles it as failed.
        ready->settle(fails ? std::make_exception_ptr(DatabaseException("disk I/O error")) : nullptr);
        // Keeps the event loop turning until the coroutine finishes; a plain check would look
        // before the network had a chance to run.
        QTRY_VERIFY(ended);
        // The failed row must show 0 requests, which proves that nothing slipped out during the
        // wait.
        QCOMPARE(server.heads.size(), fails ? 0 : 1);
        QCOMPARE(bool(error), fails);
        // The original DatabaseException has to arrive, not an HttpError wrapped around it.
        if (fails)
            QVERIFY_THROWS_EXCEPTION(DatabaseException, std::rethrow_exception(error));
    }

    // An answer that stops before its end is never a success, whichever timer or cut ends it;
    // one that is slow to start, or trickles, is received as long as bytes keep coming within
    // the receive timeout (the connect timeout ends once the request is on the wire).
    void answersCutShortOrSlow_data()
    {
        // Runs parallel to pieces: entry i is the pause before piece i, so both lists need the
        // same length.
        QTest::addColumn<QList<int>>("delays");      // before each piece, in ms
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("kind");           // empty: received whole
        // The length 17 is that of {"data":{"id":1}}: 8 bytes up to the first colon, 8 for the
        // inner object and 1 for the closing brace.
        const QByteArray head = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 17\r\n\r\n";
        // The connection stays open and silent after the headers, so the receive timeout is what
        // ends it.
        QTest::newRow("cut after the headers") << QList<int>{0} << QList<QByteArray>{head} << false << "receiveTimeout";
        // Only 8 of the 17 promised bytes arrive before the close, so this ends as a connection
        // error without waiting for a timer.
        QTest::newRow("cut mid-body") << QList<int>{0} << QList<QByteArray>{head + "{\"data\":"} << true << "connectionError";
        // The 700 ms pause lies between the connect timeout of 300 ms and the receive timeout of
        // 1000 ms, so it passes only if the connect timer no longer runs.
        QTest::newRow("first byte after the connect timeout")
            << QList<int>{700} << QList<QByteArray>{head + "{\"data\":{\"id\":1}}"} << true << "";
        QList<int> trickle{0};
        QList<QByteArray> bytes{head};
        // Sends 17 single bytes 120 ms apart, about 2040 ms in all. That exceeds the receive
        // timeout as a total, but no single gap does, so the timer has to restart with each piece.
        for (const char c : QByteArray("{\"data\":{\"id\":1}}")) {
            trickle << 120;
            bytes << QByteArray(1, c);
        }
        QTest::newRow("slow trickle") << trickle << bytes << true << "";
    }
    void answersCutShortOrSlow()
    {
        QFETCH(QList<int>, delays);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, closes);
        QFETCH(QString, kind);
        RawServer server;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            server.script.push_back({delays.at(i), pieces.at(i)});
        server.closeAtEnd = closes;
        HttpClientOptions options;
        options.baseUrl = server.url();
        options.connectTimeout = std::chrono::milliseconds(300);
        options.receiveTimeout = std::chrono::milliseconds(1000);
        auto client = std::make_shared<HttpClient>(options);
        // Each row runs as a POST with a body and as a GET without one, since the point at which a
        // request is fully sent differs between them.
        for (const bool withBody : {true, false}) {
            HttpRequest request;
            request.method = withBody ? "POST" : "GET";
            request.path = QStringLiteral("/api/v1/attendance/records/check-in");
            if (withBody)
                request.body = QJsonObject{{"client_id", "c1"}};
            try {
                const HttpResponse response = waitForTask(client->send(request));
                // Reaching this line with a kind expected means that a cut answer passed for a
                // success.
                QVERIFY2(kind.isEmpty(), qPrintable(QStringLiteral("%1 came back as %2").arg(request.method).arg(response.status)));
                QCOMPARE(response.status, 201);
                QCOMPARE(response.body.toObject().value("data").toObject().value("id").toInt(), 1);
            } catch (const HttpError &e) {
                QCOMPARE(e.kindName(), kind);
            }
        }
    }

    // An answer past the cap is refused, whether it declares its length or only keeps coming,
    // and reading stops there: the server gets to send little more than the cap (what the
    // connection holds on its way).
    void oversizedAnswersAreRefused_data()
    {
        QTest::addColumn<qint64>("size"); // -1: without end
        QTest::addColumn<bool>("declared");
        QTest::addColumn<bool>("refused");
        const qint64 mebibyte = 1024 * 1024;
        QTest::newRow("declared, over") << maxResponseBytes + mebibyte << true << true;
        QTest::newRow("undeclared, over") << maxResponseBytes + mebibyte << false << true;
        QTest::newRow("without end") << qint64(-1) << false << true;
        // The cap itself is still allowed: exactly maxResponseBytes must arrive whole.
        QTest::newRow("undeclared, at the cap") << maxResponseBytes << false << false;
    }
    void oversizedAnswersAreRefused()
    {
        QFETCH(qint64, size);
        QFETCH(bool, declared);
        QFETCH(bool, refused);
        RawServer server;
        // Without a Content-Length the end of the body is marked by closing the connection, so the
        // client can find the excess only by counting what it receives.
        server.streamHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n" +
                            (declared ? "Content-Length: " + QByteArray::number(size) + "\r\n" : QByteArray()) + "\r\n";
        // A size of -1 leaves the server's own setting untouched, which is the case without end.
        if (size >= 0)
            server.streamed = size;
        auto client = signedClient(server.url());
        try {
            const HttpResponse response = waitForTask(client->get(QStringLiteral("/big")));
            QVERIFY(!refused);
            // The answer is text/plain, so the body is a string and its length can be compared
            // with the bytes streamed.
            QCOMPARE(qint64(response.body.toString().size()), size);
        } catch (const HttpError &e) {
            QVERIFY(refused);
            QCOMPARE(e.kind(), HttpError::Kind::BadResponse);
            QCOMPARE(e.message(), QStringLiteral("La respuesta del servidor es demasiado grande."));
            // Half a cap of slack covers data already in the connection's buffers when reading
            // stops; a client that read on would let the count grow past it.
            QVERIFY2(server.sent < maxResponseBytes * 3 / 2, qPrintable(QString::number(server.sent)));
        }
    }

    // What the log writes of a body: secrets and face photos masked wherever they sit and however
    // their names are spelt; bearer tokens, JWTs and QR links masked in any text; a raw text that
    // names a secret is not written at all.
    void logMasksSecrets_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("line");
        // Keys come out in QJsonObject's sorted order, so password precedes username however the
        // row lists them.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"username", "ana"}, {"password", "s3cret"}})
                                << "{password: ***, username: ana}";
        QTest::newRow("nested") << QJsonValue(QJsonObject{{"data", QJsonObject{{"access_token", "s3cret"}, {"refresh_token", "s3cret"}}}})
                                << "{data: {access_token: ***, refresh_token: ***}}";
        QTest::newRow("objects in an array") << QJsonValue(QJsonArray{QJsonObject{{"password", "s3cret"}}, 2})
                                             << "[{password: ***}, 2]";
        // The whole array under a secret name becomes one mask, so not even the number of photos
        // is shown.
        QTest::newRow("face photos") << QJsonValue(QJsonObject{{"consent", true}, {"photos_base64", QJsonArray{"s3cret", "s3cret"}}})
                                     << "{consent: true, photos_base64: ***}";
        QTest::newRow("selfie in a record") << QJsonValue(QJsonObject{{"data", QJsonArray{QJsonObject{{"selfie_base64", "s3cret"}, {"site_id", "s1"}}}}})
                                            << "{data: [{selfie_base64: ***, site_id: s1}]}";
        QTest::newRow("qr token") << QJsonValue(QJsonObject{{"qr_token", "s3cret"}, {"site_id", "s1"}})
                                  << "{qr_token: ***, site_id: s1}";
        // The name secretary stays readable: merely beginning with secret is not enough to be
        // masked.
        QTest::newRow("secrets deep down") << QJsonValue(QJsonObject{{"data", QJsonArray{QJsonObject{{"session", QJsonObject{
                                                  {"secret", "s3cret"}, {"client_secret", "s3cret"}, {"secretary", "ana"}}}}}}})
                                           << "{data: [{session: {client_secret: ***, secret: ***, secretary: ana}}]}";
        // Case, underscores, hyphens and camel case must not matter for secret names, while
        // tenant_id and display_name stay visible.
        QTest::newRow("names in any style")
            << QJsonValue(QJsonObject{{"token", "s3cret"}, {"accessToken", "s3cret"}, {"Password", "s3cret"}, {"id_token", "s3cret"},
                                      {"X-API-Key", "s3cret"}, {"clientsecret", "s3cret"}, {"Authorization", "s3cret"},
                                      {"photosBase64", QJsonArray{"s3cret"}}, {"tenant_id", "t1"}, {"display_name", "Ana"}})
            << "{Authorization: ***, Password: ***, X-API-Key: ***, accessToken: ***, clientsecret: ***, display_name: Ana, "
               "id_token: ***, photosBase64: ***, tenant_id: t1, token: ***}";
        // These keys are harmless, so the masking has to look inside the values. In hint the
        // quoted secret contains a space: the mask must reach the closing quote and leave the rest
        // of the text alone.
        QTest::newRow("secrets inside values")
            << QJsonValue(QJsonObject{{"message", "sesión eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI3In0.s3cret vencida"},
                                      {"detail", "Bearer s3cret"},
                                      {"scanned", "brindle://attendance/checkin?p=cp1&t=s3cret"},
                                      {"hint", "{\"Password\": \"dos s3cret\"}, ok"}})
            << "{detail: Bearer ***, hint: {\"Password\": \"***\"}, ok, message: sesión *** vencida, scanned: brindle://***}";
        // Raw text that names a secret is replaced whole, here losing user=ana too.
        QTest::newRow("raw text with a secret") << QJsonValue(QStringLiteral("password=s3cret&user=ana")) << "***";
        QTest::newRow("raw text with a qr token") << QJsonValue(QStringLiteral("qr_token=s3cret")) << "***";
        QTest::newRow("raw text with a selfie") << QJsonValue(QStringLiteral("selfie_base64=s3cret")) << "***";
        QTest::newRow("raw text, camel case") << QJsonValue(QStringLiteral("{\"accessToken\":\"s3cret\"}")) << "***";
        // A bearer token has a recognisable shape, so only the token goes, its trailing =
        // included, and the rest stays useful.
        QTest::newRow("raw text with a bearer") << QJsonValue(QStringLiteral("Bad Gateway: bearer s3cret=")) << "Bad Gateway: bearer ***";
        QTest::newRow("raw text with a jwt") << QJsonValue(QStringLiteral("<p>eyJhbGciOiJub25lIn0.eyJzdWIiOiI3In0.s3cret</p>"))
                                             << "<p>***</p>";
        // The scheme is recognised in capitals and without slashes, and is written back in its
        // usual form. The mask ends at the line break, so fin survives.
        QTest::newRow("raw text with a qr link")
            << QJsonValue(QStringLiteral("leído: BRINDLE:attendance/checkin?t=s3cret&p=cp1\nfin")) << "leído: brindle://***\nfin";
        QTest::newRow("raw text without one") << QJsonValue(QStringLiteral("Bad Gateway")) << "Bad Gateway";
    }
    void logMasksSecrets()
    {
        QFETCH(QJsonValue, body);
        QFETCH(QString, line);
        QStringList log;
        LoggingHook hook(QUrl(QStringLiteral("https://api.example.test")), [&log](const QString &l) { log << l; });
        HttpRequest request;
        request.method = "POST";
        // The query carries a secret as well, so the path has to be masked on its own, apart from
        // the body.
        request.path = QStringLiteral("/p?session_id=s3cret");
        request.body = body;
        waitForTask(hook.onRequest(request));
        hook.onResponse(request, HttpResponse{200, body, request.path});
        // The error's message repeats the URL with its secret, a further way into the log besides
        // path and body.
        hook.onError(request, HttpError(HttpError::Kind::BadResponse, request.path,
                                        "Error transferring https://api.example.test/p?session_id=s3cret", 500, body));
        QVERIFY(log.contains(QStringLiteral("   Body: ") + line));
        // One line comes from onResponse and one from onError; both write the body as a response.
        QCOMPARE(log.count(QStringLiteral("   Response: ") + line), 2);
        QVERIFY(log.contains(QStringLiteral("← [HTTP] 200 /p?session_id=***")));
        // Searches the entire log, so a leak in a line that the checks above do not name is caught
        // too.
        QVERIFY2(!log.join(QLatin1Char('\n')).contains(QLatin1String("s3cret")), qPrintable(log.join(QLatin1Char('\n'))));
        // Header names match in any case and keep their given order. X-Debug is not a secret name,
        // so its value stays, except for the bearer token inside it.
        QCOMPARE(LoggingHook::headersText({{"Authorization", "Bearer s3cret"}, {"x-api-key", "s3cret"}, {"Cookie", "sid=s3cret"},
                                           {"X-Debug", "Bearer s3cret"}, {"X-Tenant-ID", "t"}}),
                 QStringLiteral("{Authorization: ***, x-api-key: ***, Cookie: ***, X-Debug: Bearer ***, X-Tenant-ID: t}"));
    }
};

// The clipboard needs a QGuiApplication, so the guiless main would not do here.
QTEST_MAIN(TstApiHooks)
#include "tst_api_hooks.moc"
