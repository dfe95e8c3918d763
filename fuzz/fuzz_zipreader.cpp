// The ZIP reader on hostile archives (see runZipReader in targets.h).
#include "fuzzcommon.h"
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MrvFuzz::runZipReader(data, size);
    return 0;
}
