#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcBloc)

namespace brindle {

// The non-template half of every state machine: the change signal that C++ listeners and the QML
// facades connect to.
class BlocBase : public QObject {
    Q_OBJECT
public:
    bool isClosed() const noexcept { return m_closed; }

signals:
    void stateChanged();

protected:
    explicit BlocBase(QObject *parent = nullptr) : QObject(parent) {}
    bool m_closed = false;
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
        dispatch(this->shared_from_this(), std::move(event));
    }

    // Closing is immediate; it is a task so owners can await it like every other disposal step.
    QCoro::Task<> close()
    {
        m_closed = true;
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

private:
    static QCoro::Task<> dispatch(std::shared_ptr<Bloc> self, Event event)
    {
        try {
            co_await self->onEvent(std::move(event));
        } catch (const std::exception &e) {
            qCWarning(lcBloc) << "unhandled error in a bloc handler:" << e.what();
        }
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

// What QML sees of a bloc: the state's kind, its data as a map and its text form. A feature's
// facade derives from it and adds Q_INVOKABLE methods that add events.
class BlocFacade : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariantMap data READ data NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    explicit BlocFacade(QObject *parent = nullptr) : QObject(parent) {}

    QString kind() const { return m_kind; }
    QVariantMap data() const { return m_data; }
    QString text() const { return m_text; }

    // Follows `bloc`; `toData` turns a state into the map QML reads.
    template<typename B>
    void follow(std::shared_ptr<B> bloc,
                std::function<QVariantMap(const typename B::StateType &)> toData)
    {
        disconnect(m_connection);
        auto refresh = [this, weak = std::weak_ptr<B>(bloc), toData = std::move(toData)] {
            if (auto b = weak.lock())
                update(kindOf(b->state()), toData(b->state()), toString(b->state()));
        };
        m_connection = connect(bloc.get(), &BlocBase::stateChanged, this, refresh);
        refresh();
    }

signals:
    void changed();

private:
    void update(QString kind, QVariantMap data, QString text)
    {
        if (kind == m_kind && data == m_data && text == m_text)
            return;
        m_kind = std::move(kind);
        m_data = std::move(data);
        m_text = std::move(text);
        Q_EMIT changed();
    }

    QString m_kind;
    QVariantMap m_data;
    QString m_text;
    QMetaObject::Connection m_connection;
};

} // namespace brindle
