#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace brindle {

// Awaitable that runs `job` on `pool` and resumes the awaiting coroutine on the UI thread.
// An exception thrown by the job is carried as-is and rethrown to the awaiting side.
template<typename R>
class ThreadJob {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

public:
    ThreadJob(QThreadPool *pool, std::function<R()> job) : m_pool(pool), m_job(std::move(job)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        // The awaiter lives in the suspended coroutine's frame until it is resumed.
        m_pool->start([this, handle] {
            try {
                if constexpr (std::is_void_v<R>) {
                    m_job();
                    m_result.template emplace<1>();
                } else {
                    m_result.template emplace<1>(m_job());
                }
            } catch (...) {
                m_result.template emplace<2>(std::current_exception());
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                                      Qt::QueuedConnection);
        });
    }

    R await_resume()
    {
        if (m_result.index() == 2)
            std::rethrow_exception(std::get<2>(m_result));
        if constexpr (!std::is_void_v<R>)
            return std::move(std::get<1>(m_result));
    }

private:
    QThreadPool *m_pool;
    std::function<R()> m_job;
    std::variant<std::monostate, Stored, std::exception_ptr> m_result;
};

} // namespace brindle
