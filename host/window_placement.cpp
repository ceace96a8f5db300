#include "window_placement.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brindle {

QRect centredWindowFrame(const QRect &screen)
{
    // A 1920 x 1080 screen at (0, 0) gives the origin (765, 118).
    return QRect(screen.x() + (screen.width() - kWindowWidth) / 2,
                 screen.y() + (screen.height() - kWindowHeight) / 2, kWindowWidth, kWindowHeight);
}

QRect windowFrameForSlot(const QRect &screen, int slot)
{
    constexpr int gap = 16;
    constexpr int cascade = 32;
    const QRect centre = centredWindowFrame(screen);
    int fitting = 0;
    // centre, one right, one left, two right, two left, ...
    for (int step = 0;; ++step) {
        const int over = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
        const QRect frame = centre.translated(over * (kWindowWidth + gap), 0);
        if (step > 0 && (frame.left() < screen.left() || frame.right() > screen.right()))
            break;
        if (fitting++ == slot)
            return frame;
    }
    const int beyond = slot - fitting + 1;
    return centre.translated(beyond * cascade, beyond * cascade);
}

namespace {

// The folder is in the shared /tmp: it is used only when this user made it, for this user alone
// (another user could have made it first, or put a link there).
bool ownFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

} // namespace

WindowSlot::WindowSlot(const QString &folder)
{
    if (!ownFolder(folder))
        return; // no place kept: the first place
    constexpr int most = 64;
    for (int i = 0; i < most; ++i) {
        auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/window-%1.lock").arg(i));
        lock->setStaleLockTime(0); // held for the app's whole run; only a dead owner frees it
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_index = i;
            return;
        }
    }
    m_index = most; // every place taken: the cascade goes on
}

WindowSlot::~WindowSlot() = default;

QString WindowSlot::defaultFolder()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QDir::tempPath() + QStringLiteral("/brindle-go-%1-windows%2").arg(getuid()).arg(display);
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

void fit(QWindow *window, const QMargins &margins, int slot)
{
    const QSize content = contentSizeFor(margins);
    window->setMinimumSize(content);
    window->setMaximumSize(content);
    window->resize(content);
    if (QScreen *screen = chosenScreen(window))
        window->setFramePosition(windowFrameForSlot(screen->geometry(), slot).topLeft());
}

// Refits the window whenever its frame margins change (the window manager decorates it after
// it is shown, and may redecorate it later).
class FrameKeeper final : public QObject {
public:
    FrameKeeper(QWindow *window, QMargins fitted, int slot)
        : QObject(window), m_window(window), m_margins(fitted), m_slot(slot) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::PlatformSurface: {
            const QMargins margins = m_window->frameMargins();
            if (margins != m_margins) {
                m_margins = margins;
                fit(m_window, margins, m_slot);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWindow *m_window;
    QMargins m_margins;
    int m_slot;
};

} // namespace

void placeWindow(QWindow *window, int slot)
{
    const QMargins margins = window->frameMargins();
    fit(window, margins, slot);
    auto *keeper = new FrameKeeper(window, margins, slot);
    window->installEventFilter(keeper);
}

} // namespace brindle
