#pragma once

#include "core/error/failure.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace brindle {

// The value of an operation that has none of its own.
struct Unit {
    bool operator==(const Unit &) const = default;
};
inline constexpr Unit unit{};

// Either a Failure or a value. Repositories and use cases return it; blocs fold it.
template<typename T>
class Result {
public:
    static Result failure(Failure f) { return Result(std::in_place_index<0>, std::move(f)); }
    static Result value(T v) { return Result(std::in_place_index<1>, std::move(v)); }

    bool isFailure() const noexcept { return m_data.index() == 0; }
    bool isValue() const noexcept { return m_data.index() == 1; }

    const Failure &failureValue() const { return std::get<0>(m_data); }
    const T &valueOrThrow() const { return std::get<1>(m_data); }

    template<typename OnFailure, typename OnValue>
    auto fold(OnFailure &&onFailure, OnValue &&onValue) const
    {
        if (isFailure())
            return std::forward<OnFailure>(onFailure)(std::get<0>(m_data));
        return std::forward<OnValue>(onValue)(std::get<1>(m_data));
    }

    bool operator==(const Result &) const = default;

private:
    template<std::size_t I, typename V>
    Result(std::in_place_index_t<I> i, V &&v) : m_data(i, std::forward<V>(v)) {}

    std::variant<Failure, T> m_data;
};

template<typename T>
Result<std::decay_t<T>> success(T &&v)
{
    return Result<std::decay_t<T>>::value(std::forward<T>(v));
}

} // namespace brindle
