#pragma once

#include "features/qr/data/qr_encoder.h"

#include <QImage>
#include <QPainter>

namespace brindle::test {

// A QR code image as a printed code looks (the app's encoder: level L, automatic version):
// `scale` pixels per module and a white quiet zone of four modules.
inline QImage qrImage(const QByteArray &text, int scale = 10)
{
    const std::optional<QrMatrix> code = encodeQr(text);
    if (!code)
        return {};
    const int margin = 4;
    const int size = (code->size + 2 * margin) * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->size; ++y)
        for (int x = 0; x < code->size; ++x)
            if (code->at(x, y))
                p.fillRect((x + margin) * scale, (y + margin) * scale, scale, scale, Qt::black);
    p.end();
    return image;
}

} // namespace brindle::test
