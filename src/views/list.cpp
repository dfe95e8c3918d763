/*
 * Loads a list's skin into its state object and lets an item delegate size and paint the rows from
 * it. The list's constructor makes the delegate and the two scroll bars first, because load hands
 * those bars to the scroll bar reader. Afterwards the delegate goes back to the shared state for
 * each size request and paint, so it keeps no copy of the looks or the height.
 */
#include "views/list.h"

#include "base/designpreview.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"

namespace MrvQtLib {

namespace {
constexpr int kDefaultItemHeight = 20; // also what an "itemHeight" of 0 means
constexpr int kBackgroundSlot = 0;
constexpr int kItemStyleSlot = 2; // 2 plain (fills all), 3 hover, 4 selected
constexpr int kItemFontSlot = 6;  // 6 plain (fills all), 7 hover, 8 selected
constexpr int kItemSlots = 3;
constexpr int kSampleItemCount = 20;

} // namespace

// ---------------------------------------------------------------------------
// MrvQListImpl

MrvQListImpl::MrvQListImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    itemHeight = kDefaultItemHeight;
}

MrvQListImpl::~MrvQListImpl() = default;

// Replaces only 0, at the time of use: a stored 0 gives 20, a stored 32 stays 32.
int MrvQListImpl::effectiveItemHeight() const
{
    return itemHeight == 0 ? kDefaultItemHeight : itemHeight;
}

bool MrvQListImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    // The font table is tried only when the item table did not take the slot. Slot 7, for example,
    // is refused by 2 to 4 and lands at 7 - 6 = 1, the hover font.
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kBackgroundSlot)
            store.findStyle(name, backgroundStyle);
        else if (!loadLook(itemStyle, kItemStyleSlot, kItemSlots, slot, name))
            loadLook(itemFont, kItemFontSlot, kItemSlots, slot, name);
    });

    // Null for an owner of another class: the selection mode and scroll bars are then skipped,
    // while the item height is still read.
    auto *list = qobject_cast<MrvQList *>(owner());
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        bool multi = false;
        // Without a readable "multiselect" the widget keeps the selection mode it had.
        if (list && readBool(*attr, "multiselect", multi))
            list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        readInt(*attr, "itemHeight", itemHeight);
    }
    if (list)
        readScrollBarChildren(element, list->horizontalBar(), list->verticalBar(), kListScrollBarRules);
    return true;
}

void MrvQListImpl::finish()
{
    if (!isDesignPreview())
        return;
    auto *list = qobject_cast<QListWidget *>(owner());
    if (!list)
        return;
    // Numbered from zero, so the texts run from "item 0" to "item 19".
    for (int i = 0; i < kSampleItemCount; ++i)
        list->addItem(QStringLiteral("item %1").arg(i));
}

// ---------------------------------------------------------------------------
// MrvQListItemDelegate

MrvQListItemDelegate::MrvQListItemDelegate(MrvQListImpl *state) : QItemDelegate(nullptr), m_state(state) {}

MrvQListItemDelegate::~MrvQListItemDelegate() = default;

QSize MrvQListItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    return QSize(option.rect.width(), m_state ? m_state->effectiveItemHeight() : kDefaultItemHeight);
}

void MrvQListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (m_state)
        paintPlainItem(painter, option, index, m_state->itemStyle, m_state->itemFont, ItemPriority::HoverFirst);
}

// ---------------------------------------------------------------------------
// MrvQList

MrvQList::MrvQList(QWidget *parent) : MrvQControl<QListWidget, MrvQListImpl, ControlEvents::QtOnly>(parent)
{
    // The delegate has no parent and setItemDelegate takes no ownership, so the destructor has to
    // delete it.
    m_delegate = new MrvQListItemDelegate(d());
    setItemDelegate(m_delegate);
    m_hbar = new MrvQScrollBar(Qt::Horizontal, this);
    m_vbar = new MrvQScrollBar(Qt::Vertical, this);
    polishScrollArea(this, ScrollAreaSetup::itemView(m_hbar, m_vbar, &d()->backgroundStyle));
}

// Runs before the base template's destructor, so the delegate goes while the state it points to
// still exists.
MrvQList::~MrvQList()
{
    // The view holds the delegate through a guarded pointer; the scroll bars go
    // with the other children.
    delete m_delegate;
    m_delegate = nullptr;
}

} // namespace MrvQtLib
