#pragma once
// What differs between Qt 5.15 and Qt 6 in the calls the library makes, in one place.
// Qt 5 is the reference: there, every helper is exactly the call the code made before,
// so its pixels, geometry and text stay as they were.
//
// Not here because one spelling serves both: QFont::Bold / QFont::Normal (Qt 5 weights
// run 0..99, Qt 6 weights 100..900; the enum names mean the same on both, a number
// does not), and QTextCodec, which Qt 6 keeps in Core5Compat (the build links it).

#include <QtGlobal>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QEnterEvent>
#endif

namespace MrvQtLib {

// The argument of QWidget::enterEvent: Qt 6 passes a QEnterEvent.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
#else
using EnterEvent = QEvent;
#endif

// Where a mouse event happened on the screen, in whole pixels (Qt 6 reports it as a
// QPointF under another name).
inline QPoint globalPoint(const QMouseEvent *e)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return e->globalPosition().toPoint();
#else
    return e->globalPos();
#endif
}

// An outline whose corner roundness is Qt 5's relative 0..99 measure (drawRoundRect),
// which the skins were drawn against. Qt 6 removed drawRoundRect; Qt 5 implements it
// as drawRoundedRect in relative size, which is what Qt 6 is given.
inline void drawRelativeRoundRect(QPainter *p, const QRect &r, int xRound, int yRound)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    p->drawRoundedRect(QRectF(r), xRound, yRound, Qt::RelativeSize);
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    p->drawRoundRect(r, xRound, yRound);
#pragma GCC diagnostic pop
#endif
}

} // namespace MrvQtLib
