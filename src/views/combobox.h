#pragma once
// The combo box: a QComboBox whose closed box (background, arrow square with its
// icon, current text) and popup list (background and 25-pixel items) are painted
// from the skin. Items, signals and keyboard handling stay QComboBox's.
#include "core/control.h"

#include <QComboBox>
#include <QItemDelegate>
#include <QListView>
#include <QPointer>

namespace MrvQtLib {

class ViewportBackground;

class MrvQComboBoxImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQComboBoxImpl(QWidget *owner);
    ~MrvQComboBoxImpl() override;

    // "style" slots: 0..3 box (0 fills all states), 4..7 arrow square (4 fills all),
    // 8..11 text fonts (8 fills all), 12 popup background, 13..15 item backgrounds
    // (plain fills all, hover, selected), 17..19 item fonts (likewise).
    // "attr": "text", then "btnIcon", then "btnHotIcon", whatever their JSON order.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // Sample items in design-preview mode.
    void finish() override;

    // The arrow square of a box drawn into `rect`: starts at rect.right() - height.
    static QRect arrowRect(const QRect &rect);

    // Indexes into itemStyle / itemFont.
    enum ItemLook { PlainItem = 0, HoverItem = 1, SelectedItem = 2, FourthItem = 3 };

    QString arrowIcon[StateMetrics::Count];
    int itemHeight = 25;
    StyleRecord boxStyle[StateMetrics::Count];
    StyleRecord arrowStyle[StateMetrics::Count];
    FontRecord textFont[StateMetrics::Count];
    StyleRecord popupStyle;
    StyleRecord itemStyle[StateMetrics::Count];
    FontRecord itemFont[StateMetrics::Count];
};

class MrvQComboItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit MrvQComboItemDelegate(MrvQComboBoxImpl *state);
    ~MrvQComboItemDelegate() override;

    // Every item is itemHeight (25) pixels high, whatever its font.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Background and text only; the item under the mouse wins over the selected one.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void setState(MrvQComboBoxImpl *state) { m_state = state; }

private:
    MrvQComboBoxImpl *m_state;
};

class MrvQComboList : public QListView {
    Q_OBJECT
public:
    explicit MrvQComboList(MrvQComboBoxImpl *state, QWidget *parent = nullptr);
    ~MrvQComboList() override;

    // Forgets the state object (the combo box is going away).
    void detach();
    MrvQComboItemDelegate *comboDelegate() { return &m_delegate; }

private:
    MrvQComboBoxImpl *m_state;
    MrvQComboItemDelegate m_delegate;
    ViewportBackground *m_background = nullptr; // paints popupStyle behind the items
};

class MrvQComboBox : public MrvQControl<QComboBox, MrvQComboBoxImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQComboBox(QWidget *parent = nullptr);
    ~MrvQComboBox() override;
    QString typeName() override { return QStringLiteral("qtcombobox"); }

    // The popup list installed as the view; null once a host replaced the view.
    MrvQComboList *popupList() const { return m_list; }

private:
    // setView hands the list to QComboBox, which deletes it with the box (or when a
    // host sets another view); hence a guarded pointer.
    QPointer<MrvQComboList> m_list;
};

} // namespace MrvQtLib
