#pragma once
// Two passive controls on QWidget: the image (one skin image, stretched or centred
// at its natural size) and the canvas (a transparent, named area that holds children
// and that the host fills itself).
#include "core/control.h"

#include <QWidget>

namespace MrvQtLib {

class MrvQImageImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQImageImpl(QWidget *owner);

    // "attr" "path" and "fill"; no "style" entries.
    bool load(const Json::Value &element);
    // Paints without touching the visual state, which the image never uses.
    void paint(QWidget *widget, QPaintEvent *event) override;
    // The target is sized from the owner widget; only its origin comes from rect.
    void draw(QPainter *painter, const QRect &rect) override;

    bool stretch = true;
    QString path;
};

class MrvQImage : public MrvQControl<QWidget, MrvQImageImpl, ControlEvents::PaintOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQImage(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtpicture"); }
};

class MrvQCanvasImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQCanvasImpl(QWidget *owner);
    // No keys of its own; true for any non-null element.
    bool load(const Json::Value &element);
};

class MrvQCanvas : public MrvQControl<QWidget, MrvQCanvasImpl, ControlEvents::PaintOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQCanvas(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("canvas"); }
};

} // namespace MrvQtLib
