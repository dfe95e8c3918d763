#pragma once
// CRC-32 as ZIP archives and zlib compute it (reflected polynomial 0xEDB88320,
// initial value 0, the usual pre- and post-inversion inside). Same results as
// zlib's crc32() for every input; on x86-64 processors with carry-less
// multiplication (PCLMULQDQ and SSE4.1, checked at run time) the bulk of a long
// buffer is folded 64 bytes at a time (128 with VPCLMULQDQ and AVX2), several
// times faster than zlib's tables, which do short buffers and tails.
#include <cstddef>
#include <cstdint>

namespace MrvQtLib {

// The CRC-32 of `data` continued from `crc` (0 to start): crc32Update(crc32Update(0,
// a), b) is the CRC-32 of a followed by b. A null `data` with size 0 gives `crc`.
std::uint32_t crc32Update(std::uint32_t crc, const void *data, std::size_t size);

// Whether crc32Update uses the carry-less multiplication path on this processor.
bool crc32Accelerated();

} // namespace MrvQtLib
