#pragma once
// Test-only ZIP writer: builds an archive in memory, with stored or deflated
// entries, and lets a test damage any field it wants to see handled.
//
//   MrvTest::ZipBuilder zip;
//   zip.add("style.json", R"({"style": []})");           // deflated
//   zip.add("images/a.png", png, MrvTest::ZipStored);     // stored
//   zip.add("dir/");                                      // directory entry, no data
//   zip.entry(1).flags |= MrvTest::ZipFlagEncrypted;      // mark as encrypted
//   zip.entry(1).uncompressedSize = 0x7fffffff;           // a lying size field
//   QByteArray bytes = zip.build();
//
// Every override is optional; an unset one is written as a correct archive has it.
// build() can also report where each record landed, for byte-level damage with
// putLe16/putLe32 or QByteArray::truncate.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <vector>
#include <optional>

namespace MrvTest {

constexpr int ZipStored = 0;
constexpr int ZipDeflated = 8;
constexpr quint16 ZipFlagEncrypted = 0x0001;

struct ZipBuildEntry {
    QByteArray name;
    QByteArray data;          // the file's contents (uncompressed)
    int method = ZipDeflated; // written in both headers; stored data is `data` as is
    quint16 flags = 0;        // general purpose flags of both headers

    // Damage and special cases:
    std::optional<QByteArray> payload;          // written instead of the compressed `data`
    std::optional<quint32> compressedSize;      // declared in both headers
    std::optional<quint32> uncompressedSize;    // declared in both headers
    std::optional<QByteArray> localName;        // name in the local header only
    std::optional<quint16> localMethod;         // method in the local header only
    std::optional<quint32> localOffset;         // central directory's pointer to the local header
    bool writeLocal = true; // false: only a central record (point localOffset at another entry)
};

struct ZipLayout {
    QVector<int> localOffsets;   // where each entry's local header starts (-1 when not written)
    QVector<int> centralOffsets; // where each entry's central record starts
    int centralStart = 0;
    int endRecordOffset = 0;
};

class ZipBuilder {
public:
    // Adds an entry and returns its index. A name ending in "/" with no data is a
    // directory entry; empty entries are always written stored.
    int add(const QByteArray &name, const QByteArray &data = QByteArray(), int method = ZipDeflated);
    ZipBuildEntry &entry(int index) { return m_entries[index]; }
    int count() const { return int(m_entries.size()); }

    // End record overrides.
    QByteArray comment;
    std::optional<quint16> entryCount;    // both count fields
    std::optional<quint16> entriesOnDisk; // the "entries on this disk" field only
    std::optional<quint32> centralOffset;
    std::optional<quint32> centralSize;
    quint16 diskNumber = 0;

    QByteArray build(ZipLayout *layout = nullptr) const;

private:
    // A std::vector: GCC's -Wstringop-overflow misreads writes through QVector's
    // detaching operator[] into the returned reference as overflows.
    std::vector<ZipBuildEntry> m_entries;
};

// Raw deflate of `data` (no zlib header), as ZIP stores it.
QByteArray rawDeflate(const QByteArray &data);

void putLe16(QByteArray &bytes, int pos, quint16 v);
void putLe32(QByteArray &bytes, int pos, quint32 v);

// Writes bytes to a file; false when it cannot be written.
bool writeBytes(const QString &path, const QByteArray &bytes);

// A PNG of the given size filled with one colour.
QByteArray pngBytes(int width, int height, quint32 argb);

} // namespace MrvTest
