/*
 * Turns text into a grid of dark and light modules with libqrencode; the unique_ptr frees the
 * library's symbol on each return path.
 */
#include "features/qr/data/qr_encoder.h"

#include <qrencode.h>

#include <memory>

namespace brindle {

std::optional<QrMatrix> encodeQr(const QByteArray &text)
{
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_L), &QRcode_free);
    if (!code)
        return std::nullopt;
    QrMatrix m;
    m.size = code->width;
    m.dark.resize(std::size_t(m.size) * std::size_t(m.size));
    // Bit 0 of a libqrencode module byte is its colour; the higher bits tell the module's role and
    // are masked off.
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = code->data[i] & 1;
    return m;
}

} // namespace brindle
