#include "features/sites/data/site_model.h"
#include "fuzz_common.h"

// The check-in points answer of a site: each point and the row it is cached as.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return brindle::fuzz::readListAnswer<brindle::GeofenceFormatError>(data, size, [](const QJsonObject &item) {
        brindle::CheckInPointModel::toCompanion(brindle::CheckInPointModel::fromJson(item, QStringLiteral("t1")));
    });
}
