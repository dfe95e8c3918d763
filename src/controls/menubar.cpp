/*
 * Paints the actions of a QMenuBar from style and font records and tracks which action the mouse
 * is over or holds. The widget's mouse handlers let QMenuBar act first, then turn the pointer
 * position into an index in actions() and store it in the state object. draw() compares its loop
 * index with those two numbers to choose a look. In both, -1 means no action.
 */
#include "controls/menubar.h"

#include <QAction>
#include <QMouseEvent>

namespace MrvQtLib {

namespace {
constexpr int kNormalLook = 0;
constexpr int kHoverLook = 1;
constexpr int kPressedLook = 2;

// The text Qt would show for an action: "&File" shows as "File", "&&" as "&".
QString shownText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += QLatin1Char('&');
            // Steps onto the character after the ampersand. The bounds check below covers a text
            // that ends in a lone "&", which is dropped. For "A&&B" the "&" was added above and
            // the second one is skipped here, giving "A&B".
            ++i;
            if (i < text.size() && text.at(i) != QLatin1Char('&'))
                out += text.at(i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}
} // namespace

MrvQMenuBarImpl::MrvQMenuBarImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQMenuBarImpl::load(const Json::Value &element)
{
    Q_UNUSED(element)
    return true;
}

void MrvQMenuBarImpl::draw(QPainter *painter, const QRect &rect)
{
    auto *bar = qobject_cast<const QMenuBar *>(owner());
    if (!painter || !bar)
        return;
    const QList<QAction *> actions = bar->actions();
    for (int i = 0; i < actions.size(); ++i) {
        // Pressed is tested before hovered, so an action that is both shows the pressed look.
        const int look = i == pressedIndex ? kPressedLook : i == hoverIndex ? kHoverLook : kNormalLook;
        // actionGeometry() is relative to the bar, so it is shifted to where rect begins.
        const QRect r = bar->actionGeometry(actions.at(i)).translated(rect.topLeft());
        if (r.isEmpty())
            continue; // hidden actions take no place
        drawStyle(painter, itemStyles[look], r);
        drawText(painter, shownText(actions.at(i)->text()), itemFonts[look], r);
    }
}

MrvQMenuBar::MrvQMenuBar(QWidget *parent) : MrvQControl<QMenuBar, MrvQMenuBarImpl>(parent)
{
    // Without tracking Qt sends move events only while a button is held, and hoverIndex would not
    // follow a free pointer.
    setAttribute(Qt::WA_MouseTracking, true);
}

int MrvQMenuBar::actionIndexAt(const QPoint &pos) const
{
    // The index counts hidden actions too, as the loop in draw() does, so a stored number means
    // the same action in both.
    const QList<QAction *> list = actions();
    for (int i = 0; i < list.size(); ++i)
        if (actionGeometry(list.at(i)).contains(pos))
            return i;
    return -1;
}

void MrvQMenuBar::mouseMoveEvent(QMouseEvent *e)
{
    QMenuBar::mouseMoveEvent(e);
    if (!e)
        return;
    // Over no action the last hovered action stays until the pointer leaves the bar.
    const int i = actionIndexAt(e->pos());
    // Moves within one action stop here, which saves a repaint for each of them.
    if (i != -1 && i != d()->hoverIndex) {
        d()->hoverIndex = i;
        repaint();
    }
}

void MrvQMenuBar::mousePressEvent(QMouseEvent *e)
{
    QMenuBar::mousePressEvent(e);
    if (!e)
        return;
    const int i = actionIndexAt(e->pos());
    if (i != -1)
        d()->pressedIndex = i;
}

void MrvQMenuBar::mouseReleaseEvent(QMouseEvent *e)
{
    QMenuBar::mouseReleaseEvent(e);
    // The pressed look ends wherever the button is let go, so the position is not looked at.
    if (d()->pressedIndex != -1) {
        d()->pressedIndex = -1;
        repaint();
    }
}

void MrvQMenuBar::enterEvent(EnterEvent *e)
{
    QMenuBar::enterEvent(e);
}

void MrvQMenuBar::leaveEvent(QEvent *e)
{
    QMenuBar::leaveEvent(e);
    if (d()->hoverIndex != -1) {
        d()->hoverIndex = -1;
        repaint();
    }
}

} // namespace MrvQtLib
