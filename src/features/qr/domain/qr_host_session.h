#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brindle {

// A device serving as the rotating-QR terminal of one check-in point. The secret is the TOTP key;
// it never appears in a text form.
struct QrHostSession {
    QString sessionId;
    QString checkInPointId;
    QByteArray secret;
    QDateTime expiresAt;

    QrHostSession withExpiresAt(QDateTime at) const
    {
        QrHostSession copy = *this;
        copy.expiresAt = std::move(at);
        return copy;
    }
    QString toString() const
    {
        return QStringLiteral("QrHostSession(sessionId: %1, checkInPointId: %2, expiresAt: %3)")
            .arg(sessionId, checkInPointId, expiresAt.toString(Qt::ISODateWithMs));
    }
    bool operator==(const QrHostSession &) const = default;
};

// What a host back end answers when a session starts.
struct QrHostStart {
    QString id;
    QDateTime expiresAt;
    QString secret;
};

} // namespace brindle
