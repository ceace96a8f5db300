#include "features/sites/data/site_model.h"
#include "fuzz_common.h"

// One check-in point of the back end's list, then the row it is cached as.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    try {
        const brindle::CheckInPoint point = brindle::CheckInPointModel::fromJson(doc->object(), QStringLiteral("t1"));
        brindle::CheckInPointModel::toCompanion(point);
    } catch (const brindle::GeofenceFormatError &) {
    }
    return 0;
}
