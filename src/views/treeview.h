#pragma once
// The tree: a QTreeView over the host's model whose rows are painted from the skin
// (a background behind the rows, a background and a font per row state, a fixed row
// height), with a hidden header and two skinned scroll bars. Expanding, collapsing,
// the branch indicators and the signals are QTreeView's.
#include "core/control.h"
#include "core/scrollbarskin.h"
#include "core/scrollbarreader.h"

#include <QHeaderView>
#include <QItemDelegate>
#include <QTreeView>

namespace MrvQtLib {

// How this control's "scrollbar" children size its bars.
inline constexpr ScrollBarRules kTreeViewScrollBarRules{ArrowSizeRule::Remember, ThicknessRule::Sheet3Remembered};

class MrvQScrollBar;

class MrvQTreeViewImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQTreeViewImpl(QWidget *owner);
    ~MrvQTreeViewImpl() override;

    // "style" slots: 0 background; 2 plain row (fills all four), 3 hover, 4 selected,
    // 5 fourth; 6 plain row font (fills all four), 7, 8, 9 likewise. Then the
    // "scrollbar" children, then "attr" "itemHeight". Always true.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // The 100-row sample in design-preview mode.
    void finish() override;

    // The height every row gets: itemHeight, or the default when it is 0.
    int effectiveItemHeight() const;

    // Indexes into itemStyle / itemFont.
    enum RowLook { PlainRow = 0, HoverRow = 1, SelectedRow = 2, FourthRow = 3 };

    int scrollBarThickness = ScrollBarMetrics::DefaultThickness;
    int scrollBarArrowSize = ScrollBarMetrics::DefaultArrowSize;
    int itemHeight = 0;
    StyleRecord backgroundStyle;
    StyleRecord itemStyle[StateMetrics::Count];
    FontRecord itemFont[StateMetrics::Count];
};

class MrvQTreeViewItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit MrvQTreeViewItemDelegate(MrvQTreeViewImpl *state);
    ~MrvQTreeViewItemDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Background and text only; a selected row keeps its selected look under the mouse.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    MrvQTreeViewImpl *m_state;
};

// The tree's header; hidden, and it paints nothing should anyone show it.
class MrvQTreeHeader : public QHeaderView {
    Q_OBJECT
public:
    MrvQTreeHeader(MrvQTreeViewImpl *state, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~MrvQTreeHeader() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MrvQTreeViewImpl *m_state;
};

// The square between the two scroll bars; paints the tree's background record.
class MrvQTreeConerWidget : public QWidget {
    Q_OBJECT
public:
    explicit MrvQTreeConerWidget(QWidget *parent = nullptr);
    ~MrvQTreeConerWidget() override;

    void setState(MrvQTreeViewImpl *state) { m_state = state; }
    MrvQTreeViewImpl *state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MrvQTreeViewImpl *m_state = nullptr;
};

// The tree's viewport widget.
class MrvQTreeViewport : public MrvQTreeConerWidget {
    Q_OBJECT
public:
    explicit MrvQTreeViewport(QWidget *parent = nullptr);
};

// Qt paints the viewport and handles the mouse; the view keeps no visual state of its own.
class MrvQTreeView : public MrvQControl<QTreeView, MrvQTreeViewImpl, ControlEvents::QtOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQTreeView(QWidget *parent = nullptr);
    ~MrvQTreeView() override;
    QString typeName() override { return QStringLiteral("qttree"); }

    MrvQTreeHeader *treeHeader() const { return m_header; }
    MrvQScrollBar *horizontalBar() const { return m_hbar; }
    MrvQScrollBar *verticalBar() const { return m_vbar; }
    MrvQTreeViewItemDelegate *treeDelegate() const { return m_delegate; }
    MrvQTreeConerWidget *treeCorner() const { return m_corner; }
    MrvQTreeViewport *treeViewport() const { return m_viewport; }

private:
    MrvQTreeHeader *m_header = nullptr;
    MrvQScrollBar *m_hbar = nullptr;
    MrvQScrollBar *m_vbar = nullptr;
    MrvQTreeViewItemDelegate *m_delegate = nullptr;
    MrvQTreeConerWidget *m_corner = nullptr;
    MrvQTreeViewport *m_viewport = nullptr;
};

} // namespace MrvQtLib
