/*
 * Gives a window fixed outer dimensions by subtracting its frame margins from the content size,
 * then centres that frame on a screen. placeWindow fits once with the margins known at the call
 * and leaves an event filter on the window, which fits again when they change. The filter
 * remembers the margins last used, and that is what ends the cycle of fitting and events.
 */
#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace brindle {

QRect centredWindowFrame(const QRect &screen)
{
    // A 1920 x 1080 screen at (0, 0) gives the origin (765, 118).
    return QRect(screen.x() + (screen.width() - kWindowWidth) / 2,
                 screen.y() + (screen.height() - kWindowHeight) / 2, kWindowWidth, kWindowHeight);
}

QSize contentSizeFor(const QMargins &frame)
{
    // Margins of 1 left, 1 right, 30 top and 1 bottom give a content of 388 x 813.
    return QSize(kWindowWidth - frame.left() - frame.right(), kWindowHeight - frame.top() - frame.bottom());
}

namespace {

QScreen *chosenScreen(QWindow *window)
{
    if (QScreen *own = window->screen())
        return own;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary;
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

void fit(QWindow *window, const QMargins &margins)
{
    const QSize content = contentSizeFor(margins);
    // Equal minimum and maximum sizes are what make the window not resizable.
    window->setMinimumSize(content);
    window->setMaximumSize(content);
    window->resize(content);
    if (QScreen *screen = chosenScreen(window))
        window->setFramePosition(centredWindowFrame(screen->geometry()).topLeft());
}

// Refits the window whenever its frame margins change (the window manager decorates it after
// it is shown, and may redecorate it later).
class FrameKeeper final : public QObject {
public:
    // The window is the parent, so it deletes the keeper and m_window cannot outlive its target.
    FrameKeeper(QWindow *window, QMargins fitted) : QObject(window), m_window(window), m_margins(fitted) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::PlatformSurface: {
            const QMargins margins = m_window->frameMargins();
            if (margins != m_margins) {
                // Stored before fit(), whose resize and move can raise events that come back
                // through this filter; equal margins then stop them.
                m_margins = margins;
                fit(m_window, margins);
            }
            break;
        }
        default:
            break;
        }
        // False lets the window handle the event as usual.
        return false;
    }

private:
    QWindow *m_window;
    QMargins m_margins;
};

} // namespace

void placeWindow(QWindow *window)
{
    const QMargins margins = window->frameMargins();
    fit(window, margins);
    auto *keeper = new FrameKeeper(window, margins);
    window->installEventFilter(keeper);
}

} // namespace brindle
