#include "dev_server.h"
#include "fuzz_common.h"

#include <array>
#include <memory>

using brindle::dev::DevRequest;
using brindle::dev::DevServer;
using brindle::dev::DevServerSettings;
using Method = QHttpServerRequest::Method;

namespace {

struct Target {
    Method method;
    const char *path;
    bool query; // the input is the query string rather than the body
    bool supervisor = false; // sent as the seeded supervisor rather than the worker
};

// Every request the development back end reads a body or a query of.
const std::array<Target, 13> targets = {{
    {Method::Post, "/api/v1/platform-administration/auth/login", false},
    {Method::Post, "/api/v1/attendance/records/check-in", false},
    {Method::Post, "/api/v1/attendance/records/check-out", false},
    {Method::Post, "/api/v1/attendance/face/enroll", false},
    {Method::Post, "/__admin/faults", false},
    {Method::Get, "/api/v1/attendance/records/mine", true},
    {Method::Get, "/api/v1/attendance/sites/site-planta-vallejo/geofences/status", true},
    {Method::Get, "/api/v1/brand", true},
    {Method::Post, "/api/v1/team/users", false, true},
    {Method::Patch, "/api/v1/team/users/101", false, true},
    {Method::Post, "/api/v1/team/crews", false, true},
    {Method::Put, "/api/v1/team/crews/crew-sur/supervisors", false, true},
    {Method::Post, "/api/v1/attendance/qr-host/sessions", false, true},
}};

} // namespace

// The first byte picks the request; the rest is its body (or query), sent as the seeded worker or
// supervisor.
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
        server = std::make_unique<DevServer>(DevServerSettings{});
        authorization = "Bearer " + server->issueToken(*server->store().userByName(QStringLiteral("trabajador"))).toLatin1();
        supervisorAuthorization =
            "Bearer " + server->issueToken(*server->store().userByName(QStringLiteral("supervisor"))).toLatin1();
    }
    const Target &target = targets[data[0] % targets.size()];
    const QByteArray input = brindle::fuzz::bytes(data + 1, size - 1);

    DevRequest request;
    request.method = target.method;
    request.url = QUrl(QStringLiteral("http://127.0.0.1") + QLatin1String(target.path));
    if (target.query)
        request.url.setQuery(QString::fromUtf8(input));
    else
        request.body = input;
    request.peer = QHostAddress::LocalHost;
    request.authorization = target.supervisor ? supervisorAuthorization : authorization;
    try {
        server->answer(request);
    } catch (const std::exception &) {
        // the server turns a handler's exception into a 500
    }
    return 0;
}
