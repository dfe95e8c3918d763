// The common member of every control (keys all elements share) and the base of
// every control's state object (visual state, paint dispatch, mouse hooks).
// parseLayout and relayout live in layout.cpp.
#include "core/controlbase.h"

#include "base/jsonutil.h"
#include "core/commonkeys_p.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QWidget>

namespace MrvQtLib {

namespace {
// The rule number of a "layout" object, read as parseLayout reads it.
int ruleOf(const JsonMembers &layout)
{
    unsigned type = 0;
    readUInt(layout, kRuleType, type);
    return static_cast<int>(type);
}

// Anchored (0), margins (1) and fixed (3) set the whole geometry at relayout(),
// which reaches every control of a page through controls only. Inside a scroll
// area, Qt moves content into its viewport (out of that walk) and sizes it by its
// own rules, and a scroll area lays out its own parts for the measured size: such
// controls keep Qt's measuring.
bool placedByRelayout(const QWidget *w, int rule)
{
    if (rule != LayoutType::Anchored && rule != LayoutType::Margins && rule != LayoutType::Fixed)
        return false;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return false;
    }
    return true;
}
} // namespace

IMrvQControlBase *controlOf(QWidget *w)
{
    if (!w)
        return nullptr;
    // Controls name the interface to the meta-object (Q_INTERFACES): a few string
    // compares, where a cross-cast searches the whole class tree. The cast stays
    // for widgets that implement the interface without saying so.
    if (IMrvQControlBase *c = qobject_cast<IMrvQControlBase *>(w))
        return c;
    return dynamic_cast<IMrvQControlBase *>(w);
}

// ---------------------------------------------------------------------------
// MrvQControlBase

MrvQControlBase::MrvQControlBase(QWidget *ownerWidget) : owner(ownerWidget) {}

MrvQControlBase::~MrvQControlBase() = default;

void MrvQControlBase::loadCommonAttributes(const Json::Value &element)
{
    if (element.isNull() || !owner)
        return;

    const JsonMembers keys(element, commonKeys());
    QString text;
    if (readUtf8(keys, kKeyName, text))
        owner->setObjectName(text);
    if (readGbk(keys, kKeyTooltip, text))
        owner->setToolTip(text);

    // A "layout" that is not an object (or null, which reads as an empty one) is of
    // the wrong type and counts as absent.
    const Json::Value *layoutValue = jsonMember(keys, kKeyLayout);
    const bool layoutObject = jsonIsObject(layoutValue) || (layoutValue && layoutValue->isNull());
    static const Json::Value kNoRule;
    const JsonMembers rule(layoutObject ? *layoutValue : kNoRule, layoutKeys());

    // Visible first, so that only an explicit "visibility": false hides the control.
    // Showing a control whose size was never set makes Qt measure its content
    // (adjustSize) for a size that the next relayout() replaces: the largest part of
    // building a page. Where relayout() surely places the control, the size counts
    // as set while it is shown, and the flag is then cleared as adjustSize leaves it.
    const bool skipMeasure = !owner->testAttribute(Qt::WA_Resized) &&
                             placedByRelayout(owner, layoutObject ? ruleOf(rule) : LayoutType::Fixed);
    if (skipMeasure)
        owner->setAttribute(Qt::WA_Resized, true);
    owner->setVisible(true);
    if (skipMeasure)
        owner->setAttribute(Qt::WA_Resized, false);
    bool flag = true;
    if (readBool(keys, kKeyVisibility, flag))
        owner->setVisible(flag);
    if (readBool(keys, kKeyEnable, flag))
        owner->setEnabled(flag);

    if (layoutObject) {
        parseLayout(keys, &rule);
        return;
    }
    // Applied by the next relayout(), not here.
    layoutType = LayoutType::Fixed; // plain "x", "y", "w", "h" without "layout"
    const int geometryKeys[4] = {kKeyX, kKeyY, kKeyW, kKeyH};
    for (int i = 0; i < 4; ++i) {
        layout[i] = 0;
        readInt(keys, geometryKeys[i], layout[i]);
    }
}

// ---------------------------------------------------------------------------
// MrvQControlBaseImpl

MrvQControlBaseImpl::MrvQControlBaseImpl(QWidget *ownerWidget) : QObject(nullptr), m_state(Normal), m_owner(ownerWidget)
{
}

MrvQControlBaseImpl::~MrvQControlBaseImpl() = default;

void MrvQControlBaseImpl::paint(QWidget *widget, QPaintEvent *event)
{
    Q_UNUSED(widget)
    Q_UNUSED(event)
    if (!m_owner)
        return;
    // The enabled flag decides at every paint: a disabled control always paints Disabled.
    if (!m_owner->isEnabled())
        m_state = Disabled;
    else if (m_state == Disabled)
        m_state = Normal;

    QPainter painter(m_owner);
    draw(&painter, QRect(0, 0, m_owner->width(), m_owner->height()));
    painter.end();
}

void MrvQControlBaseImpl::draw(QPainter *painter, const QRect &rect)
{
    Q_UNUSED(painter)
    Q_UNUSED(rect)
}

void MrvQControlBaseImpl::finish() {}

void MrvQControlBaseImpl::onPress(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_state = Pressed;
    repaintOwner();
}

void MrvQControlBaseImpl::onRelease(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_state = Normal;
    repaintOwner();
}

void MrvQControlBaseImpl::onEnter(QEvent *event)
{
    Q_UNUSED(event)
    m_state = Hover;
    repaintOwner();
}

void MrvQControlBaseImpl::onLeave(QEvent *event)
{
    Q_UNUSED(event)
    m_state = (m_owner && !m_owner->isEnabled()) ? Disabled : Normal;
    repaintOwner();
}

void MrvQControlBaseImpl::onMouseMove(QMouseEvent *event)
{
    Q_UNUSED(event)
}

void MrvQControlBaseImpl::onDoubleClick(QMouseEvent *event)
{
    Q_UNUSED(event)
}

void MrvQControlBaseImpl::repaintOwner()
{
    if (m_owner)
        m_owner->repaint();
}

} // namespace MrvQtLib
