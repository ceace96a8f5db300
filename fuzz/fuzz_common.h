#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace brindle::fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as the JSON document an answer would carry; none when it does not parse.
inline std::optional<QJsonDocument> json(const uint8_t *data, size_t size)
{
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

// The document as the body an answer reader takes: its object or its array.
inline QJsonValue bodyOf(const QJsonDocument &doc)
{
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

} // namespace brindle::fuzz
