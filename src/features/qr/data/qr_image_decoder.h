#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace brindle {

// The QR codes in one picture (a camera frame, an image file, a screenshot), in the decoder's
// order, each with its raw text when it has one. Only QR codes are looked for.
QList<std::optional<QString>> decodeQrCodes(const QImage &image);

// What a scan hands back: the first raw value that is there and not empty.
std::optional<QString> firstRawValue(const QList<std::optional<QString>> &codes);

} // namespace brindle
