/*
 * Builds a Session from the sign-in answer together with the claims inside its access token.
 * fromJson takes the tokens, user id and duration from the answer, the tenant and the lists from
 * the claims, and the names from whichever has them first. A token that cannot be decoded yields
 * empty claims and does not stop the sign-in, whereas a missing access token, user id or duration
 * throws SessionFormatError.
 */
#include "features/auth/data/session_model.h"

#include "core/util/json_text.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cmath>

namespace brindle {

namespace {

// Gives the value as trimmed text, or nullopt when it is absent, null or blank, which lets callers
// chain fallbacks with value_or: " Ana " gives "Ana", while "  " gives nullopt.
std::optional<QString> nonEmpty(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    QString text;
    if (v.isString())
        text = v.toString();
    else if (v.isDouble())
        text = numberText(v.toDouble());
    else if (v.isBool())
        text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        text = QString::fromUtf8(v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                                              : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QStringList parseStringList(const QJsonValue &v)
{
    QStringList out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &item : v.toArray()) {
        // Texts are kept as they are, even empty ones. A null item goes through nonEmpty and comes
        // out as the text "null", so the list keeps its length.
        if (item.isString())
            out << item.toString();
        else if (item.isDouble())
            out << numberText(item.toDouble());
        else
            out << nonEmpty(item).value_or(QStringLiteral("null"));
    }
    return out;
}

qint64 requiredNumber(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    // Beyond 2^63 the conversion to an integer is undefined; no id nor duration is that large.
    constexpr double limit = 9223372036854775808.0;
    // Negated so that NaN, which fails every such comparison, is rejected too. A number sent as
    // text, such as "7", is refused, and 3600.9 is later cut to 3600.
    if (!v.isDouble() || !(std::abs(v.toDouble()) < limit))
        throw SessionFormatError(std::string("sign-in answer without a numeric ") + key);
    return qint64(v.toDouble());
}

} // namespace

QJsonObject SessionModel::decodeJwtClaims(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    // A JWT is header.payload.signature; the claims are the middle part.
    if (parts.size() != 3)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    // Stateless makes a character cut off at the end count as an error. The decoding runs when the
    // result is turned into a QString, so hasError() must be asked afterwards.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*decoded);
    if (utf8.hasError())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

Session SessionModel::fromJson(const QJsonObject &json)
{
    const QJsonValue token = json.value(QStringLiteral("access_token"));
    if (!token.isString())
        throw SessionFormatError("sign-in answer without an access_token text");
    Session s;
    s.accessToken = token.toString();
    const QJsonObject claims = decodeJwtClaims(s.accessToken);
    // The first non-blank value wins: the answer's display_name, the token's display_name, the
    // answer's username, the token's username, then the fixed word. An answer with only the
    // username "ana" and a token with the display_name "Ana R" give "Ana R".
    s.displayName = nonEmpty(json.value(QStringLiteral("display_name")))
                        .value_or(nonEmpty(claims.value(QStringLiteral("display_name")))
                                      .value_or(nonEmpty(json.value(QStringLiteral("username")))
                                                    .value_or(nonEmpty(claims.value(QStringLiteral("username")))
                                                                  .value_or(QCoreApplication::translate("Session", "Usuario")))));
    s.username = nonEmpty(json.value(QStringLiteral("username")))
                     .value_or(nonEmpty(claims.value(QStringLiteral("username"))).value_or(QString()));
    s.tenantId = nonEmpty(claims.value(QStringLiteral("tenant_id"))).value_or(QString());
    s.userId = requiredNumber(json, "user_id");
    const QJsonValue refresh = json.value(QStringLiteral("refresh_token"));
    // An absent or null refresh token leaves the field nullopt; another type, such as a number,
    // throws.
    if (refresh.isString())
        s.refreshToken = refresh.toString();
    else if (!refresh.isUndefined() && !refresh.isNull())
        throw SessionFormatError("sign-in answer with a refresh_token that is not text");
    s.expiresIn = requiredNumber(json, "expires_in");
    s.permissions = parseStringList(claims.value(QStringLiteral("permissions")));
    s.apps = parseStringList(claims.value(QStringLiteral("apps")));
    return s;
}

} // namespace brindle
