#include "core/platform/linux/freedesktop_notifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "brindle.platform.notifications")

namespace brindle {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
} // namespace

FreedesktopNotifications::FreedesktopNotifications(std::optional<QDBusConnection> bus, QObject *parent)
    : DesktopNotifications(parent), m_bus(std::move(bus))
{
}

QDBusConnection &FreedesktopNotifications::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

void FreedesktopNotifications::show(const Message &message, std::function<void()> onActivated,
                                    std::function<void()> onNotShown)
{
    QDBusConnection &connection = bus();
    if (!connection.isConnected()) {
        if (onNotShown)
            onNotShown();
        return;
    }
    if (!m_listening) {
        // By path and interface, not by the service's name: matching on a name would look up its
        // owner with a call that blocks. Only ids this object was given are acted on, and only
        // when the signal comes from the daemon that gave them.
        m_listening = true;
        connection.connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                           SLOT(onActionInvoked(uint, QString, QDBusMessage)));
        connection.connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                           SLOT(onClosed(uint, uint, QDBusMessage)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QString openLabel = QCoreApplication::translate("Notifications", "Abrir");
    const QStringList actions = onActivated ? QStringList{defaultAction, openLabel} : QStringList();
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("io.brindle.BrindleGo")}};
    call << QStringLiteral("Brindle GO") << uint(0) << QStringLiteral("io.brindle.BrindleGo") << message.summary << message.body
         << actions << hints << int(-1);
    // No activation from the desktop service: a missing daemon is not started for a message.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onActivated = std::move(onActivated), onNotShown = std::move(onNotShown)](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    qCInfo(lcNotifications) << "no desktop notification:" << reply.error().message();
                    if (onNotShown)
                        onNotShown();
                    return;
                }
                if (onActivated)
                    m_activations.insert(reply.value(), Activation{reply.reply().service(), onActivated});
            });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString &action, const QDBusMessage &signal)
{
    // Any program on the bus can send this signal: only the daemon's own counts.
    const auto found = m_activations.constFind(id);
    if (action != defaultAction || found == m_activations.cend() || found->daemon != signal.service())
        return;
    const std::function<void()> activated = m_activations.take(id).activated;
    activated();
}

void FreedesktopNotifications::onClosed(uint id, uint reason, const QDBusMessage &signal)
{
    const auto found = m_activations.constFind(id);
    if (found == m_activations.cend() || found->daemon != signal.service())
        return;
    // A message that only expired stays in the daemon's history and can still be clicked there;
    // one the person dismissed, or that was closed, cannot. (Some daemons close a message right
    // after its action: the action was taken first.)
    constexpr uint expired = 1;
    if (reason != expired)
        m_activations.remove(id);
}

} // namespace brindle
