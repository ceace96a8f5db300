#include "features/auth/data/session_model.h"
#include "fuzz_common.h"

// An access token as the back end sends it: any text; claims that cannot be read are empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    brindle::SessionModel::decodeJwtClaims(QString::fromUtf8(brindle::fuzz::bytes(data, size)));
    return 0;
}
