/*
 * Paints one skin image into a plain widget, and supplies a canvas widget with no content of its
 * own. load stores the picture's name and the fill flag; a paint event goes through paint to draw,
 * which looks the name up in the skin store each time and hands a target rectangle to
 * StylePainter.
 */
#include "controls/image.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"

#include <QImage>
#include <QPainter>

namespace MrvQtLib {

// ---------------------------------------------------------------------------
// MrvQImage

MrvQImageImpl::MrvQImageImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQImageImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        readUtf8(*attr, "path", path);
        readBool(*attr, "fill", stretch);
    }
    return true;
}

// Paints on the given widget, or on the owner when none is given.
void MrvQImageImpl::paint(QWidget *widget, QPaintEvent *event)
{
    Q_UNUSED(event)
    QWidget *w = widget ? widget : owner();
    if (!w)
        return;
    QPainter painter(w);
    draw(&painter, QRect(0, 0, w->width(), w->height()));
}

void MrvQImageImpl::draw(QPainter *painter, const QRect &rect)
{
    QWidget *w = owner();
    if (!painter || !w || path.isEmpty())
        return;
    // Needed for the natural size and to skip names without a picture; the drawing itself goes by
    // name.
    const QImage *image = SkinStore::instance().findImage(path);
    if (!image || image->isNull())
        return;
    const int W = w->width();
    const int H = w->height();
    const int iw = image->width();
    const int ih = image->height();
    QRect target;
    // Unstretched, with W = 100, a 40 pixel wide image starts at 30 and a 140 pixel wide one at
    // -20.
    if (stretch) {
        target = QRect(rect.left(), rect.top(), W, H);
    } else {
        // Negative offsets crop a larger image evenly on both sides.
        target = QRect(rect.left() + (W - iw) / 2, rect.top() + (H - ih) / 2, iw, ih);
    }
    StylePainter::drawWholeImage(painter, path, target);
}

MrvQImage::MrvQImage(QWidget *parent) : MrvQControl<QWidget, MrvQImageImpl, ControlEvents::PaintOnly>(parent) {}

// ---------------------------------------------------------------------------
// MrvQCanvas

MrvQCanvasImpl::MrvQCanvasImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQCanvasImpl::load(const Json::Value &element)
{
    return !element.isNull();
}

MrvQCanvas::MrvQCanvas(QWidget *parent) : MrvQControl<QWidget, MrvQCanvasImpl, ControlEvents::PaintOnly>(parent) {}

} // namespace MrvQtLib
