#pragma once
// The on/off switch: a background, a thumb that slides from one end to the other
// when pressed, and a caption on the side the thumb has left.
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
public:
    explicit MrvQSwitch(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtswitch"); }

protected:
    // None of these calls QWidget's handler.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

} // namespace MrvQtLib
