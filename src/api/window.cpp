#include "api/window.h"

#include "base/qtcompat.h"
#include "core/focusframe.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QResizeEvent>

namespace MrvQtLib {

// ---------------------------------------------------------------------------
// MrvQWindowImpl

MrvQWindowImpl::MrvQWindowImpl(QWidget *owner) : MrvQControlBaseImpl(owner) {}

MrvQWindowImpl::~MrvQWindowImpl() = default;

namespace {
// Strict comparisons: a point exactly B pixels from an edge is outside the border.
bool inLeft(const QPoint &p, int, int, int b) { return p.x() < b; }
bool inRight(const QPoint &p, int w, int, int b) { return p.x() > w - b; }
bool inTop(const QPoint &p, int, int, int b) { return p.y() < b; }
bool inBottom(const QPoint &p, int, int h, int b) { return p.y() > h - b; }

bool inZone(int zone, const QPoint &p, int w, int h, int b)
{
    switch (zone) {
    case MrvQWindowImpl::TopLeft: return inTop(p, w, h, b) && inLeft(p, w, h, b);
    case MrvQWindowImpl::TopRight: return inTop(p, w, h, b) && inRight(p, w, h, b);
    case MrvQWindowImpl::BottomLeft: return inBottom(p, w, h, b) && inLeft(p, w, h, b);
    case MrvQWindowImpl::BottomRight: return inBottom(p, w, h, b) && inRight(p, w, h, b);
    case MrvQWindowImpl::Left: return inLeft(p, w, h, b);
    case MrvQWindowImpl::Right: return inRight(p, w, h, b);
    case MrvQWindowImpl::Top: return inTop(p, w, h, b);
    case MrvQWindowImpl::Bottom: return inBottom(p, w, h, b);
    default: return false;
    }
}

template <size_t N>
int firstZone(const int (&order)[N], const QPoint &p, int w, int h, int b)
{
    for (int zone : order) {
        if (inZone(zone, p, w, h, b))
            return zone;
    }
    return MrvQWindowImpl::None;
}

constexpr int kPressOrder[] = {MrvQWindowImpl::BottomRight, MrvQWindowImpl::TopLeft, MrvQWindowImpl::BottomLeft,
                               MrvQWindowImpl::TopRight,    MrvQWindowImpl::Left,    MrvQWindowImpl::Right,
                               MrvQWindowImpl::Top,         MrvQWindowImpl::Bottom};
constexpr int kHoverOrder[] = {MrvQWindowImpl::TopLeft,  MrvQWindowImpl::BottomRight, MrvQWindowImpl::BottomLeft,
                               MrvQWindowImpl::TopRight, MrvQWindowImpl::Left,        MrvQWindowImpl::Right,
                               MrvQWindowImpl::Bottom,   MrvQWindowImpl::Top};
} // namespace

int MrvQWindowImpl::pressZoneAt(const QPoint &p, int w, int h, int b)
{
    return firstZone(kPressOrder, p, w, h, b);
}

int MrvQWindowImpl::hoverZoneAt(const QPoint &p, int w, int h, int b)
{
    return firstZone(kHoverOrder, p, w, h, b);
}

Qt::CursorShape MrvQWindowImpl::cursorForZone(int zone)
{
    switch (zone) {
    case Left:
    case Right: return Qt::SizeHorCursor;
    case Top:
    case Bottom: return Qt::SizeVerCursor;
    case BottomRight:
    case TopLeft: return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// ---------------------------------------------------------------------------
// MrvQWindow

MrvQWindow::MrvQWindow(QWidget *parent) : QDialog(parent), m_impl(std::make_unique<MrvQWindowImpl>(this)) {}

MrvQWindow::~MrvQWindow() = default;

void MrvQWindow::setFocusLook(const StyleRecord &look, int margin)
{
    if (m_focusFrame)
        m_focusFrame->setLook(look, margin);
    else
        m_focusFrame = new MrvQFocusFrame(this, look, margin);
}

void MrvQWindow::setDragEnabled(bool on)
{
    m_impl->dragEnabled = on;
}

void MrvQWindow::setResizeEnabled(bool on)
{
    m_impl->resizeEnabled = on;
    setAttribute(Qt::WA_MouseTracking, on);
}

void MrvQWindow::setMinHeight(int h)
{
    m_impl->minHeight = h;
}

void MrvQWindow::setMinWidth(int w)
{
    m_impl->minWidth = w;
}

void MrvQWindow::setOnlyDragCaption(bool on)
{
    m_impl->onlyDragCaption = on;
}

// The dialog's own press handling is not wanted: the window decides alone.
void MrvQWindow::mousePressEvent(QMouseEvent *event)
{
    MrvQWindowImpl *d = m_impl.get();
    const QPoint p = event->pos();
    if (d->resizeEnabled && !isMaximized()) {
        const int zone = MrvQWindowImpl::pressZoneAt(p, width(), height(), d->borderWidth);
        if (zone != MrvQWindowImpl::None)
            d->resizeZone = zone; // any button starts a resize
    }
    if (d->dragEnabled && event->button() == Qt::LeftButton && p.y() < d->captionHeight) {
        d->dragging = true;
        event->accept();
    }
    d->lastGlobalPos = globalPoint(event);
}

void MrvQWindow::mouseMoveEvent(QMouseEvent *event)
{
    MrvQWindowImpl *d = m_impl.get();
    const QPoint p = event->pos();
    const QPoint g = globalPoint(event);
    if (d->resizeEnabled && !isMaximized()) {
        if (d->resizeZone == MrvQWindowImpl::None) {
            const int zone = MrvQWindowImpl::hoverZoneAt(p, width(), height(), d->borderWidth);
            if (zone != MrvQWindowImpl::None) {
                setCursor(MrvQWindowImpl::cursorForZone(zone));
                d->resizeCursorShown = true;
            } else if (d->resizeCursorShown && !d->dragging) {
                setCursor(Qt::ArrowCursor);
                d->resizeCursorShown = false;
            }
        } else {
            resizeStep(g);
        }
    }
    if (d->resizeZone == MrvQWindowImpl::None && d->dragEnabled && d->dragging && event->buttons() != Qt::NoButton) {
        move(pos() + (g - d->lastGlobalPos));
        d->lastGlobalPos = g;
        event->accept();
    }
}

// One step of a border drag. While a size is held at its minimum, lastGlobalPos
// stays behind, so the edge follows the mouse again only once the mouse is back
// past the point where the minimum was reached.
void MrvQWindow::resizeStep(const QPoint &g)
{
    MrvQWindowImpl *d = m_impl.get();
    const int zone = d->resizeZone;
    const int dx = g.x() - d->lastGlobalPos.x();
    const int dy = g.y() - d->lastGlobalPos.y();
    const bool rightPart = zone == MrvQWindowImpl::Right || zone == MrvQWindowImpl::BottomRight
        || zone == MrvQWindowImpl::TopRight;
    const bool leftPart = zone == MrvQWindowImpl::Left || zone == MrvQWindowImpl::TopLeft
        || zone == MrvQWindowImpl::BottomLeft;
    const bool bottomPart = zone == MrvQWindowImpl::Bottom || zone == MrvQWindowImpl::BottomRight
        || zone == MrvQWindowImpl::BottomLeft;
    const bool topPart = zone == MrvQWindowImpl::Top || zone == MrvQWindowImpl::TopLeft
        || zone == MrvQWindowImpl::TopRight;
    const bool edgeZone = zone >= MrvQWindowImpl::Left && zone <= MrvQWindowImpl::Bottom;

    int newWidth = width();
    int newHeight = height();
    QPoint newPos = pos();
    bool applied = false;

    if (rightPart || leftPart) {
        const int w = rightPart ? width() + dx : width() - dx;
        if (w < d->minWidth) {
            newWidth = d->minWidth; // the left edge stays where it is
        } else {
            newWidth = w;
            d->lastGlobalPos.setX(g.x());
            if (leftPart)
                newPos.rx() += dx;
            applied = true;
        }
    }
    if (bottomPart || topPart) {
        const int h = bottomPart ? height() + dy : height() - dy;
        if (h < d->minHeight) {
            newHeight = d->minHeight; // the top edge stays where it is
        } else {
            newHeight = h;
            d->lastGlobalPos.setY(g.y());
            if (topPart)
                newPos.ry() += dy;
            applied = true;
        }
    }
    if (edgeZone && applied)
        d->lastGlobalPos = g;

    // resize() rather than fixing the size: a fixed size would keep the window
    // from being maximised (or resized by the host) after a border drag.
    resize(newWidth, newHeight);
    if (newPos != pos())
        move(newPos);
}

void MrvQWindow::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    MrvQWindowImpl *d = m_impl.get();
    if (d->resizeEnabled && d->resizeZone != MrvQWindowImpl::None) {
        d->resizeZone = MrvQWindowImpl::None;
        setCursor(Qt::ArrowCursor);
    }
    d->dragging = false;
}

void MrvQWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_impl->maximizeOnDoubleClick || event->pos().y() >= m_impl->captionHeight)
        return;
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

// Nothing of its own: the dialog's background (or none, when translucent) shows.
void MrvQWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
}

void MrvQWindow::resizeEvent(QResizeEvent *event)
{
    const QObjectList kids = children();
    for (QObject *child : kids) {
        QWidget *widget = qobject_cast<QWidget *>(child);
        IMrvQControlBase *control = controlOf(widget);
        if (control && control->controlBase())
            control->controlBase()->relayout();
    }
    QWidget::resizeEvent(event);
}

// Closing only hides the page: it stays registered and usable.
void MrvQWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

} // namespace MrvQtLib
