#pragma once

class QQmlEngine;

namespace brindle {

// "image://bundled/<name>.png": a picture shipped in the app's resources, decoded by the
// built-in PNG reader. Qt's own loader asks every image plugin on the system first (SVG, JPEG,
// GIF, ICO), which costs the splash screen several milliseconds on each start.
void installBundledImages(QQmlEngine &engine);

} // namespace brindle
