#pragma once

#include <QMargins>
#include <QRect>

class QWindow;

namespace brindle {

inline constexpr int kWindowWidth = 390;
inline constexpr int kWindowHeight = 844;

// The window's frame centred on a screen: origin ((w - 390) / 2, (h - 844) / 2) from the
// screen's own origin.
QRect centredWindowFrame(const QRect &screen);

// The content size that gives a 390 x 844 frame with these frame margins.
QSize contentSizeFor(const QMargins &frame);

// Keeps the window's frame, title bar included, at 390 x 844 (not resizable) and centred on its
// screen, or the first screen when it has none. The frame is known only once the window manager
// has decorated the window, so the content is fitted again when the margins become known.
// Without a window manager (no frame) the content is 390 x 844.
void placeWindow(QWindow *window);

} // namespace brindle
