#include "core/error/exceptions.h"
#include "features/attendance/data/attendance_answer_model.h"
#include "fuzz_common.h"

// The check-in answer: its record, then the record's id and the face match read with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        const QJsonObject record = brindle::AttendanceAnswerModel::checkInRecord(body, 201);
        const brindle::FaceCheckInAnswer answer = brindle::AttendanceAnswerModel::faceCheckIn(record);
        (void)answer.id.toUtf8();
    } catch (const brindle::UnreadableAnswerException &) {
    }
    return 0;
}
