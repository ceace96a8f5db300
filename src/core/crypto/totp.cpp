#include "core/crypto/totp.h"

#include <QMessageAuthenticationCode>

namespace brindle {

qint64 Totp::window(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch(); // the same instant whatever its time zone
    // Floor division: a moment before 1970 belongs to the window that starts before it.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return seconds >= 0 ? seconds / 10 : -((-seconds + 9) / 10);
}

QString Totp::generate(const QDateTime &time, const QByteArray &secret)
{
    // The message is the window number as decimal text, not an 8-byte counter. Keys longer than
    // the block size are hashed first by the HMAC itself.
    const QByteArray message = QByteArray::number(window(time));
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex());
}

} // namespace brindle
