#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <stdexcept>
#include <string>

// Reading the payload of a queued change. The text comes from the device's own database, but
// that file outlives versions and can be damaged: every reader refuses what it cannot read.
namespace brindle {

// An entry that can never be sent: its payload lacks what the operation needs. The engine sets it
// aside at once (status "failed") instead of meeting it first in every pass.
class UnreadableEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text `key` of an entry's payload; UnreadableEntry when it is absent or not a text.
inline QString requiredPayloadText(const QJsonObject &payload, const char *key)
{
    const QJsonValue v = payload.value(QLatin1String(key));
    if (!v.isString())
        throw UnreadableEntry(std::string("its payload has no text \"") + key + "\"");
    return v.toString();
}

// The payload text as a JSON object; none when it is not one.
inline std::optional<QJsonObject> decodeOutboxPayload(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace brindle
