// The layout engine: an element's "layout" object (or plain x/y/w/h) becomes a
// rule of the control base; relayout() turns the rule into a geometry inside the
// parent and recurses into child controls. No Qt layout manager is involved.
#include "core/controlbase.h"

#include "base/jsonutil.h"
#include "core/commonkeys_p.h"
#include "base/metrics.h"
#include "base/limits.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace MrvQtLib {

namespace {
// Indices of the anchored numbers L1..L8.
constexpr int kHor = 0;
constexpr int kVer = 1;
constexpr int kWType = 2;
constexpr int kHType = 3;
constexpr int kX = 4;
constexpr int kY = 5;
constexpr int kW = 6;
constexpr int kH = 7;

// Size types of wType/hType (hor/ver take the Alignment values).
constexpr int kSizeFixed = 0;
constexpr int kSizeStretch = 1;

// The control whose owner relayout() is placing right now, and whether a relayout()
// of that same control ran meanwhile (its resize handler, e.g. a container's): that
// call walked the children for the new size, so the placing call need not walk
// them again. Without this every control would be laid out once per enclosing
// container on a window resize.
thread_local const MrvQControlBase *t_placing = nullptr;
thread_local bool t_childrenDone = false;

// Layout numbers may also come from hosts (setAnchorLayout and friends), so the
// rule is computed in 64 bits and its result clamped: positions to the skin number
// bound, sizes to the control size limit.
int position(qint64 v)
{
    return Limits::clampSkinNumber(v);
}

int extent(qint64 v)
{
    return int(std::clamp<qint64>(v, -Limits::kMaxControlSize, Limits::kMaxControlSize));
}

// Neither the widget nor any child widget is visible (a page being built, for one).
bool quietChildren(const QWidget *w)
{
    if (w->isVisible())
        return false;
    for (const QObject *child : w->children()) {
        if (child->isWidgetType() && static_cast<const QWidget *>(child)->isVisible())
            return false;
    }
    return true;
}

void applyFixed(QWidget *w, const int *l)
{
    w->setGeometry(position(l[0]), position(l[1]), extent(l[2]), extent(l[3]));
    w->setFixedHeight(extent(l[3]));
    w->setFixedWidth(extent(l[2]));
}
} // namespace

void MrvQControlBase::parseLayout(const Json::Value &element)
{
    parseLayout(JsonMembers(element, commonKeys()), nullptr);
}

void MrvQControlBase::parseLayout(const JsonMembers &element, const JsonMembers *rule)
{
    static const Json::Value kNull;
    const Json::Value *found = jsonMember(element, kKeyLayout);
    const Json::Value &l = found ? *found : kNull;
    // The "layout" object's members, unless the caller read them already.
    const JsonMembers own(rule ? kNull : l, layoutKeys());
    const JsonMembers &r = rule ? *rule : own;

    unsigned type = 0;
    readUInt(r, kRuleType, type);
    layoutType = static_cast<int>(type);

    switch (layoutType) {
    case LayoutType::Anchored:
        layout[kW] = 0;
        layout[kH] = 0;
        readInt(element, kKeyW, layout[kW]);
        readInt(element, kKeyH, layout[kH]);
        layout[kWType] = kSizeFixed;
        layout[kHType] = kSizeFixed;
        readInt(r, kRuleX, layout[kX]);
        readInt(r, kRuleY, layout[kY]);
        // "r"/"b" replace "w"/"h" and imply stretching; explicit wType/hType win.
        if (readInt(r, kRuleR, layout[kW]))
            layout[kWType] = kSizeStretch;
        if (readInt(r, kRuleB, layout[kH]))
            layout[kHType] = kSizeStretch;
        readInt(r, kRuleHor, layout[kHor]);
        readInt(r, kRuleVer, layout[kVer]);
        readInt(r, kRuleWType, layout[kWType]);
        readInt(r, kRuleHType, layout[kHType]);
        break;
    case LayoutType::Margins: {
        const int keys[4] = {kRuleX, kRuleY, kRuleR, kRuleB};
        for (int i = 0; i < 4; ++i) {
            layout[i] = 0;
            readInt(r, keys[i], layout[i]);
        }
        break;
    }
    case LayoutType::Fixed:
        if (owner)
            applyFixed(owner, layout);
        break;
    case LayoutType::StoredOnly:
    default:
        break;
    }
}

void MrvQControlBase::relayout()
{
    if (!owner)
        return;
    QWidget *parent = owner->parentWidget();
    if (!parent)
        return;

    if (t_placing == this)
        t_childrenDone = true; // re-entered from the owner's resize handler
    const MrvQControlBase *const outerPlacing = t_placing;
    const bool outerDone = t_childrenDone;
    t_placing = this;
    t_childrenDone = false;

    const qint64 pw = parent->width();
    const qint64 ph = parent->height();
    qint64 l[8];
    for (int i = 0; i < 8; ++i)
        l[i] = layout[i];
    switch (layoutType) {
    case LayoutType::Anchored: {
        qint64 left = l[kHor] == Alignment::Near ? l[kX] : 0;
        qint64 top = l[kVer] == Alignment::Near ? l[kY] : 0;
        qint64 width = 0;
        if (l[kWType] == kSizeFixed)
            width = l[kW];
        else if (l[kWType] == kSizeStretch)
            width = pw - l[kW] - left;
        qint64 height = 0;
        if (l[kHType] == kSizeFixed)
            height = l[kH];
        else if (l[kHType] == kSizeStretch)
            height = ph - l[kH] - top;
        width = extent(width);
        height = extent(height);
        // C++ integer division truncates toward zero, as the rule wants.
        if (l[kHor] == Alignment::Centre)
            left = l[kX] + (pw - width) / 2;
        else if (l[kHor] == Alignment::Far)
            left = pw - l[kX] - width;
        if (l[kVer] == Alignment::Centre)
            top = l[kY] + (ph - height) / 2;
        else if (l[kVer] == Alignment::Far)
            top = ph - l[kY] - height;
        owner->setGeometry(position(left), position(top), int(width), int(height));
        break;
    }
    case LayoutType::Margins:
        owner->setGeometry(position(l[0]), position(l[1]), extent(pw - l[2] - l[0]), extent(ph - l[3] - l[1]));
        break;
    case LayoutType::Fixed:
        applyFixed(owner, layout);
        break;
    default:
        break; // none, stored only, unknown: the owner stays where it is
    }

    // A size change sends the resize event at once (shown owners only), so the
    // last re-entrant call walked the children for the size the owner has now.
    const bool childrenDone = t_childrenDone;
    t_placing = outerPlacing;
    t_childrenDone = outerDone;
    if (childrenDone)
        return;

    // Only controls are visited; a plain widget in between ends the recursion.
    const auto relayoutChild = [](QObject *child) {
        if (!child || !child->isWidgetType())
            return;
        if (IMrvQControlBase *control = controlOf(static_cast<QWidget *>(child))) {
            if (MrvQControlBase *base = control->controlBase())
                base->relayout();
        }
    };
    if (quietChildren(owner)) {
        // Qt keeps the move and resize events of hidden widgets pending, so no
        // handler runs during this walk: the child list cannot change under it.
        const QObjectList children = owner->children();
        for (QObject *child : children)
            relayoutChild(child);
        return;
    }
    // Guarded copies: a resize handler run by setGeometry may delete children.
    QList<QPointer<QObject>> children;
    for (QObject *child : owner->children())
        children.append(child);
    for (const QPointer<QObject> &child : children)
        relayoutChild(child.data());
}

} // namespace MrvQtLib
