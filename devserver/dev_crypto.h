#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace brindle::dev {

QByteArray base64Url(const QByteArray &data);

// HS256 JSON Web Tokens.
QString signJwt(const QJsonObject &claims, const QByteArray &key);
// The claims of a well-formed token signed with `key` that has not expired at `now`; none
// otherwise.
std::optional<QJsonObject> verifyJwt(const QString &token, const QByteArray &key, const QDateTime &now);

// Salted PBKDF2-HMAC-SHA256 password hashes: "pbkdf2-sha256$iterations$salt-hex$hash-hex".
QString hashPassword(const QString &password, const QByteArray &salt, int iterations = 20000);
bool verifyPassword(const QString &password, const QString &stored);

// The rotating QR token: HMAC-SHA256 of the decimal 10-second window number, lower-case hex.
qint64 qrWindow(const QDateTime &t);
QString qrToken(qint64 window, const QByteArray &secret);

// ISO-8601 parsing for the API: "Z", offsets and fractions accepted; a text without a zone is
// read as UTC. Invalid when it cannot be read.
QDateTime parseIsoTime(const QString &text);
QString isoUtc(const QDateTime &t);

} // namespace brindle::dev
