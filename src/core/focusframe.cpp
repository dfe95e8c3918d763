#include "core/focusframe.h"

#include "core/controlbase.h"
#include "skin/stylepainter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QRegion>

namespace MrvQtLib {

namespace {
constexpr char kLateStop[] = "_mrv_lateTabStop";
constexpr char kHadFocus[] = "_mrv_hadFocus";

bool fromKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// The window going inactive or a popup opening takes the focus for a while; it
// comes back to the same widget.
bool passing(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The control that holds `w` (a spin box for its inner field, a table for its
// editor), or `w` itself when no control does.
QWidget *controlAround(QWidget *w, const QWidget *window)
{
    for (QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (IMrvQControlBase *c = controlOf(p)) {
            if (c->controlBase())
                return p;
        }
    }
    return w;
}
} // namespace

void markLateTabStop(QWidget *w)
{
    if (w)
        w->setProperty(kLateStop, true);
}

namespace {
// What Qt's Tab takes as a stop of `window`.
bool isTabStop(const QWidget *w, const QWidget *window)
{
    return w->window() == window && !w->isWindow() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
        && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy();
}
} // namespace

bool lateStopFocusIn(QWidget *w, QFocusEvent *event)
{
    if (!w || !event)
        return false;
    const bool first = event->reason() == Qt::ActiveWindowFocusReason && !w->property(kHadFocus).toBool();
    w->setProperty(kHadFocus, true);
    QWidget *window = w->window();
    if (!first || !window)
        return false;
    // Only the window's first stop is handed on: that is Qt's own choice when
    // nothing had the focus. (A host that focuses such a control before showing its
    // page cannot be told apart; it sets the focus after showing instead.)
    QWidget *firstStop = window->nextInFocusChain();
    while (firstStop && firstStop != window && !isTabStop(firstStop, window))
        firstStop = firstStop->nextInFocusChain();
    if (firstStop != w)
        return false;
    // The stop Qt chose before: the next one in the chain that is no late stop.
    for (QWidget *next = w->nextInFocusChain(); next && next != w && next != window; next = next->nextInFocusChain()) {
        if (isTabStop(next, window) && !next->property(kLateStop).toBool()) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return true;
        }
    }
    return false;
}

MrvQFocusFrame::MrvQFocusFrame(QWidget *window, const StyleRecord &look, int margin) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    setLook(look, margin);
    hide();
    // Focus events carry their reason only to the widget that gets them.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

MrvQFocusFrame::~MrvQFocusFrame() = default;

void MrvQFocusFrame::setLook(const StyleRecord &look, int margin)
{
    m_look = look;
    m_margin = qBound(-kMaxMargin, margin, kMaxMargin);
    if (!isHidden())
        follow();
}

bool MrvQFocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (!event || !watched || !watched->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::Move && type != QEvent::Resize
        && type != QEvent::Show && type != QEvent::Hide)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    QWidget *window = parentWidget();
    if (w == this || !window || w->window() != window)
        return false;

    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *control = controlAround(w, window);
        if (type == QEvent::FocusIn) {
            if (fromKeyboard(reason)) {
                m_target = control;
                m_active = true;
            } else if (passing(reason) && control == m_target) {
                m_active = true;
            } else {
                m_target = nullptr;
                m_active = false;
            }
        } else if (control == m_target) {
            m_active = false;
        }
        follow();
    } else if (m_target && (w == m_target || w->isAncestorOf(m_target))) {
        follow(); // the control, or something it sits in, moved, resized or was hidden
    }
    return false;
}

void MrvQFocusFrame::follow()
{
    QWidget *window = parentWidget();
    const bool shown = m_active && m_target && window && m_target->window() == window && m_target != window
        && m_target->isVisible();
    if (!shown || !place()) {
        hide();
        return;
    }
    raise();
    show();
    update();
}

bool MrvQFocusFrame::place()
{
    QWidget *window = parentWidget();
    if (!window || !m_target)
        return false;
    const QRect area = QRect(m_target->mapTo(window, QPoint(0, 0)), m_target->size())
                           .adjusted(-m_margin, -m_margin, m_margin, m_margin);
    if (area.isEmpty())
        return false;
    // Clipped as a sibling of the control would be, by every widget it sits in.
    QRect clip = area;
    for (QWidget *p = m_target->parentWidget(); p && p != window; p = p->parentWidget())
        clip &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    if (clip.isEmpty())
        return false;
    setGeometry(area);
    if (clip == area)
        clearMask();
    else
        setMask(QRegion(clip.translated(-area.topLeft())));
    return true;
}

void MrvQFocusFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    StylePainter::drawStyle(&painter, m_look, rect());
}

} // namespace MrvQtLib
