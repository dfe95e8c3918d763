#pragma once
// The push button: a QPushButton painted entirely from the skin (background and
// font per visual state, an icon with a separate hover icon, text offsets).
// Clicking, keyboard activation, focus and clicked() stay Qt's.
#include "core/control.h"

#include <QPushButton>

namespace MrvQtLib {

class MrvQPushButtonImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQPushButtonImpl(QWidget *owner);

    // "style" slots 0..3 backgrounds (0 = all states), 4..7 fonts (4 = all states);
    // then the "attr" object. True for any non-null element.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;

    bool hasIcon = true;
    bool showText = true;
    QString iconPath;
    QString hotIconPath;
    IconPlacement iconPlacement;
    int txtX = 0;
    int txtY = 0;
    StyleRecord backgrounds[StateMetrics::Count];
    FontRecord fonts[StateMetrics::Count];
};

class MrvQPushButton : public MrvQControl<QPushButton, MrvQPushButtonImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQPushButton(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtbutton"); }
};

} // namespace MrvQtLib
