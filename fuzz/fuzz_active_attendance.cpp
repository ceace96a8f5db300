/*
 * Feeds input that parses as JSON through the list reader and the record model, then turns each
 * record it gets into text.
 */
#include "core/network/json_answer.h"
#include "features/supervisor/data/active_attendance_model.h"
#include "fuzz_common.h"

// The supervisor's list of open records: the list shape, then every item.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    // Only the reader's own refusal is caught; another exception escapes and stops the fuzzer as a
    // crash.
    try {
        for (const QJsonObject &item : brindle::listItems(body, 200))
            if (const auto record = brindle::ActiveAttendanceModel::fromJson(item))
                (void)record->toString();
    } catch (const brindle::UnreadableAnswerException &) {
    }
    return 0;
}
