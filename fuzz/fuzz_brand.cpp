#include "features/tenant/data/brand_api.h"
#include "fuzz_common.h"

#include <stdexcept>

// The brand lookup's answer; a member of the wrong type is a runtime_error (an unreadable answer).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        brindle::parseBrand(body, QStringLiteral("acme"));
    } catch (const std::runtime_error &) {
    }
    return 0;
}
