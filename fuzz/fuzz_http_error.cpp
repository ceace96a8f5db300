#include "core/network/api_hooks.h"
#include "core/network/http_error_mapping.h"
#include "fuzz_common.h"

// A failed request: the first byte picks the status (or none), the second the client's table, the
// rest is the body as the client decodes it (JSON, else the text). Every outcome is one of the
// data-layer exceptions. The same failure is also shown to the user and logged with its secrets
// masked, and the body logged as an answer, the one way a text body reaches the log.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using brindle::HttpErrorTable;
    using Rule = HttpErrorTable::Rule;
    static const HttpErrorTable tables[] = {
        {},
        {.rules = {{422, QStringLiteral("ERR_OUTSIDE_GEOFENCE"), QStringLiteral("fuera")}, {409, {}, QStringLiteral("abierto")}}},
        {.rules = {{403, {}, QStringLiteral("Sin permiso"), Rule::Raise::Auth}}},
        {.clientErrorsAsOffline = true, .serverMessage = false},
        {.unauthorized = std::nullopt, .clientErrorsAsOffline = true, .serverMessage = false},
    };
    static brindle::LoggingHook logging(QUrl(QStringLiteral("https://api.example.com")), [](const QString &) {});
    if (size < 2)
        return 0;
    const std::optional<int> status = data[0] == 0 ? std::nullopt : std::optional<int>(300 + data[0] % 250);
    const HttpErrorTable &table = tables[data[1] % std::size(tables)];
    const QByteArray raw = brindle::fuzz::bytes(data + 2, size - 2);
    QJsonValue body;
    if (!raw.isEmpty()) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(raw, &err);
        body = err.error != QJsonParseError::NoError ? QJsonValue(QString::fromUtf8(raw))
               : doc.isObject()                     ? QJsonValue(doc.object())
                                                    : QJsonValue(doc.array());
    }
    const brindle::HttpError error(status ? brindle::HttpError::Kind::BadResponse : brindle::HttpError::Kind::ConnectionError,
                                   QStringLiteral("/api/v1/x"), QStringLiteral("failed"), status, body);
    (void)brindle::RequestErrorHook::errorText(error);
    const brindle::HttpRequest request{};
    logging.onError(request, error);
    logging.onResponse(request, brindle::HttpResponse{200, body, error.path()});
    try {
        brindle::throwDataLayerException(error, table);
    } catch (const brindle::AppException &) {
    }
    return 0;
}
