#pragma once
// The on/off switch: a background, a thumb that slides from one end to the other
// when pressed (or on Space and Return while it has the keyboard focus), and a
// caption on the side the thumb has left. Hosts read the state through the "on"
// property and hear of each finished slide through toggled(bool).
#include "core/control.h"

#include <QSize>
#include <QVariant>
#include <QWidget>

class QVariantAnimation;

namespace MrvQtLib {

class MrvQSwitchImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQSwitchImpl(QWidget *owner);

    // "style" slots 0 background, 2 thumb (all states), 3..5 thumb of Hover, Pressed,
    // Disabled, 6 onFont, 7 offFont; then "attr". True for any non-null element.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // Starts a slide unless one is running; `off` flips only when it finishes.
    void startSlide();
    // Thumb travel: widget width - 2 * margin - thumb width.
    int travel() const;

    int thumbX = -1; // offset from the left margin; -1 until first drawn
    bool animating = false;
    int margin = 2;
    bool showText = true;
    bool off = false;
    int speed = 300;
    QString onText;
    QString offText;
    QSize thumbExtent;
    StyleRecord background;
    StyleRecord thumbStyles[StateMetrics::Count];
    FontRecord onFont;
    FontRecord offFont;
    QVariantAnimation *animation = nullptr; // owned by the switch widget

public slots:
    void valueChanged(const QVariant &value);
    void finished();
};

class MrvQSwitch : public MrvQControl<QWidget, MrvQSwitchImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
    Q_PROPERTY(bool on READ isOn WRITE setOn NOTIFY toggled)
public:
    explicit MrvQSwitch(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtswitch"); }

    // On or off; a running slide changes it only when it finishes.
    bool isOn() const;

public slots:
    // Puts the switch on or off at once, without a slide; emits toggled when the
    // state changes. Ignored while a slide runs.
    void setOn(bool on);
    // What a press does: starts a slide unless one is running.
    void toggle();

signals:
    // A slide finished (or setOn changed the state); `on` is the new state.
    void toggled(bool on);

protected:
    // None of the mouse handlers calls QWidget's handler.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    // Space and Return slide the switch as a press does; other keys go to the parent.
    void keyPressEvent(QKeyEvent *e) override;
    // A window's first focus goes on to the next stop, as before the switch took focus.
    void focusInEvent(QFocusEvent *e) override;

private:
    friend class MrvQSwitchImpl;
    // Tells the host and screen readers about the new state.
    void announceState();
};

} // namespace MrvQtLib
