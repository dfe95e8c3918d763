#pragma once
// The page window: a parentless dialog holding one page. Besides what the platform
// frame gives, it can be dragged by a caption strip along its top edge, resized
// from a thin border (with matching cursors), maximised or restored by a double
// click in the caption strip, and it re-places its controls on every resize.
#include "core/controlbase.h"

#include <QDialog>
#include <QPoint>

#include <memory>

namespace MrvQtLib {

class MrvQFocusFrame;

// The window's settings and mouse state. Uses none of the base's visual-state handling.
class MrvQWindowImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    enum ResizeZone : int {
        None = -1,
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
        BottomRight = 4,
        TopRight = 5,
        TopLeft = 6,
        BottomLeft = 7,
    };

    static constexpr int kDefaultBorderWidth = 4;
    static constexpr int kDefaultMinSize = 400;
    static constexpr int kDefaultCaptionHeight = 40;

    explicit MrvQWindowImpl(QWidget *owner);
    ~MrvQWindowImpl() override;

    // Zone of point p in a w x h window with border b. Corners win over edges; where
    // one point meets two corners (a window narrower or lower than two borders) a
    // press and the hover cursor take the first match of their own order.
    static int pressZoneAt(const QPoint &p, int w, int h, int b);
    static int hoverZoneAt(const QPoint &p, int w, int h, int b);
    static Qt::CursorShape cursorForZone(int zone);

    int resizeZone = None;
    bool resizeEnabled = false;
    bool dragEnabled = true;
    int borderWidth = kDefaultBorderWidth;
    bool dragging = false;
    QPoint lastGlobalPos;
    bool resizeCursorShown = false;
    int minWidth = kDefaultMinSize;
    int minHeight = kDefaultMinSize;
    bool onlyDragCaption = false; // stored only
    int captionHeight = kDefaultCaptionHeight;
    bool maximizeOnDoubleClick = true;
};

class MrvQWindow : public QDialog {
    Q_OBJECT
public:
    explicit MrvQWindow(QWidget *parent = nullptr);
    ~MrvQWindow() override;

    // Page keys "drag", "resize", "minH", "minW", "onlyDragCaption".
    void setDragEnabled(bool on);
    // Also turns mouse tracking on or off, so hovering over the border sets cursors.
    void setResizeEnabled(bool on);
    void setMinHeight(int h);
    void setMinWidth(int w);
    void setOnlyDragCaption(bool on);
    // Page keys "focusStyle" and "focusMargin": the look drawn over the control
    // that has the keyboard focus. Without it the window draws no focus look.
    void setFocusLook(const StyleRecord &look, int margin);
    MrvQFocusFrame *focusFrame() const { return m_focusFrame; }

    MrvQWindowImpl *windowImpl() const { return m_impl.get(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void resizeStep(const QPoint &globalPos);

    std::unique_ptr<MrvQWindowImpl> m_impl;
    MrvQFocusFrame *m_focusFrame = nullptr; // a child widget, deleted with the window
};

} // namespace MrvQtLib
