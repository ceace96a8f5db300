#pragma once

#include "core/platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>

#include <optional>

namespace brindle {

// org.freedesktop.Notifications on the session bus. Every call is asynchronous: the UI thread
// never waits on the bus. No service (or no bus) is not an error: the caller hears the message
// was not shown. Only the daemon that gave a message its id can activate or close it.
class FreedesktopNotifications final : public DesktopNotifications {
    Q_OBJECT
public:
    // None: the session bus, reached on the first message rather than at start.
    explicit FreedesktopNotifications(std::optional<QDBusConnection> bus = std::nullopt, QObject *parent = nullptr);

    void show(const Message &message, std::function<void()> onActivated = {},
              std::function<void()> onNotShown = {}) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action, const QDBusMessage &signal);
    void onClosed(uint id, uint reason, const QDBusMessage &signal);

private:
    QDBusConnection &bus();

    std::optional<QDBusConnection> m_bus;
    bool m_listening = false;
    struct Activation {
        QString daemon; // the unique bus name that answered the Notify call
        std::function<void()> activated;
    };
    QHash<uint, Activation> m_activations; // by the desktop's id, while shown
};

} // namespace brindle
