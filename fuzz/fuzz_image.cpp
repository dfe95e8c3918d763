// Image lookups on hostile image data: the bytes become an archive entry of a
// skin loaded from memory, the skin store decodes it (under its pixel cap) and
// the painter draws it as a nine-slice style and as an icon.
#include "fuzzcommon.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"
#include "testutil_zip.h"

#include <QImage>
#include <QPainter>

using namespace MrvQtLib;

namespace {
constexpr int kCanvas = 40;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MrvFuzz::startLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MrvTest::ZipBuilder zip;
    zip.add("style.json", R"({"style": []})", MrvTest::ZipStored);
    zip.add("images/fuzz.png",
            QByteArray(reinterpret_cast<const char *>(data), int(size)), MrvTest::ZipStored);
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
    MrvFuzz::resetSkinStore();
    return 0;
}
