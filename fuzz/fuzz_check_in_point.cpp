#include "core/network/json_answer.h"
#include "features/sites/data/site_model.h"
#include "fuzz_common.h"

namespace {

void readPoint(const QJsonObject &item)
{
    const brindle::CheckInPoint point = brindle::CheckInPointModel::fromJson(item, QStringLiteral("t1"));
    brindle::CheckInPointModel::toCompanion(point);
}

} // namespace

// The check-in points answer of a site: its list shape, then each point and the row it is cached
// as. An object is also read as one point, so a seed can aim at a single item.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        for (const QJsonObject &item : brindle::listItems(body, 200))
            readPoint(item);
    } catch (const brindle::GeofenceFormatError &) {
    } catch (const brindle::UnreadableAnswerException &) {
    }
    if (!doc->isObject())
        return 0;
    try {
        readPoint(doc->object());
    } catch (const brindle::GeofenceFormatError &) {
    }
    return 0;
}
