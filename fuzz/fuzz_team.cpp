/*
 * Runs two independent readers over each listed item, so one input exercises both whatever the
 * item's shape.
 */
#include "core/network/json_answer.h"
#include "features/team/data/team_models.h"
#include "fuzz_common.h"

// The team lists: every item read as a user and as a crew.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        for (const QJsonObject &item : brindle::listItems(body, 200)) {
            // There is no else between the two reads: an item accepted as a user is still tried as
            // a crew.
            if (const auto user = brindle::AppUserModel::fromJson(item))
                (void)user->toString();
            if (const auto crew = brindle::CrewModel::fromJson(item))
                (void)crew->toString();
        }
    } catch (const brindle::UnreadableAnswerException &) {
    }
    return 0;
}
