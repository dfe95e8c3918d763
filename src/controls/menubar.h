#pragma once
// The menu bar: a QMenuBar whose actions are painted from records, normal, hovered
// or pressed. The host adds the menus and actions through Qt.
#include "core/control.h"

#include <QMenuBar>

namespace MrvQtLib {

class MrvQMenuBarImpl : public MrvQControlBaseImpl {
public:
    explicit MrvQMenuBarImpl(QWidget *owner);

    // Only the common keys: the bar reads no keys of its own.
    bool load(const Json::Value &element);
    // Each action's background and text in its look; nothing outside the actions.
    void draw(QPainter *painter, const QRect &rect) override;

    int hoverIndex = -1;
    int pressedIndex = -1;
    // Index 0 normal, 1 hovered, 2 pressed.
    FontRecord itemFonts[3];
    StyleRecord itemStyles[3];
};

class MrvQMenuBar : public MrvQControl<QMenuBar, MrvQMenuBarImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQMenuBar(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtmenubar"); }

    // Index in actions() of the first action whose geometry holds pos, or -1.
    int actionIndexAt(const QPoint &pos) const;

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

} // namespace MrvQtLib
