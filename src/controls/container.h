#pragma once
// Three plain panels on QWidget: the container (a background style and an optional
// row, column or wrapping flow of its child controls), the group box (a titled
// frame line) and the splitter (a background that swallows the mouse).
#include "core/control.h"

#include <QColor>
#include <QWidget>

namespace MrvQtLib {

class MrvQContainerImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    enum ChildLayout { Row = 0, Column = 1, WrapRows = 2, WrapColumns = 3, NoArrangement = 4 };

    explicit MrvQContainerImpl(QWidget *owner);

    // "style" slot 0: both styles, slot 1: the disabled style; "attr"
    // "childLayout" and "space".
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // Writes the flow positions into the child controls' layout numbers; the
    // caller's relayout() applies them.
    void arrangeChildren();

    StyleRecord normalStyle;
    StyleRecord disabledStyle;
    int childLayout = NoArrangement;
    int space = 0;
};

class MrvQContainer : public MrvQControl<QWidget, MrvQContainerImpl, ControlEvents::PaintOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQContainer(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtcontainer"); }

    // Item views give a template's root container the look of each row this way.
    void setNormalStyle(const StyleRecord &style);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // No mouse, enter or leave hooks (ControlEvents::PaintOnly): such events go on to the parent.
};

class MrvQGroupBoxImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQGroupBoxImpl(QWidget *owner);

    // "style" slot 2: the title font; "attr" "text", "size", "color", "showText".
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;

    bool showText = true;
    QString title;
    FontRecord font;
    QColor lineColor{0, 0, 0};
    int bottomInset = 1; // the bottom line lies this far above the rectangle's bottom edge
};

class MrvQGroupBox : public MrvQControl<QWidget, MrvQGroupBoxImpl, ControlEvents::PaintOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQGroupBox(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtgroupbox"); }
};

class MrvQSplitterImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQSplitterImpl(QWidget *owner);

    // "style" slot 0: the background.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;

    StyleRecord background;
};

class MrvQSplitter : public MrvQControl<QWidget, MrvQSplitterImpl, ControlEvents::PaintOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQSplitter(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtsplitter"); }

protected:
    // Presses, releases and moves stay here (accepted), so that nothing under the
    // splitter, such as the page window's dragging, ever sees them.
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
    void mouseMoveEvent(QMouseEvent *) override {}
};

} // namespace MrvQtLib
