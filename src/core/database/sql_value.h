/*
 * Converts between C++ column types and the four kinds of value an SQLite row holds here. toSql
 * builds parameters, and fromSql fills an out-parameter whose type picks the overload. Flags and
 * timestamps travel as integers, and an empty optional as NULL; NULL read into a plain type
 * throws.
 */
#pragma once

#include "core/error/exceptions.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace brindle {

// One SQLite value: NULL, INTEGER, REAL or TEXT.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;
using SqlRow = std::vector<SqlValue>;

// Timestamps are whole seconds since the epoch in the file; sub-seconds are dropped.
inline qint64 toEpochSeconds(const QDateTime &t) { return t.toMSecsSinceEpoch() / 1000; }
// Gives local time for the same instant. A time of 1999 ms was stored as 1 and comes back as 1000
// ms.
inline QDateTime fromEpochSeconds(qint64 s) { return QDateTime::fromSecsSinceEpoch(s); }

// C++ value <-> SqlValue, per column kind.
inline SqlValue toSql(const QString &v) { return v; }
inline SqlValue toSql(qint64 v) { return v; }
inline SqlValue toSql(int v) { return qint64(v); }
inline SqlValue toSql(double v) { return v; }
inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
inline SqlValue toSql(const QDateTime &v) { return toEpochSeconds(v); }
// Without this overload a string literal would pick the bool one, as pointer to bool is a built-in
// conversion and beats QString, and be stored as 1.
inline SqlValue toSql(const char *v) { return QString::fromUtf8(v); }
template<typename T>
SqlValue toSql(const std::optional<T> &v)
{
    // A default SqlValue holds std::monostate, which is bound as NULL.
    return v ? toSql(*v) : SqlValue{};
}

[[noreturn]] void throwColumnType(const char *expected);

inline void fromSql(const SqlValue &v, QString &out)
{
    // Numbers are accepted as text: 42 gives "42". Reals get six significant digits, so 1234567.5
    // gives "1.23457e+06".
    if (auto s = std::get_if<QString>(&v)) out = *s;
    else if (auto i = std::get_if<qint64>(&v)) out = QString::number(*i);
    else if (auto d = std::get_if<double>(&v)) out = QString::number(*d);
    else throwColumnType("text");
}
inline void fromSql(const SqlValue &v, qint64 &out)
{
    // A real loses its fraction towards zero: -2.7 gives -2.
    if (auto i = std::get_if<qint64>(&v)) out = *i;
    // a real beyond the integers (or NaN) names none: converting it would be undefined
    else if (auto d = std::get_if<double>(&v); d && std::abs(*d) < 9223372036854775808.0) out = qint64(*d);
    else throwColumnType("integer");
}
inline void fromSql(const SqlValue &v, int &out)
{
    qint64 wide = 0;
    fromSql(v, wide);
    out = int(wide);
}
inline void fromSql(const SqlValue &v, double &out)
{
    if (auto d = std::get_if<double>(&v)) out = *d;
    else if (auto i = std::get_if<qint64>(&v)) out = double(*i);
    else throwColumnType("real");
}
inline void fromSql(const SqlValue &v, bool &out)
{
    qint64 i = 0;
    fromSql(v, i);
    out = i != 0;
}
inline void fromSql(const SqlValue &v, QDateTime &out)
{
    qint64 s = 0;
    fromSql(v, s);
    out = fromEpochSeconds(s);
}
template<typename T>
void fromSql(const SqlValue &v, std::optional<T> &out)
{
    // NULL is handled first because the plain overloads throw on it. Conversion goes through
    // inner, so out keeps its old value if that throws.
    if (std::holds_alternative<std::monostate>(v)) {
        out.reset();
        return;
    }
    T inner{};
    fromSql(v, inner);
    out = std::move(inner);
}

} // namespace brindle
