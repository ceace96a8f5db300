#include "features/auth/data/session_model.h"
#include "fuzz_common.h"

// A sign-in answer; a member missing or of the wrong type is a SessionFormatError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    try {
        const brindle::Session session = brindle::SessionModel::fromJson(doc->object());
        (void)session.toString();
    } catch (const brindle::SessionFormatError &) {
    }
    return 0;
}
