/*
 * Configures a pair of skinned scroll bars from the matching children of a JSON element.
 * readScrollBarChildren filters the children and hands each to readOneChild, which picks a bar,
 * sets its icons, applies the size and thickness rules and then stores the style records by slot.
 * The numbers structure is shared by all children of a call, so a remembered arrow size from one
 * child can shape the sheet set by a later one. Sheets go through setStyleSheet, which replaces
 * the previous text instead of adding to it.
 */
#include "core/scrollbarreader.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QWidget>

#include <cstring>

namespace MrvQtLib {

namespace {
// The style-sheet templates, as skins have always received them.
const char kSizeHorAdd[] = "QScrollBar::add-line{ width:%1px;width:%1px; }";
// One arg() call fills every occurrence of the same placeholder, so a single size serves both
// declarations.
const char kSizeHorSub[] = "QScrollBar::sub-line{ width:%1px;width:%1px; }";
const char kSizeVerAdd[] = "QScrollBar::add-line:vertical{ height:%1px;width:%1px; }";
const char kSizeVerSub[] = "QScrollBar::sub-line:vertical{ height:%1px;width:%1px; }";
const char kThickness1[] = "QScrollBar::vertical{ width:%1; } QScrollBar::horizontal{ height:%2; }";
const char kThickness2[] =
    "QScrollBar::vertical{ width:%1; } QScrollBar::horizontal{ height:%2; } "
    "QScrollBar::add-line:vertical{ width:%3px;width:%3px; subcontrol-origin: margin;} "
    "QScrollBar::sub-line:vertical{ width:%3px;width:%3px;subcontrol-origin: margin; }";
const char kThickness3[] = "QScrollBar::vertical{ width:%1; } QScrollBar::horizontal{ height:%2; } ";

const char kMarker[] = "scrollbar";

// "style" slots of a "scrollbar" child.
constexpr int kBackgroundSlot = 0;
// Each group covers four consecutive slots: 2 to 5, 6 to 9 and 10 to 13. Slot 1 belongs to none.
constexpr int kUpFirstSlot = 2;
constexpr int kDownFirstSlot = 6;
constexpr int kThumbFirstSlot = 10;
constexpr int kGroupSize = 4;

// Accepts a null bar, so the callers can pass either bar without checking it.
void setSheet(IScrollBarSkin *bar, const QString &sheet)
{
    if (bar)
        bar->barWidget()->setStyleSheet(sheet);
}

void setSheetOnBoth(IScrollBarSkin *h, IScrollBarSkin *v, const QString &sheet)
{
    setSheet(h, sheet);
    setSheet(v, sheet);
}

void readOneChild(const Json::Value &child, IScrollBarSkin *horizontal, IScrollBarSkin *vertical,
                  ScrollBarRules rules, ScrollBarNumbers &numbers)
{
    const Json::Value *attrValue = jsonMember(child, "attr");
    // Stands in for a missing or non-object "attr": reads from it fail and leave the defaults
    // below in force.
    static const Json::Value kNoKeys;
    const Json::Value &attr = jsonIsObject(attrValue) ? *attrValue : kNoKeys;

    bool hor = false;
    readBool(attr, "hor", hor);
    // May be null when the host has only the other bar; the thickness step below still has to run
    // then.
    IScrollBarSkin *bar = hor ? horizontal : vertical;

    QString icon;
    if (bar) {
        if (readUtf8(attr, "upicon", icon))
            bar->setArrowIcon(true, icon);
        if (readUtf8(attr, "downicon", icon))
            bar->setArrowIcon(false, icon);
        if (readUtf8(attr, "thumbicon", icon))
            bar->setThumbIcon(icon);
    }

    // Must precede the thickness step, which may use the size just remembered. Under
    // Sheet2Remembered with Remember, "size" 18 and "w" 10 give thickness sheet 2 with (10, 10,
    // 18). Without "size", the number from an earlier child or the caller stays in use.
    int size = 0;
    if (readInt(attr, "size", size)) {
        switch (rules.arrowSize) {
        case ArrowSizeRule::SheetOnBar:
            setSheet(bar, scrollBarSizeSheet(hor ? Qt::Horizontal : Qt::Vertical, size));
            break;
        case ArrowSizeRule::Remember:
            numbers.arrowSize = size;
            break;
        case ArrowSizeRule::Ignore:
            break;
        }
    }

    // An absent thickness is not skipped: t stays 0 and the rules below still write it into the
    // sheets.
    int t = 0;
    readInt(child, hor ? "h" : "w", t);
    switch (rules.thickness) {
    // Both bars take their thickness from the vertical child; the "h" of a horizontal child has no
    // effect under this rule.
    case ThicknessRule::Sheet1FromVertical:
        if (!hor)
            setSheetOnBoth(horizontal, vertical, scrollBarThicknessSheet1(t, t));
        break;
    case ThicknessRule::Sheet2:
        setSheetOnBoth(horizontal, vertical, scrollBarThicknessSheet2(t, t, t));
        break;
    case ThicknessRule::Sheet2Remembered:
        numbers.thickness = t;
        setSheetOnBoth(horizontal, vertical,
                       scrollBarThicknessSheet2(numbers.thickness, numbers.thickness, numbers.arrowSize));
        break;
    case ThicknessRule::Sheet3Remembered:
        numbers.thickness = t;
        setSheetOnBoth(horizontal, vertical, scrollBarThicknessSheet3(t, t));
        break;
    }

    // Checked only now because the steps above also serve the other bar and the remembered
    // numbers.
    if (!bar)
        return;
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(child, [&](const QString &name, int slot) {
        StyleRecord rec;
        // A name the store does not know leaves its slot as it was. Since the first slot of a
        // group covers all states, applying slot 10 after slot 11 would overwrite the hover look.
        if (store.findStyle(name, rec))
            applyScrollBarStyleSlot(bar, slot, rec);
    });
}
} // namespace

// The offset within a group selects the state: slot 7 is 7 - 6 = 1, the hover look of the down
// button, while slot 6 has offset 0 and sets all its states. A slot outside the groups, such as 1
// or 14, matches no branch.
void applyScrollBarStyleSlot(IScrollBarSkin *bar, int slot, const StyleRecord &style)
{
    if (!bar)
        return;
    // The first slot of each group fills all four states; the next three address
    // Hover, Pressed and Disabled.
    const auto state = [](int offset) { return offset == 0 ? IScrollBarSkin::kAllStates : offset; };
    if (slot == kBackgroundSlot)
        bar->setBackgroundStyle(style);
    else if (slot >= kUpFirstSlot && slot < kUpFirstSlot + kGroupSize)
        bar->setUpButtonStyle(state(slot - kUpFirstSlot), style);
    else if (slot >= kDownFirstSlot && slot < kDownFirstSlot + kGroupSize)
        bar->setDownButtonStyle(state(slot - kDownFirstSlot), style);
    else if (slot >= kThumbFirstSlot && slot < kThumbFirstSlot + kGroupSize)
        bar->setThumbStyle(state(slot - kThumbFirstSlot), style);
}

QString scrollBarSizeSheet(Qt::Orientation orientation, int size)
{
    const bool hor = orientation == Qt::Horizontal;
    return QString::fromLatin1(hor ? kSizeHorAdd : kSizeVerAdd).arg(size)
        + QString::fromLatin1(hor ? kSizeHorSub : kSizeVerSub).arg(size);
}

QString scrollBarThicknessSheet1(int a, int b)
{
    return QString::fromLatin1(kThickness1).arg(a).arg(b);
}

// Each arg() replaces the lowest placeholder number left, so the call order must follow a, b, c.
QString scrollBarThicknessSheet2(int a, int b, int c)
{
    return QString::fromLatin1(kThickness2).arg(a).arg(b).arg(c);
}

QString scrollBarThicknessSheet3(int a, int b)
{
    return QString::fromLatin1(kThickness3).arg(a).arg(b);
}

void readScrollBarChildren(const Json::Value &element, IScrollBarSkin *horizontal, IScrollBarSkin *vertical,
                           ScrollBarRules rules, ScrollBarNumbers *numbers)
{
    const Json::Value *children = jsonMember(element, "child");
    if (!jsonIsArray(children))
        return;
    // Without a caller's structure the numbers still carry over between children, but are dropped
    // when the call ends.
    ScrollBarNumbers local;
    ScrollBarNumbers &n = numbers ? *numbers : local;
    const int count = jsonSize(*children);
    for (int i = 0; i < count; ++i) {
        const Json::Value &child = jsonAt(*children, i);
        if (!child.isObject())
            continue;
        std::string type;
        // A case-sensitive substring test, so a longer type name containing the marker is accepted
        // too.
        if (!readStd(child, "type", type) || type.find(kMarker) == std::string::npos)
            continue;
        readOneChild(child, horizontal, vertical, rules, n);
    }
}

} // namespace MrvQtLib
