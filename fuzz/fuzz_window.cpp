// Page text built into a shown window with the demo skin loaded (see runWindow in
// targets.h): sizes and sibling counts that only a real window's painting meets.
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
    MrvFuzz::runWindow(data, size);
    return 0;
}
