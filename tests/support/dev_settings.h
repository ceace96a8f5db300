#pragma once

#include "dev_server.h"

#include <QUuid>

#include <optional>

namespace brindle::test {

// The development back end as the fixtures start it. Its password cost lies below that of the
// seed accounts' hashes, so a sign-in upgrades none: at the service's cost every fixture that
// signs in would spend more than half a second on it (that cost has its own test).
inline dev::DevServerSettings plainDevSettings()
{
    dev::DevServerSettings s;
    s.passwordIterations = 1000;
    return s;
}

// As above, and it also accepts codes of the in-app QR host (signed with this shared secret), so
// a test can make a valid code without a host session.
inline dev::DevServerSettings devSettings()
{
    dev::DevServerSettings s = plainDevSettings();
    s.qrSecret = QByteArrayLiteral("test-shared-qr-secret");
    return s;
}

// A GPS record of the demo worker at `siteId` as the back end keeps it: open, or closed at
// `checkOutAt`.
inline dev::Record demoWorkerRecord(const QString &siteId, const QDateTime &checkInAt,
                                    const std::optional<QDateTime> &checkOutAt = std::nullopt)
{
    dev::Record r;
    r.tenantId = QStringLiteral("t-demo-001");
    r.userId = 101;
    r.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.siteId = siteId;
    r.method = QStringLiteral("gps");
    r.checkInAt = checkInAt.toUTC();
    if (checkOutAt) {
        r.checkOutAt = checkOutAt->toUTC();
        r.status = QStringLiteral("closed");
    }
    return r;
}

} // namespace brindle::test
