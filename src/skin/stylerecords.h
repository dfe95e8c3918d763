#pragma once
// Named looks of style.json, copied by value into the controls that use them.
#include <QColor>
#include <QString>

#include "base/gbk.h"
#include "base/metrics.h"

namespace MrvQtLib {

struct ColorFrame {
    QColor fill{255, 255, 255};
    QColor secondColor{255, 255, 255}; // carried, never drawn
    QColor borderColor{128, 128, 128};
    bool gradient = false;             // carried, never drawn
    int round = 0;
    int borderSize = 0;
    int reserved = 0;
    bool border = true;
    bool leftBorder = true;
    bool topBorder = true;
    bool rightBorder = true;
    bool bottomBorder = true;
};

struct StyleRecord {
    bool valid = true;
    bool colorOnly = true;
    ColorFrame frame;
    QString image;
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    bool repeatLeft = false;
    bool repeatRight = false;
    bool repeatTop = false;
    bool repeatBottom = false;
    bool repeatCenter = false;
};

struct FontRecord {
    bool bold = false;
    bool italic = false;
    int size = 12;
    bool underline = false;
    QString family = defaultFontFamily();
    QColor color; // invalid, as Qt constructs it
    int x = 0;
    int y = 0;
    bool isHor = true;
    int hor = Alignment::Near;
    int ver = Alignment::Centre;
    int elideMode = 1;
};

struct IconPlacement {
    int x = 0;
    int y = 0;
    int hor = Alignment::Near;
    int ver = Alignment::Near;
};

// An icon centred both ways in its target, as buttons and arrows show theirs.
inline IconPlacement centredIcon()
{
    IconPlacement p;
    p.hor = Alignment::Centre;
    p.ver = Alignment::Centre;
    return p;
}

} // namespace MrvQtLib
