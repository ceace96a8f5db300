/*
 * Reads and builds the check-in link carried by a QR code. tryParse checks scheme, route and the
 * two query fields in turn, and gives none at the first mismatch; link encodes so that tryParse
 * gets the same texts back.
 */
#include "core/qr/qr_check_in_payload.h"

#include <QUrl>
#include <QUrlQuery>

namespace brindle {

static QString formDecoded(QString value)
{
    // Must come before percent-decoding, so that an encoded plus survives: "a+b%2Bc" becomes "a
    // b+c".
    value.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(value.toUtf8());
}

std::optional<QrCheckInPayload> QrCheckInPayload::tryParse(const QString &text) noexcept
{
    try {
        const QUrl url(text.trimmed(), QUrl::StrictMode);
        if (!url.isValid() || url.scheme().toLower() != QLatin1String("brindle"))
            return std::nullopt;
        QString route = url.host(QUrl::FullyDecoded) + QLatin1Char('/');
        const QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        route += segments.join(QLatin1Char('/'));
        route.replace(QStringLiteral("//"), QStringLiteral("/"));
        if (!route.contains(QLatin1String("attendance/checkin")))
            return std::nullopt;
        std::optional<QString> p, t;
        // Split while still encoded, so a %26 inside a value does not end it.
        for (const QString &pair : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = formDecoded(eq < 0 ? pair : pair.left(eq));
            const QString value = eq < 0 ? QString() : formDecoded(pair.mid(eq + 1));
            // The first occurrence wins: "p=1&p=2" gives "1".
            if (key == QLatin1String("p") && !p)
                p = value;
            else if (key == QLatin1String("t") && !t)
                t = value;
        }
        // Lengths are measured after decoding; 256 passes, 257 does not.
        if (!p || !t || p->isEmpty() || t->isEmpty() || p->size() > maxFieldLength || t->size() > maxFieldLength)
            return std::nullopt;
        return QrCheckInPayload{*p, *t};
    } catch (...) {
        return std::nullopt;
    }
}

QString QrCheckInPayload::link(const QString &checkInPointId, const QString &token)
{
    return QStringLiteral("brindle://attendance/checkin?p=") + QString::fromLatin1(QUrl::toPercentEncoding(checkInPointId)) +
           QStringLiteral("&t=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

} // namespace brindle
