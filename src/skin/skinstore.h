#pragma once
// The process-wide holder of the loaded skin: archive entries, the skin directory,
// decoded images, and the style and font tables of style.json.
#include "base/gbk.h"
#include "base/limits.h"
#include "skin/stylerecords.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Json { class Value; }

namespace MrvQtLib {

// Density variants follow Qt's naming rule: "name@2x.png" beside "name.png" holds the
// same picture with twice the pixels. These are the factors looked for, up to
// Limits::kMaxVariantFactor.
inline constexpr qreal kVariantFactors[] = {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, Limits::kMaxVariantFactor};
using Limits::kVariantCacheBytes;

struct SkinEntry {
    // Exactly `size` bytes, not terminated. The entries of one archive load share
    // one block of memory, which lives as long as any of them.
    std::shared_ptr<const char> data;
    int size = 0;
    SkinEncoding encoding = SkinEncoding::Gbk; // what its archive's own style.json declares
};

class SkinStore {
public:
    static SkinStore &instance();

    bool loadSkinArchive(const QString &fileName);
    bool loadSkinArchiveFromMemory(const void *data, qint64 size);
    bool loadSkinDirectory(const QString &dir);

    // Archive entries only; the skin directory is the caller's business. The name is
    // lower-cased and its backslashes become slashes; a name with non-ASCII letters is
    // also tried as its UTF-8 bytes. Outputs may be null; untouched on a miss.
    bool findFile(const QString &name, const char **data, int *size) const;
    QString skinDirectory() const;
    // The encoding of the texts of the page file `name`: the one its archive's own
    // style.json declares when the archive holds it, else the skin directory's.
    SkinEncoding textEncoding(const QString &name) const;
    // Owned by the store; never delete. Null when no source has the image, or when it
    // cannot be decoded, holds more than 256 MiB of pixels or would take the decoded
    // images past their budget; such a failure is remembered until the next skin
    // load, so it is not decoded again at every paint. Also null, but tried again
    // later, when this paint has decoded its share of pixels already (see
    // setRepaintRequest).
    QImage *findImage(const QString &name);
    // The picture of `name` for a device of `ratio` device pixels per logical one: at a
    // ratio above 1 the best density variant (the smallest factor at or above the ratio,
    // else the largest) with its devicePixelRatio set to its factor, else the 1x image
    // (ratio 1). Null when the 1x image is missing: a variant without a base image is
    // never drawn, since its logical size would be unknown. A variant whose size is not
    // its factor times the base size (to a pixel) is not used.
    QImage findImageForRatio(const QString &name, qreal ratio);
    // "images/a.png", 2 -> "images/a@2x.png" (the factor goes before the extension).
    static QString variantName(const QString &name, qreal factor);
    // The reverse: true with the base name and factor when `name` names a variant.
    static bool splitVariantName(const QString &name, QString *baseName, qreal *factor);
    // Whether `variant` is `factor` times `base` in both directions, to within a pixel.
    static bool variantSizeFits(const QSize &base, const QSize &variant, qreal factor);

    bool findStyle(const QString &name, StyleRecord &out) const;
    bool findFont(const QString &name, FontRecord &out) const;
    void createBuiltinImages();
    void releaseSkin();

    // Filled by the style.json parser; first definition of a name wins.
    QHash<QString, StyleRecord> &styleTable() { return m_styles; }
    QHash<QString, FontRecord> &fontTable() { return m_fonts; }

    // Number of image decode attempts so far (for tests and benchmarks).
    int decodeCount() const { return m_decodes; }
    // Pixel bytes the decoded skin images hold, their density variants (and the built-in
    // ones drawn for a high-density device) included; the 1x built-in ones not counted.
    qint64 decodedImageBytes() const { return m_imageBytes + m_variants.totalCost(); }

    // Called once the event loop has run after a paint that left images out for
    // its decode budget, so that the windows paint again with them.
    using RepaintRequest = void (*)();
    void setRepaintRequest(RepaintRequest request) { m_repaintRequest = request; }

    ~SkinStore();

private:
    SkinStore();
    SkinStore(const SkinStore &) = delete;
    SkinStore &operator=(const SkinStore &) = delete;
    class Private;
    friend class Private;
    using SizeCheck = std::function<bool(const QSize &)>;
    QImage decodeImage(const QString &name, const SizeCheck &accept = SizeCheck());
    const QVector<qreal> &variantFactors(const QString &name);
    void dropVariants();

    const SkinEntry *entry(const QString &name) const;

    std::map<std::string, SkinEntry> m_entries;
    QString m_skinDir;
    SkinEncoding m_dirEncoding = SkinEncoding::Gbk; // declared by the directory's style.json
    QHash<QString, QImage *> m_images;
    // Density variants: the factors found for a name (probed once per skin load), and
    // the decoded variants by name and factor in hundredths.
    QHash<QString, QVector<qreal>> m_variantFactors;
    QCache<QPair<QString, int>, QImage> m_variants{kVariantCacheBytes};
    QSet<QPair<QString, int>> m_failedVariants;
    // Looked up by name only (never walked in order): hashed.
    QHash<QString, StyleRecord> m_styles;
    QHash<QString, FontRecord> m_fonts;
    // Names whose decode failed; not decoded again until the next skin load.
    QSet<QString> m_failedImages;
    int m_decodes = 0;
    qint64 m_imageBytes = 0;   // decoded skin images, against their budget
    qint64 m_turnPixels = 0;   // decoded since the event loop last ran
    bool m_turnTimerPending = false;
    bool m_deferredImages = false;
    RepaintRequest m_repaintRequest = nullptr;
};

// Start-of-scan markers of JPEG data (0 for anything else); a progressive JPEG of
// more than Limits::kMaxJpegScans is not decoded.
int jpegScanCount(const QByteArray &data);

// Parses the "style" array of style.json into the store's tables (always true).
bool parseStyleDefinitions(const Json::Value &styleArray);

} // namespace MrvQtLib
