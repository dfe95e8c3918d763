#include "skin/stylepainter.h"

#include "base/limits.h"
#include "base/metrics.h"
#include "base/qtcompat.h"
#include "skin/paintcache.h"
#include "skin/skinstore.h"

#include <algorithm>

#include <QBrush>
#include <QCache>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTextOption>
#include <QtMath>

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace MrvQtLib {

namespace {

// By meaning, not number: Qt 5 weights run 0..99 (bold 75), Qt 6 weights 100..900 (bold 700).
constexpr QFont::Weight kWeightBold = QFont::Bold;
constexpr QFont::Weight kWeightNormal = QFont::Normal;
constexpr int kElideModeNever = 3;
// The ellipsis is fitted into the full width less this many pixels.
constexpr int kElideSlack = 2;
constexpr qreal kVerticalTextAngle = 90.0; // clockwise on a y-down device

// Cache bounds: composed nine-slice images by their size in KiB, shortened texts by count.
constexpr int kComposedCacheKiB = 8 * 1024;
constexpr int kMaxComposedBytes = 1024 * 1024; // larger targets are drawn piece by piece
constexpr int kElideCacheEntries = 2048;
constexpr int kFrameCacheKiB = 4 * 1024;
constexpr int kMaxFrameBytes = 256 * 1024; // frames whose kept pixels are larger are drawn each time
// Frames whose exposed area is larger than this many pixels keep only the pixels near
// their edges and fill the inside, which they cover with the plain fill.
constexpr int kMinSplitFramePixels = 8 * 1024;
constexpr int kMaxSplitBorder = 64;     // thicker borders are not split (the margins grow with them)
constexpr int kMaxRelativeRound = 100;  // Qt's relative roundness stops at 100
constexpr int kHashStride = 8;          // underneath pixels are hashed a word in this many
constexpr int kFrameReach = 2;              // pixels past the pen an antialiased edge may touch
constexpr int kBytesPerPixel = 4;
constexpr int kBytesPerKiB = 1024;

std::atomic<bool> g_caching{true};

struct NineKey {
    qint64 imageKey;
    quintptr image;
    int left, right, top, bottom, w, h;
    bool repeatCenter;
    int hints;
    // Above ratio 1 the pieces are composed in device pixels: the device scales and the
    // inner edges relative to the outer ones (they depend on where the target lies).
    qreal scaleX = 1.0, scaleY = 1.0;
    int edges[6] = {0, 0, 0, 0, 0, 0};
    bool operator==(const NineKey &o) const
    {
        return imageKey == o.imageKey && image == o.image && left == o.left && right == o.right && top == o.top &&
               bottom == o.bottom && w == o.w && h == o.h && repeatCenter == o.repeatCenter && hints == o.hints &&
               scaleX == o.scaleX && scaleY == o.scaleY && std::equal(edges, edges + 6, o.edges);
    }
};

uint qHash(const NineKey &k, uint seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, k.imageKey);
    seed = combine(seed, k.image);
    seed = combine(seed, k.left);
    seed = combine(seed, k.right);
    seed = combine(seed, k.top);
    seed = combine(seed, k.bottom);
    seed = combine(seed, k.w);
    seed = combine(seed, k.h);
    seed = combine(seed, k.repeatCenter);
    seed = combine(seed, k.scaleX);
    seed = combine(seed, k.scaleY);
    for (const int e : k.edges)
        seed = combine(seed, e);
    return combine(seed, k.hints);
}

struct ElideKey {
    QString text;
    QFont font;
    int width;
    int mode;
    bool operator==(const ElideKey &o) const
    {
        return width == o.width && mode == o.mode && text == o.text && font == o.font;
    }
};

uint qHash(const ElideKey &k, uint seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, k.text);
    seed = combine(seed, k.font);
    seed = combine(seed, k.mode);
    return combine(seed, k.width);
}

// A rounded colour frame drawn over given pixels: the pixels before and after.
// Antialiased edges blend with what lies underneath, so the frame is kept with the
// exact pixels it was drawn over and reused only where those are found again.
struct FrameKey {
    QRgb fill, border;
    int borderSize, round, w, h;
    bool border_, left, top, right, bottom;
    int hints;
    QImage::Format format;
    QRect kept;      // the pixels kept, relative to the frame's origin
    // One colour underneath (the usual case: a frame over its parent's plain fill) is
    // named by that colour, and equal keys then mean equal pixels; any other is named
    // by a hash of the pixels, and equal keys are compared in full.
    bool uniform;
    uint underneath;
    bool operator==(const FrameKey &o) const
    {
        return fill == o.fill && border == o.border && borderSize == o.borderSize && round == o.round && w == o.w &&
               h == o.h && border_ == o.border_ && left == o.left && top == o.top && right == o.right &&
               bottom == o.bottom && hints == o.hints && format == o.format && kept == o.kept &&
               uniform == o.uniform && underneath == o.underneath;
    }
};

uint qHash(const FrameKey &k, uint seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, k.fill);
    seed = combine(seed, k.border);
    seed = combine(seed, k.borderSize);
    seed = combine(seed, k.round);
    seed = combine(seed, k.w);
    seed = combine(seed, k.h);
    seed = combine(seed, int(k.border_) | int(k.left) << 1 | int(k.top) << 2 | int(k.right) << 3 | int(k.bottom) << 4);
    seed = combine(seed, k.hints);
    seed = combine(seed, int(k.format));
    seed = combine(seed, k.kept.x());
    seed = combine(seed, k.kept.y());
    seed = combine(seed, k.kept.width());
    seed = combine(seed, k.kept.height());
    seed = combine(seed, k.uniform);
    return combine(seed, k.underneath);
}

// The kept pixels, span by span in the order frameSpans gives them; `before` stays
// empty when the key names one colour underneath.
struct FramePixels {
    std::vector<quint32> before;
    std::vector<quint32> after;
};

struct PaintCaches {
    QMutex mutex; // painting into images may happen off the GUI thread
    QCache<NineKey, QImage> composed{kComposedCacheKiB};
    QCache<ElideKey, QString> elided{kElideCacheEntries};
    QCache<FrameKey, FramePixels> frames{kFrameCacheKiB};
};

PaintCaches &caches()
{
    // Never destroyed: cached fonts must not outlive the font database at exit.
    static PaintCaches *c = new PaintCaches;
    return *c;
}

bool usable(const QPainter *p)
{
    // An inactive painter would only print warnings for every call.
    return p && p->isActive();
}

Qt::Alignment textAlignment(const FontRecord &font)
{
    Qt::Alignment a;
    switch (font.hor) {
    case Alignment::Near: a |= Qt::AlignLeft; break;
    case Alignment::Centre: a |= Qt::AlignHCenter; break;
    case Alignment::Far: a |= Qt::AlignRight; break;
    default: break;
    }
    switch (font.ver) {
    case Alignment::Near: a |= Qt::AlignTop; break;
    case Alignment::Centre: a |= Qt::AlignVCenter; break;
    case Alignment::Far: a |= Qt::AlignBottom; break;
    default: break;
    }
    return a;
}

// One coordinate of an icon: edge, centre or far edge of the target; any other rule pins it to 0.
int placeAlong(int rule, int origin, int extent, int imageExtent)
{
    switch (rule) {
    case Alignment::Near: return origin;
    case Alignment::Centre: return origin + (extent - imageExtent) / 2; // C++ division truncates toward zero
    case Alignment::Far: return origin + extent - imageExtent;
    default: return 0;
    }
}

// Number of tiles of `tile` needed to cover `span`, computed in single precision as the skins expect.
int tileCount(int span, int tile)
{
    return int(std::ceil(float(span) / float(tile)));
}

void drawPiece(QPainter *p, const QRect &dest, const QImage &img, const QRect &src)
{
    if (dest.width() > 0 && dest.height() > 0 && src.width() > 0 && src.height() > 0)
        p->drawImage(dest, img, src);
}

void drawBorderSides(QPainter *p, const ColorFrame &f, int x, int y, int w, int h)
{
    const int bs = f.borderSize;
    if (f.bottomBorder)
        p->drawLine(x, y + h - bs, x + w - bs, y + h - bs);
    if (f.topBorder)
        p->drawLine(x, y, x + w - bs, y);
    if (f.rightBorder)
        p->drawLine(x + w - bs, y, x + w - bs, y + h - bs);
    if (f.leftBorder)
        p->drawLine(x, y, x, y + h - bs);
}

void drawNineSlice(QPainter *p, const QImage &img, int left, int right, int top, int bottom, bool repeatCenter,
                   int x, int y, int w, int h)
{
    const int iw = img.width();
    const int ih = img.height();
    const int L = left, R = right, T = top, B = bottom;

    if (T != 0)
        drawPiece(p, QRect(x + L, y, w - L - R, T), img, QRect(L, 0, iw - L - R, T));
    if (B != 0)
        drawPiece(p, QRect(x + L, y + h - B, w - L - R, B), img, QRect(L, ih - B, iw - L - R, B));
    if (L != 0)
        drawPiece(p, QRect(x, y + T, L, h - T - B), img, QRect(0, T, L, ih - T - B));
    if (R != 0)
        drawPiece(p, QRect(x + w - R, y + T, R, h - T - B), img, QRect(iw - R, T, R, ih - T - B));
    if (T != 0 && L != 0)
        drawPiece(p, QRect(x, y, L, T), img, QRect(0, 0, L, T));
    if (T != 0 && R != 0)
        drawPiece(p, QRect(x + w - R, y, R, T), img, QRect(iw - R, 0, R, T));
    if (B != 0 && L != 0)
        drawPiece(p, QRect(x, y + h - B, L, B), img, QRect(0, ih - B, L, B));
    if (B != 0 && R != 0)
        drawPiece(p, QRect(x + w - R, y + h - B, R, B), img, QRect(iw - R, ih - B, R, B));

    const QRect d(x + L, y + T, w - L - R, h - T - B);
    const QRect s(L, T, iw - L - R, ih - T - B);
    if (d.width() <= 0 || d.height() <= 0 || s.width() <= 0 || s.height() <= 0)
        return;

    if (!repeatCenter) {
        p->drawImage(d, img, s);
        return;
    }

    // Tiles are drawn whole; the clip cuts the last row and column.
    p->save();
    p->setClipRect(d, Qt::ReplaceClip);
    const int columns = tileCount(d.width(), s.width());
    const int rows = tileCount(d.height(), s.height());
    if (qint64(columns) * rows > Limits::kMaxTilesPerDraw) {
        // So many tiles would take seconds one by one; a texture brush lays the
        // same grid in one pass.
        QBrush tiles(img.copy(s));
        tiles.setTransform(QTransform::fromTranslate(d.x(), d.y()));
        p->fillRect(d, tiles);
        p->restore();
        return;
    }
    for (int row = 0; row < rows; ++row) {
        const int ty = d.y() + row * s.height();
        for (int col = 0; col < columns; ++col)
            p->drawImage(QRect(d.x() + col * s.width(), ty, s.width(), s.height()), img, s);
    }
    p->restore();
}

// A non-premultiplied target rounds each blend through its own format, so the result of one
// blit differs from that of the pieces; premultiplied and opaque images (a pixmap or window
// back buffer is one of them) come out the same.
bool blendsExactly(const QPaintDevice *device)
{
    if (!device)
        return false;
    switch (device->devType()) {
    case QInternal::Pixmap:
        return true;
    case QInternal::Image: {
        const QImage::Format f = static_cast<const QImage *>(device)->format();
        return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
    }
    default:
        return false;
    }
}

bool isWhole(qreal v)
{
    return v == std::floor(v);
}

// Whether one blit of the pieces composed on a transparent image gives exactly the pixels of
// drawing them one by one: raster output at a whole-pixel offset, plain source-over at full
// opacity, pieces that neither overlap nor leave gaps, and (the tiles replace the clip) no clip
// that the tiles would otherwise escape.
bool composable(QPainter *p, const QImage &img, int L, int R, int T, int B, bool repeatCenter, int w, int h)
{
    if (!g_caching.load(std::memory_order_relaxed))
        return false;
    if (L < 0 || R < 0 || T < 0 || B < 0 || L + R >= w || T + B >= h || L + R >= img.width() ||
        T + B >= img.height())
        return false;
    if (qint64(w) * h * kBytesPerPixel > kMaxComposedBytes)
        return false;
    const QPaintEngine *engine = p->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !blendsExactly(engine->paintDevice()))
        return false;
    if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if (repeatCenter && p->hasClipping())
        return false;
    const QTransform t = p->deviceTransform();
    return t.type() <= QTransform::TxTranslate && isWhole(t.dx()) && isWhole(t.dy());
}

// ---------------------------------------------------------------------------
// High density. Above ratio 1 images come from their best density variant and are scaled
// smoothly; wherever the painter only scales and moves, every piece is placed on whole
// device pixels, rounded the same way for the edges that neighbouring slices share, so
// that they meet without a seam or an overlap. At ratio 1 none of this runs.

// Turned text is laid out on an image of at most this many pixels per logical pixel.
constexpr qreal kMaxTurnedTextRatio = Limits::kMaxVariantFactor;
// Device coordinates are kept well inside int before rounding (skins may state any size).
constexpr qreal kMaxDeviceCoordinate = 1e9;

// Device pixels per logical pixel of what the painter really draws on: a widget rendered
// into an image reports its own screen's ratio, the image the one that counts.
qreal deviceRatio(const QPainter *p)
{
    const QPaintEngine *engine = p->paintEngine();
    const QPaintDevice *device = engine && engine->paintDevice() ? engine->paintDevice() : p->device();
    return device ? device->devicePixelRatioF() : 1.0;
}

// Logical coordinates to whole device pixels, for a painter that only scales (by positive
// factors) and moves.
struct DevicePixels {
    QTransform t;
    bool ok;
    explicit DevicePixels(const QPainter *p)
        : t(p->deviceTransform()), ok(t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0)
    {
    }
    static int round(qreal v) { return int(std::floor(qBound(-kMaxDeviceCoordinate, v, kMaxDeviceCoordinate) + 0.5)); }
    int x(qreal v) const { return round(t.m11() * v + t.dx()); }
    int y(qreal v) const { return round(t.m22() * v + t.dy()); }
};

// From here on (until the painter is restored) coordinates are device pixels.
void useDevicePixels(QPainter *p)
{
    p->setWorldTransform(p->deviceTransform().inverted() * p->worldTransform());
}

// The nine pieces between the edges x[0..3], y[0..3] of the target and sx, sy of the image,
// in the order and under the conditions of the 1x drawing. A repeated centre is a pattern of
// the centre piece from its top-left corner, `tileX` by `tileY` target units per image pixel.
void drawSlices(QPainter *p, const QImage &img, const qreal x[4], const qreal y[4], const qreal sx[4],
                const qreal sy[4], int L, int R, int T, int B, bool repeatCenter, qreal tileX, qreal tileY)
{
    auto target = [&](int i, int j) { return QRectF(x[i], y[j], x[i + 1] - x[i], y[j + 1] - y[j]); };
    auto source = [&](int i, int j) { return QRectF(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]); };
    auto piece = [&](int i, int j) {
        const QRectF d = target(i, j), s = source(i, j);
        if (d.width() > 0 && d.height() > 0 && s.width() > 0 && s.height() > 0)
            p->drawImage(d, img, s);
    };
    if (T != 0)
        piece(1, 0);
    if (B != 0)
        piece(1, 2);
    if (L != 0)
        piece(0, 1);
    if (R != 0)
        piece(2, 1);
    if (T != 0 && L != 0)
        piece(0, 0);
    if (T != 0 && R != 0)
        piece(2, 0);
    if (B != 0 && L != 0)
        piece(0, 2);
    if (B != 0 && R != 0)
        piece(2, 2);
    if (!repeatCenter) {
        piece(1, 1);
        return;
    }
    const QRectF d = target(1, 1);
    const QRectF sf = source(1, 1).intersected(QRectF(img.rect()));
    if (d.width() <= 0 || d.height() <= 0 || sf.width() <= 0 || sf.height() <= 0)
        return;
    const QRect s = sf.toRect();
    if (s.isEmpty())
        return;
    // A pattern fill repeats without the seams that tiles at fractional positions leave.
    QImage tile = img.copy(s);
    tile.setDevicePixelRatio(1.0); // the brush transform says the scale
    QBrush brush(tile);
    p->setBrushOrigin(0, 0);
    brush.setTransform(QTransform::fromScale(tileX, tileY) * QTransform::fromTranslate(d.x(), d.y()));
    p->fillRect(d, brush);
}

// The whole of `img` (a variant or the 1x image) over the logical rectangle `target`.
void drawScaled(QPainter *p, const QImage &img, const QRectF &target)
{
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const DevicePixels dev(p);
    if (dev.ok) {
        const int x0 = dev.x(target.left()), y0 = dev.y(target.top());
        const QRect d(x0, y0, dev.x(target.left() + target.width()) - x0, dev.y(target.top() + target.height()) - y0);
        useDevicePixels(p);
        if (d.width() > 0 && d.height() > 0)
            p->drawImage(d, img, img.rect());
    } else {
        p->drawImage(target, img, QRectF(img.rect()));
    }
    p->restore();
}

// The device image and the part of `area` (logical) in its pixels that drawing
// there can change, when that drawing can be replaced by copying pixels: raster
// output into a premultiplied or opaque image at a whole-pixel offset, plain
// source-over at full opacity, no clip of the painter's own, and a system clip (the
// exposed area) that is one rectangle or covers the area. `offset` maps logical
// to device pixels.
const QImage *frameTarget(QPainter *p, const QRect &area, QRect &deviceRect, QPoint &offset)
{
    if (!g_caching.load(std::memory_order_relaxed))
        return nullptr;
    QPaintEngine *engine = p->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    const QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const QImage *image = static_cast<const QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return nullptr;
    if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver || p->hasClipping())
        return nullptr;
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || !isWhole(t.dx()) || !isWhole(t.dy()))
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    deviceRect = area.translated(offset) & image->rect();
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty()) {
        if (clip.rectCount() == 1)
            deviceRect &= clip.boundingRect();
        else if (!(QRegion(deviceRect) - clip).isEmpty())
            return nullptr;
    }
    return deviceRect.isEmpty() ? nullptr : image;
}

QString elided(const QString &text, const QFont &font, int width)
{
    return StylePainter::elidedText(text, font, Qt::ElideRight, width);
}

} // namespace

void setPaintCachingEnabled(bool enabled)
{
    g_caching.store(enabled);
    if (!enabled) {
        PaintCaches &c = caches();
        QMutexLocker lock(&c.mutex);
        c.composed.clear();
        c.elided.clear();
        c.frames.clear();
    }
}

bool paintCachingEnabled()
{
    return g_caching.load();
}

QString StylePainter::elidedText(const QString &text, const QFont &font, Qt::TextElideMode mode, int width)
{
    if (!g_caching.load(std::memory_order_relaxed))
        return QFontMetrics(font).elidedText(text, mode, width);
    ElideKey key{text, font, width, int(mode)};
    PaintCaches &c = caches();
    {
        QMutexLocker lock(&c.mutex);
        if (const QString *hit = c.elided.object(key))
            return *hit;
    }
    const QString shown = QFontMetrics(font).elidedText(text, mode, width);
    QMutexLocker lock(&c.mutex);
    c.elided.insert(key, new QString(shown));
    return shown;
}

void StylePainter::drawStyle(QPainter *p, const StyleRecord &style, const QRect &r)
{
    drawStyle(p, style, r.left(), r.top(), r.width(), r.height());
}

void StylePainter::drawStyle(QPainter *p, const StyleRecord &style, int x, int y, int w, int h)
{
    if (!style.valid)
        return;
    if (style.colorOnly)
        drawColorFrame(p, style.frame, x, y, w, h);
    else
        drawImageStyle(p, style.image, style.marginLeft, style.marginRight, style.marginTop, style.marginBottom,
                       style.repeatCenter, x, y, w, h);
}

namespace {
// The rounded frame itself: antialiased fill, then the outline or the chosen sides.
// The painter's pen, brush and antialiasing are already set.
void drawRoundFrame(QPainter *p, const ColorFrame &frame, int x, int y, int w, int h)
{
    const int bs = frame.borderSize;
    const bool allSides = frame.leftBorder && frame.topBorder && frame.rightBorder && frame.bottomBorder;
    const bool withBorder = frame.border && bs != 0;
    const QRect inner(x + bs, y + bs, w - 2 * bs, h - 2 * bs);
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), frame.round, frame.round, Qt::AbsoluteSize);
    p->fillPath(path, p->brush());
    if (!withBorder)
        return;
    if (allSides) {
        // The outline's roundness is Qt's relative 0..99 measure, which the skins were drawn against.
        drawRelativeRoundRect(p, inner, frame.round, frame.round);
        return;
    }
    drawBorderSides(p, frame, x, y, w, h);
}

// The pixels of a rounded frame's kept area (device pixels) that its edges can
// change, as bands of rows: on a full row every pixel, on the others a span at each
// end. Between the spans of a row lies the inside, which the frame covers with its
// plain fill alone: of an opaque fill, only rows near the edges and columns near the
// sides are kept, and the inside is filled again.
class FrameBands {
public:
    FrameBands(const ColorFrame &frame, const QRect &target, const QRect &area) : m_area(area)
    {
        const int w = target.width(), h = target.height(), bs = frame.borderSize;
        int edge = 0, cornerX = 0, cornerY = 0;
        bool split = frame.fill.alpha() == 255 && frame.round > 0 && bs >= 0 && bs <= kMaxSplitBorder &&
                     qint64(area.width()) * area.height() >= kMinSplitFramePixels;
        if (split) {
            // The fill's corners lie within its radius (Qt keeps that to half the side).
            cornerX = std::min(frame.round, (w + 1) / 2);
            cornerY = std::min(frame.round, (h + 1) / 2);
            if (frame.border && bs != 0) {
                // Lines and outline run bs inside the edges, half the pen to either side.
                const int half = (bs + 1) / 2;
                edge = bs + half;
                if (frame.leftBorder && frame.topBorder && frame.rightBorder && frame.bottomBorder) {
                    // The outline's arcs lie within round% of the inner side.
                    const qint64 round = std::min(frame.round, kMaxRelativeRound);
                    cornerX = std::max<qint64>(cornerX, bs + (round * std::max(w - 2 * bs, 0) + 99) / 100 + half);
                    cornerY = std::max<qint64>(cornerY, bs + (round * std::max(h - 2 * bs, 0) + 99) / 100 + half);
                }
            }
            edge += kFrameReach;
            cornerX = std::max(cornerX + kFrameReach, edge);
            cornerY = std::max(cornerY + kFrameReach, edge);
            split = 2 * cornerX < w && 2 * cornerY < h;
        }
        const int top = area.top(), end = area.bottom() + 1;
        if (!split) {
            add(top, end, 0, 0);
            return;
        }
        auto row = [&](int fromTop) { return qBound(top, target.top() + fromTop, end); };
        const int r1 = row(edge), r2 = row(cornerY), r3 = row(h - cornerY), r4 = row(h - edge);
        add(top, r1, 0, 0);
        add(r1, r2, target.left() + cornerX, target.left() + w - cornerX);
        add(r2, r3, target.left() + edge, target.left() + w - edge);
        add(r3, r4, target.left() + cornerX, target.left() + w - cornerX);
        add(r4, end, 0, 0);
    }

    int pixels() const { return m_pixels; }

    // Calls fn(first pixel, count) for every span, in one fixed order.
    template <typename Fn>
    void forEachSpan(const QImage &device, Fn fn) const
    {
        const uchar *bits = device.constBits();
        const qsizetype stride = device.bytesPerLine();
        const int left = m_area.left(), end = m_area.right() + 1;
        for (int i = 0; i < m_count; ++i) {
            const Band &b = m_bands[i];
            const bool full = b.leftEnd >= b.rightStart;
            for (int y = b.top; y < b.bottom; ++y) {
                const auto *row = reinterpret_cast<const quint32 *>(bits + y * stride);
                if (full) {
                    fn(row + left, end - left);
                    continue;
                }
                if (b.leftEnd > left)
                    fn(row + left, b.leftEnd - left);
                if (end > b.rightStart)
                    fn(row + b.rightStart, end - b.rightStart);
            }
        }
    }

    // A quick hash of the kept pixels, a word in kHashStride (equal keys are compared in full).
    uint hash(const QImage &device) const
    {
        quint64 h = 0x9e3779b97f4a7c15ull ^ quint64(m_pixels);
        forEachSpan(device, [&](const quint32 *px, int n) {
            for (int i = 0; i < n; i += kHashStride)
                h = (h ^ px[i]) * 0x100000001b3ull;
            h = (h ^ px[n - 1]) * 0x100000001b3ull;
            h ^= h >> 29;
        });
        return uint(h ^ (h >> 32));
    }

    // Whether every kept pixel is the same word (set in `colour`); each span is one
    // pass that the compiler can run several words at a time, and the spans after the
    // first difference are not read.
    bool uniform(const QImage &device, quint32 &colour) const
    {
        bool first = true;
        quint32 c = 0, differ = 0;
        forEachSpan(device, [&](const quint32 *px, int n) {
            if (differ != 0)
                return;
            if (first) {
                c = px[0];
                first = false;
            }
            quint32 d = 0;
            for (int i = 0; i < n; ++i)
                d |= px[i] ^ c;
            differ |= d;
        });
        colour = c;
        return !first && differ == 0;
    }

    std::vector<quint32> read(const QImage &device) const
    {
        std::vector<quint32> out(static_cast<size_t>(m_pixels));
        quint32 *to = out.data();
        forEachSpan(device, [&](const quint32 *px, int n) {
            std::memcpy(to, px, size_t(n) * kBytesPerPixel);
            to += n;
        });
        return out;
    }

    // Byte for byte, the unused byte of opaque formats included.
    bool matches(const QImage &device, const quint32 *kept) const
    {
        bool same = true;
        forEachSpan(device, [&](const quint32 *px, int n) {
            same = same && std::memcmp(kept, px, size_t(n) * kBytesPerPixel) == 0;
            kept += n;
        });
        return same;
    }

    // Writes kept pixels where they were taken: into the memory the raster engine
    // paints into (a detached image, so no other image shares it).
    void write(const QImage &device, const quint32 *kept) const
    {
        forEachSpan(device, [&](const quint32 *px, int n) {
            std::memcpy(const_cast<quint32 *>(px), kept, size_t(n) * kBytesPerPixel);
            kept += n;
        });
    }

    // The inside, in the painter's coordinates.
    template <typename Fn>
    void forEachInside(const QPoint &offset, Fn fn) const
    {
        for (int i = 0; i < m_count; ++i) {
            const Band &b = m_bands[i];
            if (b.leftEnd < b.rightStart && b.top < b.bottom)
                fn(QRect(b.leftEnd, b.top, b.rightStart - b.leftEnd, b.bottom - b.top).translated(-offset));
        }
    }

    // Whether the inside holds the opaque fill alone (it always should).
    bool insideIs(const QImage &device, QRgb fill, const QPoint &offset) const
    {
        bool plain = true;
        forEachInside(offset, [&](const QRect &logical) {
            const QRect r = logical.translated(offset);
            for (int y = r.top(); plain && y <= r.bottom(); ++y) {
                const quint32 *px = reinterpret_cast<const quint32 *>(device.constScanLine(y));
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (px[x] != fill) {
                        plain = false;
                        break;
                    }
                }
            }
        });
        return plain;
    }

private:
    struct Band {
        int top, bottom;          // device rows [top, bottom)
        int leftEnd, rightStart;  // spans [area left, leftEnd) and [rightStart, area right]; full when not apart
    };
    void add(int top, int bottom, int leftEnd, int rightStart)
    {
        if (bottom <= top)
            return;
        const int left = m_area.left(), end = m_area.right() + 1;
        leftEnd = qBound(left, leftEnd, end);
        rightStart = qBound(left, rightStart, end);
        m_bands[m_count++] = Band{top, bottom, leftEnd, rightStart};
        const int perRow = leftEnd >= rightStart ? end - left : (leftEnd - left) + (end - rightStart);
        m_pixels += perRow * (bottom - top);
    }

    QRect m_area;
    Band m_bands[5];
    int m_count = 0;
    int m_pixels = 0;
};
} // namespace

void StylePainter::drawColorFrame(QPainter *p, const ColorFrame &frame, int x, int y, int w, int h)
{
    if (!usable(p))
        return;
    const int bs = frame.borderSize;
    p->setPen(QPen(QBrush(frame.borderColor, Qt::SolidPattern), bs, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p->setBrush(QBrush(frame.fill, Qt::SolidPattern));
    // An empty target draws nothing, border lines included; the painter still ends with pen and brush set.
    if (w <= 0 || h <= 0)
        return;

    const bool allSides = frame.leftBorder && frame.topBorder && frame.rightBorder && frame.bottomBorder;
    const bool withBorder = frame.border && bs != 0;

    if (frame.round != 0) {
        p->setRenderHint(QPainter::Antialiasing, true);
        // Side lines stand out of the target by half the pen and their caps; the
        // pixels kept reach that far.
        const int reach = std::max(bs, 0) + kFrameReach;
        const QRect area = QRect(x, y, w, h).adjusted(-reach, -reach, reach, reach);
        QRect deviceRect;
        QPoint offset;
        const QImage *device = frameTarget(p, area, deviceRect, offset);
        if (!device) {
            drawRoundFrame(p, frame, x, y, w, h);
            return;
        }
        const FrameBands bands(frame, QRect(x, y, w, h).translated(offset), deviceRect);
        if (qint64(bands.pixels()) * kBytesPerPixel > kMaxFrameBytes || !device->isDetached()) {
            drawRoundFrame(p, frame, x, y, w, h);
            return;
        }
        // The part kept, relative to the frame (the exposed area may cut it).
        const QRect kept = deviceRect.translated(-offset - QPoint(x, y));
        quint32 colour = 0;
        const bool uniform = bands.uniform(*device, colour);
        const FrameKey key{frame.fill.rgba(), frame.borderColor.rgba(), bs, frame.round, w, h,
                           frame.border, frame.leftBorder, frame.topBorder, frame.rightBorder,
                           frame.bottomBorder, int(p->renderHints()), device->format(), kept,
                           uniform, uniform ? colour : bands.hash(*device)};
        // The inside lies on whole device pixels and is opaque: filled without
        // antialiasing it gets the same pixels, without the rasterizer's coverage pass.
        auto fillInside = [&] {
            p->setRenderHint(QPainter::Antialiasing, false);
            bands.forEachInside(offset, [&](const QRect &r) { p->fillRect(r, p->brush()); });
            p->setRenderHint(QPainter::Antialiasing, true);
        };
        PaintCaches &c = caches();
        {
            QMutexLocker lock(&c.mutex);
            const FramePixels *hit = c.frames.object(key);
            const size_t pixels = size_t(bands.pixels());
            if (hit && hit->after.size() == pixels &&
                (uniform || (hit->before.size() == pixels && bands.matches(*device, hit->before.data())))) {
                // The pixels the frame gave last time, copied as they are.
                bands.write(*device, hit->after.data());
                lock.unlock();
                fillInside();
                return;
            }
        }
        std::vector<quint32> before = uniform ? std::vector<quint32>() : bands.read(*device);
        drawRoundFrame(p, frame, x, y, w, h);
        if (!bands.insideIs(*device, frame.fill.rgba(), offset))
            return; // not kept: the inside was not the plain fill
        auto *pixels = new FramePixels{std::move(before), bands.read(*device)};
        const int cost = int(qint64(pixels->before.size() + pixels->after.size()) * kBytesPerPixel / kBytesPerKiB) + 1;
        QMutexLocker lock(&c.mutex);
        c.frames.insert(key, pixels, cost);
        return;
    }


    const QRect inner(x, y, w - bs, h - bs);
    p->fillRect(QRect(x, y, w, h), p->brush());
    if (!withBorder)
        return;
    if (allSides) {
        p->drawRects(&inner, 1);
        return;
    }
    drawBorderSides(p, frame, x, y, w, h);
}

namespace {

// The cached composition of `key`, made by `compose` on a transparent premultiplied image of
// `size` the first time; null when it cannot be allocated.
template <typename Compose>
QImage composedImage(const NineKey &key, const QSize &size, QPainter::RenderHints hints, Compose compose)
{
    PaintCaches &c = caches();
    {
        QMutexLocker lock(&c.mutex);
        if (const QImage *hit = c.composed.object(key))
            return *hit;
    }
    QImage composed(size, QImage::Format_ARGB32_Premultiplied);
    if (composed.isNull())
        return composed;
    composed.fill(0);
    {
        QPainter cp(&composed);
        cp.setRenderHints(hints);
        compose(&cp);
    }
    QMutexLocker lock(&c.mutex);
    const int cost = int(composed.sizeInBytes() / kBytesPerKiB) + 1;
    c.composed.insert(key, new QImage(composed), cost);
    return composed;
}

// A nine-slice above ratio 1: the margins stay logical pixels; in the image they are `f`
// times as many pixels, f being the variant's factor (1 for the 1x image).
void drawNineSliceDense(QPainter *p, const QImage &img, int L, int R, int T, int B, bool repeatCenter, int x, int y,
                        int w, int h)
{
    const qreal f = img.devicePixelRatio();
    const qreal sx[4] = {0, L * f, img.width() - R * f, qreal(img.width())};
    const qreal sy[4] = {0, T * f, img.height() - B * f, qreal(img.height())};
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const DevicePixels dev(p);
    if (!dev.ok) {
        // Rotated or sheared: Qt places the pieces.
        const qreal lx[4] = {qreal(x), qreal(x) + L, qreal(x) + w - R, qreal(x) + w};
        const qreal ly[4] = {qreal(y), qreal(y) + T, qreal(y) + h - B, qreal(y) + h};
        drawSlices(p, img, lx, ly, sx, sy, L, R, T, B, repeatCenter, 1 / f, 1 / f);
        p->restore();
        return;
    }
    const int ex[4] = {dev.x(x), dev.x(qreal(x) + L), dev.x(qreal(x) + w - R), dev.x(qreal(x) + w)};
    const int ey[4] = {dev.y(y), dev.y(qreal(y) + T), dev.y(qreal(y) + h - B), dev.y(qreal(y) + h)};
    const qreal tileX = dev.t.m11() / f, tileY = dev.t.m22() / f;
    const int dw = ex[3] - ex[0], dh = ey[3] - ey[0];
    useDevicePixels(p);
    // The same conditions as for one blit at ratio 1, in device pixels; a clip does not
    // matter here since the repeated centre is a fill, not tiles that replace the clip.
    const QPaintEngine *engine = p->paintEngine();
    const bool compose = g_caching.load(std::memory_order_relaxed) && L >= 0 && R >= 0 && T >= 0 && B >= 0 &&
                         L + R < w && T + B < h && sx[1] < sx[2] && sy[1] < sy[2] && dw > 0 && dh > 0 &&
                         qint64(dw) * dh * kBytesPerPixel <= kMaxComposedBytes && engine &&
                         engine->type() == QPaintEngine::Raster && blendsExactly(engine->paintDevice()) &&
                         p->opacity() == 1.0 && p->compositionMode() == QPainter::CompositionMode_SourceOver;
    if (compose) {
        const qreal rx[4] = {0, qreal(ex[1] - ex[0]), qreal(ex[2] - ex[0]), qreal(dw)};
        const qreal ry[4] = {0, qreal(ey[1] - ey[0]), qreal(ey[2] - ey[0]), qreal(dh)};
        NineKey key{img.cacheKey(), 0, L, R, T, B, w, h, repeatCenter, int(p->renderHints())};
        key.scaleX = dev.t.m11();
        key.scaleY = dev.t.m22();
        const int edges[6] = {ex[1] - ex[0], ex[2] - ex[0], dw, ey[1] - ey[0], ey[2] - ey[0], dh};
        std::copy(edges, edges + 6, key.edges);
        const QImage composed = composedImage(key, QSize(dw, dh), p->renderHints(), [&](QPainter *cp) {
            drawSlices(cp, img, rx, ry, sx, sy, L, R, T, B, repeatCenter, tileX, tileY);
        });
        if (!composed.isNull()) {
            p->drawImage(QPoint(ex[0], ey[0]), composed);
            p->restore();
            return;
        }
    }
    const qreal dx[4] = {qreal(ex[0]), qreal(ex[1]), qreal(ex[2]), qreal(ex[3])};
    const qreal dy[4] = {qreal(ey[0]), qreal(ey[1]), qreal(ey[2]), qreal(ey[3])};
    drawSlices(p, img, dx, dy, sx, sy, L, R, T, B, repeatCenter, tileX, tileY);
    p->restore();
}

} // namespace

void StylePainter::drawImageStyle(QPainter *p, const QString &image, int left, int right, int top, int bottom,
                                  bool repeatCenter, int x, int y, int w, int h)
{
    if (!usable(p) || w <= 0 || h <= 0)
        return;
    const qreal ratio = deviceRatio(p);
    if (ratio > 1.0) {
        const QImage dense = SkinStore::instance().findImageForRatio(image, ratio);
        if (!dense.isNull())
            drawNineSliceDense(p, dense, left, right, top, bottom, repeatCenter, x, y, w, h);
        return;
    }
    const QImage *found = SkinStore::instance().findImage(image);
    if (!found || found->isNull())
        return;
    if (composable(p, *found, left, right, top, bottom, repeatCenter, w, h)) {
        const NineKey key{found->cacheKey(), quintptr(found), left, right, top, bottom, w, h, repeatCenter,
                          int(p->renderHints())};
        const QImage composed = composedImage(key, QSize(w, h), p->renderHints(), [&](QPainter *cp) {
            drawNineSlice(cp, *found, left, right, top, bottom, repeatCenter, 0, 0, w, h);
        });
        if (composed.isNull()) {
            drawNineSlice(p, *found, left, right, top, bottom, repeatCenter, x, y, w, h);
            return;
        }
        p->drawImage(QPoint(x, y), composed);
        return;
    }
    drawNineSlice(p, *found, left, right, top, bottom, repeatCenter, x, y, w, h);
}

void StylePainter::drawIcon(QPainter *p, const QString &image, const IconPlacement &place, const QRect &r)
{
    drawIcon(p, image, place, r.left(), r.top(), r.width(), r.height());
}

void StylePainter::drawIcon(QPainter *p, const QString &image, const IconPlacement &place, int x, int y, int w,
                            int h)
{
    if (!usable(p))
        return;
    const QImage *img = SkinStore::instance().findImage(image);
    if (!img || img->width() == 0 || img->height() == 0)
        return;
    const int left = placeAlong(place.hor, x, w, img->width());
    const int top = placeAlong(place.ver, y, h, img->height());
    const qreal ratio = deviceRatio(p);
    if (ratio > 1.0) {
        // The 1x image's size is the logical one, whichever pixels fill it.
        drawScaled(p, SkinStore::instance().findImageForRatio(image, ratio),
                   QRectF(left + place.x, top + place.y, img->width(), img->height()));
        return;
    }
    p->drawImage(QPoint(left + place.x, top + place.y), *img);
}

void StylePainter::drawWholeImage(QPainter *p, const QString &image, const QRect &target)
{
    if (!usable(p))
        return;
    const QImage *img = SkinStore::instance().findImage(image);
    if (!img || img->isNull())
        return;
    const qreal ratio = deviceRatio(p);
    if (ratio > 1.0) {
        drawScaled(p, SkinStore::instance().findImageForRatio(image, ratio), QRectF(target));
        return;
    }
    p->drawImage(target, *img, QRect(0, 0, img->width(), img->height()));
}

void StylePainter::drawText(QPainter *p, const QString &text, const FontRecord &font, const QRect &r)
{
    drawText(p, text, font, r.left(), r.top(), r.width(), r.height(), font.isHor);
}

void StylePainter::drawText(QPainter *p, const QString &text, const FontRecord &font, int x, int y, int w, int h,
                            bool horizontal)
{
    if (!usable(p))
        return;
    p->setBrush(QBrush(font.color, Qt::SolidPattern));
    p->setRenderHint(QPainter::TextAntialiasing, true);

    QTextOption option; // Qt's defaults otherwise, word wrap included
    option.setAlignment(textAlignment(font));
    const QFont qfont = makeFont(font);

    if (horizontal) {
        const QRect area(x + font.x, y + font.y, w - font.x, h - font.y);
        // An empty or inverted area shows nothing (a negative clip would not hide the text reliably).
        if (area.width() <= 0 || area.height() <= 0)
            return;
        p->setPen(QPen(font.color));
        p->setFont(qfont);
        if (font.elideMode == kElideModeNever) {
            p->drawText(QRectF(area), text, option);
        } else {
            // Shortened to the full width less 2; when the font's x offset makes the
            // area narrower than that, to the area's width, or the shortened text
            // would wrap onto a second line inside the area.
            const int elideWidth = std::min(w - kElideSlack, area.width());
            const QString shown = elided(text, qfont, elideWidth);
            p->drawText(QRectF(area), shown, option);
        }
        return;
    }

    // Turned text is laid out on its own image (h wide, w high) and that image is turned onto the target.
    if (w <= 0 || h <= 0 || qint64(w) * h > Limits::kMaxTurnedTextPixels)
        return;
    // On a high-density device the text is laid out at its pixels, so it stays as sharp as
    // horizontal text.
    const qreal ratio = deviceRatio(p);
    qreal scale = ratio > 1.0 ? std::min(ratio, kMaxTurnedTextRatio) : 1.0;
    if (qreal(w) * h * scale * scale > qreal(Limits::kMaxTurnedTextPixels))
        scale = 1.0; // within the same pixel limit as at ratio 1
    QImage turned(qCeil(h * scale), qCeil(w * scale), QImage::Format_ARGB32);
    if (turned.isNull()) // too large to allocate
        return;
    turned.setDevicePixelRatio(scale);
    turned.fill(0);
    {
        QPainter ip(&turned);
        ip.setRenderHint(QPainter::TextAntialiasing, true);
        ip.setPen(QPen(font.color));
        ip.setFont(qfont);
        ip.drawText(QRectF(0, 0, h, w), text, option);
    }
    p->save();
    // The image's top edge lands on the target's right edge and its text runs downward.
    p->translate(x + w, y);
    p->rotate(kVerticalTextAngle);
    p->drawImage(QPoint(0, 0), turned);
    p->restore();
}

QSize StylePainter::textSize(const FontRecord &font, const QString &text)
{
    const QFontMetrics fm(makeFont(font));
    return QSize(fm.horizontalAdvance(text), fm.height());
}

namespace {
// Fonts of font records, kept while the application font stays the one they were
// made from: a kept font carries the font engine it found at its first use, where
// a font made anew at every label and paint would look it up again each time.
constexpr int kMaxKeptFonts = 256;

struct FontKey {
    int size;
    bool bold;
    bool italic;
    bool underline;
    QString family;
    bool operator==(const FontKey &o) const
    {
        return size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
               family == o.family;
    }
};

uint qHash(const FontKey &k, uint seed = 0)
{
    return ::qHash(k.family, seed) ^ uint(k.size) ^ (uint(k.bold) << 29) ^ (uint(k.italic) << 30) ^
           (uint(k.underline) << 31);
}

struct KeptFonts {
    QMutex mutex; // painting into images may happen off the GUI thread
    QFont base;   // the application font the kept ones were made from
    QHash<FontKey, QFont> fonts;
};

KeptFonts &keptFonts()
{
    static KeptFonts kept;
    return kept;
}

QFont buildFont(const QFont &base, const FontRecord &font)
{
    QFont f = base;
    // Qt ignores sizes below 1 with a warning; skip the call so nothing is printed.
    if (font.size > 0)
        f.setPixelSize(font.size);
    f.setFamily(font.family);
    f.setWeight(font.bold ? kWeightBold : kWeightNormal);
    f.setStyle(font.italic ? QFont::StyleItalic : QFont::StyleNormal);
    f.setUnderline(font.underline);
    return f;
}
} // namespace

QFont StylePainter::makeFont(const FontRecord &font)
{
    const QFont appFont; // the application font, shared
    const FontKey key{font.size, font.bold, font.italic, font.underline, font.family};
    KeptFonts &kept = keptFonts();
    QMutexLocker lock(&kept.mutex);
    if (!appFont.isCopyOf(kept.base)) {
        kept.fonts.clear();
        kept.base = appFont;
    }
    const auto it = kept.fonts.constFind(key);
    if (it != kept.fonts.constEnd())
        return it.value();
    if (kept.fonts.size() >= kMaxKeptFonts)
        kept.fonts.clear();
    const QFont f = buildFont(appFont, font);
    kept.fonts.insert(key, f);
    return f;
}

} // namespace MrvQtLib
