/*
 * Finds the page files of a skin, whether it is a folder or a ZIP archive. listPageFiles walks a
 * folder and filters it through isSkinPath, or takes an archive's names from listArchiveEntries,
 * which reads only the directory at the archive's end and unpacks nothing. Both ways end in one
 * sorted list of names relative to the skin.
 */
#include "skinfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace MrvView {

namespace {

constexpr char StyleFile[] = "style.json";
constexpr char PageSuffix[] = ".json";

// The few fixed parts of the ZIP format that listing names needs.
constexpr quint32 EndOfDirectorySignature = 0x06054b50;
constexpr quint32 DirectoryEntrySignature = 0x02014b50;
constexpr int EndOfDirectorySize = 22;
constexpr int MaxArchiveComment = 0xffff;
constexpr int DirectoryEntrySize = 46;

// The bytes 50 4b 05 06 give 0x06054b50 on a host of either byte order. Each byte is widened
// before its shift, so the top one cannot overflow a signed int. The caller makes sure that four
// bytes are there.
quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

} // namespace

bool listArchiveEntries(const QString &archive, QStringList &out)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // The end record is followed only by a comment of at most 65535 bytes, so the last 65557 bytes
    // are enough to find it.
    const qint64 tail = qMin<qint64>(size, EndOfDirectorySize + MaxArchiveComment);
    if (tail < EndOfDirectorySize || !file.seek(size - tail))
        return false;
    const QByteArray end = file.read(tail);
    const auto *e = reinterpret_cast<const uchar *>(end.constData());
    int at = -1;
    // Starting 22 bytes before the end keeps every field read below inside the buffer; without a
    // comment the first try matches.
    for (int i = end.size() - EndOfDirectorySize; i >= 0; --i) {
        if (le32(e + i) == EndOfDirectorySignature) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const int count = le16(e + at + 10);
    const quint32 dirSize = le32(e + at + 12);
    const quint32 dirOffset = le32(e + at + 16);
    // Added in 64 bits, since in 32 bits 0xffffffff + 2 would wrap to 1 and pass.
    if (qint64(dirOffset) + dirSize > size || !file.seek(dirOffset))
        return false;
    const QByteArray dir = file.read(dirSize);
    const auto *d = reinterpret_cast<const uchar *>(dir.constData());
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        // Compares with the bytes really read, so a short read ends here too. Names found before a
        // failure stay in `out`.
        if (pos + DirectoryEntrySize > dir.size() || le32(d + pos) != DirectoryEntrySignature)
            return false;
        const quint32 uncompressed = le32(d + pos + 24);
        const int nameLength = le16(d + pos + 28);
        const int extraLength = le16(d + pos + 30);
        const int commentLength = le16(d + pos + 32);
        if (pos + DirectoryEntrySize + nameLength > dir.size())
            return false;
        const QString name = QString::fromUtf8(dir.constData() + pos + DirectoryEntrySize, nameLength);
        if (uncompressed != 0 && !name.endsWith(QLatin1Char('/')))
            out << name;
        // The three variable parts follow the fixed 46 bytes: a 9-byte name with no extra data or
        // comment advances by 55.
        pos += DirectoryEntrySize + nameLength + extraLength + commentLength;
    }
    return true;
}

bool isSkinPath(const QString &relativePath)
{
    // Every part counts, so a file inside ".git" is refused for its folder's name.
    for (const QString &part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char('~')))
            return false;
    }
    return true;
}

bool listPageFiles(const QString &skin, QStringList &out, QString &error)
{
    const QFileInfo info(skin);
    if (!info.exists()) {
        error = QStringLiteral("skin not found: '%1'").arg(skin);
        return false;
    }
    out.clear();
    if (info.isDir()) {
        const QDir root(info.absoluteFilePath());
        QDirIterator it(root.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = root.relativeFilePath(it.next());
            // The whole relative path is compared, so "sub/style.json" is still a page.
            if (isSkinPath(rel) && rel.endsWith(QLatin1String(PageSuffix)) && rel != QLatin1String(StyleFile))
                out << rel;
        }
    } else {
        QStringList entries;
        if (!listArchiveEntries(info.absoluteFilePath(), entries)) {
            error = QStringLiteral("cannot list the pages of '%1': not a readable ZIP archive").arg(skin);
            return false;
        }
        // The library keeps the first of two entries whose names differ only in case.
        QSet<QString> seen;
        for (const QString &e : qAsConst(entries)) {
            // Of "Main.json" and "main.JSON" the first is listed, in its own spelling. The suffix
            // and style tests ignore case here, unlike those for a folder.
            const QString key = e.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            if (key.endsWith(QLatin1String(PageSuffix)) && key != QLatin1String(StyleFile))
                out << e;
        }
    }
    out.sort();
    return true;
}

} // namespace MrvView
