#pragma once

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

namespace brindle {

// A one-time outcome that coroutines of one thread wait for: each waiter resumes, in the order
// it came, inside settle(), and rethrows the error the completion was settled with. Whoever
// waits must outlive the settling (a waiter's frame is resumed, never destroyed, here).
class Completion {
public:
    Completion() = default;
    Completion(const Completion &) = delete;
    Completion &operator=(const Completion &) = delete;

    bool isSettled() const { return m_settled; }

    // Only the first call counts.
    void settle(std::exception_ptr error = nullptr)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_error = std::move(error);
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (const std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    class Awaiter {
    public:
        explicit Awaiter(Completion &c) : m_c(c) {}
        bool await_ready() const noexcept { return m_c.m_settled; }
        void await_suspend(std::coroutine_handle<> handle) { m_c.m_waiters.push_back(handle); }
        void await_resume() const
        {
            if (m_c.m_error)
                std::rethrow_exception(m_c.m_error);
        }

    private:
        Completion &m_c;
    };

    Awaiter operator co_await() { return Awaiter(*this); }

private:
    bool m_settled = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace brindle
