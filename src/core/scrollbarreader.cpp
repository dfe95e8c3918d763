#include "core/scrollbarreader.h"

#include "controls/slider.h"
#include "core/jsonutil.h"
#include "skin/skinstore.h"

#include <cstring>

namespace MrvQtLib {

namespace {
// The style-sheet templates, as skins have always received them.
const char kSizeHorAdd[] = "QScrollBar::add-line{ width:%1px;width:%1px; }";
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
constexpr int kUpFirstSlot = 2;
constexpr int kDownFirstSlot = 6;
constexpr int kThumbFirstSlot = 10;
constexpr int kGroupSize = 4;

void setSheet(MrvQScrollBar *bar, const QString &sheet)
{
    if (bar)
        bar->setStyleSheet(sheet);
}

void setSheetOnBoth(MrvQScrollBar *h, MrvQScrollBar *v, const QString &sheet)
{
    setSheet(h, sheet);
    setSheet(v, sheet);
}

void readOneChild(const Json::Value &child, MrvQScrollBar *horizontal, MrvQScrollBar *vertical,
                  ScrollBarHost host, ScrollBarNumbers &numbers)
{
    const Json::Value *attrValue = jsonMember(child, "attr");
    static const Json::Value kNoKeys;
    const Json::Value &attr = jsonIsObject(attrValue) ? *attrValue : kNoKeys;

    bool hor = false;
    readBool(attr, "hor", hor);
    MrvQScrollBar *bar = hor ? horizontal : vertical;

    QString icon;
    if (bar) {
        if (readUtf8(attr, "upicon", icon))
            bar->setArrowIcon(true, icon);
        if (readUtf8(attr, "downicon", icon))
            bar->setArrowIcon(false, icon);
        if (readUtf8(attr, "thumbicon", icon))
            bar->setThumbIcon(icon);
    }

    int size = 0;
    if (readInt(attr, "size", size)) {
        switch (host) {
        case ScrollBarHost::ListView:
        case ScrollBarHost::ScrollView:
            setSheet(bar, scrollBarSizeSheet(hor ? Qt::Horizontal : Qt::Vertical, size));
            break;
        case ScrollBarHost::TableView:
        case ScrollBarHost::TreeView:
            numbers.arrowSize = size;
            break;
        case ScrollBarHost::TextEdit:
        case ScrollBarHost::List:
            break;
        }
    }

    int t = 0;
    readInt(child, hor ? "h" : "w", t);
    switch (host) {
    case ScrollBarHost::ListView:
        if (!hor)
            setSheetOnBoth(horizontal, vertical, scrollBarThicknessSheet1(t, t));
        break;
    case ScrollBarHost::ScrollView:
    case ScrollBarHost::TextEdit:
    case ScrollBarHost::List:
        setSheetOnBoth(horizontal, vertical, scrollBarThicknessSheet2(t, t, t));
        break;
    case ScrollBarHost::TableView:
        numbers.thickness = t;
        setSheetOnBoth(horizontal, vertical,
                       scrollBarThicknessSheet2(numbers.thickness, numbers.thickness, numbers.arrowSize));
        break;
    case ScrollBarHost::TreeView:
        numbers.thickness = t;
        setSheetOnBoth(horizontal, vertical, scrollBarThicknessSheet3(t, t));
        break;
    }

    if (!bar)
        return;
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(child, [&](const QString &name, int slot) {
        StyleRecord rec;
        if (store.findStyle(name, rec))
            applyScrollBarStyleSlot(bar, slot, rec);
    });
}
} // namespace

void applyScrollBarStyleSlot(MrvQScrollBar *bar, int slot, const StyleRecord &style)
{
    if (!bar)
        return;
    // The first slot of each group fills all four states; the next three address
    // Hover, Pressed and Disabled.
    const auto state = [](int offset) { return offset == 0 ? MrvQScrollBar::kAllStates : offset; };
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

QString scrollBarThicknessSheet2(int a, int b, int c)
{
    return QString::fromLatin1(kThickness2).arg(a).arg(b).arg(c);
}

QString scrollBarThicknessSheet3(int a, int b)
{
    return QString::fromLatin1(kThickness3).arg(a).arg(b);
}

void readScrollBarChildren(const Json::Value &element, MrvQScrollBar *horizontal, MrvQScrollBar *vertical,
                           ScrollBarHost host, ScrollBarNumbers *numbers)
{
    const Json::Value *children = jsonMember(element, "child");
    if (!jsonIsArray(children))
        return;
    ScrollBarNumbers local;
    ScrollBarNumbers &n = numbers ? *numbers : local;
    const int count = jsonSize(*children);
    for (int i = 0; i < count; ++i) {
        const Json::Value &child = jsonAt(*children, i);
        if (!child.isObject())
            continue;
        std::string type;
        if (!readStd(child, "type", type) || type.find(kMarker) == std::string::npos)
            continue;
        readOneChild(child, horizontal, vertical, host, n);
    }
}

} // namespace MrvQtLib
