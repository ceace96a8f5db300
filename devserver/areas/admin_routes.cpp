// "/__admin/*": the faults, the clock and the records, for tests and tools on this machine.
#include "areas.h"

#include "dev_crypto.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;

bool isLoopbackHost(const QString &host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Only a program of this machine that knows the admin token: never a web page (which sends an
// Origin, or a Host of its own when its name is made to point here).
std::optional<Reply> refusal(const Call &c)
{
    const DevRequest &req = c.request;
    if (!isLoopback(req.peer))
        return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("Sólo desde este equipo"));
    if (!req.origin.isNull())
        return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("La administración no acepta peticiones de páginas web"));
    if (!isLoopbackHost(req.url.host()))
        return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("Host no permitido"));
    if (!sameSecret(req.adminToken, c.server.adminToken()))
        return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Falta el token de administración o no es válido"));
    return std::nullopt;
}

// Any other path than these sets the faults its body names.
Reply admin(Call &c)
{
    if (auto refused = refusal(c))
        return *refused;
    DevServer &s = c.server;
    const QString path = c.request.url.path();
    const M method = c.request.method;
    if (method == M::Get && path != QLatin1String("/__admin/records"))
        return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Ruta no encontrada"));
    if (method != M::Get && method != M::Post)
        return error(405, QStringLiteral("ERR_METHOD"), QStringLiteral("Método no permitido"));
    if (path == QLatin1String("/__admin/faults/clear")) {
        s.clearFaults();
        return json(200, {{QStringLiteral("ok"), true}});
    }
    if (path == QLatin1String("/__admin/records")) {
        QJsonArray out;
        for (const Record &r : c.store.allRecords())
            out.append(recordJson(r));
        return data(200, out);
    }
    const auto body = bodyObject(c.request);
    if (!body)
        return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
    // The back end's own clock, this many seconds off the machine's (0: the machine's).
    if (body->contains(QStringLiteral("clock_offset_seconds")))
        s.setClockOffset(body->value(QStringLiteral("clock_offset_seconds")).toInteger());
    if (body->contains(QStringLiteral("latency_ms")))
        s.setLatency(body->value(QStringLiteral("latency_ms")).toInt());
    const QJsonObject force = body->value(QStringLiteral("force")).toObject();
    if (!force.isEmpty())
        s.forceStatus(force.value(QStringLiteral("path")).toString(), force.value(QStringLiteral("status")).toInt(500),
                      force.value(QStringLiteral("count")).toInt(1));
    const QJsonObject drop = body->value(QStringLiteral("drop")).toObject();
    if (!drop.isEmpty())
        s.dropConnections(drop.value(QStringLiteral("path")).toString(), drop.value(QStringLiteral("count")).toInt(1),
                          drop.value(QStringLiteral("after_processing")).toBool(true) ? DropMode::AfterProcessing
                                                                                       : DropMode::BeforeProcessing);
    const int offlineMs = body->value(QStringLiteral("offline_ms")).toInt(0);
    if (offlineMs > 0) {
        // Answer first, then go offline for the given time.
        QPointer<DevServer> server(&s);
        QTimer::singleShot(0, &s, [server, offlineMs] {
            server->setOffline(true);
            QTimer::singleShot(offlineMs, server, [server] {
                try {
                    server->setOffline(false);
                } catch (const std::exception &e) {
                    qCCritical(lcDevServer) << e.what();
                }
            });
        });
    }
    return json(200, {{QStringLiteral("ok"), true}});
}

} // namespace

void addAdminRoutes(Router &router)
{
    router.addOpen(std::nullopt, QStringLiteral("/__admin/*"), admin);
}

} // namespace brindle::dev
