#pragma once
// The list: a one-column QListWidget painted from the skin: a background behind the
// items, a background and a font for plain, hovered and selected items, a fixed item
// height and two skinned scroll bars. Items and signals are QListWidget's.
#include "core/control.h"
#include "core/scrollbarskin.h"

#include <QItemDelegate>
#include <QListWidget>

namespace MrvQtLib {

// How this control's "scrollbar" children size its bars.
inline constexpr ScrollBarRules kListScrollBarRules{ArrowSizeRule::Ignore, ThicknessRule::Sheet2};

class MrvQScrollBar;

class MrvQListImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQListImpl(QWidget *owner);
    ~MrvQListImpl() override;

    // "style" slots: 0 background; 2 plain item (fills all four), 3 hover, 4 selected;
    // 6 plain item font (fills all four), 7 hover, 8 selected. "attr": "multiselect",
    // "itemHeight". Then the "scrollbar" children. Always true.
    bool load(const Json::Value &element);
    // The 20 sample items in design-preview mode.
    void finish() override;

    // The height every item gets: itemHeight, or the default when it is 0.
    int effectiveItemHeight() const;

    // Indexes into itemStyle / itemFont.
    enum ItemLook { PlainItem = 0, HoverItem = 1, SelectedItem = 2, FourthItem = 3 };

    int itemHeight = 20;
    StyleRecord backgroundStyle;
    StyleRecord itemStyle[StateMetrics::Count];
    FontRecord itemFont[StateMetrics::Count];
};

class MrvQListItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit MrvQListItemDelegate(MrvQListImpl *state);
    ~MrvQListItemDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Background and text only; the item under the mouse wins over the selected one.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    MrvQListImpl *m_state;
};

class MrvQList : public MrvQControl<QListWidget, MrvQListImpl, ControlEvents::QtOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQList(QWidget *parent = nullptr);
    ~MrvQList() override;
    QString typeName() override { return QStringLiteral("qtlist"); }

    MrvQScrollBar *horizontalBar() const { return m_hbar; }
    MrvQScrollBar *verticalBar() const { return m_vbar; }
    MrvQListItemDelegate *listDelegate() const { return m_delegate; }

private:
    MrvQScrollBar *m_hbar = nullptr;
    MrvQScrollBar *m_vbar = nullptr;
    MrvQListItemDelegate *m_delegate = nullptr;
};

} // namespace MrvQtLib
