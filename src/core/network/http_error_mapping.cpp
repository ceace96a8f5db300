#include "core/network/http_error_mapping.h"

#include "core/network/secret_masking.h"

#include <QJsonObject>

namespace brindle {

void throwDataLayerException(const HttpError &e, const HttpErrorTable &table)
{
    if (e.status() == 401 && table.unauthorized)
        throw AuthException(*table.unauthorized);
    const QJsonObject body = e.body().toObject();
    for (const auto &rule : table.rules)
        if (e.status() == rule.status &&
            (rule.code.isEmpty() || (e.body().isObject() && body.value(QStringLiteral("code")) == QJsonValue(rule.code)))) {
            if (rule.raise == HttpErrorTable::Rule::Raise::Auth)
                throw AuthException(rule.message);
            throw ServerException(rule.message, rule.status);
        }
    if (!e.status() || (table.clientErrorsAsOffline && *e.status() < 500))
        throw NetworkException(messages::text(messages::noConnection));
    const QJsonValue message = body.value(QStringLiteral("message"));
    const bool useServerText = table.serverMessage && e.body().isObject() && message.isString() && !message.toString().isEmpty();
    // The server's words reach screens and message bars: a token in them stays hidden.
    throw ServerException(useServerText ? maskSecrets(message.toString()) : messages::text(messages::serverError), e.status());
}

} // namespace brindle
