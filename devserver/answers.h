#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace brindle::dev {

struct DevRequest;

// What a handler answers, before any fault or latency.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The back end's answers: a compact JSON body, and errors as {"code", "message"}.
Reply json(int status, const QJsonObject &body);
// {"data": …}
Reply data(int status, const QJsonValue &value);
Reply error(int status, const QString &code, const QString &message);
Reply invalid(const QString &message); // 422 ERR_VALIDATION
Reply forbidden();
Reply notFound(const QString &message);
Reply noContent();
// The first answer to a request sent again, as it was.
Reply replayed(int status, const QByteArray &body);

// The request body when it is a JSON object.
std::optional<QJsonObject> bodyObject(const DevRequest &request);
// A whole number given as a JSON number or as text; none when it is neither or does not fit
// (a double beyond 2^53 no longer names one integer).
std::optional<qint64> wholeNumber(const QJsonValue &v);

} // namespace brindle::dev
