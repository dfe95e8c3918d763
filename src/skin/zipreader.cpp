#include "skin/zipreader.h"
#include "base/crc32.h"
#include "base/limits.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace MrvQtLib {

namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr int kSignatureFirstByte = 'P'; // every signature starts "PK"
constexpr int kEndRecordSize = 22;
constexpr int kCentralHeaderSize = 46;
constexpr int kLocalHeaderSize = 30;
constexpr std::int64_t kMaxCommentSearch = 65535;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
// The local header's sizes are zero and a data descriptor follows the data.
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::size_t kFileChunk = 64 * 1024;
constexpr uInt kMemoryChunk = 1u << 30;
constexpr int kMaxNameBytes = kZipNameCapacity - 1;
// Windows file times count 100 ns steps from 1601; Unix seconds start 1970.
constexpr std::int64_t kFileTimeEpochOffset = 11644473600LL;
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

std::atomic<ZipResult> g_lastResult{kZipOk};

ZipResult note(ZipResult r)
{
    g_lastResult.store(r, std::memory_order_relaxed);
    return r;
}

std::uint16_t le16(const unsigned char *p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

int toIntSize(std::uint32_t v)
{
    return v > std::uint32_t(std::numeric_limits<int>::max()) ? -1 : int(v);
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(int y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return std::int64_t(era) * 146097 + std::int64_t(doe) - 719468;
}

std::int64_t dosToFileTime(std::uint16_t date, std::uint16_t time)
{
    const int year = 1980 + (date >> 9);
    const unsigned month = (date >> 5) & 0x0f;
    const unsigned day = date & 0x1f;
    const unsigned hour = time >> 11;
    const unsigned minute = (time >> 5) & 0x3f;
    const unsigned second = (time & 0x1f) * 2u;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return 0;
    const std::int64_t unixSeconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return (unixSeconds + kFileTimeEpochOffset) * kFileTimeTicksPerSecond;
}

// Drive letters, leading separators and parent steps are removed, again and
// again until none is left, so no name leads outside a target folder. `name`
// holds `length` bytes; the cleaned name is moved to its start.
void cleanName(char *name, std::size_t &length)
{
    static const char *const kParentSteps[] = {"\\..\\", "\\../", "/../", "/..\\"};
    auto drive = [&] { return length >= 2 && name[1] == ':'; };
    auto leadingSeparator = [&] { return length > 0 && (name[0] == '\\' || name[0] == '/'); };
    auto dropFront = [&](std::size_t n) {
        std::memmove(name, name + n, length - n);
        length -= n;
    };
    auto find = [&](const char *step) -> std::size_t {
        const std::size_t n = std::strlen(step);
        for (std::size_t at = 0; at + n <= length; ++at) {
            if (std::memcmp(name + at, step, n) == 0)
                return at;
        }
        return std::string::npos;
    };
    // Most names have none of it: no drive, no leading separator, no "..".
    if (!drive() && !leadingSeparator() && find("..") == std::string::npos)
        return;
    for (;;) {
        if (drive()) {
            dropFront(2);
            continue;
        }
        if (leadingSeparator()) {
            dropFront(1);
            continue;
        }
        bool removed = false;
        for (const char *step : kParentSteps) {
            const std::size_t at = find(step);
            if (at != std::string::npos) {
                dropFront(at + std::strlen(step));
                removed = true;
                break;
            }
        }
        if (!removed)
            return;
    }
}

// The fixed fields of one central record, read once when the archive is opened.
struct CentralEntry {
    std::int64_t pos = 0;        // where the record starts
    std::int64_t recordSize = 0; // this central record including name, extra, comment
    // Where its data must end, so that no two entries share bytes (the start of the
    // next local header, or of the central directory).
    std::int64_t dataLimit = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localOffset = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint16_t nameLength = 0;
};

struct Extraction {
    bool active = false;
    int index = -1;
    int method = 0;
    std::int64_t inputPos = 0;  // next compressed byte to read
    std::int64_t inputLeft = 0; // compressed bytes not yet read
    std::uint32_t declaredOut = 0; // uncompressed size the central directory declares
    std::uint32_t expectedCrc = 0;
    std::uint32_t crc = 0; // CRC-32 of what was handed out so far
};

} // namespace

struct ZipReader {
    std::FILE *file = nullptr;
    const unsigned char *memory = nullptr;
    std::int64_t length = 0;

    int entryCount = 0;
    std::int64_t centralStart = 0;
    std::int64_t centralEnd = 0;
    // Every central record that could be walked at open, in order; indexes past
    // them give what stopped the walk.
    std::vector<CentralEntry> entries;
    ZipResult walkEnd = kZipCorrupt;

    Extraction ext;
    std::vector<unsigned char> inputBuffer;
    // One inflate state for all entries, reset for each: its allocation (state and
    // window) is made once per archive, not once per entry.
    z_stream stream{};
    bool zlibReady = false;

    ~ZipReader()
    {
        if (zlibReady)
            inflateEnd(&stream);
        if (file)
            std::fclose(file);
    }

    void endExtraction() { ext = Extraction(); }

    bool startInflate()
    {
        if (zlibReady) {
            // Input left over from the entry before is not this entry's.
            stream.next_in = nullptr;
            stream.avail_in = 0;
            return inflateReset(&stream) == Z_OK;
        }
        stream = z_stream();
        zlibReady = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
        return zlibReady;
    }

    bool readAt(std::int64_t pos, void *out, std::size_t n)
    {
        if (pos < 0 || std::int64_t(n) < 0 || pos > length || std::int64_t(n) > length - pos)
            return false;
        if (n == 0)
            return true;
        if (memory) {
            std::memcpy(out, memory + pos, n);
            return true;
        }
        if (!file)
            return false;
#ifdef _WIN32
        if (_fseeki64(file, pos, SEEK_SET) != 0)
            return false;
#else
        if (fseeko(file, off_t(pos), SEEK_SET) != 0)
            return false;
#endif
        return std::fread(out, 1, n, file) == n;
    }

    // `n` bytes at `pos`: in place for an archive in memory, else read into `scratch`.
    // Null when they cannot be had.
    const unsigned char *bytesAt(std::int64_t pos, std::size_t n, unsigned char *scratch)
    {
        if (memory) {
            if (pos < 0 || std::int64_t(n) < 0 || pos > length || std::int64_t(n) > length - pos)
                return nullptr;
            return memory + pos;
        }
        return readAt(pos, scratch, n) ? scratch : nullptr;
    }

    bool findEndRecord();
    bool scanCentral();
    ZipResult readCentral(std::int64_t pos, CentralEntry &out);
    ZipResult readName(const CentralEntry &e, char *out);
};

// The last position at or before `from` holding the first byte of a signature, or -1.
static std::int64_t lastSignatureStart(const unsigned char *data, std::int64_t from)
{
#if defined(__GLIBC__)
    const void *at = memrchr(data, kSignatureFirstByte, std::size_t(from) + 1);
    return at ? static_cast<const unsigned char *>(at) - data : -1;
#else
    while (from >= 0 && data[from] != kSignatureFirstByte)
        --from;
    return from;
#endif
}

bool ZipReader::findEndRecord()
{
    if (length < kEndRecordSize)
        return false;
    const std::int64_t span = std::min<std::int64_t>(length, kMaxCommentSearch + kEndRecordSize);
    const std::int64_t tailStart = length - span;
    // An archive in memory is searched in place; a file's tail is read once.
    std::vector<unsigned char> tail;
    const unsigned char *tailData = memory ? memory + tailStart : nullptr;
    if (!tailData) {
        try {
            tail.resize(std::size_t(span));
        } catch (...) {
            return false;
        }
        if (!readAt(tailStart, tail.data(), tail.size()))
            return false;
        tailData = tail.data();
    }
    // Search backwards; a signature inside a comment is passed over when the
    // record it would start does not describe a valid central directory. Of the
    // valid records, one whose comment ends exactly at the end of the archive wins,
    // and of several such the earliest (a record planted in the comment of the real
    // one lies after it). Without any, the valid record nearest the end is taken,
    // as when bytes were appended after the archive.
    const unsigned char *chosen = nullptr;
    for (std::int64_t i = span - kEndRecordSize; i >= 0; --i) {
        // Only a 'P' can start the signature: skip to the previous one at once.
        i = lastSignatureStart(tailData, i);
        if (i < 0)
            break;
        const unsigned char *p = tailData + i;
        if (le32(p) != kEndRecordSignature)
            continue;
        const std::int64_t recordPos = tailStart + i;
        const std::uint16_t disk = le16(p + 4);
        const std::uint16_t centralDisk = le16(p + 6);
        const std::uint16_t entriesHere = le16(p + 8);
        const std::uint16_t entriesTotal = le16(p + 10);
        const std::uint32_t centralSize = le32(p + 12);
        const std::uint32_t centralOffset = le32(p + 16);
        if (disk != 0 || centralDisk != 0 || entriesHere != entriesTotal)
            continue;
        if (std::int64_t(centralOffset) + std::int64_t(centralSize) > recordPos)
            continue;
        const bool reachesEnd = recordPos + kEndRecordSize + le16(p + 20) == length;
        if (reachesEnd || !chosen)
            chosen = p;
    }
    if (!chosen)
        return false;
    entryCount = le16(chosen + 10);
    centralStart = le32(chosen + 16);
    centralEnd = std::int64_t(centralStart) + le32(chosen + 12);
    return true;
}

ZipResult ZipReader::readCentral(std::int64_t pos, CentralEntry &out)
{
    unsigned char scratch[kCentralHeaderSize];
    if (pos < centralStart || pos + kCentralHeaderSize > centralEnd)
        return kZipCorrupt;
    const unsigned char *h = bytesAt(pos, sizeof scratch, scratch);
    if (!h)
        return kZipRead;
    if (le32(h) != kCentralSignature)
        return kZipCorrupt;
    CentralEntry e;
    e.pos = pos;
    e.flags = le16(h + 8);
    e.method = le16(h + 10);
    e.time = le16(h + 12);
    e.date = le16(h + 14);
    e.crc = le32(h + 16);
    e.compressedSize = le32(h + 20);
    e.uncompressedSize = le32(h + 24);
    e.nameLength = le16(h + 28);
    const std::uint16_t extraLength = le16(h + 30);
    const std::uint16_t commentLength = le16(h + 32);
    e.externalAttributes = le32(h + 38);
    e.localOffset = le32(h + 42);
    e.recordSize = std::int64_t(kCentralHeaderSize) + e.nameLength + extraLength + commentLength;
    if (pos + e.recordSize > centralEnd)
        return kZipCorrupt;
    out = e;
    return kZipOk;
}

// The cleaned name of `e` into `out` (kZipNameCapacity bytes), NUL-terminated.
ZipResult ZipReader::readName(const CentralEntry &e, char *out)
{
    std::size_t kept = std::min<std::size_t>(e.nameLength, kMaxNameBytes);
    const unsigned char *raw = bytesAt(e.pos + kCentralHeaderSize, kept, reinterpret_cast<unsigned char *>(out));
    if (!raw)
        return kZipRead;
    // The name is a C string: it ends at its first NUL byte, if any.
    const void *nul = std::memchr(raw, 0, kept);
    if (nul)
        kept = std::size_t(static_cast<const unsigned char *>(nul) - raw);
    if (raw != reinterpret_cast<const unsigned char *>(out))
        std::memcpy(out, raw, kept);
    cleanName(out, kept);
    out[kept] = '\0';
    return kZipOk;
}

// Walks the central directory once by its size. The end record counts entries in
// 16 bits only: when the walk finds that count plus a multiple of 65,536, the walk
// is right. It also gives every entry the end its data must keep to: the next
// local header by offset, or the central directory; of entries that start at the
// same offset only the first may be read (as Python's zipfile: "overlapped
// entries"). False when the archive holds more entries than it may.
bool ZipReader::scanCentral()
{
    std::vector<std::pair<std::int64_t, int>> starts; // local offset, index
    std::int64_t pos = centralStart;
    CentralEntry e;
    // Room for the records at once: as many as the end record counts, as far as the
    // directory's size can hold them (a lying count reserves nothing more).
    const std::int64_t fit = (centralEnd - centralStart) / kCentralHeaderSize;
    const std::size_t expected = std::size_t(
        std::max<std::int64_t>(0, std::min<std::int64_t>({entryCount, fit, Limits::kMaxArchiveEntries})));
    try {
        entries.reserve(expected);
        starts.reserve(expected);
        for (;;) {
            if (pos >= centralEnd) {
                walkEnd = kZipCorrupt;
                break;
            }
            walkEnd = readCentral(pos, e);
            if (walkEnd != kZipOk)
                break;
            if (int(starts.size()) >= Limits::kMaxArchiveEntries)
                return false;
            starts.emplace_back(std::int64_t(e.localOffset), int(starts.size()));
            entries.push_back(e);
            pos += e.recordSize;
        }
    } catch (...) {
        return false;
    }
    const std::int64_t walked = std::int64_t(starts.size());
    if (walked > entryCount && (walked - entryCount) % 65536 == 0)
        entryCount = int(walked);
    std::sort(starts.begin(), starts.end());
    std::int64_t limit = centralStart;
    for (std::size_t i = starts.size(); i-- > 0;) {
        const bool firstAtOffset = i == 0 || starts[i - 1].first != starts[i].first;
        entries[std::size_t(starts[i].second)].dataLimit = firstAtOffset ? limit : starts[i].first;
        if (firstAtOffset)
            limit = starts[i].first;
    }
    return true;
}

static ZipReader *finishOpen(ZipReader *zip)
{
    if (!zip->findEndRecord() || !zip->scanCentral()) {
        delete zip;
        note(kZipNoFile);
        return nullptr;
    }
    note(kZipOk);
    return zip;
}

ZipReader *openZipFile(const char *fileName, const char *password)
{
    (void)password; // encrypted entries are refused whatever is given
    if (!fileName) {
        note(kZipArgs);
        return nullptr;
    }
#ifdef _WIN32
    std::FILE *f = std::fopen(fileName, "rb");
#else
    // Only a regular file is an archive: opening a FIFO would block until a writer
    // comes. O_NONBLOCK keeps the open itself from blocking; the check is on what
    // was opened, so the name cannot change meaning in between.
    std::FILE *f = nullptr;
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 &&
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            f = ::fdopen(fd, "rb");
        if (!f)
            ::close(fd);
    }
#endif
    if (!f) {
        note(kZipNoFile);
        return nullptr;
    }
    auto *zip = new (std::nothrow) ZipReader;
    if (!zip) {
        std::fclose(f);
        note(kZipNoFile);
        return nullptr;
    }
    zip->file = f;
#ifdef _WIN32
    const bool sought = _fseeki64(f, 0, SEEK_END) == 0;
    const std::int64_t end = sought ? _ftelli64(f) : -1;
#else
    const bool sought = fseeko(f, 0, SEEK_END) == 0;
    const std::int64_t end = sought ? std::int64_t(ftello(f)) : -1;
#endif
    if (end < 0) {
        delete zip;
        note(kZipNoFile);
        return nullptr;
    }
    zip->length = end;
    return finishOpen(zip);
}

ZipReader *openZipMemory(const void *data, std::int64_t size, const char *password)
{
    (void)password;
    if (!data || size < 0) {
        note(kZipArgs);
        return nullptr;
    }
    auto *zip = new (std::nothrow) ZipReader;
    if (!zip) {
        note(kZipNoFile);
        return nullptr;
    }
    zip->memory = static_cast<const unsigned char *>(data);
    zip->length = size;
    return finishOpen(zip);
}

ZipResult getZipEntry(ZipReader *zip, int index, ZipEntryInfo *info)
{
    if (!zip || !info || index < -1 || index >= zip->entryCount)
        return note(kZipArgs);
    if (index == -1) {
        ZipEntryInfo count;
        count.index = zip->entryCount;
        *info = count;
        return note(kZipOk);
    }
    if (std::size_t(index) >= zip->entries.size())
        return note(zip->walkEnd);
    const CentralEntry &e = zip->entries[std::size_t(index)];
    // Read aside first: info stays unchanged when the name cannot be read. Written
    // in place: the name is a C string, the bytes after its NUL are not part of it.
    char name[kZipNameCapacity];
    const ZipResult r = zip->readName(e, name);
    if (r != kZipOk)
        return note(r);
    info->index = index;
    std::memcpy(info->name, name, std::strlen(name) + 1);
    info->attributes = e.externalAttributes;
    info->modificationTime = dosToFileTime(e.date, e.time);
    info->accessTime = info->modificationTime;
    info->creationTime = info->modificationTime;
    info->compressedSize = toIntSize(e.compressedSize);
    info->uncompressedSize = toIntSize(e.uncompressedSize);
    info->method = e.method;
    return note(kZipOk);
}

// Positions the extraction state at the first data byte of entry `index`.
static ZipResult beginExtraction(ZipReader *zip, int index)
{
    zip->endExtraction();
    if (std::size_t(index) >= zip->entries.size())
        return zip->walkEnd;
    const CentralEntry &e = zip->entries[std::size_t(index)];
    if (e.flags & kFlagEncrypted)
        return kZipPassword;
    if (e.method != kZipMethodStored && e.method != kZipMethodDeflated)
        return kZipFlate;
    unsigned char scratch[kLocalHeaderSize];
    if (std::int64_t(e.localOffset) + kLocalHeaderSize > zip->length)
        return kZipCorrupt;
    const unsigned char *h = zip->bytesAt(e.localOffset, sizeof scratch, scratch);
    if (!h)
        return kZipRead;
    if (le32(h) != kLocalSignature || le16(h + 8) != e.method || le16(h + 26) != e.nameLength)
        return kZipCorrupt;
    // Without a data descriptor the local sizes repeat the central ones; stored
    // data is its own uncompressed form.
    if (!(le16(h + 6) & kFlagDataDescriptor) &&
        (le32(h + 18) != e.compressedSize || le32(h + 22) != e.uncompressedSize))
        return kZipCorrupt;
    if (e.method == kZipMethodStored && e.compressedSize != e.uncompressedSize)
        return kZipCorrupt;
    const std::int64_t dataPos =
        std::int64_t(e.localOffset) + kLocalHeaderSize + le16(h + 26) + le16(h + 28);
    if (dataPos + std::int64_t(e.compressedSize) > zip->length)
        return kZipCorrupt;
    // Data that runs into the next entry's header, or that of an entry at the same
    // offset as an earlier one, is shared: refused, since a few bytes could stand
    // for any number of entries.
    if (dataPos + std::int64_t(e.compressedSize) > e.dataLimit)
        return kZipCorrupt;
    Extraction &x = zip->ext;
    x.index = index;
    x.method = e.method;
    x.inputPos = dataPos;
    x.inputLeft = e.compressedSize;
    x.declaredOut = e.uncompressedSize;
    x.expectedCrc = e.crc;
    x.crc = 0;
    if (x.method == kZipMethodDeflated && !zip->startInflate())
        return kZipFlate;
    x.active = true;
    return kZipOk;
}

static ZipResult copyStored(ZipReader *zip, unsigned char *out, int size)
{
    Extraction &x = zip->ext;
    const std::int64_t n = std::min<std::int64_t>(x.inputLeft, size);
    if (!zip->readAt(x.inputPos, out, std::size_t(n))) {
        zip->endExtraction();
        return kZipRead;
    }
    x.inputPos += n;
    x.inputLeft -= n;
    x.crc = crc32Update(x.crc, out, std::size_t(n));
    if (x.inputLeft == 0) {
        const bool intact = x.crc == x.expectedCrc;
        zip->endExtraction();
        return intact ? kZipOk : kZipCorrupt;
    }
    return kZipMore;
}

static ZipResult inflateInto(ZipReader *zip, unsigned char *out, int size)
{
    Extraction &x = zip->ext;
    z_stream &s = zip->stream;
    static unsigned char noRoom;
    s.next_out = size > 0 ? out : &noRoom;
    s.avail_out = uInt(size);
    for (;;) {
        if (s.avail_in == 0 && x.inputLeft > 0) {
            if (zip->memory) {
                const uInt n = uInt(std::min<std::int64_t>(x.inputLeft, kMemoryChunk));
                s.next_in = const_cast<Bytef *>(zip->memory + x.inputPos);
                s.avail_in = n;
                x.inputPos += n;
                x.inputLeft -= n;
            } else {
                const std::size_t n = std::size_t(std::min<std::int64_t>(x.inputLeft, kFileChunk));
                try {
                    zip->inputBuffer.resize(kFileChunk);
                } catch (...) {
                    zip->endExtraction();
                    return kZipRead;
                }
                if (!zip->readAt(x.inputPos, zip->inputBuffer.data(), n)) {
                    zip->endExtraction();
                    return kZipRead;
                }
                s.next_in = zip->inputBuffer.data();
                s.avail_in = uInt(n);
                x.inputPos += std::int64_t(n);
                x.inputLeft -= std::int64_t(n);
            }
        }
        const uInt outBefore = s.avail_out;
        const uInt inBefore = s.avail_in;
        Bytef *const produced = s.next_out;
        const int ret = inflate(&s, Z_NO_FLUSH);
        if (size > 0)
            x.crc = crc32Update(x.crc, produced, std::size_t(s.next_out - produced));
        if (ret == Z_STREAM_END) {
            // A stream that ends before or after the declared size, or whose bytes
            // do not give the stored CRC-32, is damaged.
            const bool exact = s.total_out == uLong(x.declaredOut) && x.crc == x.expectedCrc;
            zip->endExtraction();
            return exact ? kZipOk : kZipCorrupt;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            zip->endExtraction();
            return kZipFlate;
        }
        const bool progress = s.avail_out != outBefore || s.avail_in != inBefore;
        if (progress)
            continue; // with a full buffer this also lets the end of the stream be seen
        if (s.avail_out == 0)
            return kZipMore;
        // Room left but nothing moves: the data ended before the stream did.
        zip->endExtraction();
        return kZipFlate;
    }
}

ZipResult unzipEntryToMemory(ZipReader *zip, int index, void *buffer, int size)
{
    if (!zip || index < 0 || index >= zip->entryCount || size < 0 || (!buffer && size > 0))
        return note(kZipArgs);
    if (!zip->ext.active || zip->ext.index != index) {
        const ZipResult r = beginExtraction(zip, index);
        if (r != kZipOk) {
            zip->endExtraction();
            return note(r);
        }
    }
    auto *out = static_cast<unsigned char *>(buffer);
    if (zip->ext.method == kZipMethodStored)
        return note(copyStored(zip, out, size));
    return note(inflateInto(zip, out, size));
}

ZipResult closeZip(ZipReader *zip)
{
    if (!zip)
        return note(kZipArgs);
    delete zip;
    return note(kZipOk);
}

ZipResult lastZipResult()
{
    return g_lastResult.load(std::memory_order_relaxed);
}

std::int64_t zipArchiveSize(const ZipReader *zip)
{
    return zip ? zip->length : 0;
}

} // namespace MrvQtLib
