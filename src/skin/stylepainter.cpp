#include "skin/stylepainter.h"

#include <algorithm>
#include "skin/skinstore.h"

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTextOption>

#include <cmath>

namespace MrvQtLib {

namespace {

constexpr int kWeightBold = 75;
constexpr int kWeightNormal = 50;
constexpr int kElideModeNever = 3;
// The ellipsis is fitted into the full width less this many pixels.
constexpr int kElideSlack = 2;
constexpr qreal kVerticalTextAngle = 90.0; // clockwise on a y-down device

constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = 1;
constexpr int kAlignRight = 2; // also bottom for the vertical rule

bool usable(const QPainter *p)
{
    // An inactive painter would only print warnings for every call.
    return p && p->isActive();
}

Qt::Alignment textAlignment(const FontRecord &font)
{
    Qt::Alignment a;
    switch (font.hor) {
    case kAlignLeft: a |= Qt::AlignLeft; break;
    case kAlignCenter: a |= Qt::AlignHCenter; break;
    case kAlignRight: a |= Qt::AlignRight; break;
    default: break;
    }
    switch (font.ver) {
    case kAlignLeft: a |= Qt::AlignTop; break;
    case kAlignCenter: a |= Qt::AlignVCenter; break;
    case kAlignRight: a |= Qt::AlignBottom; break;
    default: break;
    }
    return a;
}

// One coordinate of an icon: edge, centre or far edge of the target; any other rule pins it to 0.
int placeAlong(int rule, int origin, int extent, int imageExtent)
{
    switch (rule) {
    case kAlignLeft: return origin;
    case kAlignCenter: return origin + (extent - imageExtent) / 2; // C++ division truncates toward zero
    case kAlignRight: return origin + extent - imageExtent;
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

} // namespace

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
        const QRect inner(x + bs, y + bs, w - 2 * bs, h - 2 * bs);
        p->setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, w, h), frame.round, frame.round, Qt::AbsoluteSize);
        p->fillPath(path, p->brush());
        if (!withBorder)
            return;
        if (allSides) {
            // The outline's roundness is Qt's relative 0..99 measure, which the skins were drawn against.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            p->drawRoundRect(inner, frame.round, frame.round);
#pragma GCC diagnostic pop
            return;
        }
        drawBorderSides(p, frame, x, y, w, h);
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

void StylePainter::drawImageStyle(QPainter *p, const QString &image, int left, int right, int top, int bottom,
                                  bool repeatCenter, int x, int y, int w, int h)
{
    if (!usable(p) || w <= 0 || h <= 0)
        return;
    const QImage *found = SkinStore::instance().findImage(image);
    if (!found || found->isNull())
        return;
    const QImage &img = *found;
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
    for (int row = 0; row < rows; ++row) {
        const int ty = d.y() + row * s.height();
        for (int col = 0; col < columns; ++col)
            p->drawImage(QRect(d.x() + col * s.width(), ty, s.width(), s.height()), img, s);
    }
    p->restore();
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
    p->drawImage(QPoint(left + place.x, top + place.y), *img);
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
            const QString shown = QFontMetrics(qfont).elidedText(text, Qt::ElideRight, elideWidth);
            p->drawText(QRectF(area), shown, option);
        }
        return;
    }

    // Turned text is laid out on its own image (h wide, w high) and that image is turned onto the target.
    if (w <= 0 || h <= 0)
        return;
    QImage turned(h, w, QImage::Format_ARGB32);
    if (turned.isNull()) // too large to allocate
        return;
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

QFont StylePainter::makeFont(const FontRecord &font)
{
    QFont f;
    // Qt ignores sizes below 1 with a warning; skip the call so nothing is printed.
    if (font.size > 0)
        f.setPixelSize(font.size);
    f.setFamily(font.family);
    f.setWeight(font.bold ? kWeightBold : kWeightNormal);
    f.setStyle(font.italic ? QFont::StyleItalic : QFont::StyleNormal);
    f.setUnderline(font.underline);
    return f;
}

} // namespace MrvQtLib
