/*
 * Draws a strip of equal cells and turns mouse and key input into a current and a hovered tab. The
 * Impl holds the state (texts, current and hovered index, cell size, skin records), and the
 * widget's handlers change it and then repaint. tabRect is the single source of geometry: draw
 * paints its cells and tabAt searches the same cells, so a hit matches what is seen. Mouse presses
 * and handled keys both end in pressTab, where the current tab changes.
 */
#include "views/tabwidget.h"

#include "base/designpreview.h"
#include "base/jsonutil.h"
#include "core/focusframe.h"
#include "skin/skinstore.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>

namespace MrvQtLib {

namespace {
constexpr int kDefaultItemSize = 50;
constexpr int kBackgroundSlot = 0;
constexpr int kFirstTabStyleSlot = 1; // 1..4: plain (fills all), hover, current, fourth
constexpr int kFirstTabFontSlot = 5;  // 5..8: the same for fonts
constexpr const char *kSampleTabs[] = {"item1", "item2", "item3"};

} // namespace

MrvQTabWidgetImpl::MrvQTabWidgetImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    itemSize = kDefaultItemSize;
}

MrvQTabWidgetImpl::~MrvQTabWidgetImpl() = default;

// The background slot is taken first. Other slots are offered to the tab styles and then, if
// refused there, to the fonts: slot 6 is no tab style and becomes the hover font.
bool MrvQTabWidgetImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kBackgroundSlot)
            store.findStyle(name, backgroundStyle);
        else if (!loadLook(tabStyle, kFirstTabStyleSlot, StateMetrics::Count, slot, name))
            loadLook(tabFont, kFirstTabFontSlot, StateMetrics::Count, slot, name);
    });

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        readInt(*attr, "itemSize", itemSize);
        // Starts as true so that an attr without isHor gives a row.
        bool isHor = true;
        readBool(*attr, "isHor", isHor);
        vertical = !isHor;
        readInt(*attr, "itemSpace", itemSpace);
        // Skins write 0/1 as often as false/true; an integer read takes both.
        int show = showText ? 1 : 0;
        if (readInt(*attr, "showText", show))
            showText = show != 0;
    }
    return true;
}

QRect MrvQTabWidgetImpl::tabRect(int index, const QSize &widgetSize) const
{
    // Each cell starts one size plus one gap after the last. With itemSize 50 and itemSpace 4, tab
    // 2 starts at 108; pixels 104 to 107 belong to no tab.
    const int offset = index * (itemSize + itemSpace);
    if (vertical)
        return QRect(0, offset, widgetSize.width(), itemSize);
    return QRect(offset, 0, itemSize, widgetSize.height());
}

int MrvQTabWidgetImpl::tabAt(const QPoint &pos, const QSize &widgetSize) const
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabRect(i, widgetSize).contains(pos))
            return i;
    }
    return -1;
}

void MrvQTabWidgetImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    drawStyle(painter, backgroundStyle, rect);
    for (int i = 0; i < tabs.size(); ++i) {
        // Cells are computed from zero and then moved to where rect starts.
        const QRect cell = tabRect(i, rect.size()).translated(rect.topLeft());
        // The current tab keeps its look under the mouse.
        const int look = i == currentTab ? CurrentLook : (i == hoverTab ? HoverLook : PlainLook);
        drawStyle(painter, tabStyle[look], cell);
        if (showText)
            drawText(painter, tabs.at(i), tabFont[look], cell);
    }
}

// addTab is a member of the widget, not of this state object, so the samples go in through the
// owner; the cast gives null for another kind of widget.
void MrvQTabWidgetImpl::finish()
{
    if (!isDesignPreview())
        return;
    if (auto *strip = qobject_cast<MrvQTabWidget *>(owner())) {
        for (const char *text : kSampleTabs)
            strip->addTab(QString::fromUtf8(text));
    }
}

MrvQTabWidget::MrvQTabWidget(QWidget *parent) : MrvQControl<QWidget, MrvQTabWidgetImpl>(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // highlight nothing.
    setAttribute(Qt::WA_MouseTracking, true);
    // As QTabBar: Tab reaches it, a click does not take the focus from a field.
    setFocusPolicy(Qt::TabFocus);
    // Works together with lateStopFocusIn in focusInEvent.
    markLateTabStop(this);
}

QString MrvQTabWidget::tabText(int index) const
{
    return d() && index >= 0 && index < d()->tabs.size() ? d()->tabs.at(index) : QString();
}

void MrvQTabWidget::pressTab(int index)
{
    if (!d() || index < 0 || index >= d()->tabs.size())
        return;
    // Set before the accessibility events and the signal, so that a slot reading currentIndex()
    // already gets the new tab.
    d()->currentTab = index;
    if (QAccessible::isActive()) {
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
        // A focus event is sent only when the strip has the focus; otherwise a screen reader would
        // be told that focus had moved here.
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
    }
    emit currentChanged(index);
    repaint();
}

void MrvQTabWidget::keyPressEvent(QKeyEvent *event)
{
    if (!d() || !event)
        return;
    const int n = d()->tabs.size();
    const int current = d()->currentTab;
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // qMin brings an index beyond the tabs back to the last one: current 5 with 3 tabs gives
        // target 2. From tab 0 the target is -1, which the check below drops.
        target = qMin(current, n) - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = n - 1;
        break;
    default:
        // QWidget's handler ignores the event, so that other keys reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys handled above are consumed even when nothing moves, such as Right on the last tab.
    event->accept();
    if (target >= 0 && target < n && target != current)
        pressTab(target);
}

MrvQTabWidget::~MrvQTabWidget() = default;

// currentTab starts at 0, so the first tab added to a new strip is current at once, without a
// currentChanged.
void MrvQTabWidget::addTab(const QString &text)
{
    if (!d())
        return;
    d()->tabs.append(text);
    update();
}

// The button is not checked, so any of them selects, and on the press rather than the release.
void MrvQTabWidget::mousePressEvent(QMouseEvent *event)
{
    if (!d() || !event)
        return;
    const int index = d()->tabAt(event->pos(), size());
    if (index >= 0)
        pressTab(index);
}

void MrvQTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
}

void MrvQTabWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!d() || !event)
        return;
    // Over no tab the last hovered one stays highlighted until the mouse leaves.
    const int index = d()->tabAt(event->pos(), size());
    // Repaints only when the highlight moves to another tab, not for each pixel of mouse travel.
    if (index < 0 || index == d()->hoverTab)
        return;
    d()->hoverTab = index;
    repaint();
}

void MrvQTabWidget::enterEvent(EnterEvent *event)
{
    QWidget::enterEvent(event);
}

void MrvQTabWidget::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    if (!d() || d()->hoverTab == -1)
        return;
    d()->hoverTab = -1;
    repaint();
}

void MrvQTabWidget::focusInEvent(QFocusEvent *e)
{
    if (!lateStopFocusIn(this, e))
        QWidget::focusInEvent(e);
}

} // namespace MrvQtLib
