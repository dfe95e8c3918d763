#include "base/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#  include <windows.h>
#  include <vector>
#elif defined(__linux__)
#  include <sys/mman.h>
#  include <cstdint>
#  include <unistd.h>
#  include <vector>
#endif

namespace MrvQtLib {

namespace {
constexpr int kInitialPathBuffer = 512;
constexpr int kMaxPathBuffer = 1 << 16;

bool isSeparator(QChar c)
{
#ifdef _WIN32
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}
} // namespace

QString executablePath()
{
#ifdef _WIN32
    // Grow the buffer until the whole path fits: GetModuleFileNameW truncates silently.
    for (int size = kInitialPathBuffer; size <= kMaxPathBuffer; size *= 2) {
        std::vector<wchar_t> buffer(size, 0);
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(size));
        if (n == 0)
            return QString();
        if (n < DWORD(size))
            return QString::fromWCharArray(buffer.data(), int(n));
    }
    return QString();
#elif defined(__linux__)
    for (int size = kInitialPathBuffer; size <= kMaxPathBuffer; size *= 2) {
        std::vector<char> buffer(size, 0);
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), size_t(size));
        if (n < 0)
            break;
        if (n < size)
            return QString::fromUtf8(buffer.data(), int(n));
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#else
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
#endif
}

QString localPath(const QString &path)
{
#ifdef _WIN32
    return path;
#else
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
#endif
}

QString withTrailingSeparator(const QString &dir)
{
    if (dir.isEmpty() || isSeparator(dir.back()))
        return dir;
    return dir + QLatin1Char(kDirSeparator);
}

QString joinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return localPath(name);
    return withTrailingSeparator(localPath(dir)) + localPath(name);
}

#if defined(__linux__)
namespace {
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif
constexpr std::size_t kHugePage = std::size_t(2) << 20;
} // namespace
#endif

void *reserveBlock(std::size_t size)
{
#if defined(__linux__)
    if (size == 0)
        return nullptr;
    if (size < kHugePage) {
        void *block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    // Where the block spans whole 2 MiB pages, they may be huge pages: one fault and
    // one page-table entry each instead of 512 (a hint; without transparent huge
    // pages nothing changes). The block's bytes stay exactly what was asked for.
    // Where free memory is fragmented, the kernel may compact it for a hinted
    // region first: a possible short stall, once per skin load, against 0.8 ms
    // saved on every 2 MiB loaded where it is not.
    const std::size_t span = size + kHugePage;
    void *raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = (aligned + size + page - 1) & ~std::uintptr_t(page - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (start + span > end)
        ::munmap(reinterpret_cast<void *>(end), start + span - end);
    void *block = reinterpret_cast<void *>(aligned);
    ::madvise(block, size, MADV_HUGEPAGE);
    return block;
#else
    (void)size;
    return nullptr;
#endif
}

void prefaultBlock(void *at, std::size_t size)
{
#if defined(__linux__)
    // The range is widened to whole pages; they lie inside the block.
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(at) & ~std::uintptr_t(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(at) + size;
    if (size > 0)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)at;
    (void)size;
#endif
}

void releaseBlock(void *block, std::size_t size)
{
#if defined(__linux__)
    if (block)
        ::munmap(block, size);
#else
    (void)block;
    (void)size;
#endif
}

namespace {
// Files from this size up get a block of their own (glibc's threshold for merging
// its small free blocks on a free is 64 KiB); smaller ones stay on the heap, where
// they cost less than the two system calls of a block.
constexpr qint64 kOwnBlockFileBytes = 64 * 1024;
} // namespace

FileBytes::FileBytes(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0 || info.size() > limit)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // One byte more than the file has tells a file that grew since it was looked at.
    const qint64 expected = info.size();
    const std::size_t room = std::size_t(expected) + 1;
    void *block = expected >= kOwnBlockFileBytes ? reserveBlock(room) : nullptr;
    if (block) {
        const qint64 n = file.read(static_cast<char *>(block), qint64(room));
        if (n > 0 && n <= expected) {
            m_block = block;
            m_blockSize = room;
            m_data = static_cast<const char *>(block);
            m_size = n;
            return;
        }
        if (n > 0)
            m_heap = QByteArray(static_cast<const char *>(block), int(n));
        releaseBlock(block, room);
        if (n <= 0)
            return;
    } else {
        m_heap = file.read(qint64(room));
    }
    // A file that grew is read on, to the limit and one byte past it.
    if (m_heap.size() > expected)
        m_heap += file.read(limit + 1 - m_heap.size());
    if (m_heap.isEmpty() || m_heap.size() > limit) {
        m_heap.clear();
        return;
    }
    m_data = m_heap.constData();
    m_size = m_heap.size();
}

FileBytes::~FileBytes()
{
    releaseBlock(m_block, m_blockSize);
}

} // namespace MrvQtLib
