// A device serving as a point's QR terminal: its sessions, and the tokens QR check-ins carry.
#include "areas.h"

#include "dev_crypto.h"

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;

// A QR check-in whose scan time lies further back than this was queued on the device.
constexpr qint64 onlineGapSeconds = 2 * 60;
// The lease of a host session; each heartbeat renews it.
constexpr qint64 hostLeaseSeconds = 5 * 60;

// Whether `given` is the token of one of the windows from `first` to `last` under `secret`.
bool tokenMatches(const QByteArray &given, qint64 first, qint64 last, const QByteArray &secret)
{
    bool valid = false;
    for (qint64 w = first; w <= last; ++w) {
        const QByteArray expected = qrToken(w, secret).toLatin1();
        if (expected.size() != given.size())
            continue;
        unsigned char diff = 0;
        for (qsizetype i = 0; i < expected.size(); ++i)
            diff |= static_cast<unsigned char>(expected[i] ^ given[i]);
        valid = valid || diff == 0;
    }
    return valid;
}

QJsonObject sessionJson(const QrHostSession &session, bool withSecret)
{
    QJsonObject o{{QStringLiteral("id"), session.id},
                  {QStringLiteral("check_in_point_id"), session.pointId},
                  {QStringLiteral("expires_at"), isoUtc(session.expiresAt)}};
    if (withSecret)
        o.insert(QStringLiteral("secret"), QString::fromLatin1(session.secret));
    return o;
}

Reply startSession(Call &c)
{
    if (!c.caller.canAny({"attendance.check_in_point.qr_host"}))
        return forbidden();
    const auto body = bodyObject(c.request);
    const QJsonValue pointId = body ? body->value(QStringLiteral("check_in_point_id")) : QJsonValue();
    const CheckInPoint *point = pointId.isString() ? c.store.point(c.caller.tenantId, pointId.toString()) : nullptr;
    if (!point)
        return invalid(QStringLiteral("Punto de registro desconocido"));
    QrHostSession session;
    session.id = QStringLiteral("qrs-") + QString::fromLatin1(randomBytes(8).toHex());
    session.tenantId = c.caller.tenantId;
    session.userId = c.caller.user->id;
    session.pointId = point->id;
    session.secret = randomBytes(32).toHex(); // 64 hex characters, used as text
    session.startedAt = c.server.now().toUTC();
    session.expiresAt = session.startedAt.addSecs(hostLeaseSeconds);
    c.store.saveHostSession(session);
    return data(201, sessionJson(session, true));
}

// A session of the caller; another's, or one of another tenant, is unknown.
std::variant<QrHostSession, Reply> ownSession(Call &c)
{
    if (!c.caller.canAny({"attendance.check_in_point.qr_host"}))
        return forbidden();
    const QrHostSession *found = c.store.hostSession(c.caller.tenantId, c.param("session"));
    if (!found || found->userId != c.caller.user->id)
        return notFound(QStringLiteral("Sesión de QR Host no encontrada"));
    return *found;
}

Reply heartbeat(Call &c)
{
    auto found = ownSession(c);
    if (auto *refused = std::get_if<Reply>(&found))
        return *refused;
    QrHostSession session = std::get<QrHostSession>(found);
    if (session.endedAt || c.server.now() > session.expiresAt)
        return error(410, QStringLiteral("ERR_SESSION_ENDED"), QStringLiteral("La sesión de QR Host ya terminó"));
    session.expiresAt = c.server.now().toUTC().addSecs(hostLeaseSeconds);
    c.store.saveHostSession(session);
    return data(200, sessionJson(session, false));
}

Reply endSession(Call &c)
{
    auto found = ownSession(c);
    if (auto *refused = std::get_if<Reply>(&found))
        return *refused;
    QrHostSession session = std::get<QrHostSession>(found);
    if (!session.endedAt) { // ending an ended session changes nothing
        session.endedAt = c.server.now().toUTC();
        c.store.saveHostSession(session);
    }
    return noContent();
}

} // namespace

// A check-in sent online is judged when it arrives: its token must belong to the windows from
// the scan to now, under a session of the point that is still active. One whose scan lies more
// than two minutes back was queued on the device: it is judged at the scan time, under a session
// of the point that was active then. The shared secret, when the server has one, stands for a
// session that is always active.
std::optional<Reply> verifyQr(const Call &c, const QJsonObject &body, const std::optional<QString> &pointId,
                              const QDateTime &claimed)
{
    const QJsonValue token = body.value(QStringLiteral("qr_token"));
    if (!token.isString() || token.toString().isEmpty() || !pointId)
        return invalid(QStringLiteral("Un check-in con QR necesita qr_token y check_in_point_id"));
    const QDateTime now = c.server.now();
    if (claimed < now.addSecs(-24 * 3600))
        return error(422, QStringLiteral("ERR_QR_EXPIRED"), QStringLiteral("El código QR ya venció"));
    const bool queued = claimed < now.addSecs(-onlineGapSeconds);
    const QDateTime judgedAt = queued ? claimed : now;
    const qint64 first = qrWindow(std::min(claimed, now)) - 1;
    const qint64 last = qrWindow(queued ? claimed : now) + 1;
    const QByteArray given = token.toString().toLatin1();
    const QByteArray &shared = c.server.settings().qrSecret;
    bool valid = !shared.isEmpty() && tokenMatches(given, first, last, shared);
    for (const QrHostSession &session : c.store.hostSessionsOf(c.caller.tenantId, *pointId))
        // a queued scan's time is the device's: one token window of slack, as the tokens have
        valid = valid || (session.activeAt(judgedAt, queued ? 10 : 0) && tokenMatches(given, first, last, session.secret));
    if (!valid)
        return error(422, QStringLiteral("ERR_INVALID_QR"), QStringLiteral("Código QR no válido o vencido"));
    return std::nullopt;
}

void addQrHostRoutes(Router &router)
{
    router.add(M::Post, QStringLiteral("/api/v1/attendance/qr-host/sessions"), startSession);
    router.add(M::Post, QStringLiteral("/api/v1/attendance/qr-host/sessions/{session}/heartbeat"), heartbeat);
    router.add(M::Delete, QStringLiteral("/api/v1/attendance/qr-host/sessions/{session}"), endSession);
}

} // namespace brindle::dev
