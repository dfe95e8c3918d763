/*
 * Paints the rows of a list view by drawing one hidden tree of skinned controls again for each
 * row. After loading, finish picks the template container and the delegate flattens it into a
 * list, parents before children. Each paint lays the template out at the row's size, draws its
 * controls there and stores their rectangles in rowRects. Mouse events are matched against those
 * stored rectangles, because the shared widgets' own geometry only fits the row painted last. A
 * resize or a new template empties the store.
 */
#include "views/listview.h"

#include "controls/container.h"
#include "controls/label.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace MrvQtLib {

namespace {
constexpr int kDefaultItemSize = 20; // also what an item width or height of 0 means
constexpr int kDefaultSpacing = 1;
constexpr int kBackgroundSlot = 0;
constexpr int kPlainRowSlot = 2; // also fills the hover and selected looks
constexpr int kHoverRowSlot = 3;
constexpr int kSelectedRowSlot = 4;
constexpr int kListMode = 0; // "itemMode": 0 list, anything else icons

StyleRecord noBackground()
{
    StyleRecord s;
    s.valid = false;
    return s;
}

int orDefault(int size)
{
    return size == 0 ? kDefaultItemSize : size;
}

// Collection walk: a control, then its descendants, depth first in child order. A
// child that is not a control ends its branch.
void collectControls(QObject *object, QList<MrvQControlBaseImpl *> &out)
{
    auto *widget = qobject_cast<QWidget *>(object);
    IMrvQControlBase *control = widget ? controlOf(widget) : nullptr;
    if (!control)
        return;
    // A control without a state object is left out of the list, but its children are still
    // visited. Parents come before their children, which gives paint its drawing order and lets
    // hitTest search from the top down.
    if (MrvQControlBaseImpl *impl = control->impl())
        out.append(impl);
    for (QObject *child : object->children())
        collectControls(child, out);
}

// The rectangle of `widget` in the coordinates of its ancestor `root`.
QRect rectInRoot(const QWidget *widget, const QWidget *root)
{
    // geometry() is relative to the direct parent, so the position of each ancestor below root is
    // added. A label at (5, 3) in a panel at (10, 20) inside root gives (15, 23).
    QRect r = widget->geometry();
    for (const QWidget *p = widget->parentWidget(); p && p != root; p = p->parentWidget())
        r.translate(p->pos());
    return r;
}
} // namespace

// ---------------------------------------------------------------------------
// MrvQListViewImpl

MrvQListViewImpl::MrvQListViewImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    // These looks stay in place for rows whose style slots the skin leaves out.
    for (StyleRecord &s : itemStyle)
        s = noBackground();
}

MrvQListViewImpl::~MrvQListViewImpl() = default;

int MrvQListViewImpl::effectiveItemHeight() const
{
    return orDefault(itemHeight);
}

int MrvQListViewImpl::effectiveItemWidth() const
{
    return orDefault(itemWidth);
}

bool MrvQListViewImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        StyleRecord rec;
        switch (slot) {
        case kBackgroundSlot:
            store.findStyle(name, backgroundStyle);
            break;
        case kPlainRowSlot:
            // Looked up into a scratch record, so a name that is not found leaves all three looks
            // alone. A found one overwrites them all, so a hover or selected style lasts only if
            // its entry is visited after this one.
            if (store.findStyle(name, rec))
                itemStyle[PlainRow] = itemStyle[HoverRow] = itemStyle[SelectedRow] = rec;
            break;
        case kHoverRowSlot:
            store.findStyle(name, itemStyle[HoverRow]);
            break;
        case kSelectedRowSlot:
            store.findStyle(name, itemStyle[SelectedRow]);
            break;
        default:
            break;
        }
    });

    auto *view = qobject_cast<MrvQListView *>(owner());
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        readInt(*attr, "itemHeight", itemHeight);
        readInt(*attr, "itemWidth", itemWidth);
        int spacing = 0;
        // Without a readable "spacing" the constructor's value of 1 stays.
        if (view && readInt(*attr, "spacing", spacing))
            view->setSpacing(spacing);
        int mode = kListMode;
        // The mode also decides the item width: sizeHint uses itemWidth only in icon mode.
        if (view && readInt(*attr, "itemMode", mode))
            view->setViewMode(mode == kListMode ? QListView::ListMode : QListView::IconMode);
    }
    if (view)
        readScrollBarChildren(element, view->horizontalBar(), view->verticalBar(), kListViewScrollBarRules);
    return true;
}

void MrvQListViewImpl::finish()
{
    auto *view = qobject_cast<QListView *>(owner());
    if (!view)
        return;
    // The first container among the children becomes the template and ends the search; the
    // viewport and scroll bars are passed over.
    for (QObject *child : view->children()) {
        auto *container = qobject_cast<MrvQContainer *>(child);
        if (!container)
            continue;
        // Hidden because the template must not show as a child widget on top of the view; paint
        // draws it through its state objects instead.
        container->setVisible(false);
        templateRoot = container;
        // The stored rectangles are keyed by the previous template's state objects, so they mean
        // nothing for the new one.
        rowRects.clear();
        // Fails when another delegate has been installed, which then gets no template.
        if (auto *delegate = qobject_cast<MrvQListViewItemDelegate *>(view->itemDelegate()))
            delegate->setTemplate(container);
        view->viewport()->update();
        return;
    }
}

// ---------------------------------------------------------------------------
// MrvQListViewItemDelegate

MrvQListViewItemDelegate::MrvQListViewItemDelegate(MrvQListViewImpl *state) : QItemDelegate(nullptr), m_state(state)
{
}

MrvQListViewItemDelegate::~MrvQListViewItemDelegate() = default;

// Takes a snapshot of the control tree: controls added to the template later are not drawn until
// this is called again. The hover pointer is dropped too, as it may belong to the old tree. A null
// root leaves the list empty, and paint then draws nothing.
void MrvQListViewItemDelegate::setTemplate(QWidget *root)
{
    m_templateImpls.clear();
    m_hoverControl = nullptr;
    if (root)
        collectControls(root, m_templateImpls);
}

QSize MrvQListViewItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    const int height = m_state ? m_state->effectiveItemHeight() : kDefaultItemSize;
    const auto *view = m_state ? qobject_cast<const QListView *>(m_state->owner()) : nullptr;
    // Icon mode takes both sizes from the skin; list mode takes the offered width, or 20 when that
    // is 0.
    if (view && view->viewMode() == QListView::IconMode)
        return QSize(m_state->effectiveItemWidth(), height);
    return QSize(orDefault(option.rect.width()), height);
}

void MrvQListViewItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (!m_state || !painter || !index.isValid())
        return;
    painter->save();
    const QRect row = option.rect;
    // The template's container is the first entry, as the walk adds a parent before its children.
    auto *rootWidget = m_templateImpls.isEmpty() ? nullptr : m_templateImpls.first()->owner();
    IMrvQControlBase *root = rootWidget ? controlOf(rootWidget) : nullptr;
    if (!root) {
        painter->restore();
        return;
    }

    // A row that is both selected and under the mouse gets the selected look, unlike in the plain
    // list, where hover wins.
    const int look = itemLook(option.state, ItemPriority::SelectedFirst);
    // The container is shared by all rows, so its background has to be set again for each row
    // before it is drawn.
    if (auto *container = qobject_cast<MrvQContainer *>(rootWidget))
        container->setNormalStyle(m_state->itemStyle[look]);

    const QWidget *view = m_state->owner();
    const auto *listView = qobject_cast<const QAbstractScrollArea *>(view);
    const QWidget *viewport = listView ? listView->viewport() : view;
    // Converted to viewport coordinates, the same as option.rect. The cursor is read at paint
    // time, so the hover look depends on where the mouse is now and not on m_hoverControl.
    const QPoint mouse = viewport ? viewport->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);

    painter->save();
    // Keeps a control that is larger than the row from painting over its neighbours.
    painter->setClipRect(row);
    m_templateImpls.first()->draw(painter, row);

    // Lay the template out for this row's size; the controls land where they are drawn.
    rootWidget->resize(row.size());
    // The template sits at the origin and the row's offset is added later. The relayout has to
    // finish before the loop below, which reads the children's geometry.
    root->setFixedGeometry(0, 0, row.width(), row.height());
    if (MrvQControlBase *base = root->controlBase())
        base->relayout();

    MrvQListViewImpl::ControlRects rects;
    // Starts at 1 because the container was drawn above as the row's background. It therefore gets
    // no rectangle and can never be hit.
    for (int i = 1; i < m_templateImpls.size(); ++i) {
        MrvQControlBaseImpl *s = m_templateImpls.at(i);
        if (!s->owner())
            continue;
        // A control at (5, 3) in the template, in a row whose top left is (0, 40), lands at (5,
        // 43).
        const QRect k = rectInRoot(s->owner(), rootWidget).translated(row.topLeft());
        rects.insert(s, k);
        // Hover is set for this one drawing only. The same object draws the next row too, which
        // would otherwise show the control as hovered. A parent and child that both contain the
        // mouse are both drawn hovered.
        if (k.contains(mouse)) {
            s->setState(Hover);
            s->draw(painter, k);
            s->setState(Normal);
        } else {
            s->draw(painter, k);
        }
    }
    // Replaces what an earlier paint stored for this row. The rectangles are viewport positions,
    // so they hold only until the row moves.
    m_state->rowRects.insert(index.row(), rects);
    painter->restore();
    painter->restore();
}

MrvQControlBaseImpl *MrvQListViewItemDelegate::hitTest(const MrvQListViewImpl::ControlRects &rects,
                                                       const QPoint &pos) const
{
    // Searches in reverse drawing order, so the control painted on top wins and a child is found
    // before its parent. Null means the bare row background, or a row with no stored rectangles.
    for (int i = m_templateImpls.size() - 1; i >= 1; --i) {
        MrvQControlBaseImpl *s = m_templateImpls.at(i);
        const auto it = rects.constFind(s);
        if (it != rects.constEnd() && it->contains(pos))
            return s;
    }
    return nullptr;
}

bool MrvQListViewItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                           const QStyleOptionViewItem &option, const QModelIndex &index)
{
    auto *view = m_state ? qobject_cast<MrvQListView *>(m_state->owner()) : nullptr;
    const QEvent::Type type = event ? event->type() : QEvent::None;
    if (view && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        if (type == QEvent::MouseButtonPress) {
            // Paints the visible rows first, so their hit areas are current.
            view->viewport()->repaint();
            if (option.rect.contains(pos)) {
                const int row = index.row();
                // value() gives an empty set for a row that has not been painted, so such a press
                // hits nothing and no signal is sent.
                if (MrvQControlBaseImpl *hit = hitTest(m_state->rowRects.value(row), pos))
                    emit view->pressCtrl(hit->owner(), row);
            }
        } else if (option.rect.contains(pos)) {
            // A move does not repaint first, unlike a press; it uses the rectangles of the last
            // paint.
            MrvQControlBaseImpl *hit = hitTest(m_state->rowRects.value(index.row()), pos);
            bool overSelectableText = false;
            if (hit) {
                if (qobject_cast<MrvQLabelExImpl *>(hit)) {
                    const auto *label = qobject_cast<const QLabel *>(hit->owner());
                    // An exact comparison: a label that allows links as well as mouse selection
                    // does not get the text cursor.
                    if (label && label->textInteractionFlags() == Qt::TextSelectableByMouse) {
                        view->setCursor(Qt::IBeamCursor);
                        m_ibeamShown = true;
                        overSelectableText = true;
                    }
                }
                // Moving about inside the same control causes no repaint. On a change, painting
                // the row again is enough to show the new look, since paint finds the hovered
                // control itself.
                if (hit->owner() != m_hoverControl) {
                    m_hoverControl = hit->owner();
                    view->viewport()->repaint(option.rect);
                }
            }
            // The flag records that the text cursor was set here, so a cursor set elsewhere is not
            // replaced by the arrow on every move.
            if (m_ibeamShown && !overSelectableText) {
                view->setCursor(Qt::ArrowCursor);
                m_ibeamShown = false;
            }
            // The mouse went from a control to bare background. Only the control is remembered,
            // not its row, so the whole viewport is repainted to clear the old hover look.
            if (!hit && m_hoverControl) {
                m_hoverControl = nullptr;
                view->viewport()->repaint();
            }
        }
    }
    // The base class gets the event in every case, so its own item handling goes on working.
    return QItemDelegate::editorEvent(event, model, option, index);
}

// ---------------------------------------------------------------------------
// MrvQListView

MrvQListView::MrvQListView(QWidget *parent) : MrvQControl<QListView, MrvQListViewImpl, ControlEvents::QtOnly>(parent)
{
    m_delegate = new MrvQListViewItemDelegate(d());
    setItemDelegate(m_delegate);
    m_hbar = new MrvQScrollBar(Qt::Horizontal, this);
    m_vbar = new MrvQScrollBar(Qt::Vertical, this);
    viewport()->setBackgroundRole(QPalette::NoRole);
    ScrollAreaSetup setup = ScrollAreaSetup::itemView(m_hbar, m_vbar, &d()->backgroundStyle);
    setup.sheet = SheetTarget::Area;
    polishScrollArea(this, setup);
    // No in-place editor opens, but mouse events still reach the delegate's editorEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(kDefaultSpacing);
    // Every row has the template's size: Qt need not ask the delegate row by row,
    // which keeps long lists cheap to lay out.
    setUniformItemSizes(true);
}

MrvQListView::~MrvQListView()
{
    // The view holds the delegate through a guarded pointer only.
    delete m_delegate;
    m_delegate = nullptr;
}

void MrvQListView::resizeEvent(QResizeEvent *event)
{
    // The base class lays the items out first. The rectangles belong to the old row width and are
    // dropped; the next paint stores new ones.
    QListView::resizeEvent(event);
    if (d())
        d()->rowRects.clear();
}

} // namespace MrvQtLib
