#pragma once

#include <QString>

#include <optional>

namespace brindle {

// A scanned check-in link: the check-in point and the token its host showed.
struct QrCheckInPayload {
    QString checkInPointId;
    QString token;

    static constexpr int maxFieldLength = 256;

    // Whatever the scanner read; none when it is not a check-in link. Never throws.
    static std::optional<QrCheckInPayload> tryParse(const QString &text) noexcept;
    // The link a host shows; "p" and "t" are percent-encoded (plain ids and hex tokens stay as they are).
    static QString link(const QString &checkInPointId, const QString &token);

    bool operator==(const QrCheckInPayload &) const = default;
};

} // namespace brindle
