/*
 * Holds the larger Session members: the team permission check, the hash, and a text form that
 * passes both tokens through maskSecret.
 */
#include "features/auth/domain/session.h"

namespace brindle {

bool Session::canManageTeam() const
{
    // Holding one of these is enough; the loop stops at the first match.
    static const char *const keys[] = {"attendance.read", "tenant.admin", "user.manage", "group.manage",
                                       "attendance.site.manage", "attendance.check_in_point.manage"};
    for (const char *k : keys)
        if (can(QString::fromLatin1(k)))
            return true;
    return false;
}

QString maskSecret(const QString &secret)
{
    if (secret.isEmpty())
        return QString();
    // Up to 8 characters even a prefix would give away too much, so nothing is shown. From 9 on,
    // "abcdefghi" gives "abcd***".
    if (secret.size() <= 8)
        return QStringLiteral("***");
    return secret.left(4) + QStringLiteral("***");
}

static QString listText(const QStringList &l)
{
    return QLatin1Char('[') + l.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString Session::toString() const
{
    // One arg call with all the values fills the places in a single pass, so a name that itself
    // contains "%2" is not filled in again.
    return QStringLiteral("Session(userId: %1, displayName: %2, username: %3, accessToken: %4, "
                          "refreshToken: %5, expiresIn: %6, tenantId: %7, permissions: %8, apps: %9)")
        .arg(QString::number(userId), displayName, username, maskSecret(accessToken),
             refreshToken ? maskSecret(*refreshToken) : QStringLiteral("null"), QString::number(expiresIn),
             tenantId, listText(permissions), listText(apps));
}

size_t qHash(const Session &s, size_t seed)
{
    // has_value is hashed beside the text, so a missing refresh token and an empty one, which
    // compare unequal, also feed the hash differently. A field added to Session belongs here too.
    return qHashMulti(seed, s.userId, s.displayName, s.username, s.accessToken, s.refreshToken.value_or(QString()),
                      s.refreshToken.has_value(), s.expiresIn, s.tenantId, s.permissions, s.apps);
}

} // namespace brindle
