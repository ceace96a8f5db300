/*
 * Signs and checks tokens, hashes and verifies passwords, derives the rotating QR codes and
 * converts times, as free functions over Qt's primitives. One HMAC-SHA256 helper serves both
 * tokens and QR codes, and the token and password checks both end in sameSecret. A stored password
 * hash carries its own salt and iteration count, so checking one means building the whole string
 * again. The only state that changes between calls is a process-wide count of PBKDF2 iterations.
 */
#include "dev_crypto.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>

namespace brindle::dev {

QByteArray base64Url(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &c : out)
        c = char(random->bounded(256));
    return out;
}

bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    // The loop below indexes b by a's size, so only equal lengths may reach it.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences are gathered with OR instead of returning at the first one, so the loop runs
    // through all the bytes wherever they differ.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

static QByteArray hmac(const QByteArray &message, const QByteArray &key)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QString signJwt(const QJsonObject &claims, const QByteArray &key)
{
    const QByteArray header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    const QByteArray payload = base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    const QByteArray signingInput = header + '.' + payload;
    return QString::fromLatin1(signingInput + '.' + base64Url(hmac(signingInput, key)));
}

std::optional<QJsonObject> verifyJwt(const QString &token, const QByteArray &key, const QDateTime &now)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const QByteArray signingInput = (parts[0] + QLatin1Char('.') + parts[1]).toLatin1();
    const QByteArray expected = base64Url(hmac(signingInput, key));
    // The signature is checked before the payload is decoded, so unsigned JSON never reaches the
    // parser. The header's "alg" is not consulted: HS256 is what gets recomputed, whatever the
    // token names.
    if (!sameSecret(expected, parts[2].toLatin1()))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        return std::nullopt;
    // An "exp" equal to the current second already counts as expired; a missing or non-numeric one
    // is refused too.
    const QJsonObject claims = doc.object();
    // compared as a real: a forged expiry beyond the integers must not be converted to one
    if (!claims.value(QStringLiteral("exp")).isDouble() ||
        !(claims.value(QStringLiteral("exp")).toDouble() > double(now.toSecsSinceEpoch())))
        return std::nullopt;
    return claims;
}

static std::atomic<qint64> workDone{0};

QString hashPassword(const QString &password, const QByteArray &salt, int iterations)
{
    workDone += iterations;
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                               iterations, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

int hashIterations(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // A count that is not a number, overflows an int or is not positive also ends as 0, which
    // verifyPassword takes as "no hash".
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return 0;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations > 0 ? iterations : 0;
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const int iterations = hashIterations(stored);
    if (iterations == 0)
        return false;
    // The rebuilt string has a plain decimal count and lower-case hex, so a stored hash matches
    // only when written in exactly that form.
    const QString again = hashPassword(password, QByteArray::fromHex(stored.section(QLatin1Char('$'), 2, 2).toLatin1()),
                                       iterations);
    return sameSecret(again.toLatin1(), stored.toLatin1());
}

void spendPasswordWork(const QString &password, int iterations)
{
    if (iterations > 0)
        hashPassword(password, randomBytes(16), iterations);
}

qint64 passwordWorkDone()
{
    return workDone;
}

qint64 qrWindow(const QDateTime &t)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    // Both divisions round down, where C++ would round towards zero: -1 ms gives second -1 and
    // window -1, not 0, while 25,999 ms gives second 25 and window 2.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return seconds >= 0 ? seconds / 10 : -((-seconds + 9) / 10);
}

QString qrToken(qint64 window, const QByteArray &secret)
{
    return QString::fromLatin1(hmac(QByteArray::number(window), secret).toHex());
}

QDateTime parseIsoTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) {
        // microseconds: keep milliseconds only
        static const QRegularExpression micro(QStringLiteral(R"(^(.*\.\d{3})\d+(.*)$)"));
        const auto m = micro.match(text);
        if (m.hasMatch())
            t = QDateTime::fromString(m.captured(1) + m.captured(2), Qt::ISODateWithMs);
    }
    // This relabels the clock reading without shifting it: 10:00 with no zone becomes 10:00 UTC. A
    // text with an offset has another time spec and is left alone.
    if (t.isValid() && t.timeSpec() == Qt::LocalTime)
        t.setTimeSpec(Qt::UTC);
    return t;
}

QString isoUtc(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace brindle::dev
