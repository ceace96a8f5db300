#pragma once

#include <QJsonValue>
#include <QString>

#include <cmath>

namespace brindle {

// A number of an answer as text: a whole number within qint64 in full, any other in 15 digits.
// Converting a double beyond 2^63 to an integer is undefined, so such numbers never take that path.
inline QString numberText(double d)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    return d == std::floor(d) && std::abs(d) < limit ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
}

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
