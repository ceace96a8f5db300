#pragma once

#include "core/error/exceptions.h"
#include "core/error/result.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <type_traits>

namespace brindle {

// Which store an operation goes to decides what a generic AppException maps to.
enum class Origin { Remote, Device };

// The common mapping: data-layer exceptions become failures, and a database error a cache
// failure. Anything else is a programming error and is rethrown to the caller.
Failure mapExceptionToFailure(std::exception_ptr error, Origin origin);

// What the user is told about an error of the local database, by SQLite's result code.
QString storageMessage(int sqliteCode);

namespace detail {
template<typename T>
struct TaskValue;
template<typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};
} // namespace detail

// Runs an asynchronous operation and wraps its outcome in a Result. `op` is called with no
// arguments and returns a QCoro::Task<T> (T may be void, which becomes Unit).
template<typename Op>
auto guard(Op op, Origin origin = Origin::Remote)
    -> QCoro::Task<Result<std::conditional_t<
        std::is_void_v<typename detail::TaskValue<std::invoke_result_t<Op>>::type>, Unit,
        typename detail::TaskValue<std::invoke_result_t<Op>>::type>>>
{
    using Raw = typename detail::TaskValue<std::invoke_result_t<Op>>::type;
    using V = std::conditional_t<std::is_void_v<Raw>, Unit, Raw>;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<Raw>) {
            co_await op();
            co_return Result<V>::value(Unit{});
        } else {
            co_return Result<V>::value(co_await op());
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<V>::failure(mapExceptionToFailure(error, origin));
}

} // namespace brindle
