#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace brindle {

// Which input moved a window last: its keyboard, or a pointer (mouse, touch, pen). One per window,
// a child of it, made by the first item that asks.
class WindowInputWatch : public QObject {
    Q_OBJECT
public:
    static WindowInputWatch *of(QQuickWindow *window);
    bool keyboard() const { return m_keyboard; }

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    explicit WindowInputWatch(QQuickWindow *window);
    QQuickWindow *m_window;
    bool m_keyboard = false; // nothing pressed yet: no focus mark
};

// What an item sees of its window's last input (`InputKind.keyboard`): the focus mark shows only
// after the keyboard, and focus placed by the app is placed "as if tabbed to" only then.
class InputKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached to an item: InputKind.keyboard")
    QML_ATTACHED(brindle::InputKind)
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged)
    // the reason to place the focus with: Qt.TabFocusReason after the keyboard, Qt.OtherFocusReason after a pointer
    Q_PROPERTY(int focusReason READ focusReason NOTIFY keyboardChanged)
public:
    explicit InputKind(QObject *owner);
    static InputKind *qmlAttachedProperties(QObject *owner) { return new InputKind(owner); }

    bool keyboard() const { return m_watch && m_watch->keyboard(); }
    int focusReason() const { return keyboard() ? Qt::TabFocusReason : Qt::OtherFocusReason; }

signals:
    void keyboardChanged();

private:
    void follow(QQuickWindow *window);
    QPointer<WindowInputWatch> m_watch;
    QMetaObject::Connection m_connection;
};

} // namespace brindle
