#pragma once
// The keys every element shares, read by the control base (controlbase.cpp) and the
// layout rule (layout.cpp) through one pass over the element's members.
#include "base/jsonutil.h"

namespace MrvQtLib {

enum CommonKey : int { kKeyName, kKeyTooltip, kKeyLayout, kKeyVisibility, kKeyEnable, kKeyX, kKeyY, kKeyW, kKeyH };

inline const JsonKeyTable &commonKeys()
{
    static const char *const names[] = {"name", "tooltip", "layout", "visibility", "enable", "x", "y", "w", "h"};
    static const JsonKeyTable table(names);
    return table;
}

// The keys of a "layout" object.
enum LayoutKey : int { kRuleType, kRuleX, kRuleY, kRuleR, kRuleB, kRuleHor, kRuleVer, kRuleWType, kRuleHType };

inline const JsonKeyTable &layoutKeys()
{
    static const char *const names[] = {"type", "x", "y", "r", "b", "hor", "ver", "wType", "hType"};
    static const JsonKeyTable table(names);
    return table;
}

} // namespace MrvQtLib
