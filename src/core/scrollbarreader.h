#pragma once
// Reads the "scrollbar" child elements of a scrollable control's element into the
// control's two skinned scroll bars.
//
// Usage, from a scrollable control's load(element), after the keys its own format
// reads before the scroll bars:
//
//     readScrollBarChildren(element, m_hbar, m_vbar, kListViewScrollBarRules);
//
//     // hosts that remember the numbers keep them across calls and children:
//     ScrollBarNumbers numbers{arrowSize, thickness};     // both 23 initially
//     readScrollBarChildren(element, m_hbar, m_vbar, kTableViewScrollBarRules, &numbers);
//     arrowSize = numbers.arrowSize; thickness = numbers.thickness;
//
// Each host states its rules (below) beside its own code; the reader knows no host.
//
// For each child of element's "child" array whose "type" contains "scrollbar", in order:
// its "attr" "hor" (bool, default false) chooses the horizontal or the vertical bar;
// "upicon", "downicon", "thumbicon" (UTF-8) set that bar's icons when present; "size"
// (int) is the arrow-button size and the child's "w" (vertical) or "h" (horizontal) is
// the thickness, 0 when absent, each applied as the host variant says (below); each
// entry of the child's "style" block is looked up as a style record and stored into
// the chosen bar by its slot (scrollBarStyleSlot below).
//
// The size step ("size" = N) and thickness step (t) follow the host's rules:
//   ArrowSizeRule::SheetOnBar : size sheet of the chosen bar's orientation on that bar;
//   ArrowSizeRule::Remember   : N is remembered as numbers->arrowSize (no sheet);
//   ArrowSizeRule::Ignore     : "size" ignored;
//   ThicknessRule::Sheet1FromVertical : a vertical child sets thickness sheet 1 (t, t)
//                                       on both bars;
//   ThicknessRule::Sheet2             : thickness sheet 2 (t, t, t) on both bars;
//   ThicknessRule::Sheet2Remembered   : t is remembered as numbers->thickness; thickness
//                                       sheet 2 (thickness, thickness, arrowSize);
//   ThicknessRule::Sheet3Remembered   : t is remembered as numbers->thickness; thickness
//                                       sheet 3 (t, t) on both bars.
// Setting a sheet replaces the bar's previous one, so the last child processed decides.
//
// Nothing is thrown; wrong JSON types read as absent keys, children that are not
// objects are skipped, and a null bar is left alone (the other is still configured).
#include <QString>
#include <Qt>

#include "core/scrollbarskin.h"

namespace Json { class Value; }

namespace MrvQtLib {

struct StyleRecord;


// The numbers the table view and the tree view remember.
struct ScrollBarNumbers {
    int arrowSize = ScrollBarMetrics::DefaultArrowSize;
    int thickness = ScrollBarMetrics::DefaultThickness;
};

// `numbers` is read and updated by the remembering rules; when null, the defaults
// (23, 23) are used for the call. Other rules ignore it.
void readScrollBarChildren(const Json::Value &element, IScrollBarSkin *horizontal, IScrollBarSkin *vertical,
                           ScrollBarRules rules, ScrollBarNumbers *numbers = nullptr);

// Stores a style record into a bar by the slot numbering of the "scrollbar" child's
// "style" block: 0 background; 2 sub-line button (all states), 3..5 its Hover, Pressed,
// Disabled; 6 add-line button (all), 7..9; 10 thumb (all), 11..13. Other slots: ignored.
void applyScrollBarStyleSlot(IScrollBarSkin *bar, int slot, const StyleRecord &style);

// The style-sheet texts, filled in.
// Both arrow-size rules of one orientation (add-line, then sub-line), N pixels.
QString scrollBarSizeSheet(Qt::Orientation orientation, int size);
// Thickness sheet 1: vertical width a, horizontal height b.
QString scrollBarThicknessSheet1(int a, int b);
// Thickness sheet 2: vertical width a, horizontal height b, vertical arrow buttons c.
QString scrollBarThicknessSheet2(int a, int b, int c);
// Thickness sheet 3: as sheet 1, with a trailing blank.
QString scrollBarThicknessSheet3(int a, int b);

} // namespace MrvQtLib
