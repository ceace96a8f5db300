/*
 * Turns the input into a JSON body and walks the records read from it; UnreadableAnswerException
 * counts as a normal outcome, and an exception of another type escapes the handler.
 */
#include "core/error/exceptions.h"
#include "features/attendance/data/attendance_answer_model.h"
#include "fuzz_common.h"

// The history answer's list of records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        for (const QJsonObject &record : brindle::AttendanceAnswerModel::recordList(body, 200))
            (void)record.size();
    } catch (const brindle::UnreadableAnswerException &) {
    }
    return 0;
}
