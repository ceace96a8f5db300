/*
 * Finds QR codes in an image with ZXing and picks the first usable text.
 */
#include "features/qr/data/qr_image_decoder.h"

// Must precede the include: it makes text() return UTF-8 in a std::string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace brindle {

QList<std::optional<QString>> decodeQrCodes(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into grey, which must outlive the read. Rows are padded to four bytes,
    // hence the explicit stride: width 101 gives 104.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    QList<std::optional<QString>> out;
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        const std::string text = r.text();
        out.append(text.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(text)));
    }
    return out;
}

std::optional<QString> firstRawValue(const QList<std::optional<QString>> &codes)
{
    for (const auto &code : codes)
        if (code && !code->isEmpty())
            return code;
    return std::nullopt;
}

} // namespace brindle
