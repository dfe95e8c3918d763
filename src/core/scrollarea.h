#pragma once
// What the item views and other scroll areas share (after Breeze's polishScrollArea):
// one setup for a skinned scroll area, one event filter that paints a background
// record over the viewport before the content, and the paint of a plain item row.
#include "skin/stylerecords.h"

#include <QObject>
#include <QString>
#include <QStyle>

class QAbstractScrollArea;
class QModelIndex;
class QPainter;
class QScrollBar;
class QStyleOptionViewItem;

namespace MrvQtLib {

// Paints `look` over the whole viewport of `area` at each paint, before Qt paints the
// content over it. Child of the area; setLook(nullptr) stops it.
class ViewportBackground : public QObject {
    Q_OBJECT
public:
    ViewportBackground(QAbstractScrollArea *area, const StyleRecord *look);
    void setLook(const StyleRecord *look) { m_look = look; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractScrollArea *m_area;
    const StyleRecord *m_look;
};

// Where the transparent sheet goes: on the viewport only, or on the whole area (it
// then cascades to the scroll bars too, which is what some views have always done).
enum class SheetTarget { Viewport, Area };

struct ScrollAreaSetup {
    QScrollBar *horizontalBar = nullptr; // installed when given
    QScrollBar *verticalBar = nullptr;
    const StyleRecord *background = nullptr; // painted under the content when given
    SheetTarget sheet = SheetTarget::Viewport;
    bool frameless = true;
    bool mouseTracking = false;
    bool scrollPerPixel = false; // item views only

    // The setup of a scroll area with its two bars and a background.
    static ScrollAreaSetup withBars(QScrollBar *h, QScrollBar *v, const StyleRecord *background)
    {
        ScrollAreaSetup s;
        s.horizontalBar = h;
        s.verticalBar = v;
        s.background = background;
        return s;
    }
    // As withBars, for an item view: the mouse tracked (hover looks) and pixel scrolling.
    static ScrollAreaSetup itemView(QScrollBar *h, QScrollBar *v, const StyleRecord *background)
    {
        ScrollAreaSetup s = withBars(h, v, background);
        s.mouseTracking = true;
        s.scrollPerPixel = true;
        return s;
    }
};

// Installs the bars, drops the frame, makes Qt's own background transparent and
// installs the background filter (returned; null without a background). Call it after
// any setViewport: the filter must be installed on the final viewport.
ViewportBackground *polishScrollArea(QAbstractScrollArea *area, const ScrollAreaSetup &setup);

// Which look wins when a row is both under the mouse and selected.
enum class ItemPriority { HoverFirst, SelectedFirst };

// The look of a row as an index into a view's per-state group: 0 plain, 1 hover,
// 2 selected (each view names them in its own look enum).
int itemLook(QStyle::State state, ItemPriority priority);

// The display text as the item views read it: the value of the lowest role present.
QString itemText(const QModelIndex &index);

// Background, then text, of one row in its look; nothing for an invalid index.
void paintPlainItem(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                    const StyleRecord *styles, const FontRecord *fonts, ItemPriority priority);

} // namespace MrvQtLib
