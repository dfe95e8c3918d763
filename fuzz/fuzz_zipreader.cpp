// The ZIP reader on hostile archives: open from memory, list every entry, extract
// each one whole into a buffer of its declared size and again in small chunks,
// and walk the directory backwards and out of range.
#include "fuzzcommon.h"
#include "skin/zipreader.h"

#include <vector>

using namespace MrvQtLib;

namespace {
constexpr int kChunk = 4096;
constexpr int kMaxWholeBuffer = 1 << 20;

void extractChunked(ZipReader *zip, int index)
{
    static std::vector<unsigned char> chunk(kChunk);
    std::int64_t written = 0;
    ZipResult r = kZipMore;
    while (r == kZipMore && written < MrvFuzz::kMaxEntryOutput) {
        r = unzipEntryToMemory(zip, index, chunk.data(), kChunk);
        written += kChunk;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ZipReader *zip = openZipMemory(data, std::int64_t(size));
    if (!zip)
        return 0;
    ZipEntryInfo info;
    if (getZipEntry(zip, -1, &info) == kZipOk) {
        const int count = info.index;
        for (int i = 0; i < count && i < MrvFuzz::kMaxEntries; ++i) {
            if (getZipEntry(zip, i, &info) != kZipOk)
                break;
            if (info.uncompressedSize >= 0 && info.uncompressedSize <= kMaxWholeBuffer) {
                std::vector<unsigned char> whole(std::size_t(info.uncompressedSize) + 1);
                unzipEntryToMemory(zip, i, whole.data(), info.uncompressedSize);
                unzipEntryToMemory(zip, i, whole.data(), 1); // continue past the declared end
            }
            extractChunked(zip, i);
            unzipEntryToMemory(zip, i, nullptr, 0);
        }
        getZipEntry(zip, count, &info);
        getZipEntry(zip, -2, &info);
        if (count > 0) {
            getZipEntry(zip, count - 1, &info);
            getZipEntry(zip, 0, &info); // a walk back restarts at the first record
            extractChunked(zip, count - 1);
        }
    }
    closeZip(zip);
    return 0;
}
