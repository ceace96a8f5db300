#pragma once

#include <QRect>

class QWindow;

namespace brindle {

inline constexpr int kWindowWidth = 390;
inline constexpr int kWindowHeight = 844;

// The window's frame centred on a screen: origin ((w - 390) / 2, (h - 844) / 2) from the
// screen's own origin.
QRect centredWindowFrame(const QRect &screen);

// Fixes the window at 390 x 844 (not resizable) and centres it on its screen, or the first
// screen when it has none.
void placeWindow(QWindow *window);

} // namespace brindle
