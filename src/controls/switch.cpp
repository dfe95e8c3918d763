/*
 * Runs an on/off switch whose state is the `off` flag and whose thumb position is `thumbX`. A
 * press or key starts a slide; the animation feeds positions back through valueChanged(), and
 * finished() then flips the flag and announces the change. setOn() flips it at once and lets the
 * next draw() place the thumb. load() belongs before the first paint, because draw() fixes the
 * idle thumb position there from the loaded sizes.
 */
#include "controls/switch.h"

#include "base/jsonutil.h"
#include "core/focusframe.h"
#include "skin/skinstore.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QVariantAnimation>

namespace MrvQtLib {

namespace {
constexpr int kDefaultThumb = 25;

constexpr int kBackgroundSlot = 0;
constexpr int kThumbSlot = 2; // all states; 3..5 Hover, Pressed, Disabled
constexpr int kOnFontSlot = 6;
constexpr int kOffFontSlot = 7;
} // namespace

MrvQSwitchImpl::MrvQSwitchImpl(QWidget *ownerWidget)
    : MrvQControlBaseImpl(ownerWidget),
      onText(QStringLiteral("On")),
      offText(QStringLiteral("Off")),
      thumbExtent(kDefaultThumb, kDefaultThumb)
{
    // The widget owns the animation, which outlives this state object; the connections end with
    // this object, so no late tick reaches it.
    animation = new QVariantAnimation(ownerWidget);
    connect(animation, SIGNAL(valueChanged(const QVariant &)), this, SLOT(valueChanged(const QVariant &)));
    connect(animation, SIGNAL(finished()), this, SLOT(finished()));
}

bool MrvQSwitchImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;

    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kBackgroundSlot) {
            // Looked up into a local record, so an unknown name leaves the present background
            // alone.
            StyleRecord rec;
            if (store.findStyle(name, rec))
                background = rec;
        } else if (!loadLook(thumbStyles, kThumbSlot, StateMetrics::Count, slot, name)
                   && (slot == kOnFontSlot || slot == kOffFontSlot)) {
            FontRecord rec;
            if (store.findFont(name, rec))
                (slot == kOnFontSlot ? onFont : offFont) = rec;
        }
    });

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        // Captions not named in a present "attr" are empty.
        onText.clear();
        offText.clear();
        readGbk(*attr, "leftText", onText);
        readGbk(*attr, "rightText", offText);
        // A missing size falls back to 25, not to the size of an earlier load.
        int w = kDefaultThumb;
        int h = kDefaultThumb;
        readInt(*attr, "thumbW", w);
        readInt(*attr, "thumbH", h);
        thumbExtent = QSize(w, h);
        readInt(*attr, "speed", speed);
        // Without "on" the switch keeps its constructed state (on).
        int on = 0;
        if (readInt(*attr, "on", on))
            off = (on == 0);
        readInt(*attr, "margin", margin);
    }
    return true;
}

int MrvQSwitchImpl::travel() const
{
    // Width 60, margin 2 and thumb 25 give 60 - 4 - 25 = 31: the thumb at rest on the right covers
    // 33 to 58, one margin short of the edge.
    const int width = owner() ? owner()->width() : 0;
    return width - 2 * margin - thumbExtent.width();
}

void MrvQSwitchImpl::startSlide()
{
    if (animating || !animation)
        return;
    // Set before start(): with a duration of 0 the animation ends inside start(), and finished()
    // must have the last word on this flag.
    animating = true;
    const int t = travel();
    // `off` still holds the state being left, so off slides from 0 to the right end and on slides
    // back to 0.
    animation->setStartValue(off ? 0 : t);
    animation->setEndValue(off ? t : 0);
    animation->setDuration(qMax(0, speed)); // a negative duration would be refused by Qt
    // Kept because every slide reuses this one animation.
    animation->start(QAbstractAnimation::KeepWhenStopped);
}

void MrvQSwitchImpl::valueChanged(const QVariant &value)
{
    thumbX = value.toInt();
    repaintOwner();
}

void MrvQSwitchImpl::finished()
{
    // Cleared before the announcement, so a toggled handler may call setOn() without being
    // ignored.
    animating = false;
    off = !off;
    repaintOwner();
    if (auto *sw = qobject_cast<MrvQSwitch *>(owner()))
        sw->announceState();
}

void MrvQSwitchImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    // Computed once; a later resize does not move an idle thumb.
    if (thumbX == -1)
        thumbX = off ? 0 : travel();

    const int tw = thumbExtent.width();
    const int th = thumbExtent.height();
    const int left = rect.left();
    const int top = rect.top();
    drawStyle(painter, background, rect);
    // The caption sits on the side the thumb has left.
    if (showText) {
        // During a slide `off` is still the old state, so the caption changes sides only when the
        // slide ends.
        if (off)
            drawText(painter, offText, offFont, QRect(left + rect.width() - tw, top + margin, tw, th));
        else
            drawText(painter, onText, onFont, QRect(left + margin, top + margin, tw, th));
    }
    const int s = state();
    if (s >= 0 && s < StateMetrics::Count)
        drawStyle(painter, thumbStyles[s], left + margin + thumbX, top + margin, tw, th);
}

MrvQSwitch::MrvQSwitch(QWidget *parent) : MrvQControl<QWidget, MrvQSwitchImpl>(parent)
{
    // Tab only: a click must not take the focus from a field, as it never did.
    setFocusPolicy(Qt::TabFocus);
    // The mark makes other late stops pass over this one when they hand on a window's first focus.
    markLateTabStop(this);
}

bool MrvQSwitch::isOn() const
{
    return d() && !d()->off;
}

void MrvQSwitch::setOn(bool on)
{
    // Setting the present state again emits nothing.
    if (!d() || d()->animating || isOn() == on)
        return;
    d()->off = !on;
    d()->thumbX = -1; // placed at its end on the next paint
    update();
    announceState();
}

void MrvQSwitch::toggle()
{
    if (d())
        d()->startSlide();
}

void MrvQSwitch::announceState()
{
    const bool on = isOn();
    if (QAccessible::isActive()) {
        // `checked` here names the flag that changed, not its new value, so it is true for both
        // directions.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    emit toggled(on);
}

void MrvQSwitch::keyPressEvent(QKeyEvent *e)
{
    if (!e)
        return;
    const int key = e->key();
    // Auto-repeat is left out, or a held key would keep sliding the switch back and forth.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !e->isAutoRepeat()) {
        toggle();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MrvQSwitch::mousePressEvent(QMouseEvent *e)
{
    // Repaints at once with the Pressed look, before the slide begins.
    d()->onPress(e);
    d()->startSlide();
}

void MrvQSwitch::mouseReleaseEvent(QMouseEvent *e)
{
    d()->onRelease(e);
}

void MrvQSwitch::enterEvent(EnterEvent *e)
{
    d()->onEnter(e);
}

void MrvQSwitch::leaveEvent(QEvent *e)
{
    d()->onLeave(e);
}

void MrvQSwitch::focusInEvent(QFocusEvent *e)
{
    // True means the focus has already moved to another stop, so Qt's own focus-in handling is
    // skipped.
    if (!lateStopFocusIn(this, e))
        QWidget::focusInEvent(e);
}

} // namespace MrvQtLib
