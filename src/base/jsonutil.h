#pragma once
// Non-throwing access to page files and style.json.
//
// JsonCpp's converters throw Json::LogicError on a value of the wrong type, and a
// throw out of the library kills the host. Every read of skin or page JSON goes
// through these helpers: a value of the wrong type behaves as an absent key (the
// output is left unchanged and false is returned). Conversions that JsonCpp does
// without throwing (1 -> true, 12.0 -> 12, true -> 1) are kept, since skins rely
// on them.
#include <QColor>
#include <QString>
#include <json/json.h>

#include <cstddef>
#include <string>

namespace MrvQtLib {

// Parses text with the JsonCpp reader (comments skipped, not kept). Never throws; false on
// a syntax error or when the reader gives up (its nesting limit throws).
bool parseJson(const char *begin, const char *end, Json::Value &root);

// The member `key` of `obj`, or null when obj is not an object or has no such key
// (an explicit JSON null is present: the conversions read it as 0 or false, as
// JsonCpp does, and as no string).
const Json::Value *jsonMember(const Json::Value &obj, const char *key);
// The value of an array item; the shared null value when `arr` is not an array or
// the index is out of range.
const Json::Value &jsonAt(const Json::Value &arr, int index);
// Number of items of an array; 0 for anything else.
int jsonSize(const Json::Value &arr);
bool jsonIsObject(const Json::Value *v);
bool jsonIsArray(const Json::Value *v);

// Value conversions: true and `out` set when `v` converts without throwing.
// Integers are clamped to +-Limits::kMaxSkinNumber, so that no arithmetic on them
// overflows; strings read as text are cut to Limits::kMaxSkinTextLength.
bool jsonToInt(const Json::Value &v, int &out);
// An integer as its 32-bit pattern, not clamped: for colours written as signed
// numbers, which no arithmetic uses.
bool jsonToIntBits(const Json::Value &v, int &out);
bool jsonToUInt(const Json::Value &v, unsigned &out);
bool jsonToBool(const Json::Value &v, bool &out);
bool jsonToDouble(const Json::Value &v, double &out);
bool jsonToStd(const Json::Value &v, std::string &out); // strings only, cut at the first NUL
bool jsonToUtf8(const Json::Value &v, QString &out);    // strings only
// Strings only: a skin text, GBK bytes (UTF-8 in a skin that declares it; see base/gbk.h).
bool jsonToGbk(const Json::Value &v, QString &out);
// A colour given as a hex string (read like strtoul base 16, clamped to 32 bits)
// or as a non-negative integer number; 0xAARRGGBB.
bool jsonToArgb(const Json::Value &v, unsigned &out);

// Member readers: leave `out` unchanged when the key is absent or of the wrong type.
bool readInt(const Json::Value &obj, const char *key, int &out);
bool readIntBits(const Json::Value &obj, const char *key, int &out);
bool readUInt(const Json::Value &obj, const char *key, unsigned &out);
bool readBool(const Json::Value &obj, const char *key, bool &out);
bool readDouble(const Json::Value &obj, const char *key, double &out);
bool readStd(const Json::Value &obj, const char *key, std::string &out);
bool readUtf8(const Json::Value &obj, const char *key, QString &out);
bool readGbk(const Json::Value &obj, const char *key, QString &out);
bool readArgb(const Json::Value &obj, const char *key, unsigned &out);

// Many keys of one object, found in one pass over the object's own members where a
// lookup per key would search its member map each time (page elements and their
// "attr" and "layout" objects are read this way). The keys are a fixed table made
// once per reader; a key's number is its place in the table. While a read recorder
// is installed no pass is made: each read below looks its key up in the object as
// the keyed readers do, so the recorder sees exactly the reads it saw before.
class JsonKeyTable {
public:
    static constexpr int kMaxKeys = 32;
    JsonKeyTable() = default;
    template <std::size_t N>
    explicit JsonKeyTable(const char *const (&keys)[N])
    {
        static_assert(N <= std::size_t(kMaxKeys), "too many keys for one table");
        for (std::size_t i = 0; i < N; ++i)
            append(keys[i]);
    }
    // Adds `key` (a string that outlives the table) unless it is there already, and
    // gives its number; -1 when the table is full.
    int add(const char *key);
    int size() const { return m_count; }
    const char *key(int index) const { return m_keys[index]; }
    // The number of the key spelt by [name, name + length) (which may hold NULs), or -1.
    int indexOf(const char *name, std::size_t length) const;

private:
    void append(const char *key);
    const char *m_keys[kMaxKeys] = {};
    std::size_t m_lengths[kMaxKeys] = {};
    int m_count = 0;
    // Key numbers grouped by first byte, so that a name is compared with its group only.
    unsigned char m_byFirst[kMaxKeys] = {};
    unsigned char m_first[256] = {};
    unsigned char m_span[256] = {};
};

class JsonMembers {
public:
    // `obj` must outlive this; anything but an object has no members.
    JsonMembers(const Json::Value &obj, const JsonKeyTable &keys);
    const Json::Value &object() const { return *m_object; }
    const char *key(int index) const { return m_keys->key(index); }
    bool recording() const { return m_recording; }
    // The member of key number `index`, or null; not recorded (the readers record).
    const Json::Value *found(int index) const { return m_found[index]; }

private:
    const Json::Value *m_object;
    const JsonKeyTable *m_keys;
    bool m_recording;
    const Json::Value *m_found[JsonKeyTable::kMaxKeys];
};

// The member readers over a key table: the same answers as the readers above on
// the table's object and key.
const Json::Value *jsonMember(const JsonMembers &m, int key);
bool readInt(const JsonMembers &m, int key, int &out);
bool readIntBits(const JsonMembers &m, int key, int &out);
bool readUInt(const JsonMembers &m, int key, unsigned &out);
bool readBool(const JsonMembers &m, int key, bool &out);
bool readDouble(const JsonMembers &m, int key, double &out);
bool readStd(const JsonMembers &m, int key, std::string &out);
bool readUtf8(const JsonMembers &m, int key, QString &out);
bool readGbk(const JsonMembers &m, int key, QString &out);
bool readArgb(const JsonMembers &m, int key, unsigned &out);

// Whether a read recorder (base/jsonrecorder.h, mrvlint) is installed: a reader
// that walks an object's own members instead of asking for each key asks for
// each key then, so that the recorder sees every key it reads, present or not.
bool jsonReadRecording();

// strtoul(text, 16) limited to 32 bits, as style.json colours are read.
unsigned parseHexColor(const char *text);
// The same over [begin, end) (no terminator needed).
unsigned parseHexColor(const char *begin, const char *end);

// Calls fn(item) for each item of an array in order (nothing for anything else).
// Indices an array lacks read as null, which callers treat as no item: they are
// passed over without a search per index, except while a read recorder is
// installed, when each index is read with jsonAt as before.
template <class Fn>
void forEachItem(const Json::Value &arr, Fn &&fn)
{
    if (jsonReadRecording()) {
        const int n = jsonSize(arr);
        for (int i = 0; i < n; ++i)
            fn(jsonAt(arr, i));
        return;
    }
    if (!arr.isArray())
        return;
    const auto end = arr.end();
    for (auto it = arr.begin(); it != end; ++it)
        fn(*it);
}

// Walks an element's "style" block: each entry [name, ignored, slot] in order.
// Entries that are not arrays or whose name is not a string are skipped; a slot that
// is absent or null reads as 0 (JsonCpp's conversion of null), a slot of another
// non-integer type skips the entry.
template <class Fn>
void forEachStyleEntry(const Json::Value &element, Fn &&fn)
{
    const Json::Value *style = jsonMember(element, "style");
    if (!jsonIsArray(style))
        return;
    forEachItem(*style, [&fn](const Json::Value &entry) {
        if (!entry.isArray())
            return;
        QString name;
        if (!jsonToUtf8(jsonAt(entry, 0), name))
            return;
        int slot = 0;
        const Json::Value &slotValue = jsonAt(entry, 2);
        // A slot names a place; it is compared, never computed with.
        if (!slotValue.isNull() && !jsonToIntBits(slotValue, slot))
            return;
        fn(name, slot);
    });
}

} // namespace MrvQtLib
