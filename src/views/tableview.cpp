/*
 * Draws a table's cells, headers and corner from style and font records kept in one state object,
 * which the delegate, the headers and the corner widget all point to. load fills those records and
 * the check-mark images, and the paint methods read them again on each paint. Mouse moves reach
 * the delegate, which stores the hovered row in the state and schedules repaints of the old and
 * new rows; leaving the table clears it. Row check marks live in the model under
 * Qt::CheckStateRole, whereas the header's mark is a flag in the state and is announced by a
 * signal.
 */
#include "views/tableview.h"

#include "base/designpreview.h"
#include "controls/checkbox.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

namespace MrvQtLib {

namespace {
// The slot numbers are laid out in groups, and a slot minus its group's first number is the index
// into that group's array: slot 8 is 6 + 2, the font of SelectedRow.
constexpr int kBackgroundSlot = 0;
constexpr int kItemStyleSlot = 2;   // 2..5
constexpr int kItemFontSlot = 6;    // 6..9
constexpr int kHeaderStyleSlot = 10; // 10..13
constexpr int kHeaderFontSlot = 14;  // 14..17
// With the default 24 x 24 mark and a cell at x = 0, the mark area covers x 5 to 28 and the text
// starts at 0 + 24 + 10 = 34.
constexpr int kCheckLeftGap = 5;     // check-mark area starts this far into the cell
constexpr int kCheckTextGap = 10;    // text of a checked cell starts after the mark and this gap
constexpr int kIconGap = 10;         // extra width of a cell icon's area
constexpr int kSampleColumns = 5;
constexpr int kSampleRows = 100;

// The full-width strip of the viewport that holds the row of `cell`.
QRect rowStrip(const QAbstractItemView *view, const QRect &cell)
{
    // Starts at viewport x 0 and not at the cell, because the hover look covers the row's cells in
    // all columns and they must be repainted together.
    return QRect(0, cell.y(), view->viewport()->width(), cell.height());
}
} // namespace

// ---------------------------------------------------------------------------
// MrvQTableViewImpl

MrvQTableViewImpl::MrvQTableViewImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    // Rows paint no background until a skin names one.
    for (StyleRecord &s : itemStyle)
        s.valid = false;

    // The stamp paints only its icon: no text, no backgrounds. It is never shown;
    // a visible child would sit over the table's top-left corner.
    checkStamp = new MrvQCheckBox(ownerWidget);
    checkStamp->setShowText(false);
    StyleRecord none;
    none.valid = false;
    none.colorOnly = true;
    for (int s = 0; s < StateMetrics::Count; ++s) {
        checkStamp->setUncheckedBackground(s, none);
        checkStamp->setCheckedBackground(s, none);
    }
    checkStamp->hide();
}

MrvQTableViewImpl::~MrvQTableViewImpl() = default;

QRect MrvQTableViewImpl::checkArea(const QRect &r) const
{
    // The height of checkSize gives the width: square marks are what skins use.
    return QRect(r.x() + kCheckLeftGap, r.y(), checkSize.height(), r.height());
}

int MrvQTableViewImpl::checkedTextLeft(const QRect &r) const
{
    return r.x() + checkSize.width() + kCheckTextGap;
}

void MrvQTableViewImpl::stampCheck(QPainter *painter, bool checked, const QRect &area) const
{
    if (!checkStamp || !checkStamp->d())
        return;
    // One hidden check box serves the rows and the header, so its state is set right before each
    // draw and means nothing between two calls.
    checkStamp->setChecked(checked);
    checkStamp->d()->draw(painter, area);
}

bool MrvQTableViewImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kBackgroundSlot) {
            store.findStyle(name, backgroundStyle);
            return;
        }
        // The groups are tried in turn, and the first loadLook that returns true ends the chain.
        loadLook(itemStyle, kItemStyleSlot, StateMetrics::Count, slot, name)
            || loadLook(itemFont, kItemFontSlot, StateMetrics::Count, slot, name)
            || loadLook(headerStyle, kHeaderStyleSlot, StateMetrics::Count, slot, name)
            || loadLook(headerFont, kHeaderFontSlot, StateMetrics::Count, slot, name);
    });

    auto *table = qobject_cast<MrvQTableView *>(owner());
    const Json::Value *attr = jsonMember(element, "attr");
    if (table && jsonIsObject(attr)) {
        bool multi = false;
        // Without a readable "multiselect" the selection mode stays as it is, which is single
        // selection after construction.
        if (readBool(*attr, "multiselect", multi))
            table->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        int headerHeight = 0;
        // Despite its name, this key sets the height of the horizontal header; the height of the
        // rows is not touched here.
        if (readInt(*attr, "itemHeight", headerHeight))
            table->horizontalHeader()->setFixedHeight(headerHeight);
        readBool(*attr, "checkstyle", showChecks);
        QString image;
        // Both images write checkSize, so the unchecked one, read second, decides when both are
        // found: 20 x 20 and then 24 x 24 gives 24 x 24. An image the store does not find leaves
        // the size unchanged.
        if (readUtf8(*attr, "checkedImg", image)) {
            if (const QImage *img = store.findImage(image))
                checkSize = img->size();
            checkStamp->setCheckedIcon(image);
        }
        if (readUtf8(*attr, "uncheckImg", image)) {
            if (const QImage *img = store.findImage(image))
                checkSize = img->size();
            checkStamp->setUncheckedIcon(image);
        }
    }
    if (table) {
        // The numbers go in with the sizes remembered so far and are stored back afterwards, so
        // the next load starts from what this one left.
        ScrollBarNumbers numbers;
        numbers.arrowSize = scrollBarArrowSize;
        numbers.thickness = scrollBarThickness;
        readScrollBarChildren(element, table->horizontalBar(), table->verticalBar(), kTableViewScrollBarRules,
                              &numbers);
        scrollBarArrowSize = numbers.arrowSize;
        scrollBarThickness = numbers.thickness;
    }
    return true;
}

void MrvQTableViewImpl::draw(QPainter *painter, const QRect &rect)
{
    if (painter)
        drawStyle(painter, backgroundStyle, rect);
}

void MrvQTableViewImpl::finish()
{
    if (!isDesignPreview())
        return;
    auto *table = qobject_cast<QTableView *>(owner());
    if (!table)
        return;
    // The table is the model's parent and so deletes it; setModel alone would not take ownership.
    auto *model = new QStandardItemModel(table);
    const char *const columns[kSampleColumns] = {"Col1", "Col2", "Col3", "Col4", "Col5"};
    for (int j = 0; j < kSampleColumns; ++j)
        model->setHorizontalHeaderItem(j, new QStandardItem(QObject::tr(columns[j])));
    for (int i = 0; i < kSampleRows; ++i) {
        for (int j = 0; j < kSampleColumns; ++j)
            model->setItem(i, j, new QStandardItem(QStringLiteral("item %1 %2").arg(i).arg(j)));
    }
    // Attached only once it is filled, so the view takes in all 500 items at once instead of
    // following each insertion.
    table->setModel(model);
}

// ---------------------------------------------------------------------------
// MrvQTableViewitemDelegate

MrvQTableViewitemDelegate::MrvQTableViewitemDelegate(MrvQTableViewImpl *state)
    : QItemDelegate(nullptr), m_state(state)
{
}

MrvQTableViewitemDelegate::~MrvQTableViewitemDelegate() = default;

void MrvQTableViewitemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!m_state || !painter || !index.isValid())
        return;
    painter->save();
    const QRect cell = option.rect;
    const bool checkColumn = m_state->showChecks && index.column() == 0;

    const QString text = index.data(Qt::DisplayRole).toString();
    QRect textRect = cell;
    // setLeft moves only the left edge, so the text gives up room while its right edge stays. For
    // a cell at x = 100, 120 wide, with a 24-pixel mark and a 16-pixel icon, the text first starts
    // at 134, the icon area takes 26 pixels from there, and the text is left with x 160 to 219.
    if (checkColumn)
        textRect.setLeft(m_state->checkedTextLeft(cell));

    const QString iconName = index.data(MrvQTableViewImpl::kIconRole).toString();
    // A name the store does not know counts as no icon, so no room is set aside for it.
    const QImage *icon = iconName.isEmpty() ? nullptr : SkinStore::instance().findImage(iconName);
    QRect iconRect;
    if (icon) {
        iconRect = QRect(textRect.x(), textRect.y(), icon->width() + kIconGap, textRect.height());
        textRect.setLeft(textRect.left() + icon->width() + kIconGap);
    }

    // Selection wins over hover in the grid.
    int look = MrvQTableViewImpl::PlainRow;
    // Comparing index.row() with hoverRow gives the hover look to the row's cells in all columns,
    // not just to the cell under the mouse.
    if (option.state & QStyle::State_Selected)
        look = MrvQTableViewImpl::SelectedRow;
    else if ((option.state & QStyle::State_MouseOver) || index.row() == m_state->hoverRow)
        look = MrvQTableViewImpl::HoverRow;
    // The row look goes first because text, icon and check mark are painted on top of it.
    StylePainter::drawStyle(painter, m_state->itemStyle[look], cell);
    StylePainter::drawText(painter, text, m_state->itemFont[look], textRect);

    if (icon) {
        painter->save();
        // Keeps an icon wider than a narrow column out of the neighbouring cells. IntersectClip
        // narrows the clip already set instead of replacing it, and the inner save and restore end
        // it before the check mark is drawn.
        painter->setClipRect(cell, Qt::IntersectClip);
        StylePainter::drawIcon(painter, iconName, centredIcon(), iconRect);
        painter->restore();
    }

    // toBool turns any non-zero check state into a checked mark, so Qt::PartiallyChecked shows as
    // checked; a model without data for the role shows an unchecked one.
    if (checkColumn)
        m_state->stampCheck(painter, index.data(Qt::CheckStateRole).toBool(), m_state->checkArea(cell));
    painter->restore();
}

bool MrvQTableViewitemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !m_state)
        return QItemDelegate::editorEvent(event, model, option, index);

    const bool checkColumn = m_state->showChecks && index.column() == 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Mouse events beside the mark, or in other columns, go on to QItemDelegate as usual.
        if (!checkColumn || !m_state->checkArea(option.rect).contains(mouse->pos()))
            break;
        // Only the press changes the model; release and double click in the area are just
        // swallowed. A double click, which arrives as press, release, double click and release,
        // therefore toggles once.
        if (event->type() == QEvent::MouseButtonPress && model) {
            const bool checked = model->data(index, Qt::CheckStateRole).toBool();
            // The model receives a bool, not a Qt::CheckState. If it refuses the value the mark
            // stays as it was, since painting reads the model again.
            model->setData(index, QVariant(!checked), Qt::CheckStateRole);
        }
        // QItemDelegate would toggle a user-checkable item once more on the release;
        // the press above is the one toggle. The view still selects the row.
        return false;
    }
    case QEvent::MouseMove:
        // Moves within the same row stop here, so they cause no repaint.
        if (index.isValid() && index.row() != m_state->hoverRow) {
            auto *view = qobject_cast<QAbstractItemView *>(m_state->owner());
            if (view) {
                if (m_state->hoverRow != -1) {
                    // The old strip has to be found before hoverIndex is overwritten below. If the
                    // model has dropped that row, the persistent index is invalid and its
                    // rectangle empty, so the whole viewport is repainted instead.
                    const QRect old = view->visualRect(m_state->hoverIndex);
                    if (old.isValid())
                        view->viewport()->update(rowStrip(view, old));
                    else
                        view->viewport()->update();
                }
                view->viewport()->update(rowStrip(view, option.rect));
            }
            // update() above only schedules painting, so the paint that follows already sees the
            // new row.
            m_state->hoverRow = index.row();
            m_state->hoverIndex = index;
        }
        break;
    default:
        break;
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}

// ---------------------------------------------------------------------------
// MrvQTableHeader

MrvQTableHeader::MrvQTableHeader(MrvQTableViewImpl *state, Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent), m_state(state)
{
}

MrvQTableHeader::~MrvQTableHeader() = default;

QRect MrvQTableHeader::sectionRect(int logicalIndex) const
{
    // The position is relative to the viewport and includes the scroll offset: with sections 100
    // wide and the header scrolled by 30, section 1 starts at 70.
    const int pos = sectionViewportPosition(logicalIndex);
    const int size = sectionSize(logicalIndex);
    if (orientation() == Qt::Horizontal)
        return QRect(pos, 0, size, height());
    return QRect(0, pos, width(), size);
}

void MrvQTableHeader::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_state)
        return;
    QPainter p(viewport());
    const StyleRecord &look = m_state->headerStyle[0];
    const FontRecord &font = m_state->headerFont[0];
    // Covers the whole strip first, so the space after the last section carries the header look
    // too.
    StylePainter::drawStyle(&p, look, QRect(0, 0, viewport()->width(), viewport()->height()));

    const int n = count();
    if (n == 0)
        return;
    // Only the sections inside the viewport: a header of many sections paints as
    // fast scrolled to its end as at its start.
    const bool horizontal = orientation() == Qt::Horizontal;
    const int extent = horizontal ? viewport()->width() : viewport()->height();
    // visualIndexAt gives -1 where no section lies. Three sections of 100 pixels in a viewport 500
    // wide give -1 at x = 499, and last then becomes 2.
    int first = visualIndexAt(0);
    int last = visualIndexAt(extent - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = n - 1;
    const QAbstractItemModel *m = model();
    for (int v = first; v <= last; ++v) {
        // The loop runs in on-screen order, while the model, sectionRect and the check box test
        // need the logical index; the two differ once sections have been moved.
        const int i = logicalIndex(v);
        if (i < 0 || isSectionHidden(i))
            continue;
        const QRect section = sectionRect(i);
        StylePainter::drawStyle(&p, look, section);
        const QString text = m ? m->headerData(i, orientation(), Qt::DisplayRole).toString() : QString();
        QRect textRect = section;
        const bool checkBox = horizontal && i == 0 && m_state->showChecks;
        if (checkBox)
            textRect.setLeft(m_state->checkedTextLeft(section));
        StylePainter::drawText(&p, text, font, textRect);
        if (checkBox)
            m_state->stampCheck(&p, m_state->headerChecked, m_state->checkArea(section));
    }
}

void MrvQTableHeader::mousePressEvent(QMouseEvent *event)
{
    if (event && m_state && m_state->showChecks && orientation() == Qt::Horizontal && count() > 0) {
        const QRect section = sectionRect(0);
        // The area is cut to the section, because a narrow column can be smaller than its mark: in
        // a section 20 wide, x 5 to 28 shrinks to 5 to 19, and a press further right belongs to
        // the next section.
        if (m_state->checkArea(section).intersected(section).contains(event->pos())) {
            m_state->headerChecked = !m_state->headerChecked;
            // repaint() draws at once, so the new mark is shown before the slots of the signal
            // run.
            viewport()->repaint(section);
            // Only the header's own flag has changed; checking or unchecking the rows is left to
            // whoever handles this signal.
            if (auto *table = qobject_cast<MrvQTableView *>(m_state->owner()))
                emit table->headerCheckedChanged(m_state->headerChecked);
            viewport()->update();
        }
    }
    // Runs after a toggle as well, so QHeaderView still sees the press for its own section
    // handling.
    QHeaderView::mousePressEvent(event);
}

// ---------------------------------------------------------------------------
// MrvQConerWidget, MrvQViewport

MrvQConerWidget::MrvQConerWidget(MrvQTableViewImpl *state, QWidget *parent) : QWidget(parent), m_state(state) {}

MrvQConerWidget::~MrvQConerWidget() = default;

void MrvQConerWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_state)
        return;
    QPainter p(this);
    StylePainter::drawStyle(&p, m_state->backgroundStyle, QRect(0, 0, width(), height()));
}

MrvQViewport::MrvQViewport(MrvQTableViewImpl *state, QWidget *parent) : MrvQConerWidget(state, parent) {}

// ---------------------------------------------------------------------------
// MrvQTableView

MrvQTableView::MrvQTableView(QWidget *parent) : MrvQControl<QTableView, MrvQTableViewImpl, ControlEvents::QtOnly>(parent)
{
    // Created without a parent, and setItemDelegate takes no ownership, so the destructor has to
    // delete it.
    m_delegate = new MrvQTableViewitemDelegate(d());
    setItemDelegate(m_delegate);
    m_hbar = new MrvQScrollBar(Qt::Horizontal, this);
    m_vbar = new MrvQScrollBar(Qt::Vertical, this);
    m_hheader = new MrvQTableHeader(d(), Qt::Horizontal, this);
    m_vheader = new MrvQTableHeader(d(), Qt::Vertical, this);
    setHorizontalHeader(m_hheader);
    setVerticalHeader(m_vheader);
    m_vheader->setVisible(false);
    setShowGrid(false);
    m_corner = new MrvQConerWidget(d(), this);
    setCornerWidget(m_corner);
    m_viewport = new MrvQViewport(d(), this);
    setViewport(m_viewport);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row selection makes the selected state, and with it the SelectedRow look, apply to
    // each cell of the row.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Comes last, when the bars, headers, corner and viewport made above are all in place.
    polishScrollArea(this, ScrollAreaSetup::itemView(m_hbar, m_vbar, &d()->backgroundStyle));
}

MrvQTableView::~MrvQTableView()
{
    // The view holds the delegate through a guarded pointer; headers, bars, corner
    // and viewport go with the other children.
    delete m_delegate;
    m_delegate = nullptr;
}

void MrvQTableView::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    if (!d() || d()->hoverRow == -1)
        return;
    d()->hoverRow = -1;
    // Row and index are cleared together, so the next move over any row counts as a change and
    // finds no old strip to repaint.
    d()->hoverIndex = QPersistentModelIndex();
    repaint();
    // The cells are painted on the viewport, a separate child widget, so it gets its own update to
    // remove the highlight.
    viewport()->update();
}

} // namespace MrvQtLib
