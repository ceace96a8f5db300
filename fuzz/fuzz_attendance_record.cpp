#include "features/attendance/data/attendance_record_model.h"
#include "fuzz_common.h"

// One record of the back end's history or check-in answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    try {
        brindle::AttendanceRecordModel::fromJson(doc->object());
    } catch (const brindle::RecordFormatError &) {
    }
    return 0;
}
