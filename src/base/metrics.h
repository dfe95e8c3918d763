#pragma once
// Numbers that several layers share, one constexpr struct per subject (as Breeze's
// breezemetrics.h does): change a value here and every user follows. Numbers that
// belong to one control stay beside that control.

namespace MrvQtLib {

// The visual states a control paints (Normal, Hover, Pressed, Disabled; see
// core/controlbase.h): every per-state group of looks has this many records.
struct StateMetrics {
    static constexpr int Count = 4;
    // A setter's state value that sets every record of a group at once.
    static constexpr int AllStates = Count;
};

// The four layout rules of a control, as a "layout" object's "type" names them; a
// plain "x"/"y"/"w"/"h" without "layout" is the fixed rule.
struct LayoutType {
    static constexpr int None = -1; // not loaded yet
    static constexpr int Anchored = 0;
    static constexpr int Margins = 1;
    static constexpr int StoredOnly = 2; // six numbers kept, nothing placed
    static constexpr int Fixed = 3;
    static constexpr int Count = 4;
};

// The values of the skin's alignment keys: an icon's "iconHor"/"iconVer", a font's
// "hor"/"ver", an anchored layout's "hor"/"ver".
struct Alignment {
    static constexpr int Near = 0;   // left, top
    static constexpr int Centre = 1;
    static constexpr int Far = 2;    // right, bottom
};

struct ScrollBarMetrics {
    // Thickness and arrow-button size of a skinned scroll bar until a skin says otherwise.
    static constexpr int DefaultThickness = 23;
    static constexpr int DefaultArrowSize = 23;
};

struct StyleSheets {
    // Qt paints no background of its own under the skin.
    static constexpr char Transparent[] = "background-color: rgba(0, 0, 0, 0);";
};

} // namespace MrvQtLib
