#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace brindle {

// The desktop's notifications: a message shown outside the app's window, which the person may
// activate. A desktop without the service shows nothing, and that is not an error.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Message {
        QString summary;
        QString body;
        bool operator==(const Message &) const = default;
    };

    using QObject::QObject;

    // Returns at once, before the desktop has answered. `onActivated`, when given, runs on this
    // thread if the person activates the message; `onNotShown` runs instead (at most once, maybe
    // before show() returns) when the desktop did not take the message.
    virtual void show(const Message &message, std::function<void()> onActivated = {},
                      std::function<void()> onNotShown = {}) = 0;
};

} // namespace brindle
