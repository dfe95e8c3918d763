#pragma once
// The data grid: a QTableView over the host's model whose cells, header and
// background are painted from the skin. Rows are selected whole and highlighted
// under the mouse; optionally column 0 carries a check mark per row and header
// section 0 a check box whose clicks are reported by headerCheckedChanged(bool).
// Cells may show a small skin image named by the model under role 356.
#include "core/control.h"
#include "core/scrollbarskin.h"

#include <QHeaderView>
#include <QItemDelegate>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace MrvQtLib {

// How this control's "scrollbar" children size its bars.
inline constexpr ScrollBarRules kTableViewScrollBarRules{ArrowSizeRule::Remember, ThicknessRule::Sheet2Remembered};

class MrvQCheckBox;
class MrvQScrollBar;
class MrvQTableView;

class MrvQTableViewImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQTableViewImpl(QWidget *owner);
    ~MrvQTableViewImpl() override;

    // "style" slots: 0 background; 2..5 row looks (2 fills all: plain, hover,
    // selected, fourth); 6..9 cell fonts likewise; 10..13 header looks (10 fills
    // all); 14..17 header fonts likewise. "attr": "multiselect", "itemHeight",
    // "checkstyle", "checkedImg", "uncheckImg"; then the "scrollbar" children.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // The 5 x 100 sample model in design-preview mode.
    void finish() override;

    // The check-mark area of a cell or header section: from r.x + 5, as high as r,
    // checkSize.height() wide.
    QRect checkArea(const QRect &r) const;
    // Where the text of a cell or section with a check mark starts.
    int checkedTextLeft(const QRect &r) const;

    // Role under which a cell names its icon image.
    static constexpr int kIconRole = Qt::UserRole + 100; // 356

    // Indexes into itemStyle / itemFont.
    enum RowLook { PlainRow = 0, HoverRow = 1, SelectedRow = 2, FourthRow = 3 };

    StyleRecord backgroundStyle;
    FontRecord itemFont[StateMetrics::Count];
    StyleRecord itemStyle[StateMetrics::Count];
    StyleRecord headerStyle[StateMetrics::Count];
    FontRecord headerFont[StateMetrics::Count];
    int hoverRow = -1;
    // Guarded: the host may change or reset its model between two mouse moves.
    QPersistentModelIndex hoverIndex;
    int scrollBarThickness = ScrollBarMetrics::DefaultThickness;
    int scrollBarArrowSize = ScrollBarMetrics::DefaultArrowSize;
    MrvQCheckBox *checkStamp = nullptr; // hidden; only its draw is used
    bool showChecks = false;
    QSize checkSize{24, 24};
    bool headerChecked = false;

    // Paints the stamp's check mark into `area`.
    void stampCheck(QPainter *painter, bool checked, const QRect &area) const;
};

class MrvQTableViewitemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit MrvQTableViewitemDelegate(MrvQTableViewImpl *state);
    ~MrvQTableViewitemDelegate() override;

    // Row look (selection wins over hover), text, icon of role 356 and, in column 0
    // with check marks, the stamped check mark. Only the painted cell is read.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Toggles the check mark on a press in its area and tracks the hovered row.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    MrvQTableViewImpl *m_state;
};

class MrvQTableHeader : public QHeaderView {
    Q_OBJECT
public:
    MrvQTableHeader(MrvQTableViewImpl *state, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~MrvQTableHeader() override;

    // The rectangle of a section in the header's viewport.
    QRect sectionRect(int logicalIndex) const;

protected:
    // Toggles the header check box of section 0, then QHeaderView's handling.
    void mousePressEvent(QMouseEvent *event) override;
    // Replaces QHeaderView's painting: background, sections, texts, check box.
    void paintEvent(QPaintEvent *event) override;

private:
    // Guarded: the table deletes its state object before Qt deletes the header.
    QPointer<MrvQTableViewImpl> m_state;
};

class MrvQConerWidget : public QWidget {
    Q_OBJECT
public:
    explicit MrvQConerWidget(MrvQTableViewImpl *state, QWidget *parent = nullptr);
    ~MrvQConerWidget() override;

protected:
    // backgroundStyle over the whole widget.
    void paintEvent(QPaintEvent *event) override;

    // Guarded: the table deletes its state object before Qt deletes this widget.
    QPointer<MrvQTableViewImpl> m_state;
};

class MrvQViewport : public MrvQConerWidget {
    Q_OBJECT
public:
    explicit MrvQViewport(MrvQTableViewImpl *state, QWidget *parent = nullptr);
};

class MrvQTableView : public MrvQControl<QTableView, MrvQTableViewImpl, ControlEvents::QtOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQTableView(QWidget *parent = nullptr);
    ~MrvQTableView() override;
    QString typeName() override { return QStringLiteral("qtdatagrid"); }

    MrvQTableHeader *tableHorizontalHeader() const { return m_hheader; }
    MrvQTableHeader *tableVerticalHeader() const { return m_vheader; }
    MrvQScrollBar *horizontalBar() const { return m_hbar; }
    MrvQScrollBar *verticalBar() const { return m_vbar; }
    MrvQTableViewitemDelegate *tableDelegate() const { return m_delegate; }
    MrvQConerWidget *cornerPiece() const { return m_corner; }
    MrvQViewport *tableViewport() const { return m_viewport; }

signals:
    // A click on the header check box, with its new state.
    void headerCheckedChanged(bool check);

protected:
    // Cells are painted by QTableView through the delegate (ControlEvents::QtOnly).
    // Clears the hovered row.
    void leaveEvent(QEvent *event) override;

private:
    MrvQTableHeader *m_hheader = nullptr;
    MrvQTableHeader *m_vheader = nullptr;
    MrvQScrollBar *m_hbar = nullptr;
    MrvQScrollBar *m_vbar = nullptr;
    MrvQTableViewitemDelegate *m_delegate = nullptr;
    MrvQConerWidget *m_corner = nullptr;
    MrvQViewport *m_viewport = nullptr;
};

} // namespace MrvQtLib
