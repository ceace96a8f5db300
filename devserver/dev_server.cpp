#include "dev_server.h"

#include "dev_crypto.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QLocale>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

Q_LOGGING_CATEGORY(lcDevServer, "brindle.devserver")

namespace brindle::dev {

using Reply = DevServer::Reply;

namespace {

Reply json(int status, const QJsonObject &body)
{
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

Reply error(int status, const QString &code, const QString &message)
{
    return json(status, {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
}

Reply invalid(const QString &message)
{
    return error(422, QStringLiteral("ERR_VALIDATION"), message);
}

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    default: return QStringLiteral("OTHER");
    }
}

std::optional<QJsonObject> bodyObject(const DevRequest &request)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A whole number given as a JSON number or as text; none when it is neither or does not fit
// (a double beyond 2^53 no longer names one integer).
std::optional<qint64> wholeNumber(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
            return std::nullopt;
        return qint64(d);
    }
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool isLoopback(const QHostAddress &a)
{
    return a.isLoopback() || a.isEqual(QHostAddress::LocalHost, QHostAddress::ConvertV4MappedToIPv4);
}

QByteArray drawLogo(QColor colour)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
        p.setBrush(Qt::white);
        QPainterPath roof;
        roof.moveTo(48, 132);
        roof.lineTo(128, 56);
        roof.lineTo(208, 132);
        roof.closeSubpath();
        p.drawPath(roof);
        p.drawRect(QRectF(76, 132, 104, 72));
        p.setBrush(colour);
        p.drawRect(QRectF(112, 156, 32, 48));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// RFC 9110's IMF-fixdate, as every answer's "Date" carries it.
QByteArray httpDate(const QDateTime &t)
{
    return QLocale::c().toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Content Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

struct Caller {
    const User *user = nullptr;
    QString tenantId;

    bool canAny(std::initializer_list<const char *> keys) const
    {
        for (const char *k : keys)
            if (user->can(QString::fromLatin1(k)))
                return true;
        return false;
    }
};

Reply forbidden()
{
    return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("No tienes permiso para esta acción"));
}

Reply notFound(const QString &message)
{
    return error(404, QStringLiteral("ERR_NOT_FOUND"), message);
}

QString randomHex(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toHex());
}

// The signing key of a back end without a file: one per process, so a token outlives a restart
// of an in-memory back end within it (tests restart one) and opens no other process's.
const QByteArray &processTokenKey()
{
    static const QByteArray key = randomBytes(32);
    return key;
}

// A Host header's host when it is a plain host with an optional port; empty otherwise.
QString hostOf(const QByteArray &header)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9.-]+))(?::\d{1,5})?\s*$)"));
    const auto m = form.match(QString::fromLatin1(header));
    return m.hasMatch() ? (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLower() : QString();
}

bool isLoopbackHost(const QString &host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool wantsClose(const QByteArray &connection)
{
    for (const QByteArray &token : connection.split(','))
        if (token.trimmed().compare("close", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// How far in the back end's future a claimed time may lie (device clocks drift).
constexpr qint64 futureSlackSeconds = 5 * 60;
// How far back a claimed check-in may lie: a device kept offline for a week in the field (a site
// without coverage, a long weekend before it is next online), which is also the week the worker's
// history shows. Older claims are no attendance a device can still be holding back, only hours
// that were never worked.
constexpr qint64 pastWindowSeconds = 7 * 24 * 3600;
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

} // namespace

// The endpoint handlers, with access to the server's state.
class Handlers {
public:
    Handlers(DevServer &server, const DevRequest &request) : s(server), req(request) {}

    std::variant<Caller, Reply> authenticate()
    {
        const QByteArray authorization = req.authorization;
        if (!authorization.startsWith("Bearer "))
            return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Falta el token de acceso"));
        const auto claims = verifyJwt(QString::fromLatin1(authorization.mid(7)), s.m_settings.tokenKey, s.now());
        if (!claims)
            return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Token inválido o vencido"));
        const User *user = s.m_store->userById(claims->value(QStringLiteral("sub")).toString().toLongLong());
        const QString tenantId = claims->value(QStringLiteral("tenant_id")).toString();
        // A token issued before the account was last switched off carries an older version.
        if (!user || user->tenantId != tenantId || !user->active ||
            claims->value(QStringLiteral("ver")) != QJsonValue(user->tokenVersion))
            return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Token inválido o vencido"));
        // The tenant comes from the token; a tenant header, when sent, must name the same one.
        // (The permission lookup right after sign-in carries none.)
        const QByteArray header = req.tenantHeader;
        if (!header.isNull() && QString::fromUtf8(header) != tenantId)
            return error(403, QStringLiteral("ERR_TENANT_MISMATCH"), QStringLiteral("El tenant no coincide con la sesión"));
        return Caller{user, tenantId};
    }

    Reply brand()
    {
        const QString slug = QUrlQuery(req.url).queryItemValue(QStringLiteral("subdomain")).trimmed().toLower();
        const Tenant *t = s.m_store->tenantBySlug(slug);
        if (!t)
            return error(404, QStringLiteral("ERR_TENANT_NOT_FOUND"), QStringLiteral("Tenant no encontrado"));
        QUrl base = req.url;
        base.setPath(t->logoPath);
        base.setQuery(QString());
        return json(200, {{QStringLiteral("data"),
                           QJsonObject{{QStringLiteral("tenant_name"), t->name},
                                       {QStringLiteral("tenant_logo_url"),
                                        t->logoPath.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(base.toString())},
                                       {QStringLiteral("org_logo_url"), QJsonValue(QJsonValue::Null)}}}});
    }

    Reply logo(const QString &slug)
    {
        const Tenant *t = s.m_store->tenantBySlug(slug);
        if (!t || t->logoPath.isEmpty())
            return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Logo no encontrado"));
        if (!s.m_logos.contains(slug))
            s.m_logos.insert(slug, drawLogo(slug == QLatin1String("demo") ? QColor(0x1E3A8A) : QColor(0x047857)));
        return {200, s.m_logos.value(slug), "image/png", {}};
    }

    Reply login()
    {
        const auto body = bodyObject(req);
        if (!body || !body->value(QStringLiteral("username")).isString() || !body->value(QStringLiteral("password")).isString())
            return invalid(QStringLiteral("Usuario y contraseña son obligatorios"));
        const QString username = body->value(QStringLiteral("username")).toString();
        const QString password = body->value(QStringLiteral("password")).toString();
        const QString account = username.trimmed().toLower();
        bool mapped = false;
        const quint32 v4 = req.peer.toIPv4Address(&mapped);
        const QString peer = mapped ? QHostAddress(v4).toString() : req.peer.toString();
        const QDateTime now = s.now();
        if (const qint64 wait = std::max(s.m_accountFailures.wait(account, now), s.m_peerFailures.wait(peer, now))) {
            Reply r = error(429, QStringLiteral("ERR_TOO_MANY_ATTEMPTS"),
                            QStringLiteral("Demasiados intentos fallidos. Espera %1 s y vuelve a intentarlo.").arg(wait));
            r.headers.append(qMakePair(QByteArrayLiteral("Retry-After"), QByteArray::number(wait)));
            return r;
        }
        // Every refusal costs the work of a check at the current cost: an unknown user, an account
        // without a password or with an older, cheaper hash cannot be told apart by the time taken.
        const int cost = s.m_settings.passwordIterations;
        const User *user = s.m_store->userByName(username);
        const int stored = user ? hashIterations(user->passwordHash) : 0;
        if (!user || !verifyPassword(password, user->passwordHash)) {
            spendPasswordWork(password, cost - stored);
            s.m_accountFailures.failed(account, now);
            s.m_peerFailures.failed(peer, now);
            return error(401, QStringLiteral("ERR_BAD_CREDENTIALS"), QStringLiteral("Usuario o contraseña incorrectos"));
        }
        s.m_accountFailures.succeeded(account);
        if (stored < cost) {
            User upgraded = *user;
            upgraded.passwordHash = hashPassword(password, randomBytes(16), cost);
            s.m_store->saveUser(upgraded);
            user = s.m_store->userById(upgraded.id);
        }
        if (!user->active)
            return error(403, QStringLiteral("ERR_USER_INACTIVE"),
                         QStringLiteral("Esta cuenta está desactivada. Pide a un administrador que la active."));
        return json(200, {{QStringLiteral("access_token"), s.issueToken(*user)},
                          {QStringLiteral("refresh_token"), randomHex(32)},
                          {QStringLiteral("user_id"), user->id},
                          {QStringLiteral("expires_in"), 8 * 3600},
                          {QStringLiteral("username"), user->username},
                          {QStringLiteral("display_name"), user->displayName}});
    }

    Reply permissions(const Caller &c)
    {
        return json(200, {{QStringLiteral("permissions"), QJsonArray::fromStringList(c.user->permissions)},
                          {QStringLiteral("apps"), QJsonArray::fromStringList(c.user->apps)}});
    }

    Reply sites(const Caller &c)
    {
        QJsonArray out;
        for (const Site &site : s.m_store->sites)
            if (site.tenantId == c.tenantId)
                out.append(siteJson(site));
        return json(200, {{QStringLiteral("data"), out}});
    }

    Reply points(const Caller &c, const QString &siteId)
    {
        if (!s.m_store->site(c.tenantId, siteId))
            return error(404, QStringLiteral("ERR_UNKNOWN_SITE"), QStringLiteral("Sitio no encontrado"));
        QJsonArray out;
        for (const CheckInPoint &p : s.m_store->points)
            if (p.tenantId == c.tenantId && p.siteId == siteId)
                out.append(pointJson(p));
        return json(200, {{QStringLiteral("data"), out}});
    }

    static std::optional<const Geofence *> containing(const Site &site, LatLng p)
    {
        for (const Geofence &g : site.geofences) {
            const bool in = g.kind == Geofence::Kind::Circle ? haversineMeters(p, g.center) <= g.radiusMeters
                                                             : insidePolygon(p, g.ring);
            if (in)
                return &g;
        }
        return std::nullopt;
    }

    Reply geofenceStatus(const Caller &c, const QString &siteId)
    {
        const Site *site = s.m_store->site(c.tenantId, siteId);
        if (!site)
            return error(404, QStringLiteral("ERR_UNKNOWN_SITE"), QStringLiteral("Sitio no encontrado"));
        const QUrlQuery q(req.url);
        bool okLat = false, okLng = false;
        const LatLng p{q.queryItemValue(QStringLiteral("lat")).toDouble(&okLat),
                       q.queryItemValue(QStringLiteral("lng")).toDouble(&okLng)};
        if (!okLat || !okLng || std::abs(p.lat) > 90 || std::abs(p.lng) > 180)
            return invalid(QStringLiteral("lat y lng deben ser números válidos"));
        const auto hit = containing(*site, p);
        const bool has = !site->geofences.isEmpty();
        return json(200, {{QStringLiteral("data"),
                           QJsonObject{{QStringLiteral("inside"), !has || hit.has_value()},
                                       {QStringLiteral("has_geofences"), has},
                                       {QStringLiteral("geofence_name"),
                                        hit ? QJsonValue((*hit)->name) : QJsonValue(QJsonValue::Null)}}}});
    }

    Reply checkIn(const Caller &c)
    {
        if (!c.canAny({"attendance.check_in"}))
            return forbidden();
        const auto body = bodyObject(req);
        if (!body)
            return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
        const QJsonValue clientId = body->value(QStringLiteral("client_id"));
        if (!clientId.isString() || clientId.toString().trimmed().isEmpty() || clientId.toString().size() > 100)
            return invalid(QStringLiteral("client_id es obligatorio"));

        // A replay of a check-in already taken answers what the first one answered.
        if (const Record *seen = s.m_store->recordByClientId(c.tenantId, clientId.toString())) {
            if (seen->userId != c.user->id)
                return invalid(QStringLiteral("client_id ya usado"));
            return {201, seen->firstAnswer, "application/json", {{"Idempotent-Replay", "true"}}};
        }

        const Site *site = s.m_store->site(c.tenantId, body->value(QStringLiteral("site_id")).toString());
        if (!site)
            return invalid(QStringLiteral("Sitio desconocido"));
        const QString method = body->value(QStringLiteral("method")).toString();
        if (method != QLatin1String("gps") && method != QLatin1String("qr_code"))
            return invalid(QStringLiteral("method debe ser \"gps\" o \"qr_code\""));
        const QJsonValue at = body->value(QStringLiteral("check_in_at"));
        const QDateTime checkInAt = at.isString() ? parseIsoTime(at.toString()) : QDateTime();
        if (!checkInAt.isValid())
            return invalid(QStringLiteral("check_in_at debe ser una fecha ISO-8601"));
        if (checkInAt > s.now().addSecs(futureSlackSeconds))
            return invalid(QStringLiteral("La hora de entrada está en el futuro. Revisa la fecha y la hora del equipo."));
        if (checkInAt < s.now().addSecs(-pastWindowSeconds))
            return invalid(QStringLiteral("La hora de entrada tiene más de 7 días. Revisa la fecha y la hora del equipo."));
        std::optional<QString> pointId;
        const QJsonValue pointValue = body->value(QStringLiteral("check_in_point_id"));
        if (!pointValue.isUndefined() && !pointValue.isNull()) {
            const CheckInPoint *point = s.m_store->point(c.tenantId, pointValue.toString());
            if (!pointValue.isString() || !point || point->siteId != site->id)
                return invalid(QStringLiteral("Punto de registro desconocido para el sitio"));
            pointId = point->id;
        }
        std::optional<LatLng> location;
        const QJsonValue loc = body->value(QStringLiteral("location"));
        if (!loc.isUndefined() && !loc.isNull()) {
            if (!loc.isObject() || !loc[QStringLiteral("lat")].isDouble() || !loc[QStringLiteral("lon")].isDouble())
                return invalid(QStringLiteral("location debe tener lat y lon numéricos"));
            location = LatLng{loc[QStringLiteral("lat")].toDouble(), loc[QStringLiteral("lon")].toDouble()};
        }

        if (s.m_store->openRecordOf(c.tenantId, c.user->id))
            return error(409, QStringLiteral("ERR_OPEN_RECORD"), QStringLiteral("Ya tienes una entrada abierta"));

        if (method == QLatin1String("qr_code")) {
            if (auto refused = verifyQr(c, *body, pointId, checkInAt))
                return *refused;
        } else if (!site->geofences.isEmpty() && (!location || !containing(*site, *location))) {
            return error(422, QStringLiteral("ERR_OUTSIDE_GEOFENCE"), QStringLiteral("Fuera de la geocerca del sitio"));
        }

        Record r;
        r.tenantId = c.tenantId;
        r.userId = c.user->id;
        r.clientId = clientId.toString();
        r.siteId = site->id;
        r.checkInPointId = pointId;
        r.method = method;
        r.checkInAt = checkInAt.toUTC();
        r.location = location;
        const QJsonValue selfie = body->value(QStringLiteral("selfie_base64"));
        if (selfie.isString()) {
            const bool liveness = body->value(QStringLiteral("liveness_passed")).toBool(false);
            const bool decodes = !QByteArray::fromBase64(selfie.toString().toLatin1()).isEmpty();
            const bool matched = liveness && decodes && s.m_store->face(c.tenantId, c.user->id).enrolled;
            r.livenessPassed = liveness;
            r.faceVerified = matched;
            r.faceMatchScore = matched ? 0.93 : 0.12;
        }
        Record &stored = s.m_store->addRecord(r);
        stored.firstAnswer = QJsonDocument(QJsonObject{{QStringLiteral("data"), recordJson(stored)}}).toJson(QJsonDocument::Compact);
        s.m_store->saveRecord(stored);
        return {201, stored.firstAnswer};
    }

    // A check-in sent online is judged when it arrives: its token must belong to the windows from
    // the scan to now, under a session of the point that is still active. One whose scan lies more
    // than two minutes back was queued on the device: it is judged at the scan time, under a
    // session of the point that was active then. The shared secret, when the server has one,
    // stands for a session that is always active.
    std::optional<Reply> verifyQr(const Caller &c, const QJsonObject &body, const std::optional<QString> &pointId,
                                  const QDateTime &claimed)
    {
        const QJsonValue token = body.value(QStringLiteral("qr_token"));
        if (!token.isString() || token.toString().isEmpty() || !pointId)
            return invalid(QStringLiteral("Un check-in con QR necesita qr_token y check_in_point_id"));
        const QDateTime now = s.now();
        if (claimed < now.addSecs(-24 * 3600))
            return error(422, QStringLiteral("ERR_QR_EXPIRED"), QStringLiteral("El código QR ya venció"));
        const bool queued = claimed < now.addSecs(-onlineGapSeconds);
        const QDateTime judgedAt = queued ? claimed : now;
        const qint64 first = qrWindow(std::min(claimed, now)) - 1;
        const qint64 last = qrWindow(queued ? claimed : now) + 1;
        const QByteArray given = token.toString().toLatin1();
        bool valid = !s.m_settings.qrSecret.isEmpty() && tokenMatches(given, first, last, s.m_settings.qrSecret);
        for (const QrHostSession &session : s.m_store->hostSessionsOf(c.tenantId, *pointId))
            // a queued scan's time is the device's: one token window of slack, as the tokens have
            valid = valid || (session.activeAt(judgedAt, queued ? 10 : 0) && tokenMatches(given, first, last, session.secret));
        if (!valid)
            return error(422, QStringLiteral("ERR_INVALID_QR"), QStringLiteral("Código QR no válido o vencido"));
        return std::nullopt;
    }

    Reply checkOut(const Caller &c)
    {
        const auto body = bodyObject(req);
        if (!body)
            return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
        const std::optional<qint64> recordId = wholeNumber(body->value(QStringLiteral("record_id")));
        const bool ok = recordId.has_value();
        const qint64 id = recordId.value_or(0);
        const QJsonValue at = body->value(QStringLiteral("check_out_at"));
        const QDateTime checkOutAt = at.isString() ? parseIsoTime(at.toString()) : QDateTime();
        if (!ok)
            return invalid(QStringLiteral("record_id es obligatorio"));
        if (!checkOutAt.isValid())
            return invalid(QStringLiteral("check_out_at debe ser una fecha ISO-8601"));
        if (checkOutAt > s.now().addSecs(futureSlackSeconds))
            return invalid(QStringLiteral("La hora de salida está en el futuro. Revisa la fecha y la hora del equipo."));
        const Record *found = s.m_store->record(c.tenantId, id);
        if (!found || found->userId != c.user->id)
            return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Registro no encontrado"));
        Record r = *found;
        if (r.status == QLatin1String("open")) { // a repeated check-out keeps the first one
            if (checkOutAt < r.checkInAt)
                return invalid(QStringLiteral("La hora de salida es anterior a la de entrada."));
            r.checkOutAt = checkOutAt.toUTC();
            r.status = QStringLiteral("closed");
            s.m_store->saveRecord(r);
        }
        return json(200, {{QStringLiteral("data"), recordJson(r)}});
    }

    Reply myRecords(const Caller &c)
    {
        const QUrlQuery q(req.url);
        QDateTime from = QDateTime::fromSecsSinceEpoch(0, Qt::UTC), to = s.now().addDays(1);
        if (q.hasQueryItem(QStringLiteral("from")))
            from = parseIsoTime(q.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded));
        if (q.hasQueryItem(QStringLiteral("to")))
            to = parseIsoTime(q.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded));
        if (!from.isValid() || !to.isValid())
            return invalid(QStringLiteral("from y to deben ser fechas ISO-8601"));
        int limit = 200;
        if (q.hasQueryItem(QStringLiteral("limit"))) {
            bool ok = false;
            limit = q.queryItemValue(QStringLiteral("limit")).toInt(&ok);
            if (!ok || limit < 1 || limit > 500)
                return invalid(QStringLiteral("limit debe estar entre 1 y 500"));
        }
        QList<Record> rows = s.m_store->recordsOf(c.tenantId, c.user->id);
        rows.removeIf([&](const Record &r) { return r.checkInAt < from || r.checkInAt > to; });
        std::sort(rows.begin(), rows.end(), [](const Record &a, const Record &b) {
            return a.checkInAt != b.checkInAt ? a.checkInAt > b.checkInAt : a.id > b.id;
        });
        QJsonArray out;
        for (qsizetype i = 0; i < rows.size() && i < limit; ++i)
            out.append(recordJson(rows[i]));
        return json(200, {{QStringLiteral("data"), out}});
    }

    Reply faceStatus(const Caller &c)
    {
        return json(200, {{QStringLiteral("data"), faceJson(s.m_store->face(c.tenantId, c.user->id))}});
    }

    Reply faceEnroll(const Caller &c)
    {
        const auto body = bodyObject(req);
        if (!body || body->value(QStringLiteral("consent")) != QJsonValue(true))
            return invalid(QStringLiteral("Se requiere el consentimiento"));
        const QDateTime consentAt = parseIsoTime(body->value(QStringLiteral("consent_at")).toString());
        const QJsonValue photos = body->value(QStringLiteral("photos_base64"));
        if (!consentAt.isValid())
            return invalid(QStringLiteral("consent_at debe ser una fecha ISO-8601"));
        if (!photos.isArray() || photos.toArray().isEmpty() || photos.toArray().size() > 10)
            return invalid(QStringLiteral("Envía entre 1 y 10 fotos"));
        for (const QJsonValue &p : photos.toArray()) {
            const auto decoded = QByteArray::fromBase64Encoding(p.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!p.isString() || !decoded || decoded.decoded.isEmpty())
                return invalid(QStringLiteral("Foto en base64 no válida"));
        }
        FaceEnrollment f{true, QStringLiteral("brindle-face-v1"), consentAt.toUTC(), QStringLiteral("approved"),
                         int(photos.toArray().size())};
        s.m_store->setFace(c.tenantId, c.user->id, f);
        return json(201, {{QStringLiteral("data"), faceJson(f)}});
    }

    Reply faceDelete(const Caller &c)
    {
        s.m_store->setFace(c.tenantId, c.user->id, FaceEnrollment{});
        return {204, QByteArray(), "application/json", {}};
    }

    // ---- supervision --------------------------------------------------------------------------

    Reply activeRecords(const Caller &c)
    {
        if (!c.canAny({"attendance.read"}))
            return forbidden();
        QJsonArray out;
        for (const Record &r : s.m_store->openRecords(c.tenantId)) {
            const User *worker = s.m_store->user(c.tenantId, r.userId);
            const Site *site = s.m_store->site(c.tenantId, r.siteId);
            const CheckInPoint *point = r.checkInPointId ? s.m_store->point(c.tenantId, *r.checkInPointId) : nullptr;
            out.append(QJsonObject{{QStringLiteral("id"), QString::number(r.id)},
                                   {QStringLiteral("user_id"), QString::number(r.userId)},
                                   {QStringLiteral("user_name"), worker ? worker->displayName : QString()},
                                   {QStringLiteral("site_id"), r.siteId},
                                   {QStringLiteral("site_name"), site ? site->name : QString()},
                                   {QStringLiteral("check_in_point_name"), point ? point->name : QString()},
                                   {QStringLiteral("check_in_at"), isoUtc(r.checkInAt)}});
        }
        return json(200, {{QStringLiteral("data"), out}});
    }

    Reply closeRecord(const Caller &c, const QString &idText)
    {
        if (!c.canAny({"attendance.close"}))
            return forbidden();
        bool ok = false;
        const qint64 id = idText.toLongLong(&ok);
        const Record *found = ok ? s.m_store->record(c.tenantId, id) : nullptr;
        if (!found)
            return notFound(QStringLiteral("Registro no encontrado"));
        Record r = *found;
        if (r.status == QLatin1String("open")) { // closing a closed record changes nothing
            r.checkOutAt = std::max(s.now(), r.checkInAt).toUTC();
            r.status = QStringLiteral("closed");
            s.m_store->saveRecord(r);
        }
        return json(200, {{QStringLiteral("data"), recordJson(r)}});
    }

    // ---- team ---------------------------------------------------------------------------------

    Reply teamUsers(const Caller &c)
    {
        if (!c.canAny({"user.manage", "tenant.admin", "attendance.read"}))
            return forbidden();
        QJsonArray out;
        for (const User &u : s.m_store->usersOf(c.tenantId))
            out.append(userJson(u));
        return json(200, {{QStringLiteral("data"), out}});
    }

    Reply createUser(const Caller &c)
    {
        if (!c.canAny({"user.manage", "tenant.admin"}))
            return forbidden();
        const auto body = bodyObject(req);
        if (!body)
            return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
        const QString name = body->value(QStringLiteral("display_name")).toString().trimmed();
        const QString username = body->value(QStringLiteral("username")).toString().trimmed();
        if (name.isEmpty() || name.size() > 120)
            return invalid(QStringLiteral("El nombre es obligatorio"));
        static const QRegularExpression usernameRule(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
        if (!usernameRule.match(username).hasMatch())
            return invalid(QStringLiteral("El usuario sólo admite letras, números, punto, guion y guion bajo"));
        if (s.m_store->userByName(username))
            return error(409, QStringLiteral("ERR_USERNAME_TAKEN"), QStringLiteral("Ese nombre de usuario ya existe"));
        User u;
        u.tenantId = c.tenantId;
        u.username = username;
        u.displayName = name;
        u.permissions = {QStringLiteral("attendance.check_in")};
        if (body->value(QStringLiteral("is_supervisor")).toBool(false))
            u.permissions << QStringLiteral("attendance.read") << QStringLiteral("attendance.close")
                          << QStringLiteral("attendance.check_in_point.qr_host");
        return json(201, {{QStringLiteral("data"), userJson(s.m_store->addUser(u))}});
    }

    Reply patchUser(const Caller &c, const QString &idText)
    {
        if (!c.canAny({"user.manage", "tenant.admin"}))
            return forbidden();
        const User *found = s.m_store->user(c.tenantId, idText.toLongLong());
        if (!found)
            return notFound(QStringLiteral("Usuario no encontrado"));
        const auto body = bodyObject(req);
        if (!body || !body->value(QStringLiteral("active")).isBool())
            return invalid(QStringLiteral("active debe ser verdadero o falso"));
        // Nobody locks themselves out, nor a tenant administrator without being one.
        if (!body->value(QStringLiteral("active")).toBool() &&
            (found->id == c.user->id || (found->can(QStringLiteral("tenant.admin")) && !c.canAny({"tenant.admin"}))))
            return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("No puedes desactivar esta cuenta"));
        User u = *found;
        if (u.active && !body->value(QStringLiteral("active")).toBool())
            ++u.tokenVersion; // the tokens issued so far stay void, also once it is switched on again
        u.active = body->value(QStringLiteral("active")).toBool();
        s.m_store->saveUser(u);
        return json(200, {{QStringLiteral("data"), userJson(u)}});
    }

    Reply teamCrews(const Caller &c)
    {
        if (!c.canAny({"user.manage", "tenant.admin", "attendance.read"}))
            return forbidden();
        QJsonArray out;
        for (const Crew &crew : s.m_store->crewsOf(c.tenantId))
            out.append(crewJson(crew));
        return json(200, {{QStringLiteral("data"), out}});
    }

    Reply createCrew(const Caller &c)
    {
        if (!c.canAny({"user.manage", "tenant.admin"}))
            return forbidden();
        const auto body = bodyObject(req);
        const QString name = body ? body->value(QStringLiteral("name")).toString().trimmed() : QString();
        if (name.isEmpty() || name.size() > 120)
            return invalid(QStringLiteral("El nombre de la cuadrilla es obligatorio"));
        return json(201, {{QStringLiteral("data"), crewJson(s.m_store->addCrew(Crew{{}, c.tenantId, name, {}, {}}))}});
    }

    Reply assignSupervisors(const Caller &c, const QString &crewId)
    {
        if (!c.canAny({"user.manage", "tenant.admin"}))
            return forbidden();
        const Crew *found = s.m_store->crew(c.tenantId, crewId);
        if (!found)
            return notFound(QStringLiteral("Cuadrilla no encontrada"));
        const auto body = bodyObject(req);
        if (!body || !body->value(QStringLiteral("supervisor_ids")).isArray())
            return invalid(QStringLiteral("supervisor_ids debe ser una lista"));
        QStringList given;
        for (const QJsonValue &v : body->value(QStringLiteral("supervisor_ids")).toArray())
            if (v.isString() && !given.contains(v.toString()))
                given << v.toString();
        // Ids in the order given, names in user-list order; ids of no user of the tenant are left out.
        Crew crew = *found;
        crew.supervisorIds.clear();
        crew.supervisorNames.clear();
        const QList<User> people = s.m_store->usersOf(c.tenantId);
        for (const QString &id : given)
            if (std::any_of(people.begin(), people.end(), [&](const User &u) { return QString::number(u.id) == id; }))
                crew.supervisorIds << id;
        for (const User &u : people)
            if (crew.supervisorIds.contains(QString::number(u.id)))
                crew.supervisorNames << u.displayName;
        s.m_store->saveCrew(crew);
        return json(200, {{QStringLiteral("data"), crewJson(crew)}});
    }

    // ---- work orders --------------------------------------------------------------------------

    Reply myWorkOrders(const Caller &c)
    {
        QJsonArray out;
        for (const WorkOrder &o : s.m_store->workOrdersOf(c.tenantId, c.user->id))
            out.append(workOrderJson(o));
        return json(200, {{QStringLiteral("data"), out}});
    }

    // A change of one of the caller's orders, made once per client change id: a change id seen
    // before for the same change answers what it answered then (a refusal included) and changes
    // nothing; seen for another order or action, it is a conflict.
    Reply workOrderChange(const Caller &c, const QString &orderId,
                          const std::function<Reply(WorkOrder &, const QJsonObject &)> &apply)
    {
        const QString target = req.url.path();
        const auto body = bodyObject(req);
        if (!body)
            return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
        const QJsonValue changeId = body->value(QStringLiteral("change_id"));
        if (!changeId.isString() || changeId.toString().trimmed().isEmpty() || changeId.toString().size() > 100)
            return invalid(QStringLiteral("change_id es obligatorio"));
        if (const auto seen = s.m_store->changeAnswer(c.tenantId, changeId.toString())) {
            if (seen->userId != c.user->id)
                return invalid(QStringLiteral("change_id ya usado"));
            if (!seen->target.isEmpty() && seen->target != target) // answers stored before targets were kept match any
                return error(409, QStringLiteral("ERR_CHANGE_ID_REUSED"),
                             QStringLiteral("change_id ya se usó para otro cambio"));
            return {seen->status, seen->body, "application/json", {{"Idempotent-Replay", "true"}}};
        }
        const WorkOrder *found = s.m_store->workOrder(c.tenantId, orderId);
        if (!found || found->assigneeId != c.user->id)
            return notFound(QStringLiteral("Orden no encontrada"));
        WorkOrder order = *found;
        const Reply reply = apply(order, *body);
        if (reply.status < 300)
            s.m_store->saveWorkOrder(order);
        if (reply.status < 300 || reply.status == 422)
            s.m_store->saveChangeAnswer(c.tenantId, changeId.toString(),
                                        ChangeAnswer{c.user->id, reply.status, reply.body, target});
        return reply;
    }

    static Reply orderAnswer(const WorkOrder &o) { return json(200, {{QStringLiteral("data"), workOrderJson(o)}}); }

    Reply startWorkOrder(const Caller &c, const QString &orderId)
    {
        return workOrderChange(c, orderId, [](WorkOrder &o, const QJsonObject &) {
            if (o.status == QLatin1String("completed"))
                return invalid(QStringLiteral("La orden ya está completada"));
            o.status = QStringLiteral("in_progress");
            o.blockageReason.reset();
            return orderAnswer(o);
        });
    }

    Reply completeWorkOrderItem(const Caller &c, const QString &orderId, const QString &itemId)
    {
        return workOrderChange(c, orderId, [itemId](WorkOrder &o, const QJsonObject &body) {
            const QJsonValue notes = body.value(QStringLiteral("notes"));
            if (!notes.isUndefined() && !notes.isNull() && (!notes.isString() || notes.toString().size() > 2000))
                return invalid(QStringLiteral("notes debe ser un texto de hasta 2000 caracteres"));
            auto item = std::find_if(o.items.begin(), o.items.end(), [&](const WorkOrderItem &i) { return i.id == itemId; });
            if (item == o.items.end())
                return notFound(QStringLiteral("Ítem no encontrado"));
            item->installed = true;
            item->notes = notes.isString() ? std::optional<QString>(notes.toString()) : std::nullopt;
            return orderAnswer(o);
        });
    }

    Reply completeWorkOrder(const Caller &c, const QString &orderId)
    {
        return workOrderChange(c, orderId, [](WorkOrder &o, const QJsonObject &) {
            const bool all = !o.items.isEmpty() &&
                             std::all_of(o.items.begin(), o.items.end(), [](const WorkOrderItem &i) { return i.installed; });
            if (!all)
                return invalid(QStringLiteral("Instala todos los ítems antes de completar la orden"));
            o.status = QStringLiteral("completed");
            return orderAnswer(o);
        });
    }

    Reply reportWorkOrderBlockage(const Caller &c, const QString &orderId)
    {
        return workOrderChange(c, orderId, [](WorkOrder &o, const QJsonObject &body) {
            const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
            if (reason.isEmpty())
                return invalid(QStringLiteral("El motivo del bloqueo es obligatorio"));
            if (reason.size() > 2000)
                return invalid(QStringLiteral("El motivo del bloqueo admite hasta 2000 caracteres"));
            if (o.status == QLatin1String("completed"))
                return invalid(QStringLiteral("La orden ya está completada"));
            o.status = QStringLiteral("blocked");
            o.blockageReason = reason;
            return orderAnswer(o);
        });
    }

    // ---- QR host sessions ---------------------------------------------------------------------

    static QJsonObject hostSessionJson(const QrHostSession &session, bool withSecret)
    {
        QJsonObject o{{QStringLiteral("id"), session.id},
                      {QStringLiteral("check_in_point_id"), session.pointId},
                      {QStringLiteral("expires_at"), isoUtc(session.expiresAt)}};
        if (withSecret)
            o.insert(QStringLiteral("secret"), QString::fromLatin1(session.secret));
        return o;
    }

    Reply startHostSession(const Caller &c)
    {
        if (!c.canAny({"attendance.check_in_point.qr_host"}))
            return forbidden();
        const auto body = bodyObject(req);
        const QJsonValue pointId = body ? body->value(QStringLiteral("check_in_point_id")) : QJsonValue();
        const CheckInPoint *point = pointId.isString() ? s.m_store->point(c.tenantId, pointId.toString()) : nullptr;
        if (!point)
            return invalid(QStringLiteral("Punto de registro desconocido"));
        QrHostSession session;
        session.id = QStringLiteral("qrs-") + randomHex(8);
        session.tenantId = c.tenantId;
        session.userId = c.user->id;
        session.pointId = point->id;
        session.secret = randomHex(32).toLatin1(); // 64 hex characters, used as text
        session.startedAt = s.now().toUTC();
        session.expiresAt = session.startedAt.addSecs(hostLeaseSeconds);
        s.m_store->saveHostSession(session);
        return json(201, {{QStringLiteral("data"), hostSessionJson(session, true)}});
    }

    // A session of the caller that has not ended; another's, or one of another tenant, is unknown.
    std::variant<QrHostSession, Reply> ownHostSession(const Caller &c, const QString &id)
    {
        if (!c.canAny({"attendance.check_in_point.qr_host"}))
            return forbidden();
        const QrHostSession *found = s.m_store->hostSession(c.tenantId, id);
        if (!found || found->userId != c.user->id)
            return notFound(QStringLiteral("Sesión de QR Host no encontrada"));
        return *found;
    }

    Reply hostHeartbeat(const Caller &c, const QString &id)
    {
        auto found = ownHostSession(c, id);
        if (auto *refused = std::get_if<Reply>(&found))
            return *refused;
        QrHostSession session = std::get<QrHostSession>(found);
        if (session.endedAt || s.now() > session.expiresAt)
            return error(410, QStringLiteral("ERR_SESSION_ENDED"), QStringLiteral("La sesión de QR Host ya terminó"));
        session.expiresAt = s.now().toUTC().addSecs(hostLeaseSeconds);
        s.m_store->saveHostSession(session);
        return json(200, {{QStringLiteral("data"), hostSessionJson(session, false)}});
    }

    Reply endHostSession(const Caller &c, const QString &id)
    {
        auto found = ownHostSession(c, id);
        if (auto *refused = std::get_if<Reply>(&found))
            return *refused;
        QrHostSession session = std::get<QrHostSession>(found);
        if (!session.endedAt) { // ending an ended session changes nothing
            session.endedAt = s.now().toUTC();
            s.m_store->saveHostSession(session);
        }
        return {204, QByteArray(), "application/json", {}};
    }

    // Only a program of this machine that knows the admin token: never a web page (which sends an
    // Origin, or a Host of its own when its name is made to point here).
    std::optional<Reply> adminRefusal(const QHostAddress &peer)
    {
        if (!isLoopback(peer))
            return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("Sólo desde este equipo"));
        if (!req.origin.isNull())
            return error(403, QStringLiteral("ERR_FORBIDDEN"),
                         QStringLiteral("La administración no acepta peticiones de páginas web"));
        if (!isLoopbackHost(req.url.host()))
            return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("Host no permitido"));
        if (!sameSecret(req.adminToken, s.m_settings.adminToken))
            return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Falta el token de administración o no es válido"));
        return std::nullopt;
    }

    Reply admin(const QString &path, QHttpServerRequest::Method method, const QHostAddress &peer)
    {
        if (auto refused = adminRefusal(peer))
            return *refused;
        if (method == QHttpServerRequest::Method::Get && path != QLatin1String("/__admin/records"))
            return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Ruta no encontrada"));
        if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Post)
            return error(405, QStringLiteral("ERR_METHOD"), QStringLiteral("Método no permitido"));
        if (path == QLatin1String("/__admin/faults/clear")) {
            s.clearFaults();
            return json(200, {{QStringLiteral("ok"), true}});
        }
        if (path == QLatin1String("/__admin/records")) {
            QJsonArray out;
            for (const Record &r : s.m_store->allRecords())
                out.append(recordJson(r));
            return json(200, {{QStringLiteral("data"), out}});
        }
        const auto body = bodyObject(req);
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

private:
    DevServer &s;
    const DevRequest &req;
};

DevServer::DevServer(DevServerSettings settings, QObject *parent)
    : QAbstractHttpServer(parent), m_settings(std::move(settings)), m_store(std::make_unique<DevStore>(m_settings.dbFile))
{
    if (m_settings.tokenKey.isEmpty())
        m_settings.tokenKey = m_settings.dbFile.isEmpty() ? processTokenKey() : m_store->secret(QStringLiteral("token_key"));
    if (m_settings.adminToken.isEmpty())
        m_settings.adminToken = randomBytes(32).toHex();
}

DevServer::~DevServer() = default;

quint16 DevServer::start()
{
    if (!isLoopback(m_settings.address) && !m_settings.allowNonLoopback)
        throw std::runtime_error("refusing to listen on a non-loopback address without --allow-non-loopback");
    m_tcp = new GuardedTcpServer(this, m_settings.limits, [this](int status) { return refusal(status); }, this);
    if (!m_tcp->listen(m_settings.address, m_settings.port))
        throw std::runtime_error("cannot listen: " + m_tcp->errorString().toStdString());
    m_port = m_tcp->serverPort();
    bind(m_tcp);
    return m_port;
}

QUrl DevServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_settings.address.toString());
    url.setPort(m_port);
    return url;
}

QString DevServer::issueToken(const User &user) const
{
    const qint64 now = m_settings.clock().toSecsSinceEpoch();
    return signJwt({{QStringLiteral("sub"), QString::number(user.id)},
                    {QStringLiteral("tenant_id"), user.tenantId},
                    {QStringLiteral("display_name"), user.displayName},
                    {QStringLiteral("username"), user.username},
                    {QStringLiteral("permissions"), QJsonArray::fromStringList(user.permissions)},
                    {QStringLiteral("apps"), QJsonArray::fromStringList(user.apps)},
                    {QStringLiteral("ver"), user.tokenVersion},
                    {QStringLiteral("iat"), now},
                    {QStringLiteral("exp"), now + 8 * 3600}},
                   m_settings.tokenKey);
}

void DevServer::forceStatus(const QString &path, int status, int count)
{
    m_forced.append({path, count, status, DropMode::AfterProcessing, {}, {}});
}

void DevServer::forceAnswer(const QString &path, int status, const QByteArray &body, const QByteArray &contentType)
{
    m_forced.append({path, 1, status, DropMode::AfterProcessing, body, contentType});
}

void DevServer::dropConnections(const QString &path, int count, DropMode mode)
{
    m_drops.append({path, count, 0, mode, {}, {}});
}

void DevServer::clearFaults()
{
    m_latencyMs = 0;
    m_forced.clear();
    m_drops.clear();
    setOffline(false);
}

void DevServer::setOffline(bool offline)
{
    if (offline == m_offline || !m_tcp)
        return;
    m_offline = offline;
    if (offline) {
        m_tcp->close(); // new connections are refused
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
        for (QTcpSocket *socket : m_tcp->findChildren<QTcpSocket *>())
            socket->abort();
    } else if (!m_tcp->listen(m_settings.address, m_port)) {
        // Still offline: a stand-in that silently stays away would pass for a long outage.
        m_offline = true;
        throw std::runtime_error("the development back end cannot listen again on port " + std::to_string(m_port) +
                                 ": " + m_tcp->errorString().toStdString());
    }
}

int DevServer::requestCount(const QString &method, const QString &path) const
{
    return int(std::count_if(m_log.begin(), m_log.end(),
                             [&](const RequestLogEntry &e) { return e.method == method && e.path == path; }));
}

bool DevServer::takeFault(QList<Fault> &faults, const QString &path, Fault *out)
{
    for (qsizetype i = 0; i < faults.size(); ++i) {
        if (faults[i].path != path)
            continue;
        *out = faults[i];
        if (--faults[i].remaining <= 0)
            faults.removeAt(i);
        return true;
    }
    return false;
}

static QRegularExpressionMatch matchPath(const char *pattern, const QString &path)
{
    // Compiled once: the server answers on one thread.
    static QHash<const char *, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern, QRegularExpression(QString::fromLatin1(pattern)));
    return it->match(path);
}

DevServer::Reply DevServer::answer(const DevRequest &request)
{
    const QString path = request.url.path();
    const auto method = request.method;
    const QHostAddress &peer = request.peer;
    using M = QHttpServerRequest::Method;
    Handlers h(*this, request);

    if (path.startsWith(QLatin1String("/__admin/")))
        return h.admin(path, method, peer);
    if (const auto m = matchPath(R"(^/static/logos/([a-z0-9-]+)\.png$)", path); m.hasMatch() && method == M::Get)
        return h.logo(m.captured(1));
    if (path == QLatin1String("/api/v1/brand") && method == M::Get)
        return h.brand();
    if (path == QLatin1String("/api/v1/platform-administration/auth/login") && method == M::Post)
        return h.login();

    struct Route {
        M method;
        const char *pattern;
        std::function<Reply(const Caller &, const QRegularExpressionMatch &)> run;
    };
    const Route routes[] = {
        {M::Get, R"(^/api/v1/platform-administration/me/permissions$)", [&](auto &c, auto &) { return h.permissions(c); }},
        {M::Get, R"(^/api/v1/attendance/sites/mine$)", [&](auto &c, auto &) { return h.sites(c); }},
        {M::Get, R"(^/api/v1/attendance/sites/([^/]+)/check-in-points$)", [&](auto &c, auto &m) { return h.points(c, m.captured(1)); }},
        {M::Get, R"(^/api/v1/attendance/sites/([^/]+)/geofences/status$)",
         [&](auto &c, auto &m) { return h.geofenceStatus(c, m.captured(1)); }},
        {M::Post, R"(^/api/v1/attendance/records/check-in$)", [&](auto &c, auto &) { return h.checkIn(c); }},
        {M::Post, R"(^/api/v1/attendance/records/check-out$)", [&](auto &c, auto &) { return h.checkOut(c); }},
        {M::Get, R"(^/api/v1/attendance/records/mine$)", [&](auto &c, auto &) { return h.myRecords(c); }},
        {M::Get, R"(^/api/v1/attendance/face/status$)", [&](auto &c, auto &) { return h.faceStatus(c); }},
        {M::Post, R"(^/api/v1/attendance/face/enroll$)", [&](auto &c, auto &) { return h.faceEnroll(c); }},
        {M::Delete, R"(^/api/v1/attendance/face/enrollment$)", [&](auto &c, auto &) { return h.faceDelete(c); }},
        {M::Get, R"(^/api/v1/attendance/records/active$)", [&](auto &c, auto &) { return h.activeRecords(c); }},
        {M::Post, R"(^/api/v1/attendance/records/([^/]+)/close$)", [&](auto &c, auto &m) { return h.closeRecord(c, m.captured(1)); }},
        {M::Get, R"(^/api/v1/team/users$)", [&](auto &c, auto &) { return h.teamUsers(c); }},
        {M::Post, R"(^/api/v1/team/users$)", [&](auto &c, auto &) { return h.createUser(c); }},
        {M::Patch, R"(^/api/v1/team/users/([^/]+)$)", [&](auto &c, auto &m) { return h.patchUser(c, m.captured(1)); }},
        {M::Get, R"(^/api/v1/team/crews$)", [&](auto &c, auto &) { return h.teamCrews(c); }},
        {M::Post, R"(^/api/v1/team/crews$)", [&](auto &c, auto &) { return h.createCrew(c); }},
        {M::Put, R"(^/api/v1/team/crews/([^/]+)/supervisors$)",
         [&](auto &c, auto &m) { return h.assignSupervisors(c, m.captured(1)); }},
        {M::Get, R"(^/api/v1/work-orders/mine$)", [&](auto &c, auto &) { return h.myWorkOrders(c); }},
        {M::Post, R"(^/api/v1/work-orders/([^/]+)/start$)", [&](auto &c, auto &m) { return h.startWorkOrder(c, m.captured(1)); }},
        {M::Post, R"(^/api/v1/work-orders/([^/]+)/items/([^/]+)/complete$)",
         [&](auto &c, auto &m) { return h.completeWorkOrderItem(c, m.captured(1), m.captured(2)); }},
        {M::Post, R"(^/api/v1/work-orders/([^/]+)/complete$)", [&](auto &c, auto &m) { return h.completeWorkOrder(c, m.captured(1)); }},
        {M::Post, R"(^/api/v1/work-orders/([^/]+)/blockage$)",
         [&](auto &c, auto &m) { return h.reportWorkOrderBlockage(c, m.captured(1)); }},
        {M::Post, R"(^/api/v1/attendance/qr-host/sessions$)", [&](auto &c, auto &) { return h.startHostSession(c); }},
        {M::Post, R"(^/api/v1/attendance/qr-host/sessions/([^/]+)/heartbeat$)",
         [&](auto &c, auto &m) { return h.hostHeartbeat(c, m.captured(1)); }},
        {M::Delete, R"(^/api/v1/attendance/qr-host/sessions/([^/]+)$)",
         [&](auto &c, auto &m) { return h.endHostSession(c, m.captured(1)); }},
    };
    bool pathKnown = false;
    for (const Route &r : routes) {
        const auto m = matchPath(r.pattern, path);
        if (!m.hasMatch())
            continue;
        pathKnown = true;
        if (r.method != method)
            continue;
        auto caller = h.authenticate();
        if (auto *refused = std::get_if<Reply>(&caller))
            return *refused;
        return r.run(std::get<Caller>(caller), m);
    }
    if (pathKnown)
        return error(405, QStringLiteral("ERR_METHOD"), QStringLiteral("Método no permitido"));
    return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Ruta no encontrada"));
}

QByteArray DevServer::answerBytes(const Reply &reply, bool close) const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                     reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Date: " + httpDate(now()) + "\r\n";
    for (const auto &h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += reply.body;
    return out;
}

QByteArray DevServer::refusal(int status) const
{
    switch (status) {
    case 408:
        return answerBytes(error(408, QStringLiteral("ERR_REQUEST_TIMEOUT"), QStringLiteral("La petición tardó demasiado en llegar")), true);
    case 413:
        return answerBytes(error(413, QStringLiteral("ERR_BODY_TOO_LARGE"), QStringLiteral("El cuerpo de la petición es demasiado grande")), true);
    case 431:
        return answerBytes(error(431, QStringLiteral("ERR_HEADERS_TOO_LARGE"), QStringLiteral("Las cabeceras de la petición son demasiado grandes")), true);
    default: {
        Reply busy = error(503, QStringLiteral("ERR_BUSY"), QStringLiteral("El servidor está ocupado. Vuelve a intentarlo en unos segundos."));
        busy.headers.append(qMakePair(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("1")));
        return answerBytes(busy, true);
    }
    }
}

void DevServer::send(QTcpSocket *socket, const Reply &reply, bool close)
{
    // Written by hand so an answer can also be sent later, after the request object is gone.
    ConnectionGuard *guard = ConnectionGuard::of(socket);
    if (guard && guard->refused())
        return;
    socket->write(answerBytes(reply, close));
    if (guard)
        guard->answered(close);
    else if (close)
        socket->disconnectFromHost();
}

bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QElapsedTimer timer;
    timer.start();
    if (ConnectionGuard *guard = ConnectionGuard::of(socket))
        guard->requestTaken();
    const QString method = methodName(request.method());
    const QString path = request.url().path();
    const bool close = wantsClose(request.value("Connection"));
    auto logLine = [&](int status, const char *note) {
        while (!m_log.isEmpty() && m_log.size() >= m_settings.requestLogEntries)
            m_log.removeFirst();
        m_log.append({method, path.left(256), status});
        qCInfo(lcDevServer).noquote() << method << path << (status ? QString::number(status) : QStringLiteral("-"))
                                      << QStringLiteral("%1ms").arg(timer.elapsed()) << note;
    };
    auto drop = [&](const char *note) {
        logLine(0, note);
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(0, this, [s] {
            if (s)
                s->abort();
        });
    };

    Fault fault;
    const bool dropping = takeFault(m_drops, path, &fault);
    if (dropping && fault.mode == DropMode::BeforeProcessing) {
        drop("(dropped before processing)");
        return true;
    }
    Reply reply;
    Fault forced;
    if (takeFault(m_forced, path, &forced)) {
        reply = forced.contentType.isEmpty()
                    ? error(forced.status, QStringLiteral("ERR_FORCED"), QStringLiteral("Falla forzada del servidor de desarrollo"))
                    : Reply{forced.status, forced.body, forced.contentType, {}};
    } else {
        try {
            QUrl url = request.url();
            url.setHost(hostOf(request.value("Host"))); // the Host header's, or none
            const DevRequest read{request.method(), url, request.body(), request.value("Authorization"),
                                  request.value("X-Tenant-ID"), request.value("X-Admin-Token"), request.value("Origin"),
                                  socket->peerAddress()};
            reply = answer(read);
        } catch (const std::exception &e) {
            qCWarning(lcDevServer) << "handler failed:" << e.what();
            reply = error(500, QStringLiteral("ERR_INTERNAL"), QStringLiteral("Error interno"));
        }
    }
    if (dropping) {
        drop("(dropped after processing)");
        return true;
    }
    logLine(reply.status, forced.status ? "(forced)" : "");
    if (m_latencyMs <= 0) {
        send(socket, reply, close);
        return true;
    }
    // A slow answer: keep what is needed and answer later, if the client is still there.
    QPointer<QTcpSocket> s(socket);
    QTimer::singleShot(m_latencyMs, this, [this, s, reply, close] {
        if (s && s->state() == QAbstractSocket::ConnectedState)
            send(s, reply, close);
    });
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Q_UNUSED(request);
    send(socket, error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Ruta no encontrada")));
}

qint64 FailureThrottle::wait(const QString &key, const QDateTime &now) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || !it->openAt.isValid() || it->openAt <= now)
        return 0;
    return (now.msecsTo(it->openAt) + 999) / 1000;
}

void FailureThrottle::failed(const QString &key, const QDateTime &now)
{
    constexpr qint64 forgetAfterSeconds = 3600;
    constexpr qint64 longestSeconds = 15 * 60;
    constexpr qsizetype keptKeys = 10'000; // guessing over many names fills no memory
    if (m_entries.size() >= keptKeys && !m_entries.contains(key)) {
        m_entries.removeIf([&](const auto &e) { return e.value().last.secsTo(now) > forgetAfterSeconds; });
        if (m_entries.size() >= keptKeys) {
            auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                           [](const Entry &a, const Entry &b) { return a.last < b.last; });
            m_entries.erase(oldest);
        }
    }
    Entry &e = m_entries[key];
    if (e.last.isValid() && e.last.secsTo(now) > forgetAfterSeconds)
        e = Entry{};
    e.last = now;
    if (++e.failures > m_free)
        e.openAt = now.addSecs(std::min<qint64>(longestSeconds, qint64(1) << std::min(e.failures - m_free - 1, 20)));
}

} // namespace brindle::dev
