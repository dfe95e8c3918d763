/*
 * Loads, paints and tracks the mouse for three range controls: a slider, a scroll bar and a
 * progress bar. Qt's widgets keep the value, limits and orientation; the state objects keep the
 * records and visual states and read the rest from the widget when painting. The slider has one
 * visual state, which describes its thumb, the scroll bar has one for each of its three parts, and
 * the progress bar uses none. Painting and hit tests take a part's rectangle from the same style
 * query, so the area that reacts to the mouse is the area that is painted.
 */
#include "controls/slider.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace MrvQtLib {

namespace {

// Slider "style" slots.
constexpr int kSliderChannelSlot = 0;
constexpr int kSliderFillSlot = 2;
constexpr int kSliderThumbSlot = 4; // all states; 5..7 Hover, Pressed, Disabled
// Divisor of the fill ratio when the range is empty.
constexpr int kSliderEmptyRangeDivisor = 100;

// Progress bar "style" slots.
constexpr int kProgressBackgroundSlot = 0;
constexpr int kProgressChunkSlot = 2;
constexpr int kProgressFontSlot = 4;

// Looks up a style and copies it into `out` on success.
bool lookUpStyle(const QString &name, StyleRecord &out)
{
    // The search fills a local record, so a name that is not found leaves out untouched whatever
    // findStyle() did to its argument. Callers can therefore ignore the result and keep the
    // earlier look.
    StyleRecord rec;
    if (!SkinStore::instance().findStyle(name, rec))
        return false;
    out = rec;
    return true;
}

// A length scaled by ratio, truncated toward zero and kept inside [0, length]:
// draw() paints only inside the rectangle it is given. The ratio and the product are
// single-precision floats, as skins were drawn with: 29 of 100 on 200 pixels is 58
// (double precision gives 57).
int scaledLength(int length, float ratio)
{
    const float scaled = float(length) * ratio;
    // Written as a negated test because comparisons with NaN are false: "scaled <= 0" would let
    // NaN through to the int conversion.
    if (!(scaled > 0)) // also NaN
        return 0;
    // Caps before converting, since turning a float beyond the range of int into an int is
    // undefined. A ratio of 1.5 on 200 pixels scales to 300 and gives 200.
    if (scaled >= float(length))
        return length;
    return int(scaled);
}

} // namespace

// ---------------------------------------------------------------------------
// Slider

MrvQSliderImpl::MrvQSliderImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQSliderImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;

    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kSliderChannelSlot) {
            lookUpStyle(name, channel);
        } else if (slot == kSliderFillSlot) {
            lookUpStyle(name, channelFill);
        } else {
            loadLook(thumbStyles, kSliderThumbSlot, StateMetrics::Count, slot, name);
        }
    });

    const Json::Value *attr = jsonMember(element, "attr");
    auto *slider = qobject_cast<QSlider *>(owner());
    if (jsonIsObject(attr) && slider) {
        // An "attr" without "isHor" makes the slider horizontal, even one that was constructed
        // vertical.
        bool horizontal = true;
        readBool(*attr, "isHor", horizontal);
        slider->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
        readInt(*attr, "thumbW", thumbW);
        readInt(*attr, "thumbH", thumbH);
        readInt(*attr, "channelSize", channelSize);
        // Both start from the slider's present limits, so a missing key keeps that limit.
        int minimum = slider->minimum();
        int maximum = slider->maximum();
        readInt(*attr, "min", minimum);
        readInt(*attr, "max", maximum);
        // Each setter moves the other limit if the two would cross, and the minimum is set last,
        // so it wins: "min" 50 with "max" 10 ends as 50..50.
        slider->setMaximum(maximum);
        slider->setMinimum(minimum);
        // The position is set after the limits because Qt clamps it to them. A missing "val"
        // counts as 0, so with limits 20..120 the slider goes to 20.
        int value = 0;
        readInt(*attr, "val", value);
        slider->setSliderPosition(value);
        // Makes a surrounding layout ask for the size again, as the orientation and thumb size may
        // have changed.
        slider->updateGeometry();
    }
    return true;
}

QRect MrvQSliderImpl::thumbRect() const
{
    // The owner is always the MrvQSlider that created this state object.
    auto *slider = qobject_cast<const MrvQSlider *>(owner());
    // Goes through the widget because initStyleOption() is protected in QSlider. Without an owner
    // the result is an empty rectangle, which contains no point, so the hit tests fail quietly.
    return slider ? slider->thumbRect() : QRect();
}

void MrvQSliderImpl::draw(QPainter *painter, const QRect &rect)
{
    auto *slider = qobject_cast<const QSlider *>(owner());
    if (!painter || !slider)
        return;
    // Subtracted in 64 bits because INT_MIN to INT_MAX spans more than an int holds. With limits
    // 20..120 and value 70 the range is 100 and the ratio 0.7, so the fill takes 70 percent of the
    // channel; with limits 5..5 the divisor is 100 and the ratio 0.05.
    const qint64 range = qint64(slider->maximum()) - slider->minimum(); // a host may set any int range
    // The minimum is not subtracted from the value: skins are made for this ratio.
    const float ratio = float(slider->value()) / float(range != 0 ? range : kSliderEmptyRangeDivisor);

    if (slider->orientation() == Qt::Horizontal) {
        // Centres the channel across the slider: a height of 30 and a channelSize of 10 put it 10
        // pixels below the top.
        const int y = rect.top() + (rect.height() - channelSize) / 2;
        drawStyle(painter, channel, rect.left(), y, rect.width(), channelSize);
        drawStyle(painter, channelFill, rect.left(), y, scaledLength(rect.width(), ratio), channelSize);
    } else {
        const int x = rect.left() + (rect.width() - channelSize) / 2;
        drawStyle(painter, channel, x, rect.top(), channelSize, rect.height());
        const int f = scaledLength(rect.height(), ratio);
        // Grows from the bottom; rect.bottom() is top + height - 1.
        drawStyle(painter, channelFill, x, rect.bottom() - f, channelSize, f);
    }

    // The thumb is drawn last so that it lies over the channel and its fill. A state outside the
    // table draws no thumb.
    const int s = state();
    if (s >= 0 && s < StateMetrics::Count)
        drawStyle(painter, thumbStyles[s], thumbRect().translated(rect.topLeft()));
}

void MrvQSliderImpl::setThumbState(int s)
{
    // Move events arrive in quick succession, and those that change nothing must not cause a
    // repaint.
    if (m_state == s)
        return;
    m_state = s;
    repaintOwner();
}

void MrvQSliderImpl::onPress(QMouseEvent *event)
{
    // A press on the channel beside the thumb leaves the state alone.
    if (event && m_state != Pressed && thumbRect().contains(event->pos()))
        setThumbState(Pressed);
}

void MrvQSliderImpl::onRelease(QMouseEvent *event)
{
    // Tests the position again, because a drag may end with the pointer away from the thumb.
    if (event)
        setThumbState(thumbRect().contains(event->pos()) ? Hover : Normal);
}

void MrvQSliderImpl::onEnter(QEvent *event)
{
    // Entering the widget need not mean being over the thumb; the move events that follow decide
    // that.
    Q_UNUSED(event)
}

void MrvQSliderImpl::onLeave(QEvent *event)
{
    Q_UNUSED(event)
    // A disabled slider turns Disabled again at the next paint.
    setThumbState(Normal);
}

void MrvQSliderImpl::onMouseMove(QMouseEvent *event)
{
    // Moves are ignored while the thumb is held, so it keeps its pressed look when the pointer
    // strays off it during a drag. onRelease() then picks the next state.
    if (event && m_state != Pressed)
        setThumbState(thumbRect().contains(event->pos()) ? Hover : Normal);
}

MrvQSlider::MrvQSlider(QWidget *parent, Qt::Orientation orientation)
    : MrvQControl<QSlider, MrvQSliderImpl>(parent)
{
    // A QSlider built from a parent alone is vertical, so the orientation has to be set here.
    setOrientation(orientation);
}

int MrvQSlider::thumbLength() const
{
    return orientation() == Qt::Horizontal ? d()->thumbW : d()->thumbH;
}

QSize MrvQSlider::thumbSize() const
{
    return QSize(d()->thumbW, d()->thumbH);
}

QRect MrvQSlider::thumbRect() const
{
    QStyleOptionSlider opt;
    // Copies the current value, limits and orientation into the option, so the rectangle follows
    // the thumb as it moves and must be asked for anew each time.
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

void MrvQSlider::enterEvent(EnterEvent *e)
{
    QWidget::enterEvent(e);
    d()->onEnter(e);
    // onMouseMove() needs moves without a held button to show Hover.
    setMouseTracking(true);
}

void MrvQSlider::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    d()->onLeave(e);
    setMouseTracking(false);
}

// ---------------------------------------------------------------------------
// Scroll bar

MrvQScrollBarImpl::MrvQScrollBarImpl(QWidget *ownerWidget)
    : MrvQControlBaseImpl(ownerWidget), upPlacement(centredIcon()), downPlacement(centredIcon())
{
}

bool MrvQScrollBarImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    // Style entries are not read here; the scroll bar's records are set through the setters of
    // MrvQScrollBar.
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        // Emptied first so that an icon from an earlier load does not survive when its key is
        // missing. Without an "attr" object the icons stay as they are.
        upIcon.clear();
        downIcon.clear();
        thumbIcon.clear();
        readUtf8(*attr, "upicon", upIcon);
        readUtf8(*attr, "downicon", downIcon);
        readUtf8(*attr, "thumbicon", thumbIcon);
    }
    return true;
}

QRect MrvQScrollBarImpl::partRect(QStyle::SubControl part) const
{
    auto *bar = qobject_cast<const MrvQScrollBar *>(owner());
    return bar ? bar->partRect(part) : QRect();
}

void MrvQScrollBarImpl::paint(QWidget *widget, QPaintEvent *event)
{
    Q_UNUSED(widget)
    Q_UNUSED(event)
    if (!m_owner)
        return;
    // Paints on the owner, whichever widget was passed in, and draws all of it; Qt clips the
    // output to the region being updated.
    QPainter painter(m_owner);
    draw(&painter, QRect(0, 0, m_owner->width(), m_owner->height()));
}

void MrvQScrollBarImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter || !owner())
        return;
    const QPoint offset = rect.topLeft();
    // An unknown state falls back to the normal record, where the slider would leave out its
    // thumb. Returning a reference avoids copying a record.
    const auto look = [](const StyleRecord *styles, int s) -> const StyleRecord & {
        return styles[(s >= 0 && s < StateMetrics::Count) ? s : Normal];
    };

    // Fills the whole rectangle, so it has to come before the three parts.
    drawStyle(painter, background, rect);

    const QRect thumb = partRect(QStyle::SC_ScrollBarSlider).translated(offset);
    drawStyle(painter, look(thumbStyles, thumbState), thumb);
    if (!thumbIcon.isEmpty())
        drawIcon(painter, thumbIcon, centredIcon(), thumb);

    const QRect up = partRect(QStyle::SC_ScrollBarSubLine).translated(offset);
    drawStyle(painter, look(upStyles, upState), up);
    if (!upIcon.isEmpty())
        drawIcon(painter, upIcon, upPlacement, up);

    // The "down" records belong to the add-line button, which raises the value, so on a horizontal
    // bar they dress that end's button.
    const QRect down = partRect(QStyle::SC_ScrollBarAddLine).translated(offset);
    drawStyle(painter, look(downStyles, downState), down);
    if (!downIcon.isEmpty())
        drawIcon(painter, downIcon, downPlacement, down);
}

void MrvQScrollBarImpl::setPartState(int &field, int value, QStyle::SubControl part)
{
    if (field == value)
        return;
    // field refers to one of the three state members. It is written before the repaint because
    // repaint() paints at once and draw() must already see the new state. Only the part's own
    // rectangle is redrawn.
    field = value;
    if (m_owner)
        m_owner->repaint(partRect(part));
}

template <class Fn>
void MrvQScrollBarImpl::forEachPart(const QMouseEvent *event, Fn fn)
{
    if (!event)
        return;
    // Each entry holds a reference to the state member, so a handler that changes p.state through
    // setPartState() changes the bar itself, not a copy.
    Part parts[] = {{thumbState, QStyle::SC_ScrollBarSlider, true},
                    {downState, QStyle::SC_ScrollBarAddLine, false},
                    {upState, QStyle::SC_ScrollBarSubLine, false}};
    // Parts away from the pointer are passed on as well, with false, so that a handler can reset
    // them.
    for (Part &p : parts)
        fn(p, partRect(p.control).contains(event->pos()));
}

void MrvQScrollBarImpl::onMouseMove(QMouseEvent *event)
{
    forEachPart(event, [this](Part &p, bool inside) {
        if (inside) {
            // A part that is already held keeps its pressed look while the pointer moves inside
            // it.
            if (p.state != Hover && p.state != Pressed)
                setPartState(p.state, Hover, p.control);
        } else if (p.state != Normal && !(p.isThumb && p.state == Pressed)) {
            // A held thumb stays pressed while dragged outside; a held arrow button
            // is released when the pointer leaves it.
            setPartState(p.state, Normal, p.control);
        }
    });
}

void MrvQScrollBarImpl::onPress(QMouseEvent *event)
{
    forEachPart(event, [this](Part &p, bool inside) {
        if (inside)
            setPartState(p.state, Pressed, p.control);
    });
}

void MrvQScrollBarImpl::onRelease(QMouseEvent *event)
{
    // Settles all three parts at once: the one under the pointer becomes Hover, and a thumb that
    // was dragged with the pointer outside it returns to Normal here.
    forEachPart(event, [this](Part &p, bool inside) { setPartState(p.state, inside ? Hover : Normal, p.control); });
}

void MrvQScrollBarImpl::onLeave(QEvent *event)
{
    Q_UNUSED(event)
    if (thumbState != Pressed)
        thumbState = Normal;
    // The fields are set directly rather than through setPartState(), so a single repaint of the
    // bar covers them. A held thumb is left pressed, as in onMouseMove().
    downState = Normal;
    upState = Normal;
    repaintOwner();
}

// Differs from QScrollBar, whose constructor with a parent alone makes a vertical bar.
MrvQScrollBar::MrvQScrollBar(QWidget *parent) : MrvQScrollBar(Qt::Horizontal, parent) {}

MrvQScrollBar::MrvQScrollBar(Qt::Orientation orientation, QWidget *parent)
    : MrvQControl<QScrollBar, MrvQScrollBarImpl>(parent)
{
    setOrientation(orientation);
    // Hover on the buttons and thumb depends on moves that arrive with no button held.
    setAttribute(Qt::WA_MouseTracking, true);
}

namespace {
// records must point to an array of StateMetrics::Count entries, as the style arrays of the state
// object do.
void setRecords(StyleRecord *records, int state, const StyleRecord &style)
{
    if (state == MrvQScrollBar::kAllStates) {
        for (int i = 0; i < StateMetrics::Count; ++i)
            records[i] = style;
    } else if (state >= 0 && state < StateMetrics::Count) {
        records[state] = style;
    }
}
} // namespace

void MrvQScrollBar::setBackgroundStyle(const StyleRecord &style)
{
    d()->background = style;
}

void MrvQScrollBar::setUpButtonStyle(int state, const StyleRecord &style)
{
    setRecords(d()->upStyles, state, style);
}

void MrvQScrollBar::setDownButtonStyle(int state, const StyleRecord &style)
{
    setRecords(d()->downStyles, state, style);
}

void MrvQScrollBar::setThumbStyle(int state, const StyleRecord &style)
{
    setRecords(d()->thumbStyles, state, style);
}

void MrvQScrollBar::setArrowIcon(bool up, const QString &name)
{
    (up ? d()->upIcon : d()->downIcon) = name;
}

void MrvQScrollBar::setThumbIcon(const QString &name)
{
    d()->thumbIcon = name;
}

QRect MrvQScrollBar::partRect(QStyle::SubControl part) const
{
    QStyleOptionSlider opt;
    // The option carries the current value, limits and page step, so the thumb's rectangle is
    // right only for the moment of the call.
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, this);
}

void MrvQScrollBar::mousePressEvent(QMouseEvent *e)
{
    // The hit test comes first because QScrollBar may change the value and so move the thumb; the
    // press is judged by where the parts were when it happened.
    d()->onPress(e);
    QScrollBar::mousePressEvent(e);
}

void MrvQScrollBar::mouseReleaseEvent(QMouseEvent *e)
{
    d()->onRelease(e);
    QScrollBar::mouseReleaseEvent(e);
}

void MrvQScrollBar::mouseMoveEvent(QMouseEvent *e)
{
    d()->onMouseMove(e);
    QScrollBar::mouseMoveEvent(e);
}

void MrvQScrollBar::enterEvent(EnterEvent *e)
{
    QScrollBar::enterEvent(e);
}

void MrvQScrollBar::leaveEvent(QEvent *e)
{
    d()->onLeave(e);
    QScrollBar::leaveEvent(e);
}

// ---------------------------------------------------------------------------
// Progress bar

MrvQProgressBarImpl::MrvQProgressBarImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQProgressBarImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;

    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kProgressBackgroundSlot) {
            lookUpStyle(name, background);
        } else if (slot == kProgressChunkSlot) {
            lookUpStyle(name, chunk);
        } else if (slot == kProgressFontSlot) {
            // As in lookUpStyle(), a local record keeps the present font when the name is not
            // found.
            FontRecord rec;
            if (store.findFont(name, rec))
                font = rec;
        }
    });

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        readBool(*attr, "showText", showText);
        // A missing "val" is passed on as 0. QProgressBar ignores a value outside its limits, so
        // 150 on a 0..100 bar changes nothing.
        int value = 0;
        readInt(*attr, "val", value);
        if (auto *bar = qobject_cast<QProgressBar *>(owner()))
            bar->setValue(value);
    }
    return true;
}

void MrvQProgressBarImpl::paint(QWidget *widget, QPaintEvent *event)
{
    Q_UNUSED(widget)
    Q_UNUSED(event)
    auto *bar = qobject_cast<QProgressBar *>(m_owner);
    if (!bar)
        return;
    QPainter painter(bar);
    const int w = bar->width();
    const int h = bar->height();
    // Before a value is set QProgressBar reports -1, which scaledLength() turns into a chunk of
    // length 0.
    const int v = bar->value();
    const qint64 range = qint64(bar->maximum()) - bar->minimum();

    drawStyle(&painter, background, 0, 0, w, h);
    // An empty range has no proportion to show: no chunk rather than a division by zero.
    if (range != 0) {
        // The minimum is not subtracted from the value, as with the slider.
        const float ratio = float(v) / float(range);
        if (bar->orientation() == Qt::Horizontal) {
            drawStyle(&painter, chunk, 0, 0, scaledLength(w, ratio), h);
        } else {
            // The chunk grows upward from the bottom edge: with a height of 200 and 25 of 100, c
            // is 50 and the chunk covers 150 to 200.
            const int c = scaledLength(h, ratio);
            drawStyle(&painter, chunk, 0, h - c, w, c);
        }
    }
    // The label shows the value itself, not the filled share: 50 on a 0..200 bar fills a quarter
    // and reads "50%". It is drawn last, over the chunk.
    if (showText)
        drawText(&painter, QStringLiteral("%1%").arg(v), font, 0, 0, w, h, true);
}

MrvQProgressBar::MrvQProgressBar(QWidget *parent) : MrvQControl<QProgressBar, MrvQProgressBarImpl>(parent) {}

} // namespace MrvQtLib
