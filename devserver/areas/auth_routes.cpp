// Brand lookup, tenant logos, sign-in and the caller's permissions.
#include "areas.h"

#include "dev_crypto.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QUrlQuery>

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;

// Draws a 256 by 256 house on a rounded tile of the given colour and returns it as PNG bytes. The
// corners outside the tile stay transparent.
QByteArray drawLogo(QColor colour)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted on
    // it.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved; an image should not be read
        // out while a painter is still active on it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
        p.setBrush(Qt::white);
        // The roof's base lies at y 132, where the walls begin. The door ends at 156 + 48 = 204,
        // level with the walls at 132 + 72, and each shape is centred on x 128.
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
    // The buffer writes straight into png. With no file name to tell the format by, save() has to
    // be given it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

Reply brand(Call &c)
{
    // The value is trimmed and lower-cased before the lookup, so " Demo" finds the same tenant as
    // "demo".
    const QString slug = QUrlQuery(c.request.url).queryItemValue(QStringLiteral("subdomain")).trimmed().toLower();
    const Tenant *t = c.store.tenantBySlug(slug);
    if (!t)
        return error(404, QStringLiteral("ERR_TENANT_NOT_FOUND"), QStringLiteral("Tenant no encontrado"));
    // The logo address keeps the scheme, host and port of this request, so it works under whatever
    // name the client used to reach the server. Only the path is replaced and the query dropped.
    QUrl base = c.request.url;
    base.setPath(t->logoPath);
    base.setQuery(QString());
    return data(200, QJsonObject{{QStringLiteral("tenant_name"), t->name},
                                 {QStringLiteral("tenant_logo_url"),
                                  t->logoPath.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(base.toString())},
                                 {QStringLiteral("org_logo_url"), QJsonValue(QJsonValue::Null)}});
}

// Serves a tenant's logo, drawn at the first request and kept in the shared state for later ones.
// The tenant is checked before the cache, so only slugs of tenants with a logo path get an entry.
Reply logo(Call &c)
{
    const QString slug = c.param("slug");
    const Tenant *t = c.store.tenantBySlug(slug);
    if (!t || t->logoPath.isEmpty())
        return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Logo no encontrado"));
    QHash<QString, QByteArray> &logos = c.state.logos;
    if (!logos.contains(slug))
        logos.insert(slug, drawLogo(slug == QLatin1String("demo") ? QColor(0x1E3A8A) : QColor(0x047857)));
    return {200, logos.value(slug), "image/png", {}};
}

// Gives two characters for each byte: 32 bytes become 64 hex digits.
QString randomHex(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toHex());
}

// Signs a user in. The throttle is asked first, then the password is checked, an older hash is
// renewed, and only then is the account's active flag looked at.
Reply login(Call &c)
{
    const auto body = bodyObject(c.request);
    // Only the type is checked here. An empty name or password goes on and is handled like other
    // credentials.
    if (!body || !body->value(QStringLiteral("username")).isString() || !body->value(QStringLiteral("password")).isString())
        return invalid(QStringLiteral("Usuario y contraseña son obligatorios"));
    const QString username = body->value(QStringLiteral("username")).toString();
    const QString password = body->value(QStringLiteral("password")).toString();
    // Failures are counted under the trimmed, lower-case name, so changing case or adding spaces
    // does not start a new count.
    const QString account = username.trimmed().toLower();
    bool mapped = false;
    // An IPv4 client on a dual-stack socket appears as ::ffff:a.b.c.d. It is turned back into
    // plain IPv4, so one client has one failure count whichever form its address arrives in.
    const quint32 v4 = c.request.peer.toIPv4Address(&mapped);
    const QString peer = mapped ? QHostAddress(v4).toString() : c.request.peer.toString();
    const QDateTime now = c.server.now();
    FailureThrottle &accounts = c.state.accountFailures, &peers = c.state.peerFailures;
    // The longer of the two waits applies, and zero means that neither blocks. With 12 s for the
    // account and 30 s for the peer, both the text and Retry-After say 30. An attempt refused here
    // is not counted as another failure.
    if (const qint64 wait = std::max(accounts.wait(account, now), peers.wait(peer, now))) {
        Reply r = error(429, QStringLiteral("ERR_TOO_MANY_ATTEMPTS"),
                        QStringLiteral("Demasiados intentos fallidos. Espera %1 s y vuelve a intentarlo.").arg(wait));
        r.headers.append(qMakePair(QByteArrayLiteral("Retry-After"), QByteArray::number(wait)));
        return r;
    }
    // Every refusal costs the work of a check at the current cost: an unknown user, an account
    // without a password or with an older, cheaper hash cannot be told apart by the time taken.
    const int cost = c.server.settings().passwordIterations;
    const User *user = c.store.userByName(username);
    const int stored = user ? hashIterations(user->passwordHash) : 0;
    if (!user || !verifyPassword(password, user->passwordHash)) {
        // With a cost of 1000 and a hash made at 400, the check above did 400 and 600 are spent
        // here. For an unknown user stored is 0, so the whole 1000 is spent.
        spendPasswordWork(password, cost - stored);
        accounts.failed(account, now);
        peers.failed(peer, now);
        return error(401, QStringLiteral("ERR_BAD_CREDENTIALS"), QStringLiteral("Usuario o contraseña incorrectos"));
    }
    // Only the account's throttle hears of the success. The peer's is not told, so signing in to
    // one account does not vouch for failures the same address caused on others.
    accounts.succeeded(account);
    // The plain password is at hand only during sign-in, so this is where a hash made at a lower
    // cost can be redone at the current one.
    if (stored < cost) {
        User upgraded = *user;
        upgraded.passwordHash = hashPassword(password, randomBytes(16), cost);
        c.store.saveUser(upgraded);
        // Looked up again after the save, so that the code below reads the stored record and not a
        // pointer obtained before it.
        user = c.store.userById(upgraded.id);
    }
    // Checked after the password, so only someone who knows it learns that the account is switched
    // off.
    if (!user->active)
        return error(403, QStringLiteral("ERR_USER_INACTIVE"),
                     QStringLiteral("Esta cuenta está desactivada. Pide a un administrador que la active."));
    return json(200, {{QStringLiteral("access_token"), c.server.issueToken(*user)},
                      {QStringLiteral("refresh_token"), randomHex(32)},
                      {QStringLiteral("user_id"), user->id},
                      {QStringLiteral("expires_in"), 8 * 3600},
                      {QStringLiteral("username"), user->username},
                      {QStringLiteral("display_name"), user->displayName}});
}

Reply permissions(Call &c)
{
    return json(200, {{QStringLiteral("permissions"), QJsonArray::fromStringList(c.caller.user->permissions)},
                      {QStringLiteral("apps"), QJsonArray::fromStringList(c.caller.user->apps)}});
}

} // namespace

// Turns the bearer token into a Caller, or into the refusal to send. The user is read from the
// store on each call, so switching an account off takes effect while its tokens are still
// unexpired.
std::variant<Caller, Reply> authenticate(Call &c)
{
    const QByteArray &authorization = c.request.authorization;
    if (!authorization.startsWith("Bearer "))
        return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Falta el token de acceso"));
    // "Bearer " is 7 characters long; the token is what follows it.
    const auto claims = verifyJwt(QString::fromLatin1(authorization.mid(7)), c.server.settings().tokenKey, c.server.now());
    if (!claims)
        return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Token inválido o vencido"));
    const User *user = c.store.userById(claims->value(QStringLiteral("sub")).toString().toLongLong());
    const QString tenantId = claims->value(QStringLiteral("tenant_id")).toString();
    // A token issued before the account was last switched off carries an older version.
    if (!user || user->tenantId != tenantId || !user->active ||
        claims->value(QStringLiteral("ver")) != QJsonValue(user->tokenVersion))
        return error(401, QStringLiteral("ERR_UNAUTHORIZED"), QStringLiteral("Token inválido o vencido"));
    // The tenant comes from the token; a tenant header, when sent, must name the same one.
    // (The permission lookup right after sign-in carries none.)
    const QByteArray &header = c.request.tenantHeader;
    // Null means that no header was sent. An empty value that is not null still counts as sent and
    // has to match.
    if (!header.isNull() && QString::fromUtf8(header) != tenantId)
        return error(403, QStringLiteral("ERR_TENANT_MISMATCH"), QStringLiteral("El tenant no coincide con la sesión"));
    // The caller holds the store's pointer to the user, not a copy; permissions() reads its lists
    // through it.
    return Caller{user, tenantId};
}

void addAuthRoutes(Router &router)
{
    // The pattern admits lower-case slugs only, so logo() can use the parameter as it stands,
    // without the lower-casing brand() does.
    router.addOpen(M::Get, QStringLiteral("/static/logos/{slug:[a-z0-9-]+}.png"), logo);
    router.addOpen(M::Get, QStringLiteral("/api/v1/brand"), brand);
    // Sign-in has to be open, as the caller has no token yet. An open handler must not rely on
    // c.caller; brand, logo and login do not touch it.
    router.addOpen(M::Post, QStringLiteral("/api/v1/platform-administration/auth/login"), login);
    router.add(M::Get, QStringLiteral("/api/v1/platform-administration/me/permissions"), permissions);
}

} // namespace brindle::dev
