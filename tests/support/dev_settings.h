#pragma once

#include "dev_server.h"

namespace brindle::test {

// The development back end as the fixtures start it: it also accepts codes of the in-app QR host
// (signed with this shared secret), so a test can make a valid code without a host session.
inline dev::DevServerSettings devSettings()
{
    dev::DevServerSettings s;
    s.qrSecret = QByteArrayLiteral("test-shared-qr-secret");
    return s;
}

} // namespace brindle::test
