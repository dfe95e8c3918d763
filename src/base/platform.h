#pragma once
// The one place where platform questions are answered: where the running
// executable lives and how directory paths and names from skins are joined.
// Names in skins and page files may use '\' or '/' as separator; on platforms
// where the backslash is no separator it is read as '/'.
#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstddef>

namespace MrvQtLib {

// Separator that the skin store appends to a skin directory.
#ifdef _WIN32
constexpr char kDirSeparator = '\\';
#else
constexpr char kDirSeparator = '/';
#endif

// Full path of the running executable (the host process), decoded as UTF-8;
// empty when the platform cannot tell.
QString executablePath();

// `path` with the separators of this platform ('\' becomes '/' where the
// backslash is no separator; unchanged on Windows).
QString localPath(const QString &path);

// `dir` ensured to end in a separator ('/' or, on Windows, '\'); empty stays empty.
QString withTrailingSeparator(const QString &dir);

// dir + name as a local path. An empty dir gives `name` alone; a separator is
// put between them when dir does not end in one.
QString joinPath(const QString &dir, const QString &name);

// Large blocks of memory whose pages can be made resident in bulk, in one system
// call, instead of by one page fault each as they are first written.
// reserveBlock gives `size` fresh, writable bytes whose pages come as they are
// written (on 2 MiB boundaries where the system may use huge pages), or null where
// the platform has no such blocks (the caller then allocates as usual).
// prefaultBlock makes the pages of [at, at + size) inside such a block resident
// now (nothing where the system cannot; they then come as they are written).
// releaseBlock frees a block with the size it was reserved with.
void *reserveBlock(std::size_t size);
void prefaultBlock(void *at, std::size_t size);
void releaseBlock(void *block, std::size_t size);

// The bytes of a regular file (a FIFO or a device would block or never end), never
// more than `limit` of them, even when the file grows while it is read; empty when
// the file is missing, not regular, empty, larger than the limit or unreadable.
// Large files are read into a block of their own (reserveBlock), not the heap: glibc
// merges every small block freed before it whenever a heap block that large is taken
// or freed, and a released JSON tree leaves tens of thousands of them (0.75 ms of a
// 2,000-record style.json load).
class FileBytes {
public:
    FileBytes(const QString &path, qint64 limit);
    ~FileBytes();
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    const char *data() const { return m_data; }
    qint64 size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

private:
    QByteArray m_heap;
    void *m_block = nullptr;
    std::size_t m_blockSize = 0;
    const char *m_data = nullptr;
    qint64 m_size = 0;
};

} // namespace MrvQtLib
