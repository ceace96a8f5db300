#include "core/qr/qr_check_in_payload.h"
#include "fuzz_common.h"

#include <cstdlib>

// A scanned code: any text. tryParse promises never to throw; a link it accepts keeps its limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto payload = brindle::QrCheckInPayload::tryParse(QString::fromUtf8(brindle::fuzz::bytes(data, size)));
    if (payload) {
        if (payload->checkInPointId.isEmpty() || payload->token.isEmpty() ||
            payload->checkInPointId.size() > brindle::QrCheckInPayload::maxFieldLength ||
            payload->token.size() > brindle::QrCheckInPayload::maxFieldLength)
            std::abort();
    }
    return 0;
}
