#pragma once

#include <QString>
#include <QStringView>

namespace brindle {

// What stands in for a secret wherever one is hidden.
inline const QString maskedSecret = QStringLiteral("***");

// Whether a member, header or form field of this name holds a secret, however it is spelt:
// "accessToken", "ID_TOKEN", "x-api-key" and "Client-Secret" all do, "secretary" does not.
bool isSecretName(QStringView name);

// Whether `text` names a secret anywhere, in any spelling.
bool namesSecret(QStringView text);

// `text` with every secret it shows masked: bearer credentials, JWT-looking tokens, QR check-in
// links, passwords in URLs, and the value after a secret's name ("token=…", "\"password\": \"…\"").
QString maskSecrets(const QString &text);

} // namespace brindle
