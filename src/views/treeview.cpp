#include "views/treeview.h"

#include "base/designpreview.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "skin/skinstore.h"

#include <QPainter>
#include <QStandardItemModel>

namespace MrvQtLib {

namespace {
constexpr int kDefaultItemHeight = 20; // what an "itemHeight" of 0 means
constexpr int kBackgroundSlot = 0;
constexpr int kItemStyleSlot = 2; // 2 plain (fills all), 3 hover, 4 selected, 5 fourth
constexpr int kItemFontSlot = 6;  // 6 plain (fills all), 7 hover, 8 selected, 9 fourth
constexpr int kSampleRowCount = 100;

} // namespace

// ---------------------------------------------------------------------------
// MrvQTreeViewImpl

MrvQTreeViewImpl::MrvQTreeViewImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

MrvQTreeViewImpl::~MrvQTreeViewImpl() = default;

int MrvQTreeViewImpl::effectiveItemHeight() const
{
    return itemHeight == 0 ? kDefaultItemHeight : itemHeight;
}

bool MrvQTreeViewImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kBackgroundSlot)
            store.findStyle(name, backgroundStyle);
        else if (!loadLook(itemStyle, kItemStyleSlot, StateMetrics::Count, slot, name))
            loadLook(itemFont, kItemFontSlot, StateMetrics::Count, slot, name);
    });

    if (auto *tree = qobject_cast<MrvQTreeView *>(owner())) {
        ScrollBarNumbers numbers{scrollBarArrowSize, scrollBarThickness};
        readScrollBarChildren(element, tree->horizontalBar(), tree->verticalBar(), kTreeViewScrollBarRules,
                              &numbers);
        scrollBarArrowSize = numbers.arrowSize;
        scrollBarThickness = numbers.thickness;
    }

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr))
        readInt(*attr, "itemHeight", itemHeight);
    return true;
}

void MrvQTreeViewImpl::draw(QPainter *painter, const QRect &rect)
{
    drawStyle(painter, backgroundStyle, rect);
}

void MrvQTreeViewImpl::finish()
{
    if (!isDesignPreview())
        return;
    auto *tree = qobject_cast<QTreeView *>(owner());
    if (!tree)
        return;
    auto *model = new QStandardItemModel(tree);
    for (int i = 0; i < kSampleRowCount; ++i) {
        auto *top = new QStandardItem(QStringLiteral("item1"));
        top->setCheckable(true);
        top->insertRow(top->rowCount(), QList<QStandardItem *>{new QStandardItem(QStringLiteral("item2")),
                                                                new QStandardItem(QStringLiteral("item3"))});
        model->appendRow(top);
    }
    tree->setModel(model);
}

// ---------------------------------------------------------------------------
// MrvQTreeViewItemDelegate

MrvQTreeViewItemDelegate::MrvQTreeViewItemDelegate(MrvQTreeViewImpl *state) : QItemDelegate(nullptr), m_state(state)
{
}

MrvQTreeViewItemDelegate::~MrvQTreeViewItemDelegate() = default;

QSize MrvQTreeViewItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(m_state ? m_state->effectiveItemHeight() : kDefaultItemHeight);
    return size;
}

void MrvQTreeViewItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (m_state)
        paintPlainItem(painter, option, index, m_state->itemStyle, m_state->itemFont, ItemPriority::SelectedFirst);
}

// ---------------------------------------------------------------------------
// MrvQTreeHeader

MrvQTreeHeader::MrvQTreeHeader(MrvQTreeViewImpl *state, Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent), m_state(state)
{
}

MrvQTreeHeader::~MrvQTreeHeader() = default;

void MrvQTreeHeader::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(viewport());
    p.end();
}

// ---------------------------------------------------------------------------
// MrvQTreeConerWidget, MrvQTreeViewport

MrvQTreeConerWidget::MrvQTreeConerWidget(QWidget *parent) : QWidget(parent) {}

MrvQTreeConerWidget::~MrvQTreeConerWidget() = default;

void MrvQTreeConerWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_state)
        return;
    QPainter p(this);
    StylePainter::drawStyle(&p, m_state->backgroundStyle, QRect(0, 0, width(), height()));
}

MrvQTreeViewport::MrvQTreeViewport(QWidget *parent) : MrvQTreeConerWidget(parent) {}

// ---------------------------------------------------------------------------
// MrvQTreeView

MrvQTreeView::MrvQTreeView(QWidget *parent) : MrvQControl<QTreeView, MrvQTreeViewImpl, ControlEvents::QtOnly>(parent)
{
    m_delegate = new MrvQTreeViewItemDelegate(d());
    m_hbar = new MrvQScrollBar(Qt::Horizontal, this);
    m_vbar = new MrvQScrollBar(Qt::Vertical, this);

    m_header = new MrvQTreeHeader(d(), Qt::Horizontal, this);
    // QTreeView's own header stretches its last section; a header given with setHeader
    // does not, which would cut every row at the default section width.
    m_header->setStretchLastSection(true);
    setHeader(m_header);
    setHeaderHidden(true);

    m_corner = new MrvQTreeConerWidget(this);
    m_corner->setState(d());
    setCornerWidget(m_corner);
    m_viewport = new MrvQTreeViewport(this);
    m_viewport->setState(d());
    setViewport(m_viewport);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);

    setItemDelegate(m_delegate);

    // The tree keeps Qt's frame, and its sheet is on the whole view.
    ScrollAreaSetup setup = ScrollAreaSetup::itemView(m_hbar, m_vbar, &d()->backgroundStyle);
    setup.sheet = SheetTarget::Area;
    setup.frameless = false;
    polishScrollArea(this, setup);
    // Rows are painted from the skin; Qt would still fill the branch area of a selected
    // row with the palette's highlight, a colour the skin never chose.
    QPalette pal = palette();
    pal.setBrush(QPalette::Highlight, QBrush(Qt::transparent));
    setPalette(pal);

    setExpandsOnDoubleClick(true);
}

MrvQTreeView::~MrvQTreeView()
{
    // The template deletes the state object after this body; the corner and the
    // viewport, deleted later with the children, forget it first. The view holds the
    // delegate through a guarded pointer only.
    m_corner->setState(nullptr);
    m_viewport->setState(nullptr);
    delete m_delegate;
    m_delegate = nullptr;
}

} // namespace MrvQtLib
