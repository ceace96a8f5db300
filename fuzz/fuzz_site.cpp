#include "core/network/json_answer.h"
#include "features/sites/data/site_model.h"
#include "fuzz_common.h"

namespace {

void readSite(const QJsonObject &item)
{
    const brindle::Site site = brindle::SiteModel::fromJson(item, QStringLiteral("t1"));
    brindle::SiteModel::toCompanion(site);
}

} // namespace

// The sites answer: its list shape, then each site and the row it is cached as. An object is also
// read as one site, so a seed can aim at a single item.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        for (const QJsonObject &item : brindle::listItems(body, 200))
            readSite(item);
    } catch (const brindle::GeofenceFormatError &) {
    } catch (const brindle::UnreadableAnswerException &) {
    }
    if (!doc->isObject())
        return 0;
    try {
        readSite(doc->object());
    } catch (const brindle::GeofenceFormatError &) {
    }
    return 0;
}
