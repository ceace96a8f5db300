#include "core/location/geofence.h"
#include "fuzz_common.h"

// A geofence text from the local cache: a damaged one is a GeofenceFormatError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        brindle::geofenceFromStored(QString::fromUtf8(brindle::fuzz::bytes(data, size)));
    } catch (const brindle::GeofenceFormatError &) {
    }
    return 0;
}
