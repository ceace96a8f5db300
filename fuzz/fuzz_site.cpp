#include "features/sites/data/site_model.h"
#include "fuzz_common.h"

// The sites answer: each site and the row it is cached as.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return brindle::fuzz::readListAnswer<brindle::GeofenceFormatError>(data, size, [](const QJsonObject &item) {
        brindle::SiteModel::toCompanion(brindle::SiteModel::fromJson(item, QStringLiteral("t1")));
    });
}
