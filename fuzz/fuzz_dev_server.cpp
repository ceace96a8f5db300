#include "dev_crypto.h"
#include "dev_server.h"
#include "fuzz_common.h"

#include <array>
#include <memory>

using brindle::dev::DevRequest;
using brindle::dev::DevServer;
using brindle::dev::DevServerSettings;
using Method = QHttpServerRequest::Method;

namespace {

// Where a request carries the input.
enum class Input {
    Body,
    Query,
    Segment,       // in place of the path's "{}"
    Authorization, // the whole Authorization header, in place of the caller's token
    Claims,        // a JSON object: the claims of a token signed with the server's own key
};

struct Target {
    Method method;
    const char *path;
    Input input;
    bool supervisor = false; // sent as the seeded supervisor rather than the worker
};

// Every request the development back end reads a body, a query, a path or a token of. New ones go
// at the end, so that the seeds' first bytes keep picking the same targets.
const std::array<Target, 19> targets = {{
    {Method::Post, "/api/v1/platform-administration/auth/login", Input::Body},
    {Method::Post, "/api/v1/attendance/records/check-in", Input::Body},
    {Method::Post, "/api/v1/attendance/records/check-out", Input::Body},
    {Method::Post, "/api/v1/attendance/face/enroll", Input::Body},
    {Method::Post, "/__admin/faults", Input::Body},
    {Method::Get, "/api/v1/attendance/records/mine", Input::Query},
    {Method::Get, "/api/v1/attendance/sites/site-planta-vallejo/geofences/status", Input::Query},
    {Method::Get, "/api/v1/brand", Input::Query},
    {Method::Post, "/api/v1/team/users", Input::Body, true},
    {Method::Patch, "/api/v1/team/users/101", Input::Body, true},
    {Method::Post, "/api/v1/team/crews", Input::Body, true},
    {Method::Put, "/api/v1/team/crews/crew-sur/supervisors", Input::Body, true},
    {Method::Post, "/api/v1/attendance/qr-host/sessions", Input::Body, true},
    {Method::Get, "/api/v1/attendance/sites/{}/check-in-points", Input::Segment},
    {Method::Get, "/static/logos/{}.png", Input::Segment},
    {Method::Get, "/api/v1/attendance/face/status", Input::Query},
    {Method::Delete, "/api/v1/attendance/face/enrollment", Input::Body},
    {Method::Get, "/api/v1/platform-administration/me/permissions", Input::Authorization},
    {Method::Get, "/api/v1/platform-administration/me/permissions", Input::Claims},
}};

} // namespace

// The first byte picks the request; the rest is what the target reads from the input, sent as the
// seeded worker or supervisor unless the input is the token itself.
// The server is made anew every thousand inputs, so what the inputs store stays small.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::unique_ptr<DevServer> server;
    static QByteArray authorization, supervisorAuthorization;
    static int served = 0;
    if (size == 0)
        return 0;
    if (!server || ++served % 1000 == 0) {
        server.reset(); // first: the new one must not see the old one's records
        server = std::make_unique<DevServer>(DevServerSettings{.passwordIterations = 1000}); // no sign-in upgrades a seed hash
        authorization = "Bearer " + server->issueToken(*server->store().userByName(QStringLiteral("trabajador"))).toLatin1();
        supervisorAuthorization =
            "Bearer " + server->issueToken(*server->store().userByName(QStringLiteral("supervisor"))).toLatin1();
    }
    const Target &target = targets[data[0] % targets.size()];
    const QByteArray input = brindle::fuzz::bytes(data + 1, size - 1);

    DevRequest request;
    request.method = target.method;
    QString path = QString::fromLatin1(target.path);
    if (target.input == Input::Segment)
        path.replace(QStringLiteral("{}"), QString::fromUtf8(input)); // as the server sees it, decoded
    request.url = QUrl(QStringLiteral("http://127.0.0.1"));
    request.url.setPath(path);
    request.peer = QHostAddress::LocalHost;
    request.authorization = target.supervisor ? supervisorAuthorization : authorization;
    request.adminToken = server->adminToken();
    switch (target.input) {
    case Input::Body:
        request.body = input;
        break;
    case Input::Query:
        request.url.setQuery(QString::fromUtf8(input));
        break;
    case Input::Segment:
        break;
    case Input::Authorization:
        request.authorization = input;
        break;
    case Input::Claims: {
        const QJsonDocument claims = QJsonDocument::fromJson(input);
        if (!claims.isObject())
            return 0;
        request.authorization =
            "Bearer " + brindle::dev::signJwt(claims.object(), server->settings().tokenKey).toLatin1();
        break;
    }
    }
    try {
        server->answer(request);
    } catch (const std::exception &) {
        // the server turns a handler's exception into a 500
    }
    return 0;
}
