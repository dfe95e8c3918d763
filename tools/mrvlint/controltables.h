#pragma once
// What each control type reads, derived at run time from the controls' own loaders:
// the control is created through the factory and probe elements are built with
// recording on in the JSON access helpers and the skin store, so that the tables
// cannot drift from the library.
//
// Key paths join object keys with '/': "w", "attr/text", "layout/x".
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>

namespace MrvLint {

// Bits of JsonKind (see base/jsonrecorder.h), plus what a string key names.
using KindMask = unsigned;
KindMask kindBit(int jsonKind);

struct KeyUse {
    KindMask kinds = 0;     // every kind a reader asked of the key
    bool image = false;     // its string is looked up as an image
    bool styleName = false; // ... as a style record
    bool fontName = false;  // ... as a font record
};

using KeyTable = std::map<std::string, KeyUse>;

enum SlotKind : unsigned { SlotStyle = 1, SlotFont = 2 };

// The slots of a "style" block: single slots, and an open range for a control that
// applies every slot from some number up (a scroll view paints any slot >= 0 as its
// background).
struct SlotTable {
    std::map<int, unsigned> fixed; // single slots -> SlotKind bits
    bool open = false;             // every slot >= openFrom is used as openKinds
    int openFrom = 0;
    unsigned openKinds = 0;

    // The SlotKind bits of `slot`; 0 when the control ignores it.
    unsigned kinds(int slot) const;
    bool empty() const { return fixed.empty() && !open; }
};

// Slots probed: 0 to kProbeSlots - 1, and a few far and negative ones (see
// controltables.cpp) that tell an open range and ignored negative slots apart.
constexpr int kProbeSlots = 64;

struct ControlTable {
    QString type;
    bool known = false;   // registered with the control factory
    KeyTable keys;        // the element's own keys, "attr" and its keys included
    SlotTable slotTable;      // its "style" block
    // Children whose "type" contains "scrollbar" are read by this control as the
    // skins of its scroll bars.
    bool readsScrollBars = false;
    KeyTable scrollBarKeys;
    SlotTable scrollBarSlots;
};

// Derived once per type name and kept; an unknown type gives known = false.
const ControlTable &controlTable(const QString &type);

// The page keys a page window reads ("w", "trans", ...), "elements" included.
const KeyTable &pageKeyTable();

// Keys of a style.json record of type 1 (style) or 2 (font), "type" and "name" included.
const KeyTable &styleRecordTable(int recordType);

// Human text for a kind mask: "an integer", "a boolean", "a string or a number", ...
QString describeKinds(KindMask kinds);

// Names of the probe, which no skin defines.
bool isProbeName(const QString &name);

} // namespace MrvLint
