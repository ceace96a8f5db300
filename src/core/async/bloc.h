#pragma once

#include "core/async/detached.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>


namespace brindle {

// The non-template half of every state machine: the change signal that C++ listeners and the QML
// facades connect to.
class BlocBase : public QObject {
    Q_OBJECT
public:
    bool isClosed() const noexcept { return m_closed; }
    // Where an error that escapes a handler is shown, besides the log.
    void setErrorSink(std::weak_ptr<UserErrorSink> sink) { m_errors = std::move(sink); }

signals:
    void stateChanged();
    // A handler has finished, whether it published anything or not (and also when it failed).
    void eventHandled();

protected:
    explicit BlocBase(QObject *parent = nullptr) : QObject(parent) {}
    bool m_closed = false;
    std::weak_ptr<UserErrorSink> m_errors;
};

// A state machine: events in, immutable states out.
//
// Every add() starts its handler at once, so handlers of different events run concurrently and
// interleave at their awaits. A handler keeps its bloc alive until it finishes (the bloc must be
// owned by a std::shared_ptr), so closing and dropping a bloc mid-handler is safe; after close()
// nothing is published any more.
template<typename State, typename Event>
class Bloc : public BlocBase, public std::enable_shared_from_this<Bloc<State, Event>> {
public:
    using StateType = State;
    using EventType = Event;

    const State &state() const noexcept { return m_state; }

    void add(Event event)
    {
        if (m_closed)
            return;
        runDetached(dispatch(this->shared_from_this(), std::move(event)), this, m_errors);
    }

    // Closing is immediate; it is a task so owners can await it like every other disposal step.
    QCoro::Task<> close()
    {
        if (!m_closed) {
            m_closed = true;
            onClose();
        }
        co_return;
    }

protected:
    explicit Bloc(State initial) : m_state(std::move(initial)) {}

    // Publishes a new state unless it equals the current one or the bloc is closed.
    void publish(State next)
    {
        if (m_closed || next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT stateChanged();
    }

    virtual QCoro::Task<> onEvent(Event event) = 0;
    // Releases what the state machine holds besides its state (timers): nothing runs after close.
    virtual void onClose() {}

private:
    static QCoro::Task<> dispatch(std::shared_ptr<Bloc> self, Event event)
    {
        std::exception_ptr error;
        try {
            co_await self->onEvent(std::move(event));
        } catch (...) {
            error = std::current_exception();
        }
        Q_EMIT self->eventHandled();
        if (error)
            std::rethrow_exception(error);
    }

    State m_state;
};

// Text form of a variant state or event: each alternative has toString().
template<typename... Ts>
QString toString(const std::variant<Ts...> &v)
{
    return std::visit([](const auto &alt) { return alt.toString(); }, v);
}

// Short machine name of a variant alternative (its static `kind`), used by the QML facades.
template<typename... Ts>
QString kindOf(const std::variant<Ts...> &v)
{
    return std::visit([](const auto &alt) { return QString::fromLatin1(std::decay_t<decltype(alt)>::kind); }, v);
}

namespace detail {

// How the compiler spells an enum value: its enumerator's name, or a cast such as "(Kind)4" for a
// value that has none.
template<auto V>
constexpr std::string_view enumValueName()
{
    constexpr std::string_view f = __PRETTY_FUNCTION__; // "... [with auto V = ns::Type::Name; ...]"
    constexpr std::size_t start = f.find("V = ") + 4;
    std::string_view name = f.substr(start, f.find_first_of(";]", start) - start);
    if (name.front() != '(')
        name.remove_prefix(name.rfind(':') + 1);
    return name;
}

// The enumerator is the alternative's kind with a capital: Loaded for "loaded".
template<auto V>
constexpr bool namedAfter(std::string_view kind)
{
    constexpr std::string_view name = enumValueName<V>();
    return !kind.empty() && name.size() == kind.size() && name.substr(1) == kind.substr(1)
        && (name.front() == kind.front() || name.front() == kind.front() - 'a' + 'A');
}

template<typename Enum, typename... Ts, std::size_t... I>
constexpr bool enumFollowsAlternatives(std::index_sequence<I...>)
{
    return (namedAfter<Enum(I)>(Ts::kind) && ...) && enumValueName<Enum(sizeof...(Ts))>().front() == '(';
}

} // namespace detail

// The alternative a variant state holds as a facade's enum. The enum names the state's
// alternatives in their order and has no other value, so adding, dropping or reordering either
// side without the other does not build.
template<typename Enum, typename... Ts>
Enum kindAs(const std::variant<Ts...> &v)
{
    static_assert(detail::enumFollowsAlternatives<Enum, Ts...>(std::index_sequence_for<Ts...>{}),
                  "the enum's values must be the state's alternatives' kinds, in the same order");
    return Enum(v.index());
}

} // namespace brindle
