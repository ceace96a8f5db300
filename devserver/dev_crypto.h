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

// `count` bytes from the system's secure random source.
QByteArray randomBytes(int count);
// Whether two secrets are equal, in a time that does not tell where they differ.
bool sameSecret(const QByteArray &a, const QByteArray &b);

// Salted PBKDF2-HMAC-SHA256 password hashes: "pbkdf2-sha256$iterations$salt-hex$hash-hex".
QString hashPassword(const QString &password, const QByteArray &salt, int iterations);
bool verifyPassword(const QString &password, const QString &stored);
// The iterations of a stored hash; 0 when it is none.
int hashIterations(const QString &stored);
// The work of `iterations` PBKDF2 iterations spent on nothing, so that a refusal costs what a
// real check costs.
void spendPasswordWork(const QString &password, int iterations);
// PBKDF2 iterations this process has run: what a sign-in spends, counted rather than timed.
qint64 passwordWorkDone();

// The rotating QR token: HMAC-SHA256 of the decimal 10-second window number, lower-case hex.
qint64 qrWindow(const QDateTime &t);
QString qrToken(qint64 window, const QByteArray &secret);

// ISO-8601 parsing for the API: "Z", offsets and fractions accepted; a text without a zone is
// read as UTC. Invalid when it cannot be read.
QDateTime parseIsoTime(const QString &text);
QString isoUtc(const QDateTime &t);

} // namespace brindle::dev
