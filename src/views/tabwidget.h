#pragma once
// The tab strip: a plain widget that paints a background and a row (or column) of
// equally sized tab cells from the skin, highlights the tab under the mouse, makes a
// pressed tab current and reports every press with currentChanged(int). With the
// keyboard focus, the arrow keys move the current tab the same way. It holds no
// pages; what a tab switches is the host's business.
#include "core/control.h"

#include <QStringList>
#include <QWidget>

namespace MrvQtLib {

class MrvQTabWidgetImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQTabWidgetImpl(QWidget *owner);
    ~MrvQTabWidgetImpl() override;

    // "style" slots: 0 background; 1 plain tab (fills all four), 2 hover, 3 current,
    // 4 fourth; 5 plain font (fills all four), 6 hover, 7 current, 8 fourth.
    // "attr": "itemSize", "isHor", "itemSpace", "showText" (an integer). Always true.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // Three sample tabs in design-preview mode.
    void finish() override;

    // The cell of tab `index` in a widget of the given size; cells do not depend on
    // the texts and may run past the widget's edge.
    QRect tabRect(int index, const QSize &widgetSize) const;
    // The first tab whose cell contains `pos`, or -1.
    int tabAt(const QPoint &pos, const QSize &widgetSize) const;

    // Indexes into tabStyle / tabFont.
    enum TabLook { PlainLook = 0, HoverLook = 1, CurrentLook = 2, FourthLook = 3 };

    bool showText = true;
    int currentTab = 0;
    int hoverTab = -1;
    int itemSpace = 0;
    bool vertical = false;
    int itemSize = 50;
    QStringList tabs;
    StyleRecord backgroundStyle;
    StyleRecord tabStyle[StateMetrics::Count];
    FontRecord tabFont[StateMetrics::Count];
};

class MrvQTabWidget : public MrvQControl<QWidget, MrvQTabWidgetImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(int count READ count)
public:
    explicit MrvQTabWidget(QWidget *parent = nullptr);
    ~MrvQTabWidget() override;
    QString typeName() override { return QStringLiteral("qttab"); }

    int currentIndex() const { return d() ? d()->currentTab : -1; }
    int count() const { return d() ? int(d()->tabs.size()) : 0; }
    QString tabText(int index) const;
    // What a press on tab `index` does: makes it current, emits currentChanged and
    // repaints. An index outside the tabs does nothing.
    void pressTab(int index);

public slots:
    // A slot, so that hosts (PyQt5 included) can fill the strip through the
    // meta-object: no element key adds tabs.
    void addTab(const QString &text);

signals:
    // Every press on a tab, also on the one that is already current.
    void currentChanged(int index);

protected:
    // None of these calls a Qt base handler or a state hook: the strip keeps its
    // visual state Normal and tracks the current and hovered tab itself.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(EnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // Left/Up and Right/Down move the current tab by one, Home and End to the
    // ends, each as a press on that tab does; nothing wraps around.
    void keyPressEvent(QKeyEvent *event) override;
    // A window's first focus goes on to the next stop, as before the strip took focus.
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace MrvQtLib
