#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace brindle {

QRect centredWindowFrame(const QRect &screen)
{
    return QRect(screen.x() + (screen.width() - kWindowWidth) / 2,
                 screen.y() + (screen.height() - kWindowHeight) / 2, kWindowWidth, kWindowHeight);
}

void placeWindow(QWindow *window)
{
    const QSize size(kWindowWidth, kWindowHeight);
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    window->resize(size);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (screen)
        window->setFramePosition(centredWindowFrame(screen->geometry()).topLeft());
}

} // namespace brindle
