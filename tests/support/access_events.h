#pragma once

#include <QAccessible>
#include <QPointer>
#include <QStringList>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace brindle::test {

// The events the app sends a screen reader, as the AT-SPI bridge receives them. Qt sends them only
// while an assistive technology listens, which the test platform never reports, so this says one does.
class AccessEvents {
public:
    struct Event {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name; // at the time of the event
        QPointer<QObject> object;
    };
    AccessEvents()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        current() = this;
        QAccessible::installUpdateHandler(&record);
    }
    // The reader leaves with it: Qt 6.4 leaks a little of each check box or switch a list makes
    // while one listens, so later screens of the same test run without.
    ~AccessEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        current() = nullptr;
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }
    AccessEvents(const AccessEvents &) = delete;
    AccessEvents &operator=(const AccessEvents &) = delete;

    // What Orca speaks unasked: each notification as it is shown ("object:state-changed:showing").
    QStringList announced() const
    {
        QStringList out;
        for (const Event &e : m_events)
            if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification && !e.name.isEmpty())
                out << e.name;
        return out;
    }
    const QList<Event> &events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    static AccessEvents *&current()
    {
        static AccessEvents *instance = nullptr;
        return instance;
    }
    static void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!current() || !iface)
            return;
        current()->m_events.append({event->type(), iface->role(), iface->text(QAccessible::Name), event->object()});
    }
    QList<Event> m_events;
};

} // namespace brindle::test
