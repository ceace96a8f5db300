#pragma once

#include "core/platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QHash>

#include <optional>

namespace brindle {

// org.freedesktop.Notifications on the session bus. Every call is asynchronous: the UI thread
// never waits on the bus, and no service (or no bus) means the message is dropped quietly.
class FreedesktopNotifications final : public DesktopNotifications {
    Q_OBJECT
public:
    // None: the session bus, reached on the first message rather than at start.
    explicit FreedesktopNotifications(std::optional<QDBusConnection> bus = std::nullopt, QObject *parent = nullptr);

    void show(const Message &message, std::function<void()> onActivated = {}) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection &bus();

    std::optional<QDBusConnection> m_bus;
    bool m_listening = false;
    QHash<uint, std::function<void()>> m_activations; // by the desktop's id, while shown
};

} // namespace brindle
