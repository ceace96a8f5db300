#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brindle {

// The rotating token of a QR check-in point: HMAC-SHA256 over the decimal text of the 10-second
// window number since the epoch, written as 64 lowercase hex characters.
namespace Totp {
qint64 window(const QDateTime &time);
QString generate(const QDateTime &time, const QByteArray &secret);
} // namespace Totp

} // namespace brindle
