/*
 * Builds the replies that request handlers return and reads typed values out of what a request
 * sends. The helpers that carry a new JSON body end in json, which serialises it, and the named
 * refusals only fix the status and code they pass to error. noContent and replayed skip json
 * because one has no body and the other already holds finished bytes.
 */
#include "answers.h"

#include "dev_server.h"

#include <QJsonDocument>

#include <cmath>

namespace brindle::dev {

Reply json(int status, const QJsonObject &body)
{
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

Reply data(int status, const QJsonValue &value)
{
    return json(status, {{QStringLiteral("data"), value}});
}

Reply error(int status, const QString &code, const QString &message)
{
    return json(status, {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
}

Reply invalid(const QString &message)
{
    return error(422, QStringLiteral("ERR_VALIDATION"), message);
}

Reply forbidden()
{
    return error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("No tienes permiso para esta acción"));
}

Reply notFound(const QString &message)
{
    return error(404, QStringLiteral("ERR_NOT_FOUND"), message);
}

Reply noContent()
{
    return {204, QByteArray(), "application/json", {}};
}

Reply replayed(int status, const QByteArray &body)
{
    return {status, body, "application/json", {{"Idempotent-Replay", "true"}}};
}

std::optional<QJsonObject> bodyObject(const DevRequest &request)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<qint64> wholeNumber(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Infinity passes the first test, since truncating it changes nothing, and is refused by
        // the second; both must run before the cast, which is undefined for values out of range.
        if (std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
            return std::nullopt;
        return qint64(d);
    }
    bool ok = false;
    // Text such as "42" gives 42, while a bool, null, array or object reads as empty text here and
    // so gives none.
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace brindle::dev
