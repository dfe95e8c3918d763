// Page text built into a window with the demo skin loaded (see runPage in targets.h).
#include "fuzzcommon.h"
#include "targets.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MrvFuzz::startLibrary();
    MrvFuzz::loadDemoSkin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MrvFuzz::runPage(data, size);
    return 0;
}
