#pragma once

#include "core/error/exceptions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace brindle {

// The items of a list answer: the body's "data" (absent or null: none) or the bare list. An answer
// of another shape, or an item that is not an object, cannot be read.
inline QList<QJsonObject> listItems(const QJsonValue &body, std::optional<int> status)
{
    QJsonValue list = body;
    if (body.isObject()) {
        list = body.toObject().value(QStringLiteral("data"));
        if (list.isUndefined() || list.isNull())
            return {};
    }
    if (!list.isArray())
        throw UnreadableAnswerException(status);
    QList<QJsonObject> out;
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject())
            throw UnreadableAnswerException(status);
        out.append(item.toObject());
    }
    return out;
}

// The one object of an answer: the body's "data" when it is an object, else the body itself.
inline QJsonObject answerObject(const QJsonValue &body, std::optional<int> status)
{
    if (!body.isObject())
        throw UnreadableAnswerException(status);
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : body.toObject();
}

// What the back end answers when it has made a change: its JSON object, and the "data" object
// in it when there is one. An empty body, text, a list or a page that did not come from the back
// end (a captive portal, a gateway answering 200) confirms nothing: the change was perhaps never
// made, so it cannot be read as done.
inline QJsonObject confirmation(const QJsonValue &body, std::optional<int> status)
{
    if (!body.isObject() || body.toObject().isEmpty())
        throw UnreadableAnswerException(status);
    const QJsonObject answer = body.toObject();
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (data.isUndefined() || data.isNull())
        return answer;
    if (!data.isObject())
        throw UnreadableAnswerException(status);
    return data.toObject();
}

} // namespace brindle
