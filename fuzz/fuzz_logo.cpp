#include "features/tenant/data/brand_api.h"

// A logo's bytes as a server sends them: a picture, something else, or a picture that declares a
// size too large to decode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    brindle::decodeLogo(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
