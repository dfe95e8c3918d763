#include "skin/skinstore.h"
#include "core/jsonutil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <cstring>

namespace MrvQtLib {

namespace {

// Separator appended to the skin directory. Skins name files with "\" or "/";
// where "\" is no separator it is folded to "/" when a path on disk is formed.
#ifdef Q_OS_WIN
constexpr char kDirSeparator = '\\';
#else
constexpr char kDirSeparator = '/';
#endif

constexpr int kBuiltinImageSize = 16;
constexpr QRgb kBuiltinPenColor = 0xffcccccc;
constexpr int kBuiltinRectOrigin = 1;
constexpr int kBuiltinRectSize = 14;
constexpr qreal kBuiltinDotCentre = 8.0;
constexpr qreal kBuiltinDotRadius = 4.0;

// Qt 5 has no allocation limit of its own for decoded images.
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;

QString diskPath(const QString &dir, const QString &name)
{
    QString path = dir + name;
#ifndef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return path;
}

bool isFileOnDisk(const QString &path)
{
    return QFileInfo(path).isFile();
}

// One decode attempt: the declared size is checked before any pixels are allocated.
QImage decodeWithCap(QImageReader &reader)
{
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) * 4 > kMaxImageBytes)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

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

// style.json text runs up to the first NUL or the end of its bytes; the root must
// be an object holding "style".
static bool parseStyleSheet(const char *data, qint64 size)
{
    if (!data || size <= 0)
        return false;
    const void *nul = std::memchr(data, 0, size_t(size));
    const char *end = nul ? static_cast<const char *>(nul) : data + size;
    Json::Value root;
    if (!parseJson(data, end, root))
        return false;
    if (!root.isObject())
        return false;
    static const char kStyleKey[] = "style";
    const Json::Value *style = root.find(kStyleKey, kStyleKey + sizeof(kStyleKey) - 1);
    if (!style)
        return false;
    parseStyleDefinitions(*style);
    return true;
}

bool SkinStore::loadSkinArchive(const QString &fileName)
{
    Q_UNUSED(fileName);
    return false;
}

bool SkinStore::loadSkinArchiveFromMemory(const void *data, qint64 size)
{
    Q_UNUSED(data);
    Q_UNUSED(size);
    return false;
}

bool SkinStore::loadSkinDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    m_failedImages.clear(); // a new source may hold images that failed before
    m_skinDir = dir;
    if (!m_skinDir.endsWith(QLatin1Char(kDirSeparator)))
        m_skinDir += QLatin1Char(kDirSeparator);

    QFile file(diskPath(m_skinDir, QStringLiteral("style.json")));
    const QFileInfo info(file);
    if (!info.isFile() || info.size() <= 0)
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    return parseStyleSheet(bytes.constData(), bytes.size());
}

bool SkinStore::findFile(const QString &name, const char **data, int *size) const
{
    QString folded = name.toLower();
    folded.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray key = folded.toLatin1();
    auto it = m_entries.find(std::string(key.constData(), size_t(key.size())));
    if (it == m_entries.end())
        return false;
    if (data)
        *data = it->second.data.get();
    if (size)
        *size = it->second.size;
    return true;
}

QString SkinStore::skinDirectory() const
{
    return m_skinDir;
}

QImage *SkinStore::findImage(const QString &name)
{
    auto cached = m_images.constFind(name);
    if (cached != m_images.constEnd())
        return cached.value();
    if (name.isEmpty() || m_failedImages.contains(name))
        return nullptr;

    const char *bytes = nullptr;
    int size = 0;
    if (findFile(name, &bytes, &size)) {
        ++m_decodes;
        QByteArray raw = QByteArray::fromRawData(bytes, size);
        QBuffer buffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QImage image = decodeWithCap(reader);
        if (!image.isNull() && image.width() != 0) {
            QImage *kept = new QImage(image);
            m_images.insert(name, kept);
            return kept;
        }
        m_failedImages.insert(name);
    }

    QString path = diskPath(m_skinDir, name);
    if (!isFileOnDisk(path)) {
        path = diskPath(m_skinDir + QStringLiteral("images/"), name);
        if (!isFileOnDisk(path))
            return nullptr;
    }
    ++m_decodes;
    QImageReader reader(path);
    const QImage image = decodeWithCap(reader);
    if (image.isNull() || image.width() == 0) {
        // Callers draw nothing for null; remembering it spares a decode per paint.
        m_failedImages.insert(name);
        return nullptr;
    }
    m_failedImages.remove(name);
    QImage *kept = new QImage(image);
    m_images.insert(name, kept);
    return kept;
}

bool SkinStore::findStyle(const QString &name, StyleRecord &out) const
{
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
    auto it = m_fonts.constFind(name);
    if (it == m_fonts.constEnd())
        return false;
    out = it.value();
    return true;
}

void SkinStore::createBuiltinImages()
{
    enum Kind { Unselect, Selected, Uncheck, Checked };
    const struct {
        const char *name;
        Kind kind;
    } builtins[] = {
        {"IDB_UNSELECT", Unselect},
        {"IDB_SELECTED", Selected},
        {"IDB_UNCHECK", Uncheck},
        {"IDB_CHECKED", Checked},
    };
    const QRect rect(kBuiltinRectOrigin, kBuiltinRectOrigin, kBuiltinRectSize, kBuiltinRectSize);
    const QColor penColor = QColor::fromRgba(kBuiltinPenColor);
    for (const auto &b : builtins) {
        const QString name = QString::fromLatin1(b.name);
        // Pointers to images already handed out must stay valid.
        if (m_images.contains(name))
            continue;
        auto *image = new QImage(kBuiltinImageSize, kBuiltinImageSize, QImage::Format_ARGB32);
        image->fill(0);
        {
            QPainter p(image);
            p.setPen(QPen(penColor, 1));
            switch (b.kind) {
            case Unselect:
                p.setRenderHint(QPainter::Antialiasing, true);
                p.drawEllipse(rect);
                break;
            case Selected:
                p.setRenderHint(QPainter::Antialiasing, true);
                p.drawEllipse(rect);
                p.setBrush(QBrush(penColor, Qt::SolidPattern));
                p.drawEllipse(QPointF(kBuiltinDotCentre, kBuiltinDotCentre), kBuiltinDotRadius,
                              kBuiltinDotRadius);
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
        }
        m_images.insert(name, image);
    }
}

void SkinStore::releaseSkin()
{
    const QString keep = QStringLiteral("IDB_");
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key().contains(keep)) {
            ++it;
        } else {
            delete it.value();
            it = m_images.erase(it);
        }
    }
    m_failedImages.clear();
    m_styles.clear();
    m_fonts.clear();
}

} // namespace MrvQtLib
