#pragma once

#include <QJsonValue>
#include <QString>

#include <cmath>

namespace brindle {

// The text of an id from an answer, whatever its JSON type: a whole number without a fraction,
// any other number in its shortest exact form, a text as it is; empty for null or absent.
inline QString idText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

} // namespace brindle
