#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <memory>

class QLockFile;

class QWindow;

namespace brindle {

inline constexpr int kWindowWidth = 390;
inline constexpr int kWindowHeight = 844;

// The window's frame centred on a screen: origin ((w - 390) / 2, (h - 844) / 2) from the
// screen's own origin.
QRect centredWindowFrame(const QRect &screen);

// Where the frame of the app's window number `slot` goes (0 for the first one running on this
// display): the first centred, the next ones beside it, right then left, then two over, as long
// as a whole window fits on the screen; past those, 32 down and right of the centre per step.
QRect windowFrameForSlot(const QRect &screen, int slot);

// A place among the app windows running on one display: the lowest number that no running app
// holds, kept while this object lives. Each number is a lock file in `folder`; one left by an app
// that died is taken over.
class WindowSlot {
public:
    explicit WindowSlot(const QString &folder);
    ~WindowSlot();
    WindowSlot(const WindowSlot &) = delete;
    WindowSlot &operator=(const WindowSlot &) = delete;
    int index() const { return m_index; }

    // One folder per user and display, outside the per-profile folders so every profile sees it.
    static QString defaultFolder();

private:
    std::unique_ptr<QLockFile> m_lock;
    int m_index = 0;
};

// The content size that gives a 390 x 844 frame with these frame margins.
QSize contentSizeFor(const QMargins &frame);

// Keeps the window's frame, title bar included, at 390 x 844 (not resizable) and at its slot's
// place on its screen (centred for slot 0), or the first screen when it has none. The frame is known only once the window manager
// has decorated the window, so the content is fitted again when the margins become known.
// Without a window manager (no frame) the content is 390 x 844.
void placeWindow(QWindow *window, int slot = 0);

} // namespace brindle
