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

// Below these the setup of the folding costs more than it saves.
constexpr std::size_t kFoldMinimum = 64;
constexpr std::size_t kWideFoldMinimum = 256;

// Folding with carry-less multiplication (Gopal et al., "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ Instruction", Intel 2009), in the bit-reflected
// domain of the ZIP polynomial. A fold constant pair for a distance of D bits is
// x^(D+32) mod P(x) and x^(D-32) mod P(x), bit-reflected and shifted left by one;
// then the 64-bit step x^64 mod P(x) and the Barrett pair P(x), floor(x^64 / P(x)).
alignas(16) const std::uint64_t kFold512[2] = {0x154442bd4, 0x1c6e41596};
alignas(16) const std::uint64_t kFold128[2] = {0x1751997d0, 0x0ccaa009e};
alignas(16) const std::uint64_t kFold64[2] = {0x163cd6124, 0};
alignas(16) const std::uint64_t kBarrett[2] = {0x1db710641, 0x1f7011641};
alignas(32) const std::uint64_t kFold1024[4] = {0x1e88ef372, 0x14a7fe880, 0x1e88ef372, 0x14a7fe880};

#define MRV_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))
#define MRV_WIDE_CLMUL_TARGET __attribute__((target("vpclmulqdq,avx2,pclmul,sse4.1")))

MRV_CLMUL_TARGET inline __m128i load(const unsigned char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

MRV_CLMUL_TARGET inline __m128i constant(const std::uint64_t *k)
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(k));
}

// a * k(low) ^ a * k(high) ^ next: one 128-bit lane moved on by the distance of k.
MRV_CLMUL_TARGET inline __m128i fold(__m128i a, __m128i k, __m128i next)
{
    const __m128i lo = _mm_clmulepi64_si128(a, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(a, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// The last 16-byte blocks folded into `x1`, then 128 bits down to the 32-bit CRC.
MRV_CLMUL_TARGET inline std::uint32_t finish(__m128i x1, const unsigned char *p, std::size_t n)
{
    __m128i k = constant(kFold128);
    while (n >= 16) {
        x1 = fold(x1, k, load(p));
        p += 16;
        n -= 16;
    }
    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i t = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(kFold64));
    t = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k, 0x00), t);
    // Barrett reduction to 32 bits.
    k = constant(kBarrett);
    t = _mm_and_si128(x1, low32);
    t = _mm_clmulepi64_si128(t, k, 0x10);
    t = _mm_and_si128(t, low32);
    t = _mm_clmulepi64_si128(t, k, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return std::uint32_t(_mm_extract_epi32(x1, 1));
}

// Four 128-bit lanes, 64 bytes a step. `crc` is the raw register (not inverted);
// `n` is a multiple of 16, at least 64.
MRV_CLMUL_TARGET std::uint32_t foldCrc(std::uint32_t crc, const unsigned char *p, std::size_t n)
{
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    p += 64;
    n -= 64;
    const __m128i k = constant(kFold512);
    while (n >= 64) {
        x1 = fold(x1, k, load(p));
        x2 = fold(x2, k, load(p + 16));
        x3 = fold(x3, k, load(p + 32));
        x4 = fold(x4, k, load(p + 48));
        p += 64;
        n -= 64;
    }
    // Four lanes into one.
    const __m128i k128 = constant(kFold128);
    x1 = fold(x1, k128, x2);
    x1 = fold(x1, k128, x3);
    x1 = fold(x1, k128, x4);
    return finish(x1, p, n);
}

MRV_WIDE_CLMUL_TARGET inline __m256i wideLoad(const unsigned char *at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}

MRV_WIDE_CLMUL_TARGET inline __m256i wideFold(__m256i a, __m256i k, __m256i next)
{
    const __m256i lo = _mm256_clmulepi64_epi128(a, k, 0x00);
    const __m256i hi = _mm256_clmulepi64_epi128(a, k, 0x11);
    return _mm256_xor_si256(_mm256_xor_si256(lo, hi), next);
}

// The same with eight lanes in four 256-bit registers (VPCLMULQDQ), 128 bytes a
// step; `n` is a multiple of 16, at least 128.
MRV_WIDE_CLMUL_TARGET std::uint32_t wideFoldCrc(std::uint32_t crc, const unsigned char *p, std::size_t n)
{
    __m256i y1 = _mm256_xor_si256(wideLoad(p), _mm256_setr_epi32(int(crc), 0, 0, 0, 0, 0, 0, 0));
    __m256i y2 = wideLoad(p + 32);
    __m256i y3 = wideLoad(p + 64);
    __m256i y4 = wideLoad(p + 96);
    p += 128;
    n -= 128;
    const __m256i k = _mm256_load_si256(reinterpret_cast<const __m256i *>(kFold1024));
    while (n >= 128) {
        y1 = wideFold(y1, k, wideLoad(p));
        y2 = wideFold(y2, k, wideLoad(p + 32));
        y3 = wideFold(y3, k, wideLoad(p + 64));
        y4 = wideFold(y4, k, wideLoad(p + 96));
        p += 128;
        n -= 128;
    }
    // Eight lanes into one, in the order of their bytes.
    const __m128i k128 = constant(kFold128);
    __m128i x = fold(_mm256_castsi256_si128(y1), k128, _mm256_extracti128_si256(y1, 1));
    x = fold(x, k128, _mm256_castsi256_si128(y2));
    x = fold(x, k128, _mm256_extracti128_si256(y2, 1));
    x = fold(x, k128, _mm256_castsi256_si128(y3));
    x = fold(x, k128, _mm256_extracti128_si256(y3, 1));
    x = fold(x, k128, _mm256_castsi256_si128(y4));
    x = fold(x, k128, _mm256_extracti128_si256(y4, 1));
    return finish(x, p, n);
}

enum class Path { Tables, Clmul, WideClmul };

Path detectPath()
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("pclmul") || !__builtin_cpu_supports("sse4.1"))
        return Path::Tables;
    // avx2 here also means that the system saves the 256-bit registers.
    if (__builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2"))
        return Path::WideClmul;
    return Path::Clmul;
}

const Path g_path = detectPath();

#endif

} // namespace

std::uint32_t crc32Update(std::uint32_t crc, const void *data, std::size_t size)
{
    const auto *p = static_cast<const unsigned char *>(data);
    if (!p || size == 0)
        return crc;
#ifdef MRV_CRC32_CLMUL
    if (g_path != Path::Tables && size >= kFoldMinimum) {
        const std::size_t bulk = size & ~std::size_t(15);
        crc = g_path == Path::WideClmul && bulk >= kWideFoldMinimum ? ~wideFoldCrc(~crc, p, bulk)
                                                                     : ~foldCrc(~crc, p, bulk);
        p += bulk;
        size -= bulk;
    }
#endif
    return zlibCrc(crc, p, size);
}

bool crc32Accelerated()
{
#ifdef MRV_CRC32_CLMUL
    return g_path != Path::Tables;
#else
    return false;
#endif
}

} // namespace MrvQtLib
