// style.json text parsed and painted (see runStyleJson in targets.h).
#include "fuzzcommon.h"
#include "targets.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MrvFuzz::startLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MrvFuzz::runStyleJson(data, size);
    return 0;
}
