#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace brindle {

// A member written exactly once during initialisation. Writing it twice or reading it before it
// is written is a programming error that stops with an error naming the member.
template<typename T>
class AssignOnce {
public:
    explicit AssignOnce(const char *name) : m_name(name) {}

    void set(T value)
    {
        if (m_value)
            throw std::logic_error(std::string("assign-once member '") + m_name + "' written twice");
        m_value.emplace(std::move(value));
    }
    const T &get() const
    {
        if (!m_value)
            throw std::logic_error(std::string("assign-once member '") + m_name + "' read before it was written");
        return *m_value;
    }
    bool isSet() const noexcept { return m_value.has_value(); }
    const char *name() const noexcept { return m_name; }

private:
    const char *m_name;
    std::optional<T> m_value;
};

} // namespace brindle
