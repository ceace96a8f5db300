#include "core/location/geofence.h"
#include "fuzz_common.h"

// A site of the back end with its geofence (GeoJSON or our own shapes); what it reads must store
// and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    try {
        const brindle::Geofence fence = brindle::geofenceFromBackend(doc->object());
        brindle::geofenceFromStored(brindle::geofenceToStored(fence));
    } catch (const brindle::GeofenceFormatError &) {
    }
    return 0;
}
