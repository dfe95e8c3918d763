#pragma once
// Small helpers shared by the tests of labels, containers, images and check boxes.
#include "core/controlbase.h"
#include "base/jsonutil.h"
#include "testutil.h"

#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <QTextCodec>
#include <QWidget>
#include <cstdlib>

namespace BasicTest {

using MrvTest::gbk;
using MrvTest::json;

// The widget painted through its own paint event over a known colour (no window
// background), children included.
inline QImage render(QWidget *w, QRgb background)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(background);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

inline bool near(QRgb a, QRgb b, int tolerance = 0)
{
    return std::abs(qAlpha(a) - qAlpha(b)) <= tolerance && std::abs(qRed(a) - qRed(b)) <= tolerance
        && std::abs(qGreen(a) - qGreen(b)) <= tolerance && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Number of pixels inside `area` that differ from `background`.
inline int inkIn(const QImage &img, const QRect &area, QRgb background)
{
    int n = 0;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) != background ? 1 : 0;
    return n;
}

inline QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

// loadAttributes with the element; false if anything was thrown.
inline bool loadsWithoutThrow(QWidget *w, const Json::Value &element)
{
    try {
        MrvQtLib::IMrvQControlBase *c = MrvQtLib::controlOf(w);
        if (!c)
            return false;
        c->loadAttributes(element);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace BasicTest
