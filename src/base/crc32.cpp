#include "base/crc32.h"

#include <zlib.h>

#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MRV_CRC32_CLMUL 1
#include <immintrin.h>
#endif

namespace MrvQtLib {

namespace {

// zlib takes lengths as uInt: longer buffers go in pieces.
std::uint32_t zlibCrc(std::uint32_t crc, const unsigned char *p, std::size_t n)
{
    constexpr std::size_t kPiece = std::numeric_limits<uInt>::max() & ~std::size_t(0xffff);
    while (n > 0) {
        const std::size_t piece = n < kPiece ? n : kPiece;
        crc = std::uint32_t(crc32(crc, p, uInt(piece)));
        p += piece;
        n -= piece;
    }
    return crc;
}

#ifdef MRV_CRC32_CLMUL

// Below this the setup of the folding costs more than the tables.
constexpr std::size_t kFoldMinimum = 64;

#define MRV_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

MRV_CLMUL_TARGET inline __m128i load(const unsigned char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// a * k(low) ^ a * k(high) ^ next: one 128-bit lane moved on by the distance of k.
MRV_CLMUL_TARGET inline __m128i fold(__m128i a, __m128i k, __m128i next)
{
    const __m128i lo = _mm_clmulepi64_si128(a, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(a, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// Folding with carry-less multiplication (Gopal et al., "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ Instruction", Intel 2009), in the bit-reflected
// domain of the ZIP polynomial. The constants are x^k mod P(x) for the fold
// distances (4 x 128 bits, 128 bits, the 96/64-bit steps), then the Barrett pair
// P(x) and floor(x^64 / P(x)). `crc` is the raw register (not inverted); `n` is a
// multiple of 16, at least 64.
MRV_CLMUL_TARGET std::uint32_t foldCrc(std::uint32_t crc, const unsigned char *p, std::size_t n)
{
    alignas(16) static const std::uint64_t kFold4[2] = {0x154442bd4, 0x1c6e41596};
    alignas(16) static const std::uint64_t kFold1[2] = {0x1751997d0, 0x0ccaa009e};
    alignas(16) static const std::uint64_t kFold64[2] = {0x163cd6124, 0};
    alignas(16) static const std::uint64_t kBarrett[2] = {0x1db710641, 0x1f7011641};

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    p += 64;
    n -= 64;

    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i *>(kFold4));
    while (n >= 64) {
        x1 = fold(x1, k, load(p));
        x2 = fold(x2, k, load(p + 16));
        x3 = fold(x3, k, load(p + 32));
        x4 = fold(x4, k, load(p + 48));
        p += 64;
        n -= 64;
    }

    // Four lanes into one, then the remaining 16-byte blocks.
    k = _mm_load_si128(reinterpret_cast<const __m128i *>(kFold1));
    x1 = fold(x1, k, x2);
    x1 = fold(x1, k, x3);
    x1 = fold(x1, k, x4);
    while (n >= 16) {
        x1 = fold(x1, k, load(p));
        p += 16;
        n -= 16;
    }

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x2b = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2b);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(kFold64));
    x2b = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k, 0x00), x2b);

    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i *>(kBarrett));
    x2b = _mm_and_si128(x1, low32);
    x2b = _mm_clmulepi64_si128(x2b, k, 0x10);
    x2b = _mm_and_si128(x2b, low32);
    x2b = _mm_clmulepi64_si128(x2b, k, 0x00);
    x1 = _mm_xor_si128(x1, x2b);
    return std::uint32_t(_mm_extract_epi32(x1, 1));
}

bool detectClmul()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

const bool g_clmul = detectClmul();

#endif

} // namespace

std::uint32_t crc32Update(std::uint32_t crc, const void *data, std::size_t size)
{
    const auto *p = static_cast<const unsigned char *>(data);
    if (!p || size == 0)
        return crc;
#ifdef MRV_CRC32_CLMUL
    if (g_clmul && size >= kFoldMinimum) {
        const std::size_t bulk = size & ~std::size_t(15);
        crc = ~foldCrc(~crc, p, bulk);
        p += bulk;
        size -= bulk;
    }
#endif
    return zlibCrc(crc, p, size);
}

bool crc32Accelerated()
{
#ifdef MRV_CRC32_CLMUL
    return g_clmul;
#else
    return false;
#endif
}

} // namespace MrvQtLib
