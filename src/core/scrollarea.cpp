/*
 * Prepares Qt scroll areas for skinned drawing and paints simple item rows. polishScrollArea
 * configures an area and, when a background is given, hangs an event filter on its viewport that
 * draws the record just before the content is painted. paintPlainItem handles one row, using the
 * result of itemLook to index both the style and the font array.
 */
#include "core/scrollarea.h"

#include "base/metrics.h"
#include "skin/stylepainter.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

namespace MrvQtLib {

// The look is held by pointer, not copied, so the record must outlive the filter or be cleared
// with setLook(nullptr).
ViewportBackground::ViewportBackground(QAbstractScrollArea *area, const StyleRecord *look)
    : QObject(area), m_area(area), m_look(look)
{
}

bool ViewportBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (event && event->type() == QEvent::Paint && m_look && watched == m_area->viewport()) {
        QWidget *viewport = m_area->viewport();
        // This painter ends with the block, before the viewport opens its own: Qt allows one
        // active painter per widget.
        QPainter p(viewport);
        StylePainter::drawStyle(&p, *m_look, QRect(0, 0, viewport->width(), viewport->height()));
    }
    return false; // the content is painted over it
}

ViewportBackground *polishScrollArea(QAbstractScrollArea *area, const ScrollAreaSetup &setup)
{
    if (!area)
        return nullptr;
    // The area takes ownership of the new bar and deletes the one it replaces, so older pointers
    // to that bar dangle.
    if (setup.verticalBar)
        area->setVerticalScrollBar(setup.verticalBar);
    if (setup.horizontalBar)
        area->setHorizontalScrollBar(setup.horizontalBar);
    if (setup.frameless)
        area->setFrameStyle(0);
    const QString sheet = QString::fromLatin1(StyleSheets::Transparent);
    if (setup.sheet == SheetTarget::Area)
        area->setStyleSheet(sheet);
    else
        area->viewport()->setStyleSheet(sheet);
    ViewportBackground *filter = nullptr;
    if (setup.background) {
        filter = new ViewportBackground(area, setup.background);
        area->viewport()->installEventFilter(filter);
    }
    if (setup.mouseTracking)
        area->setAttribute(Qt::WA_MouseTracking, true);
    if (setup.scrollPerPixel) {
        if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        }
    }
    return filter;
}

// For a row both hovered and selected, HoverFirst gives 1 and SelectedFirst gives 2.
int itemLook(QStyle::State state, ItemPriority priority)
{
    constexpr int kPlain = 0, kHover = 1, kSelected = 2;
    const bool hover = state & QStyle::State_MouseOver;
    const bool selected = state & QStyle::State_Selected;
    if (priority == ItemPriority::HoverFirst)
        return hover ? kHover : selected ? kSelected : kPlain;
    return selected ? kSelected : hover ? kHover : kPlain;
}

QString itemText(const QModelIndex &index)
{
    if (const QAbstractItemModel *model = index.model()) {
        // QMap iterates in ascending key order and Qt::DisplayRole is 0, so it comes first;
        // without it the next role present is used.
        const QMap<int, QVariant> data = model->itemData(index);
        if (!data.isEmpty())
            return data.first().toString(); // lowest role first: the display text
    }
    return QString();
}

void paintPlainItem(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                    const StyleRecord *styles, const FontRecord *fonts, ItemPriority priority)
{
    if (!painter || !styles || !fonts || !index.isValid())
        return;
    const QString text = itemText(index);
    const int look = itemLook(option.state, priority);
    // Keeps painter changes made for this row from reaching the next one.
    painter->save();
    StylePainter::drawStyle(painter, styles[look], option.rect);
    StylePainter::drawText(painter, text, fonts[look], option.rect);
    painter->restore();
}

} // namespace MrvQtLib
