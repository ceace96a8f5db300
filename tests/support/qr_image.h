#pragma once

#include <QImage>
#include <QPainter>

#include <qrencode.h>

namespace brindle::test {

// A QR code image as a host draws it (libqrencode, level L, automatic version): `scale` pixels per
// module and a white quiet zone.
inline QImage qrImage(const QByteArray &text, int scale = 10)
{
    QRcode *code = QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code)
        return {};
    const int margin = 4;
    const int size = (code->width + 2 * margin) * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + margin) * scale, (y + margin) * scale, scale, scale, Qt::black);
    p.end();
    QRcode_free(code);
    return image;
}

} // namespace brindle::test
