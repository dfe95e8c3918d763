// style.json text: parsed into style and font records, and every record (up to a
// few) painted, since hostile numbers (radii, pen widths, margins, sizes) reach
// the painter unchanged.
#include "fuzzcommon.h"
#include "core/jsonutil.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"

#include <QImage>
#include <QPainter>
#include <cstring>

using namespace MrvQtLib;

namespace {
constexpr int kCanvas = 48;
constexpr int kMaxPainted = 6;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MrvFuzz::startLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *begin = reinterpret_cast<const char *>(data);
    const void *nul = std::memchr(begin, 0, size);
    const char *end = nul ? static_cast<const char *>(nul) : begin + size;
    Json::Value root;
    if (!parseJson(begin, end, root))
        return 0;
    const Json::Value *style = jsonMember(root, "style");
    if (!style)
        return 0;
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
    MrvFuzz::resetSkinStore();
    return 0;
}
