#pragma once
// The three range controls painted from the skin: the slider (channel, filled part,
// thumb sized by the element), the scroll bar (background, two arrow buttons and a
// thumb, each with its own state) and the progress bar (background, chunk, "N%").
#include "core/control.h"
#include "core/scrollbarskin.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>

namespace MrvQtLib {

// ---------------------------------------------------------------------------
// Slider

class MrvQSliderImpl : public MrvQControlBaseImpl {
public:
    explicit MrvQSliderImpl(QWidget *owner);

    // "style" slots 0 channel, 2 channelFill, 4 thumb (all states), 5..7 thumb of
    // Hover, Pressed, Disabled; then "attr". True for any non-null element.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // The visual state describes the thumb: Hover over it, Pressed while held.
    void onPress(QMouseEvent *event) override;
    void onRelease(QMouseEvent *event) override;
    void onEnter(QEvent *event) override;
    void onLeave(QEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;

    StyleRecord channel;
    StyleRecord channelFill;
    StyleRecord thumbStyles[StateMetrics::Count];
    int channelSize = 10;
    int thumbW = 20;
    int thumbH = 20;

private:
    QRect thumbRect() const;
    void setThumbState(int s);
};

class MrvQSlider : public MrvQControl<QSlider, MrvQSliderImpl>, public ISkinnedSlider {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQSlider(QWidget *parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    QString typeName() override { return QStringLiteral("qtslider"); }

    // Thumb width when horizontal, height when vertical: the slider-length metric.
    int thumbLength() const override;
    QSize thumbSize() const override;
    // The handle rectangle the widget's style gives this slider (widget coordinates).
    QRect thumbRect() const;

protected:
    // Mouse tracking is on only while the pointer is inside.
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

// ---------------------------------------------------------------------------
// Scroll bar

class MrvQScrollBarImpl : public MrvQControlBaseImpl {
public:
    explicit MrvQScrollBarImpl(QWidget *owner);

    // "attr" keys "upicon", "downicon", "thumbicon" (each cleared when absent from a
    // present "attr"). True for any non-null element.
    bool load(const Json::Value &element);
    // Opens a painter and draws, without touching any state.
    void paint(QWidget *widget, QPaintEvent *event) override;
    void draw(QPainter *painter, const QRect &rect) override;
    void onPress(QMouseEvent *event) override;
    void onRelease(QMouseEvent *event) override;
    void onLeave(QEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;

    // The states of the three parts use the numbers 0 normal, 1 hover, 2 pressed.
    StyleRecord background;
    int thumbState = Normal;
    StyleRecord upStyles[StateMetrics::Count];
    int downState = Normal;
    StyleRecord downStyles[StateMetrics::Count];
    int upState = Normal;
    StyleRecord thumbStyles[StateMetrics::Count];
    QString upIcon;
    QString downIcon;
    QString thumbIcon;
    IconPlacement upPlacement;
    IconPlacement downPlacement;

private:
    // One of the three parts with a state: the thumb, the add-line and the sub-line
    // button, in that order for every handler.
    struct Part {
        int &state;
        QStyle::SubControl control;
        bool isThumb;
    };
    template <class Fn>
    void forEachPart(const QMouseEvent *event, Fn fn);
    QRect partRect(QStyle::SubControl part) const;
    void setPartState(int &field, int value, QStyle::SubControl part);
};

class MrvQScrollBar : public MrvQControl<QScrollBar, MrvQScrollBarImpl>, public IScrollBarSkin {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    // Horizontal.
    explicit MrvQScrollBar(QWidget *parent = nullptr);
    MrvQScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtscrollbar"); }

    // Record setters for the scrollable controls; no repaint. `state` 0..3 sets one
    // record, kAllStates all four; any other value is ignored.
    QWidget *barWidget() override { return this; }
    void setBackgroundStyle(const StyleRecord &style) override;
    void setUpButtonStyle(int state, const StyleRecord &style) override;
    void setDownButtonStyle(int state, const StyleRecord &style) override;
    void setThumbStyle(int state, const StyleRecord &style) override;
    void setArrowIcon(bool up, const QString &name) override;
    void setThumbIcon(const QString &name) override;

    // A sub-control rectangle of this bar from its style (widget coordinates).
    QRect partRect(QStyle::SubControl part) const;

protected:
    // The state object sees each event before QScrollBar does.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

// ---------------------------------------------------------------------------
// Progress bar

class MrvQProgressBarImpl : public MrvQControlBaseImpl {
public:
    explicit MrvQProgressBarImpl(QWidget *owner);

    // "style" slots 0 background, 2 chunk, 4 font; then "attr". True for any non-null element.
    bool load(const Json::Value &element);
    // Replaces the family's paint: the visual state is not used.
    void paint(QWidget *widget, QPaintEvent *event) override;

    bool showText = false;
    FontRecord font;
    StyleRecord background;
    StyleRecord chunk;
};

class MrvQProgressBar : public MrvQControl<QProgressBar, MrvQProgressBarImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQProgressBar(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtprogressbar"); }
};

} // namespace MrvQtLib
