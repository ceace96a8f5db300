#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace brindle {

// A QR symbol as modules: `size` × `size`, row by row, true for dark.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// Encodes `text` as bytes with error-correction level L and the smallest version that holds it;
// none when the text does not fit any version.
std::optional<QrMatrix> encodeQr(const QByteArray &text);

} // namespace brindle
