#include "views/combobox.h"

#include "base/designpreview.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "skin/skinstore.h"

namespace MrvQtLib {

namespace {
constexpr int kItemHeight = 25;
// First slot of each group of four; the first slot of a group fills the whole group.
constexpr int kBoxSlot = 0;
constexpr int kArrowSlot = 4;
constexpr int kTextFontSlot = 8;
constexpr int kPopupSlot = 12;
constexpr int kItemStyleSlot = 13; // 13 plain, 14 hover, 15 selected (16 does nothing)
constexpr int kItemFontSlot = 17;  // 17 plain, 18 hover, 19 selected (20 does nothing)
constexpr int kItemSlots = 3;
constexpr const char *kSampleItems[] = {"Item1", "Item2", "Item3"};

} // namespace

// ---------------------------------------------------------------------------
// MrvQComboBoxImpl

MrvQComboBoxImpl::MrvQComboBoxImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    itemHeight = kItemHeight;
}

MrvQComboBoxImpl::~MrvQComboBoxImpl() = default;

bool MrvQComboBoxImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kPopupSlot) {
            store.findStyle(name, popupStyle);
            return;
        }
        loadLook(boxStyle, kBoxSlot, StateMetrics::Count, slot, name)
            || loadLook(arrowStyle, kArrowSlot, StateMetrics::Count, slot, name)
            || loadLook(textFont, kTextFontSlot, StateMetrics::Count, slot, name)
            || loadLook(itemStyle, kItemStyleSlot, kItemSlots, slot, name)
            || loadLook(itemFont, kItemFontSlot, kItemSlots, slot, name);
    });

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        // Fixed order: the hot icon must win for Hover whatever the JSON order.
        QString text;
        auto *box = qobject_cast<QComboBox *>(owner());
        if (box && readGbk(*attr, "text", text)) {
            box->insertItem(box->count(), QIcon(), text, QVariant());
            box->setCurrentText(text);
        }
        QString icon;
        if (readUtf8(*attr, "btnIcon", icon)) {
            for (QString &a : arrowIcon)
                a = icon;
        }
        readUtf8(*attr, "btnHotIcon", arrowIcon[Hover]);
    }
    return true;
}

QRect MrvQComboBoxImpl::arrowRect(const QRect &rect)
{
    // Qt's right() is the last column, so the square starts one pixel further left
    // than left + width - height; skins are drawn against that.
    return QRect(rect.right() - rect.height(), rect.top(), rect.height(), rect.height());
}

void MrvQComboBoxImpl::draw(QPainter *painter, const QRect &rect)
{
    QWidget *w = owner();
    const int s = state();
    if (!painter || !w || s < 0 || s >= StateMetrics::Count)
        return;
    const auto *box = qobject_cast<const QComboBox *>(w);
    const QString text = box ? box->currentText() : QString();
    const QRect arrow = arrowRect(rect);

    drawStyle(painter, boxStyle[s], rect);
    drawStyle(painter, arrowStyle[s], arrow);
    drawIcon(painter, arrowIcon[s], centredIcon(), arrow);
    // Over the full width: the font's offsets and alignment keep it clear of the arrow.
    drawText(painter, text, textFont[s], rect.left(), rect.top(), w->width(), w->height(), true);
}

void MrvQComboBoxImpl::finish()
{
    if (!isDesignPreview())
        return;
    auto *box = qobject_cast<QComboBox *>(owner());
    if (!box)
        return;
    for (const char *item : kSampleItems)
        box->addItem(QString::fromUtf8(item));
    box->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// MrvQComboItemDelegate

MrvQComboItemDelegate::MrvQComboItemDelegate(MrvQComboBoxImpl *state) : QItemDelegate(nullptr), m_state(state) {}

MrvQComboItemDelegate::~MrvQComboItemDelegate() = default;

QSize MrvQComboItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    return QSize(option.rect.width(), m_state ? m_state->itemHeight : kItemHeight);
}

void MrvQComboItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (m_state)
        paintPlainItem(painter, option, index, m_state->itemStyle, m_state->itemFont, ItemPriority::HoverFirst);
}

// ---------------------------------------------------------------------------
// MrvQComboList

MrvQComboList::MrvQComboList(MrvQComboBoxImpl *state, QWidget *parent)
    : QListView(parent), m_state(state), m_delegate(state)
{
    setItemDelegate(&m_delegate);
    const StyleRecord *popup = state ? &state->popupStyle : nullptr;
    m_background = polishScrollArea(this, ScrollAreaSetup::withBars(nullptr, nullptr, popup));
}

// The view holds the delegate through a guarded pointer, so the embedded delegate
// may die before QAbstractItemView's destructor runs.
MrvQComboList::~MrvQComboList() = default;

void MrvQComboList::detach()
{
    m_state = nullptr;
    m_delegate.setState(nullptr);
    if (m_background)
        m_background->setLook(nullptr);
}

// ---------------------------------------------------------------------------
// MrvQComboBox

MrvQComboBox::MrvQComboBox(QWidget *parent) : MrvQControl<QComboBox, MrvQComboBoxImpl>(parent)
{
    m_list = new MrvQComboList(d(), nullptr);
    setView(m_list);
}

MrvQComboBox::~MrvQComboBox()
{
    // The state object goes first (the template's destructor); the list is deleted
    // with the box's children afterwards and must not reach the state meanwhile.
    if (m_list)
        m_list->detach();
}

} // namespace MrvQtLib
