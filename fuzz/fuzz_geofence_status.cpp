/*
 * Runs input that parses as JSON through the geofence status reader.
 */
#include "features/attendance/data/geofence_status_model.h"
#include "fuzz_common.h"

// The geofence status answer; lenient, so it never throws.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    // With no try around it, an exception from the reader counts as a crash.
    if (const auto status = brindle::GeofenceStatusModel::fromAnswer(body); status && status->geofenceName)
        (void)status->geofenceName->toUtf8();
    return 0;
}
