#pragma once

#include "core/network/json_answer.h"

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

// A list answer: its list shape, then each item through `readItem`, which throws `ItemError` for
// an item it rejects. An object is also read as one item, so a seed can aim at a single item.
template<typename ItemError, typename ReadItem>
int readListAnswer(const uint8_t *data, size_t size, ReadItem readItem)
{
    const auto doc = json(data, size);
    if (!doc)
        return 0;
    try {
        for (const QJsonObject &item : listItems(bodyOf(*doc), 200))
            readItem(item);
    } catch (const ItemError &) {
    } catch (const UnreadableAnswerException &) {
    }
    if (!doc->isObject())
        return 0;
    try {
        readItem(doc->object());
    } catch (const ItemError &) {
    }
    return 0;
}

} // namespace brindle::fuzz
