#pragma once

#include <QString>

namespace brindle::inputLimits {

// The longest texts the back end takes, counted as it counts them (UTF-16 units, after trimming
// where it trims); a longer one it refuses, by then perhaps long after it was queued.
inline constexpr int workOrderNotes = 2000;
inline constexpr int blockageReason = 2000;
inline constexpr int personName = 120;
inline constexpr int crewName = 120;
// Letters, digits, '.', '_' and '-' only; no longer user name can sign in either.
inline constexpr int username = 64;
// The access ID names the tenant's subdomain: a DNS label holds at most 63 characters.
inline constexpr int accessId = 63;

// The back end's rule for user names.
inline bool isUsername(const QString &text)
{
    if (text.isEmpty() || text.size() > username)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letterOrDigit = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!letterOrDigit && u != '.' && u != '_' && u != '-')
            return false;
    }
    return true;
}

} // namespace brindle::inputLimits
