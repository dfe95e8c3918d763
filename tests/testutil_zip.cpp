/*
 * Builds ZIP archives in memory for tests and patches or saves the resulting bytes. Entries
 * collect in the builder until build() walks them twice: the first pass writes local headers with
 * their data and remembers payloads and offsets, the second writes the central directory from
 * those by the same index, and the end record follows. Overrides replace only what is written into
 * a field, so the real positions still reach the caller through the layout.
 */
#include "testutil_zip.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <zlib.h>

namespace MrvTest {

namespace {
constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;
constexpr quint16 kVersion = 20;
constexpr quint16 kDosTime = (12 << 11) | (30 << 5); // 12:30:00
// Years since 1980 sit from bit 9 up, the month in bits 5 to 8, the day in the low five. Fixed
// stamps keep the bytes of equal input equal from run to run.
constexpr quint16 kDosDate = ((2020 - 1980) << 9) | (6 << 5) | 15; // 2020-06-15

void le16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

// Low half first: kLocalSig goes out as 50 4b 03 04.
void le32(QByteArray &b, quint32 v)
{
    le16(b, quint16(v & 0xffff));
    le16(b, quint16(v >> 16));
}
} // namespace

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream s{};
    // Negative window bits make zlib leave out its header and checksum, which ZIP data must not
    // carry.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so the single Z_FINISH call below has room to
    // complete; the buffer is then cut to total_out.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

int ZipBuilder::add(const QByteArray &name, const QByteArray &data, int method)
{
    ZipBuildEntry e;
    e.name = name;
    e.data = data;
    e.method = data.isEmpty() ? ZipStored : method; // as zip tools write empty files and folders
    m_entries.push_back(e);
    return int(m_entries.size()) - 1;
}

QByteArray ZipBuilder::build(ZipLayout *layout) const
{
    QByteArray out;
    ZipLayout where;
    QVector<QByteArray> payloads;
    QVector<quint32> offsets;
    for (const ZipBuildEntry &e : m_entries) {
        QByteArray payload;
        // An explicit payload wins over the method and is written untouched, even for an entry
        // marked deflated.
        if (e.payload)
            payload = *e.payload;
        else if (e.method == ZipDeflated && !e.data.isEmpty())
            payload = rawDeflate(e.data);
        else
            payload = e.data;
        payloads.append(payload);
        // The checksum covers the uncompressed data, so a replaced payload does not change it.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()),
                                          uInt(e.data.size())));
        const quint32 csize = e.compressedSize.value_or(quint32(payload.size()));
        const quint32 usize = e.uncompressedSize.value_or(quint32(e.data.size()));
        if (!e.writeLocal) {
            where.localOffsets.append(-1);
            // The placeholder keeps offsets aligned with m_entries; the central record points to 0
            // unless localOffset is set.
            offsets.append(0);
            continue;
        }
        where.localOffsets.append(out.size());
        // With a 30-byte header, a first entry with a 5-byte name and 10 stored bytes puts the
        // second at 45.
        offsets.append(quint32(out.size()));
        const QByteArray name = e.localName.value_or(e.name);
        le32(out, kLocalSig);
        le16(out, kVersion);
        le16(out, e.flags);
        le16(out, e.localMethod.value_or(quint16(e.method)));
        le16(out, kDosTime);
        le16(out, kDosDate);
        le32(out, crc);
        le32(out, csize);
        le32(out, usize);
        le16(out, quint16(name.size()));
        le16(out, 0);
        out.append(name);
        out.append(payload);
    }
    where.centralStart = out.size();
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const ZipBuildEntry &e = m_entries[i];
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()),
                                          uInt(e.data.size())));
        where.centralOffsets.append(out.size());
        le32(out, kCentralSig);
        le16(out, kVersion);
        le16(out, kVersion);
        le16(out, e.flags);
        le16(out, quint16(e.method));
        le16(out, kDosTime);
        le16(out, kDosDate);
        le32(out, crc);
        le32(out, e.compressedSize.value_or(quint32(payloads[i].size())));
        le32(out, e.uncompressedSize.value_or(quint32(e.data.size())));
        le16(out, quint16(e.name.size()));
        le16(out, 0); // extra
        le16(out, 0); // comment
        le16(out, 0); // disk
        le16(out, 0); // internal attributes
        le32(out, e.name.endsWith('/') ? 0x10u : 0x20u);
        le32(out, e.localOffset.value_or(offsets[i]));
        out.append(e.name);
    }
    // Measured before the end record is appended, or that record would count as directory.
    const int centralBytes = out.size() - where.centralStart;
    where.endRecordOffset = out.size();
    const quint16 count = entryCount.value_or(quint16(m_entries.size()));
    le32(out, kEndSig);
    le16(out, diskNumber);
    le16(out, diskNumber);
    // Falls back to count: entryCount 5 alone gives 5 and 5, with entriesOnDisk 2 it gives 2 and
    // 5.
    le16(out, entriesOnDisk.value_or(count));
    le16(out, count);
    le32(out, this->centralSize.value_or(quint32(centralBytes)));
    le32(out, centralOffset.value_or(quint32(where.centralStart)));
    le16(out, quint16(comment.size()));
    out.append(comment);
    if (layout)
        *layout = where;
    return out;
}

void putLe16(QByteArray &bytes, int pos, quint16 v)
{
    bytes[pos] = char(v & 0xff);
    bytes[pos + 1] = char(v >> 8);
}

void putLe32(QByteArray &bytes, int pos, quint32 v)
{
    putLe16(bytes, pos, quint16(v & 0xffff));
    putLe16(bytes, pos + 2, quint16(v >> 16));
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed or short write also yields false, as the returned length then differs.
    return f.write(bytes) == bytes.size();
}

QByteArray pngBytes(int width, int height, quint32 argb)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Sets the raw pixel value, so the alpha byte of argb is kept.
    image.fill(argb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace MrvTest
