/*
 * Keeps, for each window, whether the keyboard or a pointer was used last, and passes that on to
 * the items in it. The watch filters the application's events and flips its flag when input of the
 * other kind reaches its window; the attached object follows the watch of whichever window its
 * item is in.
 */
#include "ui/input_kind.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>

namespace brindle {

WindowInputWatch *WindowInputWatch::of(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    // An empty name matches any child, so the type alone finds the watch already made for this
    // window.
    if (auto *watch = window->findChild<WindowInputWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new WindowInputWatch(window);
}

WindowInputWatch::WindowInputWatch(QQuickWindow *window) : QObject(window), m_window(window)
{
    // On the application: a key that triggers a shortcut (Escape, Alt+Left) never reaches the
    // window, only its ShortcutOverride reaches the focused item.
    qApp->installEventFilter(this);
}

bool WindowInputWatch::eventFilter(QObject *receiver, QEvent *event)
{
    std::optional<bool> keyboard;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // a modifier alone moves nothing
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta
            && key != Qt::Key_AltGr)
            keyboard = true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        keyboard = false;
        break;
    default:
        break;
    }
    if (!keyboard || *keyboard == m_keyboard)
        return false;
    // The filter sees events for every window, so one counts only if sent to this window or to an
    // item in it.
    auto *item = qobject_cast<QQuickItem *>(receiver);
    if (receiver != m_window && !(item && item->window() == m_window))
        return false;
    m_keyboard = *keyboard;
    emit keyboardChanged();
    return false;
}

InputKind::InputKind(QObject *owner) : QObject(owner)
{
    if (auto *item = qobject_cast<QQuickItem *>(owner)) {
        connect(item, &QQuickItem::windowChanged, this, &InputKind::follow);
        follow(item->window());
    }
}

void InputKind::follow(QQuickWindow *window)
{
    const bool before = keyboard();
    // Without this, the window the item left would go on signalling through it.
    disconnect(m_connection);
    m_watch = WindowInputWatch::of(window);
    if (m_watch)
        m_connection = connect(m_watch, &WindowInputWatch::keyboardChanged, this, &InputKind::keyboardChanged);
    // A move can change the answer without either watch signalling: from a window last used by
    // keyboard to a fresh one, true becomes false.
    if (keyboard() != before)
        emit keyboardChanged();
}

} // namespace brindle
