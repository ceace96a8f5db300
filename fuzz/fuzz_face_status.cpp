#include "features/face/data/face_enrollment_status_model.h"
#include "fuzz_common.h"

// The face enrollment status answer; lenient, so it never throws.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    brindle::FaceEnrollmentStatusModel::fromJson(doc->object());
    return 0;
}
