#pragma once
// The template list: a QListView over the host's model whose rows are drawn by
// stamping an item template. The first container built inside the view is hidden and
// used as the template; for every painted row it is laid out to the row's rectangle
// and each of its controls draws itself there through its own state object. A press
// on a template control in a row is reported with pressCtrl(control, row).
#include "core/control.h"
#include "core/scrollbarskin.h"

#include <QHash>
#include <QItemDelegate>
#include <QList>
#include <QListView>
#include <QMap>
#include <QPointer>

namespace MrvQtLib {

// How this control's "scrollbar" children size its bars.
inline constexpr ScrollBarRules kListViewScrollBarRules{ArrowSizeRule::SheetOnBar, ThicknessRule::Sheet1FromVertical};

class MrvQContainer;
class MrvQScrollBar;

class MrvQListViewImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQListViewImpl(QWidget *owner);
    ~MrvQListViewImpl() override;

    // "style" slots: 0 background; 2 plain row (also hover and selected), 3 hover,
    // 4 selected. "attr": "itemHeight", "itemWidth", "spacing", "itemMode". Then the
    // "scrollbar" children. Always true.
    bool load(const Json::Value &element);
    // Hides the first container child and makes it the item template.
    void finish() override;

    // The row size: itemWidth (icon mode) and itemHeight, 0 read as the default.
    int effectiveItemHeight() const;
    int effectiveItemWidth() const;

    // Indexes into itemStyle.
    enum RowLook { PlainRow = 0, HoverRow = 1, SelectedRow = 2, FourthRow = 3 };

    // Where each template control was drawn in one row, in viewport coordinates.
    using ControlRects = QHash<MrvQControlBaseImpl *, QRect>;

    int itemHeight = 20;
    int itemWidth = 20;
    QPointer<MrvQContainer> templateRoot;
    StyleRecord backgroundStyle;
    StyleRecord itemStyle[StateMetrics::Count];
    QMap<int, ControlRects> rowRects;
};

class MrvQListViewItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit MrvQListViewItemDelegate(MrvQListViewImpl *state);
    ~MrvQListViewItemDelegate() override;

    // Stamps the template into the row and records where each control went.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Presses: pressCtrl for the template control hit in the row. Moves: the hovered
    // control and the I-beam over selectable label-ex controls.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The template's root state object first, then those of its descendant controls,
    // each control before its own children.
    void setTemplate(QWidget *root);
    const QList<MrvQControlBaseImpl *> &templateImpls() const { return m_templateImpls; }
    QWidget *hoverControl() const { return m_hoverControl; }
    bool ibeamShown() const { return m_ibeamShown; }

private:
    // The template entry whose rectangle in `rects` contains pos, last entry first,
    // never the root; or null.
    MrvQControlBaseImpl *hitTest(const MrvQListViewImpl::ControlRects &rects, const QPoint &pos) const;

    QPointer<QWidget> m_hoverControl;
    MrvQListViewImpl *m_state;
    QList<MrvQControlBaseImpl *> m_templateImpls;
    bool m_ibeamShown = false;
};

// Qt paints the viewport and handles the mouse; the view keeps no visual state of its own.
class MrvQListView : public MrvQControl<QListView, MrvQListViewImpl, ControlEvents::QtOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQListView(QWidget *parent = nullptr);
    ~MrvQListView() override;
    QString typeName() override { return QStringLiteral("qtlistview"); }

    MrvQScrollBar *horizontalBar() const { return m_hbar; }
    MrvQScrollBar *verticalBar() const { return m_vbar; }
    MrvQListViewItemDelegate *listDelegate() const { return m_delegate; }

signals:
    // A press landed on the template control pWidget (the hidden template's widget,
    // the same object for every row) in row `index`.
    void pressCtrl(QWidget *pWidget, int index);

protected:
    // Rows change their rectangles: what was recorded no longer holds.
    void resizeEvent(QResizeEvent *event) override;

private:
    MrvQScrollBar *m_hbar = nullptr;
    MrvQScrollBar *m_vbar = nullptr;
    MrvQListViewItemDelegate *m_delegate = nullptr;
};

} // namespace MrvQtLib
