#pragma once
// The focus look a page can opt into: a style record drawn over whichever control
// of the page's window has the keyboard focus, in the manner of QFocusFrame. It
// shows only for focus that came from the keyboard (Tab, Backtab, a shortcut), so a
// click, the window's first focus widget and a host's setFocus() show nothing.
#include "skin/stylerecords.h"

#include <QPointer>
#include <QWidget>

class QFocusEvent;

namespace MrvQtLib {

// Controls that take Tab focus only since keyboard access was added (the switch,
// the tab strip) mark themselves, and their focusInEvent asks lateStopFocusIn
// first: a window's first focus then goes on to the next Tab stop, where it went
// before, so that an existing page still starts with the same control focused
// (a text field there shows its focused look). True when the focus was handed on.
void markLateTabStop(QWidget *w);
bool lateStopFocusIn(QWidget *w, QFocusEvent *event);

class MrvQFocusFrame : public QWidget {
    Q_OBJECT
public:
    // How far the look reaches outside the control (negative: inside), in pixels.
    static constexpr int kDefaultMargin = 2;
    static constexpr int kMaxMargin = 16; // a skin's value is clamped to +-this

    // A child of `window` (drawn above its controls), hidden until the keyboard
    // moves the focus to one of them.
    MrvQFocusFrame(QWidget *window, const StyleRecord &look, int margin);
    ~MrvQFocusFrame() override;

    void setLook(const StyleRecord &look, int margin);
    // The control the look is drawn over, or null while it is hidden.
    QWidget *target() const { return isHidden() ? nullptr : m_target.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Shows the look over the target while it holds keyboard focus, else hides it.
    void follow();
    // Geometry and clip over the target; false when nothing of it would show.
    bool place();

    QPointer<QWidget> m_target; // the control around the last keyboard focus widget
    bool m_active = false;      // ... and it still has the focus
    StyleRecord m_look;
    int m_margin = kDefaultMargin;
};

} // namespace MrvQtLib
