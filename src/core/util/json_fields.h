#pragma once

#include "core/util/iso_time.h"
#include "core/util/json_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace brindle::JsonFields {

// Readers of one member of an answer: none when it is absent or of another type, so a reader can
// refuse the whole item instead of showing made-up values.

// An id given as text or as a whole number; none when empty.
inline std::optional<QString> id(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString() && !v.isDouble())
        return std::nullopt;
    const QString text = idText(v);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

inline std::optional<QString> text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A text that may also be null or absent (then empty).
inline std::optional<QString> optionalText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return QString();
    return text(o, key);
}

inline std::optional<bool> flag(const QJsonObject &o, const char *key, std::optional<bool> whenAbsent = std::nullopt)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return whenAbsent;
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

// An ISO-8601 moment in local time.
inline std::optional<QDateTime> moment(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    const QDateTime t = v.isString() ? parseIsoToLocal(v.toString()) : QDateTime();
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

// A list of texts (ids may be numbers); absent or null is empty.
inline std::optional<QStringList> texts(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return QStringList();
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString() && !item.isDouble())
            return std::nullopt;
        out << idText(item);
    }
    return out;
}

} // namespace brindle::JsonFields
