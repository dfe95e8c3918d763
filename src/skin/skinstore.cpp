#include "skin/skinstore.h"
#include "base/jsonsplit.h"
#include "base/jsonutil.h"
#include "base/limits.h"
#include "base/platform.h"
#include "skin/lookuprecorder.h"
#include "skin/zipreader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MRV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MRV_ASAN 1
#endif
#endif
#ifdef MRV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace MrvQtLib {

namespace {
SkinLookupRecorder g_lookupRecorder = nullptr;
void *g_lookupContext = nullptr;

inline void noteLookup(SkinLookup kind, const QString &name)
{
    if (Q_UNLIKELY(g_lookupRecorder))
        g_lookupRecorder(g_lookupContext, kind, name);
}


constexpr int kBuiltinImageSize = 16;
constexpr QRgb kBuiltinPenColor = 0xffcccccc;
constexpr int kBuiltinRectOrigin = 1;
constexpr int kBuiltinRectSize = 14;
constexpr qreal kBuiltinDotCentre = 8.0;
constexpr qreal kBuiltinDotRadius = 4.0;

using Limits::kMaxDeflateRatio;
using Limits::kMaxImageBytes;
constexpr qint64 kBytesPerPixel = 4;
constexpr int kJpegStartOfScan = 0xda;

// Skins name files with "\\" or "/"; where "\\" is no separator it is read as "/".
QString diskPath(const QString &dir, const QString &name)
{
    return localPath(dir + name);
}

bool isFileOnDisk(const QString &path)
{
    return QFileInfo(path).isFile();
}

// One decode attempt: the declared size is checked before any pixels are allocated.
// JPEG data that runs from its start marker through its segments and scans to its
// end marker. Bytes after the end marker do not matter.
// `scans` counts the start-of-scan markers met on the way.
bool jpegComplete(const QByteArray &data, int &scans)
{
    scans = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qint64 n = data.size();
    if (n < 4 || p[0] != 0xff || p[1] != 0xd8)
        return false;
    qint64 i = 2;
    while (i + 1 < n) {
        if (p[i] != 0xff) {
            ++i; // entropy-coded data of a scan
            continue;
        }
        const unsigned char marker = p[i + 1];
        if (marker == 0xd9)
            return true;
        if (marker == 0xff) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2; // stuffed 0xff, TEM, restart markers: no length follows
            continue;
        }
        if (i + 3 >= n)
            return false;
        if (marker == kJpegStartOfScan)
            ++scans;
        const int length = (p[i + 2] << 8) | p[i + 3];
        if (length < 2)
            return false;
        i += 2 + length;
    }
    return false;
}

// libjpeg turns a cut file into a whole-looking image (it invents the missing end
// and paints the rest grey), so a JPEG is read only when its data is complete. It
// decodes the whole image once per scan, so a progressive JPEG of more scans than
// the limit is not read either (as djpeg -maxscans).
bool isRefusedJpeg(QImageReader &reader)
{
    if (reader.format() != "jpeg")
        return false;
    QIODevice *device = reader.device();
    if (!device || device->isSequential() || device->size() > kMaxImageBytes)
        return true;
    const qint64 pos = device->pos();
    if (!device->seek(0))
        return true;
    const QByteArray data = device->read(device->size());
    device->seek(pos);
    int scans = 0;
    return !jpegComplete(data, scans) || scans > Limits::kMaxJpegScans;
}

// The pixel bytes `size` declares; 0 when the format does not say.
qint64 declaredBytes(const QSize &size)
{
    return size.isValid() ? qint64(size.width()) * qint64(size.height()) * kBytesPerPixel : 0;
}

QImage decodeWithCap(QImageReader &reader)
{
    const QSize size = reader.size();
    if (declaredBytes(size) > kMaxImageBytes)
        return QImage();
    if (isRefusedJpeg(reader))
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

void setSkinLookupRecorder(SkinLookupRecorder recorder, void *context)
{
    g_lookupRecorder = recorder;
    g_lookupContext = context;
}

int jpegScanCount(const QByteArray &data)
{
    int scans = 0;
    jpegComplete(data, scans);
    return scans;
}

namespace {

enum BuiltinKind { Unselect, Selected, Uncheck, Checked };
const struct {
    const char *name;
    BuiltinKind kind;
} kBuiltins[] = {
    {"IDB_UNSELECT", Unselect},
    {"IDB_SELECTED", Selected},
    {"IDB_UNCHECK", Uncheck},
    {"IDB_CHECKED", Checked},
};

int builtinKind(const QString &name)
{
    for (const auto &b : kBuiltins) {
        if (name == QLatin1String(b.name))
            return b.kind;
    }
    return -1;
}

// A built-in image at `factor` times its 16 pixels (1: the image every skin has seen).
QImage drawBuiltin(BuiltinKind kind, int factor)
{
    QImage image(kBuiltinImageSize * factor, kBuiltinImageSize * factor, QImage::Format_ARGB32);
    image.fill(0);
    const QRect rect(kBuiltinRectOrigin, kBuiltinRectOrigin, kBuiltinRectSize, kBuiltinRectSize);
    const QColor penColor = QColor::fromRgba(kBuiltinPenColor);
    QPainter p(&image);
    if (factor != 1)
        p.scale(factor, factor);
    p.setPen(QPen(penColor, 1));
    switch (kind) {
    case Unselect:
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawEllipse(rect);
        break;
    case Selected:
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawEllipse(rect);
        p.setBrush(QBrush(penColor, Qt::SolidPattern));
        p.drawEllipse(QPointF(kBuiltinDotCentre, kBuiltinDotCentre), kBuiltinDotRadius, kBuiltinDotRadius);
        break;
    case Uncheck:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawRect(rect);
        break;
    case Checked: {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawRect(rect);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QPoint tick[] = {QPoint(4, 9), QPoint(8, 13), QPoint(14, 3)};
        p.drawPolyline(tick, 3);
        break;
    }
    }
    return image;
}

} // namespace

class SkinStore::Private {
public:
    static void readAllEntries(SkinStore &store, ZipReader *zip);
    static bool loadArchive(SkinStore &store, ZipReader *zip);
    enum class Budget { Fits, Never, NotNow };
    static Budget imageBudget(SkinStore &store, const QSize &declared);
    static QImage *decode(SkinStore &store, const QString &name, QImageReader &reader, bool *deferred);
    static void endPaintTurn(SkinStore &store);
};

// Whether an image of `declared` size may be decoded now: within what all decoded
// images may hold (else never, until the next skin load), and within what this
// paint may still decode (else at the next one).
SkinStore::Private::Budget SkinStore::Private::imageBudget(SkinStore &store, const QSize &declared)
{
    const qint64 bytes = declaredBytes(declared);
    const qint64 budget = Limits::budgetFromEnvironment(Limits::kImageBudgetVariable, Limits::kDefaultImageBudget);
    if (store.m_imageBytes + bytes > budget)
        return Budget::Never;
    if (store.m_turnPixels > 0 && store.m_turnPixels + bytes / kBytesPerPixel > Limits::kMaxDecodePixelsPerPaint)
        return Budget::NotNow;
    return Budget::Fits;
}

// The turn's pixel count starts again once the event loop has run; the windows are
// asked to repaint when an image was left out meanwhile.
void SkinStore::Private::endPaintTurn(SkinStore &store)
{
    store.m_turnPixels = 0;
    store.m_turnTimerPending = false;
    if (store.m_deferredImages) {
        store.m_deferredImages = false;
        if (store.m_repaintRequest)
            store.m_repaintRequest();
    }
}

QImage *SkinStore::Private::decode(SkinStore &store, const QString &name, QImageReader &reader, bool *deferred)
{
    *deferred = false;
    const Budget budget = imageBudget(store, reader.size());
    if (budget == Budget::NotNow) {
        *deferred = true;
        store.m_deferredImages = true;
        return nullptr;
    }
    ++store.m_decodes;
    if (budget == Budget::Never)
        return nullptr;
    const QImage image = decodeWithCap(reader);
    if (image.isNull() || image.width() == 0)
        return nullptr;
    // What the format did not declare is counted once decoded.
    const qint64 bytes = image.sizeInBytes();
    const qint64 total =
        Limits::budgetFromEnvironment(Limits::kImageBudgetVariable, Limits::kDefaultImageBudget);
    if (store.m_imageBytes + bytes > total)
        return nullptr;
    store.m_imageBytes += bytes;
    // A paint is what happens between two turns of the GUI thread's event loop;
    // without one to end the turn, nothing is held back.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        store.m_turnPixels += qint64(image.width()) * image.height();
        if (!store.m_turnTimerPending) {
            store.m_turnTimerPending = true;
            QTimer::singleShot(0, app, [&store] { endPaintTurn(store); });
        }
    }
    QImage *kept = new QImage(image);
    store.m_images.insert(name, kept);
    return kept;
}

SkinStore &SkinStore::instance()
{
    static SkinStore store;
    return store;
}

SkinStore::SkinStore() = default;

SkinStore::~SkinStore()
{
    releaseSkin();
    // At unload nothing can paint any more: the kept built-in images go too.
    qDeleteAll(m_images);
    m_images.clear();
}

// The top-level key of style.json that declares the skin's text encoding.
constexpr char kEncodingKey[] = "encoding";

// style.json text runs up to the first NUL or the end of its bytes; the root must
// be an object holding "style". Its records are read in the encoding it declares,
// which is stored in `declared` (GBK when the file cannot be read).
static bool parseStyleSheet(const char *data, qint64 size, SkinEncoding *declared = nullptr)
{
    if (declared)
        *declared = SkinEncoding::Gbk;
    if (!data || size <= 0)
        return false;
    const void *nul = std::memchr(data, 0, size_t(size));
    const char *end = nul ? static_cast<const char *>(nul) : data + size;
    // A large sheet's records are parsed on worker threads as well (a page's elements
    // are too); the tree is the one the one-piece parse gives.
    static const char kStyleKey[] = "style";
    Json::Value root;
    bool split = false;
    if (!parseJsonSplit(data, end, root, kStyleKey, JsonSplitOptions(), &split))
        return false;
    if (!root.isObject())
        return false;
    QString encodingName;
    readUtf8(root, kEncodingKey, encodingName);
    const SkinEncoding encoding = skinEncodingFromName(encodingName);
    if (declared)
        *declared = encoding;
    const Json::Value *style = root.find(kStyleKey, kStyleKey + sizeof(kStyleKey) - 1);
    if (!style)
        return false;
    const SkinTextScope scope(encoding);
    parseStyleDefinitions(*style);
    // A split parse implies an object root holding the array, so it always ends here.
    if (split)
        releaseOnWorker(std::move(root));
    return true;
}

// The encoding an archive's own style.json declares, also when an earlier archive's
// style.json is the one in force. Files without the key are not parsed for it.
static SkinEncoding declaredEncoding(const char *data, int size)
{
    const char *end = static_cast<const char *>(std::memchr(data, 0, size_t(size)));
    if (!end)
        end = data + size;
    const char *key = kEncodingKey;
    if (std::search(data, end, key, key + sizeof(kEncodingKey) - 1) == end)
        return SkinEncoding::Gbk;
    Json::Value root;
    QString name;
    if (parseJson(data, end, root))
        readUtf8(root, kEncodingKey, name);
    return skinEncodingFromName(name);
}

namespace {

// Entries start on this boundary, as blocks from new[] do.
constexpr std::size_t kEntryAlignment = 16;
// Below this a block comes from the heap; above, it is reserved from the system
// and its pages are taken in bulk (one call instead of a page fault per 4 KiB).
constexpr std::size_t kPrefaultMinimum = 64 * 1024;
// Pages are taken as far as the entry being written needs, up to this far ahead
// of its start (a larger entry takes the rest as it is written), and at least this
// much at a time. An entry that fails gives its room back to the next one, so a
// skin of damaged entries that declare large sizes never makes their declared
// bytes resident.
constexpr std::size_t kPrefaultAhead = 1024 * 1024;
constexpr std::size_t kPrefaultStep = 256 * 1024;
#ifdef MRV_ASAN
// Poisoned bytes after every entry, so that the sanitizer sees a read past an
// entry's end as it does for a buffer of its own.
constexpr std::size_t kEntryGap = 16;
#else
constexpr std::size_t kEntryGap = 0;
#endif

std::size_t slotSize(int size)
{
    return (std::size_t(size) + kEntryGap + kEntryAlignment - 1) & ~(kEntryAlignment - 1);
}

// One block of memory for the entries of one archive load: one allocation in
// place of one per entry, its pages taken in bulk.
class EntryBlock {
public:
    explicit EntryBlock(std::size_t size) : m_size(size)
    {
#ifndef MRV_ASAN
        if (size >= kPrefaultMinimum)
            m_data = static_cast<char *>(reserveBlock(size));
        m_mapped = m_data != nullptr;
#endif
        if (!m_data)
            m_data = new (std::nothrow) char[size];
        if (!m_data)
            m_size = 0;
#ifdef MRV_ASAN
        ASAN_POISON_MEMORY_REGION(m_data, m_size);
#endif
    }
    ~EntryBlock()
    {
        if (m_mapped) {
            releaseBlock(m_data, m_size);
        } else {
#ifdef MRV_ASAN
            ASAN_UNPOISON_MEMORY_REGION(m_data, m_size);
#endif
            delete[] m_data;
        }
    }
    EntryBlock(const EntryBlock &) = delete;
    EntryBlock &operator=(const EntryBlock &) = delete;

    // Room for an entry of `size` bytes, or null when the block has none left.
    char *take(int size)
    {
        const std::size_t slot = slotSize(size);
        if (slot > m_size - m_used)
            return nullptr;
        char *at = m_data + m_used;
        if (m_mapped) {
            const std::size_t wanted = m_used + std::min(slot, kPrefaultAhead);
            if (wanted > m_faulted) {
                const std::size_t end = std::min(m_size, std::max(wanted, m_faulted + kPrefaultStep));
                prefaultBlock(m_data + m_faulted, end - m_faulted);
                m_faulted = end;
            }
        }
        m_used += slot;
#ifdef MRV_ASAN
        ASAN_UNPOISON_MEMORY_REGION(at, std::size_t(size));
#endif
        return at;
    }

    // The room last taken, at `at`, is free again (its entry was not kept).
    void giveBack(char *at)
    {
        if (at < m_data || at > m_data + m_used)
            return;
#ifdef MRV_ASAN
        ASAN_POISON_MEMORY_REGION(at, std::size_t(m_data + m_used - at));
#endif
        m_used = std::size_t(at - m_data);
    }

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_used = 0;
    std::size_t m_faulted = 0; // pages taken up to here
    bool m_mapped = false;
};

} // namespace

// Copies every readable, non-empty entry into the entry table under its
// ASCII-lower-cased name with forward slashes; the first entry of a key wins.
// First the central directory says which entries are wanted and how much room
// they take, then they are inflated into one block of that size.
void SkinStore::Private::readAllEntries(SkinStore &store, ZipReader *zip)
{
    ZipEntryInfo info;
    if (getZipEntry(zip, -1, &info) != kZipOk)
        return;
    const int count = info.index;
    // All declared sizes together may not exceed what the whole archive could
    // expand to, nor the absolute budget of one load.
    const qint64 budget =
        std::min(zipArchiveSize(zip) * kMaxDeflateRatio,
                 Limits::budgetFromEnvironment(Limits::kLoadBudgetVariable, Limits::kDefaultLoadBudget));

    using EntryMap = std::map<std::string, SkinEntry>;
    struct Wanted {
        int index;
        int size;
        SkinEntry *target; // where it goes (already filled when the key was loaded before)
        bool firstOfKey;   // the first entry of a key new to the table: room in the block
        bool styleSheet;
    };
    std::vector<Wanted> wanted;
    // Keys new to the table get an empty entry at once, so that later entries of
    // the same key find it; the ones still empty at the end (every entry of the
    // key refused or damaged) are removed again, also when something throws.
    struct Placeholders {
        EntryMap &map;
        std::vector<EntryMap::iterator> keys;
        ~Placeholders()
        {
            for (const EntryMap::iterator &it : keys) {
                if (!it->second.data)
                    map.erase(it);
            }
        }
    } placeholders{store.m_entries, {}};

    qint64 room = 0; // the block: the first entries of new keys, as far as the budget goes
    for (int i = 0; i < count; ++i) {
        if (getZipEntry(zip, i, &info) != kZipOk)
            break; // the central directory ends here; later indexes cannot be reached
        const int size = info.uncompressedSize;
        const int packed = info.compressedSize;
        if (size <= 0 || packed < 0)
            continue;
        const qint64 producible = info.method == kZipMethodStored
                                      ? qint64(packed)
                                      : qint64(packed) * kMaxDeflateRatio;
        if (size > producible || qint64(size) > budget)
            continue;
        std::string key(info.name);
        for (char &c : key) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            else if (c == '\\')
                c = '/'; // archives made on Windows may store backslashes; lookups fold them to '/'
        }
        const bool styleSheet = key == "style.json";
        auto at = store.m_entries.lower_bound(key);
        const bool known = at != store.m_entries.end() && at->first == key;
        if (known && at->second.data && !styleSheet)
            continue; // loaded before: the earlier entry stays; no need to read this one
        if (!known) {
            at = store.m_entries.emplace_hint(at, std::move(key), SkinEntry());
            placeholders.keys.push_back(at);
            if (room + size <= budget)
                room += qint64(slotSize(size));
        }
        wanted.push_back({i, size, &at->second, !known, styleSheet});
    }

    std::shared_ptr<EntryBlock> block;
    if (room > 0)
        block = std::make_shared<EntryBlock>(std::size_t(room));

    qint64 spent = 0;
    // This archive's entries read their texts as its own style.json says.
    std::vector<SkinEntry *> added;
    SkinEncoding encoding = SkinEncoding::Gbk;
    bool sawStyleSheet = false; // this archive's first style.json decides
    for (const Wanted &w : wanted) {
        const bool isStyleSheet = !sawStyleSheet && w.styleSheet;
        const bool present = bool(w.target->data);
        if (present && !isStyleSheet)
            continue; // an earlier entry of the key was read; it stays
        if (qint64(w.size) > budget - spent)
            continue;
        // Not zero-filled: only an entry written completely is kept.
        char *out = w.firstOfKey && block ? block->take(w.size) : nullptr;
        std::shared_ptr<const char> own; // an entry that has no room in the block
        if (!out) {
            char *bytes = new (std::nothrow) char[size_t(w.size)];
            if (!bytes)
                continue;
            own.reset(bytes, std::default_delete<char[]>());
            out = bytes;
        }
        spent += w.size;
        // Entries that cannot be extracted completely are not kept: handing out
        // zeros or a cut file as the file's contents would pass damage on as data.
        if (unzipEntryToMemory(zip, w.index, out, w.size) != kZipOk) {
            if (!own)
                block->giveBack(out);
            continue;
        }
        if (isStyleSheet) {
            encoding = declaredEncoding(out, w.size);
            sawStyleSheet = true;
        }
        if (!present) {
            w.target->data = own ? std::move(own) : std::shared_ptr<const char>(block, out);
            w.target->size = w.size;
            added.push_back(w.target);
        }
    }
    for (SkinEntry *e : added)
        e->encoding = encoding;
}

bool SkinStore::Private::loadArchive(SkinStore &store, ZipReader *zip)
{
    if (!zip)
        return false;
    store.m_failedImages.clear(); // a new source may hold images that failed before
    endPaintTurn(store);
    store.dropVariants();
    readAllEntries(store, zip);
    closeZip(zip);
    auto it = store.m_entries.find(std::string("style.json"));
    if (it == store.m_entries.end())
        return false;
    return parseStyleSheet(it->second.data.get(), it->second.size);
}

bool SkinStore::loadSkinArchive(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    // The archive is read once, whole, and its entries inflated from that block:
    // no reads in chunks through the file reader's buffers. (Not mapped: a file
    // cut short while it is read would fault the host instead of failing.)
    // Regular files only: opening a FIFO or a device would wait for a writer.
    QFile file(fileName);
    if (QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly) && file.size() > 0) {
        const QByteArray bytes = file.readAll();
        if (bytes.size() == file.size())
            return Private::loadArchive(*this, openZipMemory(bytes.constData(), bytes.size(), nullptr));
    }
    // Where the file cannot be read whole, the file reader tells why it fails.
    // The file system's 8-bit encoding of the name (UTF-8 on Linux).
    const QByteArray local = QFile::encodeName(fileName);
    return Private::loadArchive(*this, openZipFile(local.constData(), nullptr));
}

bool SkinStore::loadSkinArchiveFromMemory(const void *data, qint64 size)
{
    if (!data || size <= 0)
        return false;
    return Private::loadArchive(*this, openZipMemory(data, size, nullptr));
}

bool SkinStore::loadSkinDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    m_failedImages.clear(); // a new source may hold images that failed before
    Private::endPaintTurn(*this);
    dropVariants();
    m_skinDir = dir;
    m_dirEncoding = SkinEncoding::Gbk; // until this directory's style.json says otherwise
    if (!m_skinDir.endsWith(QLatin1Char(kDirSeparator)))
        m_skinDir += QLatin1Char(kDirSeparator);

    const FileBytes bytes(diskPath(m_skinDir, QStringLiteral("style.json")), Limits::kMaxJsonFileBytes);
    if (bytes.isEmpty())
        return false;
    return parseStyleSheet(bytes.data(), int(bytes.size()), &m_dirEncoding);
}

const SkinEntry *SkinStore::entry(const QString &name) const
{
    QString folded = name.toLower();
    folded.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray key = folded.toLatin1();
    auto it = m_entries.find(std::string(key.constData(), size_t(key.size())));
    if (it == m_entries.end()) {
        // Archives made today store names as UTF-8: such a name cannot survive the
        // Latin-1 lookup, so it is tried once more as its UTF-8 bytes, folded like
        // the keys (ASCII letters only).
        bool ascii = true;
        for (const QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return nullptr;
        std::string utf8 = name.toUtf8().toStdString();
        for (char &c : utf8) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            else if (c == '\\')
                c = '/';
        }
        it = m_entries.find(utf8);
        if (it == m_entries.end())
            return nullptr;
    }
    return &it->second;
}

bool SkinStore::findFile(const QString &name, const char **data, int *size) const
{
    const SkinEntry *e = entry(name);
    if (!e)
        return false;
    if (data)
        *data = e->data.get();
    if (size)
        *size = e->size;
    return true;
}

SkinEncoding SkinStore::textEncoding(const QString &name) const
{
    const SkinEntry *e = entry(name);
    return e ? e->encoding : m_dirEncoding;
}

QString SkinStore::skinDirectory() const
{
    return m_skinDir;
}

QImage *SkinStore::findImage(const QString &name)
{
    noteLookup(SkinLookup::Image, name);
    auto cached = m_images.constFind(name);
    if (cached != m_images.constEnd())
        return cached.value();
    if (name.isEmpty() || m_failedImages.contains(name))
        return nullptr;

    const char *bytes = nullptr;
    int size = 0;
    bool deferred = false;
    if (findFile(name, &bytes, &size)) {
        QByteArray raw = QByteArray::fromRawData(bytes, size);
        QBuffer buffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (QImage *kept = Private::decode(*this, name, reader, &deferred))
            return kept;
        if (deferred)
            return nullptr; // tried again at the next paint
        m_failedImages.insert(name);
    }

    QString path = diskPath(m_skinDir, name);
    if (!isFileOnDisk(path)) {
        path = diskPath(m_skinDir + QStringLiteral("images/"), name);
        if (!isFileOnDisk(path))
            return nullptr;
    }
    QImageReader reader(path);
    QImage *kept = Private::decode(*this, name, reader, &deferred);
    if (!kept) {
        // Callers draw nothing for null; remembering it spares a decode per paint.
        if (!deferred)
            m_failedImages.insert(name);
        return nullptr;
    }
    m_failedImages.remove(name);
    return kept;
}

// One decode of a density variant: the archive entry first, then the skin directory
// and its images/ folder. Null when no source has a decodable image of that name, or
// (when `accept` is given and the file declares its size) one of a size it refuses.
// Variants are held by their own bounded cache, not by the 1x images' budget.
QImage SkinStore::decodeImage(const QString &name, const SizeCheck &accept)
{
    auto decode = [&](QImageReader &reader) {
        ++m_decodes;
        const QSize declared = reader.size();
        if (accept && declared.isValid() && !accept(declared))
            return QImage();
        const QImage image = decodeWithCap(reader);
        return image.width() == 0 ? QImage() : image;
    };
    const char *bytes = nullptr;
    int size = 0;
    if (findFile(name, &bytes, &size)) {
        QByteArray raw = QByteArray::fromRawData(bytes, size);
        QBuffer buffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QImage image = decode(reader);
        if (!image.isNull())
            return image;
    }
    QString path = diskPath(m_skinDir, name);
    if (!isFileOnDisk(path)) {
        path = diskPath(m_skinDir + QStringLiteral("images/"), name);
        if (!isFileOnDisk(path))
            return QImage();
    }
    QImageReader reader(path);
    return decode(reader);
}

namespace {

int factorKey(qreal factor)
{
    return qRound(factor * 100);
}

} // namespace

QString SkinStore::variantName(const QString &name, qreal factor)
{
    const QString suffix = QLatin1Char('@') + QString::number(factor) + QLatin1Char('x');
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1) // no extension (a leading dot names a hidden file, not an extension)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

bool SkinStore::splitVariantName(const QString &name, QString *baseName, qreal *factor)
{
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // "@<factor>x" ends the name or stands before its extension.
    auto splitAt = [&](int end) {
        if (end < 1 || name.at(end - 1).toLower() != QLatin1Char('x'))
            return false;
        const int at = name.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at <= slash + 1)
            return false; // nothing before the '@'
        bool ok = false;
        const qreal f = name.mid(at + 1, end - at - 2).toDouble(&ok);
        if (!ok || !(f > 1.0))
            return false;
        if (baseName)
            *baseName = name.left(at) + name.mid(end);
        if (factor)
            *factor = f;
        return true;
    };
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > slash + 1 && splitAt(dot)) || splitAt(name.size());
}

bool SkinStore::variantSizeFits(const QSize &base, const QSize &variant, qreal factor)
{
    return std::abs(variant.width() - base.width() * factor) < 1.0 &&
           std::abs(variant.height() - base.height() * factor) < 1.0;
}

// The factors of kVariantFactors that some source holds a file for, in rising order.
const QVector<qreal> &SkinStore::variantFactors(const QString &name)
{
    auto it = m_variantFactors.constFind(name);
    if (it != m_variantFactors.constEnd())
        return it.value();
    QVector<qreal> found;
    for (const qreal f : kVariantFactors) {
        const QString v = variantName(name, f);
        if (findFile(v, nullptr, nullptr) || isFileOnDisk(diskPath(m_skinDir, v)) ||
            isFileOnDisk(diskPath(m_skinDir + QStringLiteral("images/"), v)))
            found.append(f);
    }
    return m_variantFactors.insert(name, found).value();
}

QImage SkinStore::findImageForRatio(const QString &name, qreal ratio)
{
    const QImage *base = findImage(name);
    if (!base)
        return QImage();
    if (!(ratio > 1.0))
        return *base;
    const int builtin = builtinKind(name);
    if (builtin >= 0) {
        // Drawn, not read: at the whole factor that covers the ratio.
        const int factor = int(std::ceil(std::min(ratio, kVariantFactors[std::size(kVariantFactors) - 1])));
        const QPair<QString, int> key(name, factorKey(factor));
        if (const QImage *hit = m_variants.object(key))
            return *hit;
        QImage image = drawBuiltin(BuiltinKind(builtin), factor);
        image.setDevicePixelRatio(factor);
        m_variants.insert(key, new QImage(image), int(image.sizeInBytes()));
        return image;
    }
    const QVector<qreal> &factors = variantFactors(name);
    if (factors.isEmpty())
        return *base;
    // Preference: the smallest factor that covers the ratio, then the larger ones
    // below it from the top (downscaling loses less than upscaling).
    QVector<qreal> order;
    for (const qreal f : factors)
        if (f >= ratio)
            order.append(f);
    for (int i = factors.size() - 1; i >= 0; --i)
        if (factors[i] < ratio)
            order.append(factors[i]);
    for (const qreal f : order) {
        const QPair<QString, int> key(name, factorKey(f));
        if (const QImage *hit = m_variants.object(key))
            return *hit;
        if (m_failedVariants.contains(key))
            continue;
        const QSize baseSize = base->size();
        const auto fits = [&](const QSize &size) {
            return variantSizeFits(baseSize, size, f) && qint64(size.width()) * size.height() * 4 <= kVariantCacheBytes;
        };
        QImage image = decodeImage(variantName(name, f), fits);
        if (image.isNull() || !variantSizeFits(base->size(), image.size(), f) ||
            image.sizeInBytes() > kVariantCacheBytes) {
            m_failedVariants.insert(key);
            continue;
        }
        image.setDevicePixelRatio(f);
        m_variants.insert(key, new QImage(image), int(image.sizeInBytes()));
        return image;
    }
    return *base;
}

void SkinStore::dropVariants()
{
    m_variantFactors.clear();
    m_variants.clear();
    m_failedVariants.clear();
}

bool SkinStore::findStyle(const QString &name, StyleRecord &out) const
{
    noteLookup(SkinLookup::Style, name);
    if (name == QLatin1String("empty") || name == QLatin1String("emptyRect")) {
        out.valid = false;
        return true;
    }
    auto it = m_styles.constFind(name);
    if (it == m_styles.constEnd())
        return false;
    out = it.value();
    out.valid = true;
    return true;
}

bool SkinStore::findFont(const QString &name, FontRecord &out) const
{
    noteLookup(SkinLookup::Font, name);
    auto it = m_fonts.constFind(name);
    if (it == m_fonts.constEnd())
        return false;
    out = it.value();
    return true;
}

void SkinStore::createBuiltinImages()
{
    for (const auto &b : kBuiltins) {
        const QString name = QString::fromLatin1(b.name);
        // Pointers to images already handed out must stay valid.
        if (m_images.contains(name))
            continue;
        m_images.insert(name, new QImage(drawBuiltin(b.kind, 1)));
    }
}

void SkinStore::releaseSkin()
{
    const QString keep = QStringLiteral("IDB_");
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key().contains(keep)) {
            ++it;
        } else {
            m_imageBytes -= it.value()->sizeInBytes();
            delete it.value();
            it = m_images.erase(it);
        }
    }
    m_failedImages.clear();
    dropVariants();
    m_styles.clear();
    m_fonts.clear();
}

} // namespace MrvQtLib
