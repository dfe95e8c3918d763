#pragma once
// The painting helpers every control's draw uses. They draw only through the
// painter and rectangle they are given, and look images up in the skin store.
// Sizes, margins and positions are logical pixels; on a device whose
// devicePixelRatioF() is above 1 images come from their density variants
// (name@2x.png) and are scaled smoothly, on whole device pixels.
#include "skin/stylerecords.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace MrvQtLib {

class StylePainter {
public:
    static void drawStyle(QPainter *p, const StyleRecord &style, const QRect &r);
    static void drawStyle(QPainter *p, const StyleRecord &style, int x, int y, int w, int h);
    static void drawColorFrame(QPainter *p, const ColorFrame &frame, int x, int y, int w, int h);
    static void drawImageStyle(QPainter *p, const QString &image, int left, int right, int top, int bottom,
                               bool repeatCenter, int x, int y, int w, int h);
    static void drawIcon(QPainter *p, const QString &image, const IconPlacement &place, const QRect &r);
    static void drawIcon(QPainter *p, const QString &image, const IconPlacement &place, int x, int y, int w, int h);
    // The whole image scaled over `target`.
    static void drawWholeImage(QPainter *p, const QString &image, const QRect &target);
    static void drawText(QPainter *p, const QString &text, const FontRecord &font, int x, int y, int w, int h,
                         bool horizontal);
    static void drawText(QPainter *p, const QString &text, const FontRecord &font, const QRect &r);
    static QSize textSize(const FontRecord &font, const QString &text);
    // QFontMetrics(font).elidedText(text, mode, width), the last results kept.
    static QString elidedText(const QString &text, const QFont &font, Qt::TextElideMode mode, int width);
    // The font of a record, built the same way everywhere.
    static QFont makeFont(const FontRecord &font);
};

} // namespace MrvQtLib
