#pragma once
// The process-wide holder of the loaded skin: archive entries, the skin directory,
// decoded images, and the style and font tables of style.json.
#include "base/gbk.h"
#include "skin/stylerecords.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <string>

namespace Json { class Value; }

namespace MrvQtLib {

struct SkinEntry {
    std::unique_ptr<char[]> data; // exactly `size` bytes, not terminated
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
    bool findStyle(const QString &name, StyleRecord &out) const;
    bool findFont(const QString &name, FontRecord &out) const;
    void createBuiltinImages();
    void releaseSkin();

    // Filled by the style.json parser; first definition of a name wins.
    QMap<QString, StyleRecord> &styleTable() { return m_styles; }
    QMap<QString, FontRecord> &fontTable() { return m_fonts; }

    // Number of image decode attempts so far (for tests and benchmarks).
    int decodeCount() const { return m_decodes; }
    // Pixel bytes the decoded skin images hold (the built-in ones not counted).
    qint64 decodedImageBytes() const { return m_imageBytes; }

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

    const SkinEntry *entry(const QString &name) const;

    std::map<std::string, SkinEntry> m_entries;
    QString m_skinDir;
    SkinEncoding m_dirEncoding = SkinEncoding::Gbk; // declared by the directory's style.json
    QHash<QString, QImage *> m_images;
    QMap<QString, StyleRecord> m_styles;
    QMap<QString, FontRecord> m_fonts;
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
