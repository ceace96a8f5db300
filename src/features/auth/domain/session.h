#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace brindle {

// The signed-in user as the whole app sees it.
class Session {
public:
    qint64 userId = 0;
    QString displayName;
    QString username;
    QString accessToken;
    std::optional<QString> refreshToken;
    qint64 expiresIn = 0;
    QString tenantId;
    QStringList permissions;
    QStringList apps; // empty means no restriction

    bool can(const QString &permission) const { return permissions.contains(permission); }
    bool isSupervisor() const { return can(QStringLiteral("attendance.read")); }
    bool canManageTeam() const;
    bool canAccessApp(const QString &appKey) const { return apps.isEmpty() || apps.contains(appKey); }

    // Text form with both tokens masked.
    QString toString() const;
    bool operator==(const Session &) const = default;
};

size_t qHash(const Session &s, size_t seed = 0);

// Masks a secret for display: never more than a short prefix of it.
QString maskSecret(const QString &secret);

} // namespace brindle
