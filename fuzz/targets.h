#pragma once
// The body of every fuzz target, shared by the libFuzzer entry points (fuzz_*.cpp)
// and by the bad-input test, which replays each input the fuzzers ever crashed on.
// Include it from exactly one source file per program (it holds an explicit
// instantiation, see resetSkinStore).
#include "qtversion.h"
#include "api/pagebuilder.h"
#include "api/window.h"
#include "core/controlbase.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"
#include "skin/zipreader.h"
#include "../tests/testutil_zip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MrvQtLib {
// The entry table is private and nothing in the library empties it (a load only
// ever adds). An explicit instantiation is exempt from access checks, which lets
// the fuzzers reach it without a reset hook in the library.
std::map<std::string, SkinEntry> &fuzzEntryTable(SkinStore &store);
template <std::map<std::string, SkinEntry> SkinStore::*Member>
struct FuzzEntryAccess {
    friend std::map<std::string, SkinEntry> &fuzzEntryTable(SkinStore &store) { return store.*Member; }
};
template struct FuzzEntryAccess<&SkinStore::m_entries>;
} // namespace MrvQtLib

namespace MrvFuzz {

// Caps of the targets themselves, so that a slow but finite input is not a hang.
constexpr std::int64_t kMaxEntryOutput = 8 * 1024 * 1024;
constexpr int kMaxEntries = 4096;
constexpr int kChunk = 4096;
constexpr int kMaxWholeBuffer = 1 << 20;
constexpr int kCanvas = 48;
constexpr int kMaxPainted = 6;
constexpr int kRenderWidth = 320;
constexpr int kRenderHeight = 240;
constexpr int kMaxTouched = 16;

// Forgets all archive entries, decoded images (except the built-in ones), styles,
// fonts and remembered decode failures.
inline void resetSkinStore()
{
    MrvQtLib::SkinStore &store = MrvQtLib::SkinStore::instance();
    store.releaseSkin();
    MrvQtLib::fuzzEntryTable(store).clear();
}

inline void extractChunked(MrvQtLib::ZipReader *zip, int index)
{
    std::vector<unsigned char> chunk(kChunk);
    std::int64_t written = 0;
    MrvQtLib::ZipResult r = MrvQtLib::kZipMore;
    while (r == MrvQtLib::kZipMore && written < kMaxEntryOutput) {
        r = MrvQtLib::unzipEntryToMemory(zip, index, chunk.data(), kChunk);
        written += kChunk;
    }
}

// Open from memory, list every entry, extract each one whole into a buffer of its
// declared size and again in small chunks, walk back and out of range.
inline void runZipReader(const std::uint8_t *data, std::size_t size)
{
    using namespace MrvQtLib;
    ZipReader *zip = openZipMemory(data, std::int64_t(size));
    if (!zip)
        return;
    ZipEntryInfo info;
    if (getZipEntry(zip, -1, &info) == kZipOk) {
        const int count = info.index;
        for (int i = 0; i < count && i < kMaxEntries; ++i) {
            if (getZipEntry(zip, i, &info) != kZipOk)
                break;
            if (info.uncompressedSize >= 0 && info.uncompressedSize <= kMaxWholeBuffer) {
                std::vector<unsigned char> whole(std::size_t(info.uncompressedSize) + 1);
                unzipEntryToMemory(zip, i, whole.data(), info.uncompressedSize);
                unzipEntryToMemory(zip, i, whole.data(), 1); // continue past the declared end
            }
            extractChunked(zip, i);
            unzipEntryToMemory(zip, i, nullptr, 0);
        }
        getZipEntry(zip, count, &info);
        getZipEntry(zip, -2, &info);
        if (count > 0) {
            getZipEntry(zip, count - 1, &info);
            getZipEntry(zip, 0, &info); // a walk back restarts at the first record
            extractChunked(zip, count - 1);
        }
    }
    closeZip(zip);
}

// The skin store's archive load from memory, then the usual lookups.
inline void runSkinArchive(const std::uint8_t *data, std::size_t size)
{
    using namespace MrvQtLib;
    SkinStore &store = SkinStore::instance();
    store.loadSkinArchiveFromMemory(data, qint64(size));
    const char *bytes = nullptr;
    int length = 0;
    store.findFile(QStringLiteral("style.json"), &bytes, &length);
    store.findFile(QStringLiteral("Pages\\Main.json"), &bytes, &length);
    StyleRecord style;
    FontRecord font;
    for (const QString &name : store.styleTable().keys().mid(0, kMaxPainted))
        store.findStyle(name, style);
    for (const QString &name : store.fontTable().keys().mid(0, kMaxPainted))
        store.findFont(name, font);
    resetSkinStore();
}

// style.json text parsed into records, and the first few records painted, since
// hostile numbers (radii, pen widths, margins, sizes) reach the painter unchanged.
inline void runStyleJson(const std::uint8_t *data, std::size_t size)
{
    using namespace MrvQtLib;
    const char *begin = reinterpret_cast<const char *>(data);
    const void *nul = std::memchr(begin, 0, size);
    const char *end = nul ? static_cast<const char *>(nul) : begin + size;
    Json::Value root;
    if (!parseJson(begin, end, root))
        return;
    const Json::Value *style = jsonMember(root, "style");
    if (!style)
        return;
    parseStyleDefinitions(*style);
    SkinStore &store = SkinStore::instance();
    QImage canvas(kCanvas, kCanvas, QImage::Format_ARGB32);
    canvas.fill(0);
    {
        QPainter p(&canvas);
        int painted = 0;
        for (auto it = store.styleTable().cbegin(); it != store.styleTable().cend() && painted < kMaxPainted;
             ++it, ++painted)
            StylePainter::drawStyle(&p, it.value(), 2, 2, kCanvas - 4, kCanvas - 4);
        painted = 0;
        for (auto it = store.fontTable().cbegin(); it != store.fontTable().cend() && painted < kMaxPainted;
             ++it, ++painted) {
            StylePainter::drawText(&p, QStringLiteral("Fuzz"), it.value(), QRect(0, 0, kCanvas, kCanvas));
            StylePainter::textSize(it.value(), QStringLiteral("Fuzz"));
        }
    }
    resetSkinStore();
}

// The mouse enters, presses, releases and leaves a few controls, so that the
// looks of every visual state are painted and the click handlers run.
inline void touchControls(QWidget *window)
{
    QList<QPointer<QWidget>> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (MrvQtLib::controlOf(w) && controls.size() < kMaxTouched)
            controls << w;
    }
    for (const QPointer<QWidget> &w : controls) {
        if (!w)
            continue;
        const QPointF c = QRectF(w->rect()).center();
        auto send = [&w](QEvent *event) {
            if (w) // a handler may have deleted it
                QCoreApplication::sendEvent(w, event);
        };
        QEvent enter(QEvent::Enter);
        send(&enter);
        QMouseEvent move = MrvTest::mouseEvent(QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton);
        send(&move);
        QMouseEvent press = MrvTest::mouseEvent(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
        send(&press);
        QMouseEvent release = MrvTest::mouseEvent(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
        send(&release);
        QEvent leave(QEvent::Leave);
        send(&leave);
    }
}

// Page text built into a page window (a skin should be loaded), painted into a
// small image so that every control's paint runs, the mouse run over a few
// controls, painted again, and deleted.
inline void runPage(const std::uint8_t *data, std::size_t size)
{
    using namespace MrvQtLib;
    const char *begin = reinterpret_cast<const char *>(data);
    {
        std::unique_ptr<MrvQWindow> window(new MrvQWindow(nullptr));
        if (buildPageFromText(window.get(), begin, begin + size)) {
            QImage image(kRenderWidth, kRenderHeight, QImage::Format_ARGB32_Premultiplied);
            image.fill(0);
            window->render(&image);
            touchControls(window.get());
            window->render(&image);
        }
    }
    // Objects handed to deleteLater go now, not at the end of the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Page text built into a page window that is shown: the window's backing store
// is made at the page's size and every visible control paints through Qt's own
// widget painting (sibling recursion included), which rendering into a small
// image never reaches. Then the mouse runs over a few controls, the window
// paints again, and it is deleted.
inline void runWindow(const std::uint8_t *data, std::size_t size)
{
    using namespace MrvQtLib;
    const char *begin = reinterpret_cast<const char *>(data);
    {
        std::unique_ptr<MrvQWindow> window(new MrvQWindow(nullptr));
        if (buildPageFromText(window.get(), begin, begin + size)) {
            window->show();
            QCoreApplication::processEvents();
            touchControls(window.get());
            window->repaint();
            QCoreApplication::processEvents();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Image bytes as an archive entry of a skin loaded from memory: decoded by the
// skin store (under its pixel cap) and drawn as a nine-slice style and an icon.
inline void runImage(const std::uint8_t *data, std::size_t size)
{
    using namespace MrvQtLib;
    MrvTest::ZipBuilder zip;
    zip.add("style.json", R"({"style": []})", MrvTest::ZipStored);
    zip.add("images/fuzz.png", QByteArray(reinterpret_cast<const char *>(data), int(size)),
            MrvTest::ZipStored);
    const QByteArray archive = zip.build();
    SkinStore &store = SkinStore::instance();
    store.loadSkinArchiveFromMemory(archive.constData(), archive.size());
    const QString name = QStringLiteral("images/fuzz.png");
    if (store.findImage(name)) {
        QImage canvas(kCanvas, kCanvas, QImage::Format_ARGB32);
        canvas.fill(0);
        QPainter p(&canvas);
        StylePainter::drawImageStyle(&p, name, 3, 3, 3, 3, false, 0, 0, kCanvas, kCanvas);
        StylePainter::drawImageStyle(&p, name, 2, 2, 2, 2, true, 0, 0, kCanvas, kCanvas);
        IconPlacement place;
        place.hor = 1;
        place.ver = 1;
        StylePainter::drawIcon(&p, name, place, QRect(0, 0, kCanvas, kCanvas));
    }
    store.findImage(name); // a failure is remembered, not decoded again
    resetSkinStore();
}

} // namespace MrvFuzz
