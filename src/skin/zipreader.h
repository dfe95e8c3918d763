#pragma once
// Reader of single-volume ZIP archives without the 64-bit extensions, opened from a
// file or from a memory block. Stored entries are copied, deflated entries are
// inflated with zlib's raw inflate. Nothing is printed; failures are result codes.
#include <cstdint>

namespace MrvQtLib {

// 0 is success. Every operation also stores its result as the process-wide last
// result (lastZipResult()).
using ZipResult = std::uint32_t;

constexpr ZipResult kZipOk = 0x00000000;
constexpr ZipResult kZipNoFile = 0x00000200;      // cannot be opened, or not a ZIP archive
constexpr ZipResult kZipMore = 0x00000600;        // buffer filled first; call again for the rest
constexpr ZipResult kZipCorrupt = 0x00000700;     // central directory or local header damaged
constexpr ZipResult kZipRead = 0x00000800;        // a read from the archive failed
constexpr ZipResult kZipPassword = 0x00001000;    // encrypted entry (never decrypted here)
constexpr ZipResult kZipArgs = 0x00010000;        // null reader or buffer, index out of range
constexpr ZipResult kZipNotOpen = 0x00080000;     // not open for reading (never produced:
                                                  // every reader handed out is open)
constexpr ZipResult kZipAlreadyOpen = 0x01000000; // already open (never produced: every
                                                  // open makes a new reader)
constexpr ZipResult kZipFlate = 0x05000000;       // data cannot be inflated, or unknown method

constexpr int kZipNameCapacity = 1024; // names keep at most 1023 bytes plus the NUL

constexpr int kZipMethodStored = 0;
constexpr int kZipMethodDeflated = 8;

struct ZipEntryInfo {
    // Entry index; for the request with index -1, the number of entries.
    int index = 0;
    // Cleaned entry name (no drive letter, no leading slash, no parent steps),
    // the archive's bytes, NUL-terminated; empty for index -1.
    char name[kZipNameCapacity] = {};
    // External file attributes exactly as stored in the central directory.
    std::uint32_t attributes = 0;
    // The entry's DOS time stamp as a Windows file time (100 ns units since 1601,
    // read as UTC), the same in all three; 0 when the stamp is not a valid date.
    std::int64_t accessTime = 0;
    std::int64_t creationTime = 0;
    std::int64_t modificationTime = 0;
    // Sizes as declared by the central directory; -1 when a size does not fit an int.
    int compressedSize = 0;
    int uncompressedSize = 0; // 0 for directories and empty files
    // Compression method (kZipMethodStored, kZipMethodDeflated or another code).
    int method = 0;
};

struct ZipReader; // one open archive; opaque

// Opens the archive file named by its 8-bit (local file system) name. The password
// is accepted for compatibility but no entry is ever decrypted. Null on failure:
// kZipNoFile when the file cannot be opened, is not a regular file (a FIFO is
// refused without waiting for a writer) or is not a single-volume ZIP archive,
// kZipArgs for a null name. Opening walks the central directory once by its size:
// more than 65,535 entries are counted right, and an archive of more than
// Limits::kMaxArchiveEntries is refused whole (kZipNoFile), never cut short.
ZipReader *openZipFile(const char *fileName, const char *password = nullptr);

// Opens an archive held in memory. The block is not copied and must stay valid
// until closeZip. Null on failure: kZipNoFile when it is not a ZIP archive,
// kZipArgs for a null block or a negative size.
ZipReader *openZipMemory(const void *data, std::int64_t size, const char *password = nullptr);

// Fills `info` for entry `index` (0 to count - 1), or with the entry count for
// index -1. kZipArgs for a null reader or info, or an index out of range;
// kZipCorrupt when the central directory cannot be walked to that entry (info is
// then left unchanged).
ZipResult getZipEntry(ZipReader *zip, int index, ZipEntryInfo *info);

// Extracts entry `index` into `buffer`, writing at most `size` bytes. kZipOk when
// the end of the entry was reached; kZipMore when the buffer filled first (a
// further call for the same index continues from there); kZipPassword for an
// encrypted entry; kZipCorrupt when the local header does not match the central
// directory, the data lies outside the archive or overlaps another entry's (the
// next local header by offset, or an earlier entry at the same offset), or when
// the entry's bytes do not give its CRC-32 (found at its end: data handed out
// before is not taken back); kZipRead when reading the file
// failed; kZipFlate for damaged data or a method other than stored and deflated.
// A call for another index, or after kZipOk, starts the entry from its beginning.
ZipResult unzipEntryToMemory(ZipReader *zip, int index, void *buffer, int size);

// Closes the archive and frees the reader. kZipArgs for a null reader.
ZipResult closeZip(ZipReader *zip);

// The result of the most recent operation of this reader, process-wide.
ZipResult lastZipResult();

// Length of the archive in bytes (0 for a null reader).
std::int64_t zipArchiveSize(const ZipReader *zip);

} // namespace MrvQtLib
