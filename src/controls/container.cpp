#include "controls/container.h"
#include "base/limits.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QResizeEvent>
#include <algorithm>

namespace MrvQtLib {

namespace {
constexpr QRgb kContainerFill = qRgb(128, 128, 128); // look of a container no skin style names

constexpr int kContainerNormalSlot = 0;  // normal and disabled style
constexpr int kContainerDisabledSlot = 1;
constexpr int kGroupBoxFontSlot = 2;
constexpr int kSplitterStyleSlot = 0;

constexpr int kAnchorX = 4; // layout number of x in an anchored rule
constexpr int kAnchorY = 5;
constexpr int kFixedX = 0;  // layout number of x in a fixed rule
constexpr int kFixedY = 1;

// Group box frame geometry: the top line runs from the left corner to kTitleGapStart,
// pauses for the title, and resumes kTitleGapEnd pixels after the title width.
constexpr int kTitleGapStart = 5;
constexpr int kTitleGapEnd = 9;
constexpr int kTitleLeft = 7;
constexpr int kTitleExtraWidth = 5;
constexpr int kLineWidth = 1;

// Flow positions become layout numbers, so they keep to the bound of skin numbers.
int flowPosition(qint64 v) { return Limits::clampSkinNumber(v); }

// Writes a flow position into a child control's layout numbers. Anchored rules are
// set again through the interface; fixed ones are applied by the next relayout().
// Other rules, and controls without one, stay where they are.
void placeControl(IMrvQControlBase *control, qint64 x, qint64 y, bool setX, bool setY)
{
    int *n = nullptr;
    control->layoutData(&n);
    if (!n)
        return;
    switch (control->layoutType()) {
    case LayoutType::Anchored:
        if (setX)
            n[kAnchorX] = flowPosition(x);
        if (setY)
            n[kAnchorY] = flowPosition(y);
        control->setAnchorLayout(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        break;
    case LayoutType::Fixed:
        if (setX)
            n[kFixedX] = flowPosition(x);
        if (setY)
            n[kFixedY] = flowPosition(y);
        break;
    default:
        break;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// MrvQContainer

MrvQContainerImpl::MrvQContainerImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    normalStyle.frame.fill = QColor::fromRgba(kContainerFill);
    disabledStyle = normalStyle;
}

bool MrvQContainerImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kContainerNormalSlot) {
            StyleRecord rec = normalStyle;
            if (store.findStyle(name, rec))
                normalStyle = disabledStyle = rec;
        } else if (slot == kContainerDisabledSlot) {
            store.findStyle(name, disabledStyle);
        }
    });
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        int mode = NoArrangement;
        readInt(*attr, "childLayout", mode);
        childLayout = (mode >= Row && mode <= WrapColumns) ? mode : NoArrangement;
        readInt(*attr, "space", space);
    }
    return true;
}

void MrvQContainerImpl::draw(QPainter *painter, const QRect &rect)
{
    QWidget *w = owner();
    if (!painter || !w)
        return;
    drawStyle(painter, w->isEnabled() ? normalStyle : disabledStyle, rect);
}

void MrvQContainerImpl::arrangeChildren()
{
    QWidget *w = owner();
    if (!w || childLayout < Row || childLayout > WrapColumns)
        return;
    // 64-bit running positions: skin values may be as large as an int holds.
    const qint64 gap = space;
    qint64 x = gap;
    qint64 y = gap;
    qint64 rowY = gap;
    qint64 columnX = gap;
    const qint64 limitW = w->width();
    const qint64 limitH = w->height();

    const QObjectList children = w->children(); // creation order
    for (QObject *object : children) {
        QWidget *child = qobject_cast<QWidget *>(object);
        if (!child)
            continue;
        IMrvQControlBase *control = controlOf(child);
        const bool isControl = control && control->controlBase();
        const qint64 cw = child->width();
        const qint64 ch = child->height();
        switch (childLayout) {
        case Row:
            if (!isControl)
                continue;
            placeControl(control, x, 0, true, false);
            x += cw + gap;
            break;
        case Column:
            if (!isControl)
                continue;
            placeControl(control, 0, y, false, true);
            y += ch + gap;
            break;
        case WrapRows:
            // Every child widget takes part in the wrap test; the new row is as
            // far down as the child that did not fit is tall.
            if (cw + gap + x > limitW) {
                x = gap;
                rowY += ch + gap;
            }
            if (!isControl)
                continue;
            placeControl(control, x, rowY, true, true);
            x += cw + gap;
            break;
        case WrapColumns:
            if (ch + gap + y > limitH) {
                y = gap;
                columnX += cw + gap;
            }
            if (!isControl)
                continue;
            placeControl(control, columnX, y, true, true);
            y += ch + gap;
            break;
        default:
            return;
        }
    }
}

MrvQContainer::MrvQContainer(QWidget *parent) : MrvQControl<QWidget, MrvQContainerImpl, ControlEvents::PaintOnly>(parent)
{
    setAttribute(Qt::WA_MouseTracking, true);
}

void MrvQContainer::setNormalStyle(const StyleRecord &style)
{
    d()->normalStyle = style;
}

void MrvQContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_base.relayout();
    if (d()->childLayout != MrvQContainerImpl::NoArrangement) {
        d()->arrangeChildren();
        m_base.relayout(); // apply the numbers just written
    }
}

// ---------------------------------------------------------------------------
// MrvQGroupBox

MrvQGroupBoxImpl::MrvQGroupBoxImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQGroupBoxImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kGroupBoxFontSlot)
            store.findFont(name, font);
    });
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        readGbk(*attr, "text", title);
        bool fullHeight = true;
        if (readBool(*attr, "size", fullHeight))
            bottomInset = fullHeight ? 1 : 0;
        // A hex string or a number; a negative integer is its 32-bit pattern. The
        // alpha byte is ignored: the line is always opaque.
        if (const Json::Value *c = jsonMember(*attr, "color")) {
            unsigned argb = 0;
            int pattern = 0;
            if (!c->isBool() && jsonToArgb(*c, argb))
                lineColor = QColor(QRgb(argb));
            else if (!c->isBool() && jsonToIntBits(*c, pattern))
                lineColor = QColor(QRgb(unsigned(pattern)));
        }
        readBool(*attr, "showText", showText);
    }
    return true;
}

void MrvQGroupBoxImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    painter->setPen(QPen(QBrush(lineColor), kLineWidth, Qt::SolidLine));
    QSize t = textSize(font, title);
    if (!showText)
        t.setWidth(0); // the top line keeps the title's height
    const int L = rect.left();
    const int T = rect.top();
    const int R = rect.right();
    const int bottom = T + rect.height() - bottomInset;
    const int my = T + t.height() / 2;
    const QPoint points[6] = {
        QPoint(L + kTitleGapStart, my), QPoint(L, my),     QPoint(L, bottom),
        QPoint(R - 1, bottom),          QPoint(R - 1, my), QPoint(L + t.width() + kTitleGapEnd, my),
    };
    painter->drawPolyline(points, 6);
    if (showText)
        drawText(painter, title, font, L + kTitleLeft, T, t.width() + kTitleExtraWidth, t.height(), font.isHor);
}

MrvQGroupBox::MrvQGroupBox(QWidget *parent) : MrvQControl<QWidget, MrvQGroupBoxImpl, ControlEvents::PaintOnly>(parent) {}

// ---------------------------------------------------------------------------
// MrvQSplitter

MrvQSplitterImpl::MrvQSplitterImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQSplitterImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kSplitterStyleSlot)
            store.findStyle(name, background);
    });
    return true;
}

void MrvQSplitterImpl::draw(QPainter *painter, const QRect &rect)
{
    if (painter)
        drawStyle(painter, background, rect);
}

MrvQSplitter::MrvQSplitter(QWidget *parent) : MrvQControl<QWidget, MrvQSplitterImpl, ControlEvents::PaintOnly>(parent) {}

} // namespace MrvQtLib
