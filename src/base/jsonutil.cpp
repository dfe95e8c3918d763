/*
 * Turns parsed JSON into numbers, flags, colors and texts without letting a wrong type throw: each
 * conversion tests the type first, and on a mismatch returns false and leaves its output as it
 * was, so a caller can preset a default. The read functions look up a member and hand it to the
 * matching conversion. For objects read with many known keys, a key table gives each key an index
 * and one pass over the object files the members under those indexes; the table must be filled
 * before that pass. While a recorder is installed, such reads go back to lookups by name, so that
 * each one is reported.
 */
#include "base/jsonutil.h"

#include "base/gbk.h"
#include "base/jsonrecorder.h"
#include "base/limits.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace MrvQtLib {

namespace {
// Not owned: replacing it deletes nothing, so whoever installs a recorder keeps it alive until it
// is taken out again.
JsonReadRecorder *g_recorder = nullptr;

inline void noteValue(const Json::Value &v, JsonKind kind)
{
    if (Q_UNLIKELY(g_recorder))
        g_recorder->valueRead(v, kind);
}

// Null when the key is absent and also when `obj` is not an object; the type is tested first
// because JsonCpp's find throws on a number, string or array.
const Json::Value *findMember(const Json::Value &obj, const char *key)
{
    if (!obj.isObject() || !key)
        return nullptr;
    // An explicit null is a present key: JsonCpp reads it as 0, false or an
    // empty container without throwing, and skins may rely on that.
    return obj.find(key, key + std::strlen(key));
}

// Strings, arrays and objects never convert to a number or a flag (JsonCpp would
// throw); asked with one type query.
inline bool isContainerOrString(const Json::Value &v)
{
    const Json::ValueType t = v.type();
    return t == Json::stringValue || t == Json::arrayValue || t == Json::objectValue;
}

// The conversions without recording, for readers that record their own kind.
bool toUInt(const Json::Value &v, unsigned &out)
{
    if (isContainerOrString(v))
        return false;
    // This tests the range too: -1 and 4294967296 are refused here, where asUInt would throw. Null
    // passes and gives 0, true gives 1, and 2.7 is cut to 2.
    if (!v.isConvertibleTo(Json::uintValue))
        return false;
    out = v.asUInt();
    return true;
}

// A shown text is cut to the text limit, never inside a surrogate pair.
QString cutText(QString text)
{
    if (text.size() <= Limits::kMaxSkinTextLength)
        return text;
    int n = Limits::kMaxSkinTextLength;
    // The last unit kept is at n - 1. When it is a high surrogate, its partner lies past the cut,
    // so the text ends one unit earlier.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    text.truncate(n);
    return text;
}

// A string's bytes up to its first NUL, in place (no copy); false for other types.
bool stringBytes(const Json::Value &v, const char *&begin, const char *&end)
{
    if (!v.isString())
        return false;
    // A string value without storage counts as empty. Both pointers then stand on a literal, so
    // callers can still subtract them. Otherwise they point into `v` and hold only while it is
    // unchanged.
    if (!v.getString(&begin, &end) || !begin) {
        begin = end = "";
        return true;
    }
    if (const void *nul = std::memchr(begin, 0, size_t(end - begin)))
        end = static_cast<const char *>(nul);
    return true;
}

bool toStd(const Json::Value &v, std::string &out)
{
    if (!v.isString())
        return false;
    const char *b = nullptr;
    const char *e = nullptr;
    if (!v.getString(&b, &e) || !b) {
        out.clear();
        return true;
    }
    // Cut at the first NUL, as in stringBytes: the three bytes a, NUL, b give "a".
    const void *nul = std::memchr(b, 0, size_t(e - b));
    out.assign(b, nul ? static_cast<const char *>(nul) : e);
    return true;
}
} // namespace

JsonReadRecorder *setJsonReadRecorder(JsonReadRecorder *recorder)
{
    JsonReadRecorder *previous = g_recorder;
    g_recorder = recorder;
    return previous;
}

bool jsonReadRecording()
{
    return g_recorder != nullptr;
}


// JsonCpp throws on some input, such as nesting past its limit; that becomes false here like an
// ordinary syntax error.
bool parseJson(const char *begin, const char *end, Json::Value &root)
{
    if (!begin || !end || end < begin)
        return false;
    try {
        Json::Reader reader;
        Json::Value parsed;
        // Comments are accepted and skipped as ever; only keeping their text (which
        // nothing reads) is left out.
        if (!reader.parse(begin, end, parsed, false))
            return false;
        // Only a complete parse reaches `root`; after a failure it still holds what it held
        // before.
        root.swap(parsed);
        return true;
    } catch (...) {
        return false;
    }
}

const Json::Value *jsonMember(const Json::Value &obj, const char *key)
{
    const Json::Value *v = findMember(obj, key);
    if (Q_UNLIKELY(g_recorder) && key)
        g_recorder->memberRead(obj, key, v, JsonKind::Any);
    return v;
}

// A bad index or a value that is not an array gives a shared null, never an exception. Numeric
// conversions accept that null as 0, while the text conversions refuse it, so check jsonSize where
// the difference matters.
const Json::Value &jsonAt(const Json::Value &arr, int index)
{
    static const Json::Value null;
    noteValue(arr, JsonKind::Array);
    if (!arr.isArray() || index < 0 || Json::ArrayIndex(index) >= arr.size())
        return null;
    return arr[Json::ArrayIndex(index)];
}

int jsonSize(const Json::Value &arr)
{
    noteValue(arr, JsonKind::Array);
    if (!arr.isArray())
        return 0;
    const Json::ArrayIndex n = arr.size();
    return n > Json::ArrayIndex(INT_MAX) ? INT_MAX : int(n);
}

// Accepts null, so the result of jsonMember can be passed straight in; an absent member is simply
// not an object.
bool jsonIsObject(const Json::Value *v)
{
    if (v)
        noteValue(*v, JsonKind::Object);
    return v && v->isObject();
}

bool jsonIsArray(const Json::Value *v)
{
    if (v)
        noteValue(*v, JsonKind::Array);
    return v && v->isArray();
}

bool jsonToInt(const Json::Value &v, int &out)
{
    noteValue(v, JsonKind::Int);
    if (isContainerOrString(v))
        return false;
    if (!v.isConvertibleTo(Json::intValue))
        return false;
    // The value already fits an int at this point; the clamp then narrows it to the skin number
    // limits. A number outside the int range was refused above, not clamped.
    out = Limits::clampSkinNumber(v.asInt());
    return true;
}

// Same type and range tests as jsonToInt, but the value comes back unclamped, for readers that
// need every bit of it.
bool jsonToIntBits(const Json::Value &v, int &out)
{
    noteValue(v, JsonKind::Int);
    if (isContainerOrString(v))
        return false;
    if (!v.isConvertibleTo(Json::intValue))
        return false;
    out = v.asInt();
    return true;
}

bool jsonToUInt(const Json::Value &v, unsigned &out)
{
    noteValue(v, JsonKind::UInt);
    return toUInt(v, out);
}

bool jsonToBool(const Json::Value &v, bool &out)
{
    noteValue(v, JsonKind::Bool);
    if (isContainerOrString(v))
        return false;
    // Null and 0 give false, other numbers true. The string "true" was refused above.
    out = v.asBool();
    return true;
}

bool jsonToDouble(const Json::Value &v, double &out)
{
    noteValue(v, JsonKind::Double);
    if (!v.isNumeric() && !v.isBool() && !v.isNull())
        return false;
    out = v.asDouble();
    return true;
}

bool jsonToStd(const Json::Value &v, std::string &out)
{
    noteValue(v, JsonKind::String);
    return toStd(v, out);
}

bool jsonToUtf8(const Json::Value &v, QString &out)
{
    noteValue(v, JsonKind::String);
    const char *b = nullptr;
    const char *e = nullptr;
    if (!stringBytes(v, b, e))
        return false;
    out = cutText(QString::fromUtf8(b, int(e - b)));
    return true;
}

bool jsonToGbk(const Json::Value &v, QString &out)
{
    // A text is a string that is also shown: recorded as both.
    noteValue(v, JsonKind::String);
    noteValue(v, JsonKind::Text);
    const char *b = nullptr;
    const char *e = nullptr;
    if (!stringBytes(v, b, e))
        return false;
    // The decoding follows the SkinTextScope alive at this moment, so the same value can give
    // different texts inside and outside a scope.
    out = cutText(toSkinText(b, int(e - b)));
    return true;
}

unsigned parseHexColor(const char *text)
{
    if (!text)
        return 0;
    return parseHexColor(text, text + std::strlen(text));
}

unsigned parseHexColor(const char *s, const char *end)
{
    if (!s || !end)
        return 0;
    // strtoul with a 32-bit unsigned long: leading blanks, one sign, an optional 0x.
    // Too many digits saturate whatever the sign; "-n" gives 2^32 - n.
    const auto at = [end](const char *p) { return p < end ? static_cast<unsigned char>(*p) : 0u; };
    // Reading at or past `end` yields 0, which is neither blank, sign nor digit, so the tests from
    // here on need no bounds check of their own.
    while (s < end && std::isspace(at(s)))
        ++s;
    const bool negative = at(s) == '-';
    if (at(s) == '-' || at(s) == '+')
        ++s;
    // Reached with a blank or sign only after one sign was taken: "- 5" and "+-5" both read as 0.
    if (at(s) == '-' || at(s) == '+' || (at(s) != 0 && std::isspace(at(s))))
        return 0; // no digits where strtoul expects them
    if (at(s) == '0' && (at(s + 1) == 'x' || at(s + 1) == 'X'))
        s += 2; // "0x" without digits after it reads as 0, as strtoul gives
    // 64 bits wide, so the step that passes 32 bits is seen before it can wrap: `v` is at most
    // 0xffffffff before it is multiplied by 16. The first character that is no hex digit ends the
    // number: "12G4" gives 0x12.
    unsigned long long v = 0;
    for (; s < end; ++s) {
        const unsigned c = at(s);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        v = v * 16 + digit;
        if (v > 0xffffffffULL)
            return 0xffffffffu;
    }
    // Unsigned subtraction wraps on purpose: "-10" is 0x10 negated, 0xfffffff0.
    return negative ? 0u - unsigned(v) : unsigned(v);
}

// A string is read as hex and a number as it stands: "10" gives 16, but 10 gives 10. A string
// always succeeds, with 0 when it holds no digits.
bool jsonToArgb(const Json::Value &v, unsigned &out)
{
    noteValue(v, JsonKind::Color);
    const char *b = nullptr;
    const char *e = nullptr;
    if (stringBytes(v, b, e)) {
        out = parseHexColor(b, e);
        return true;
    }
    // Refused here because toUInt would turn true into the color 1.
    if (v.isBool())
        return false;
    return toUInt(v, out);
}

// Each reader records one member read with its kind; the conversion it calls may
// record the value as well, which says the same.
#define MRV_READER(Name, Type, Conv, Kind)                                   \
    bool Name(const Json::Value &obj, const char *key, Type &out)            \
    {                                                                        \
        const Json::Value *v = findMember(obj, key);                         \
        if (Q_UNLIKELY(g_recorder) && key)                                   \
            g_recorder->memberRead(obj, key, v, JsonKind::Kind);             \
        return v && Conv(*v, out);                                           \
    }

// An absent member returns false and keeps `out`. A member written as null is present, so readInt
// sets 0 and returns true, while readStd returns false.
MRV_READER(readInt, int, jsonToInt, Int)
MRV_READER(readIntBits, int, jsonToIntBits, Int)
MRV_READER(readUInt, unsigned, jsonToUInt, UInt)
MRV_READER(readBool, bool, jsonToBool, Bool)
MRV_READER(readDouble, double, jsonToDouble, Double)
MRV_READER(readStd, std::string, jsonToStd, String)
MRV_READER(readUtf8, QString, jsonToUtf8, String)
MRV_READER(readGbk, QString, jsonToGbk, Text)
MRV_READER(readArgb, unsigned, jsonToArgb, Color)

#undef MRV_READER

void JsonKeyTable::append(const char *key)
{
    // The pointer is kept, not the text, so the key must outlive the table. Capacity is not tested
    // here; add does that before calling.
    m_keys[m_count] = key;
    m_lengths[m_count] = std::strlen(key);
    ++m_count;
    // Regrouped whole: tables are small and made once.
    const auto firstByte = [this](int i) { return static_cast<unsigned char>(m_keys[i][0]); };
    std::memset(m_span, 0, sizeof m_span);
    for (int i = 0; i < m_count; ++i)
        ++m_span[firstByte(i)];
    // A counting sort by first byte. For the keys "text", "width", "tip", the span of 't' is 2 and
    // of 'w' 1, so 't' starts at 0 and 'w' at 2, and m_byFirst becomes 0, 2, 1. Positions and
    // indexes are held in single bytes, which bounds how many keys a table can have.
    unsigned char next[256];
    int start = 0;
    for (int b = 0; b < 256; ++b) {
        m_first[b] = next[b] = static_cast<unsigned char>(start);
        start += m_span[b];
    }
    for (int i = 0; i < m_count; ++i)
        m_byFirst[next[firstByte(i)]++] = static_cast<unsigned char>(i);
}

// Adding a key twice gives the first index again, even when the table is full; -1 means a new key
// found no room.
int JsonKeyTable::add(const char *key)
{
    const int existing = indexOf(key, std::strlen(key));
    if (existing >= 0)
        return existing;
    if (m_count == kMaxKeys)
        return -1;
    append(key);
    return m_count - 1;
}

int JsonKeyTable::indexOf(const char *name, std::size_t length) const
{
    // An empty name looks in group 0, where append files an empty key by its terminating zero.
    const unsigned char c = length ? static_cast<unsigned char>(name[0]) : 0;
    for (int g = m_first[c], end = m_first[c] + m_span[c]; g < end; ++g) {
        const int i = m_byFirst[g];
        // Lengths are compared first, so memcmp stays inside both texts and a mere prefix does not
        // match.
        if (m_lengths[i] == length && std::memcmp(m_keys[i], name, length) == 0)
            return i;
    }
    return -1;
}

// Keeps pointers to the object and the table, so both must outlive it. Whether reads are recorded
// is settled here once; a recorder installed later does not change how this instance looks members
// up.
JsonMembers::JsonMembers(const Json::Value &obj, const JsonKeyTable &keys)
    : m_object(&obj), m_keys(&keys), m_recording(g_recorder != nullptr), m_found{}
{
    // Nothing is filed in either case: recorded reads search by name, and a value that is not an
    // object has no members to find.
    if (m_recording || !obj.isObject())
        return;
    const auto end = obj.end();
    for (auto it = obj.begin(); it != end; ++it) {
        const char *nameEnd = nullptr;
        const char *name = it.memberName(&nameEnd);
        if (!name || !nameEnd)
            continue;
        const int index = keys.indexOf(name, std::size_t(nameEnd - name));
        // Points at the member inside the object, without a copy; removing that member would leave
        // the pointer dangling.
        if (index >= 0)
            m_found[index] = &*it;
    }
}

const Json::Value *jsonMember(const JsonMembers &m, int key)
{
    if (m.recording())
        return jsonMember(m.object(), m.key(key));
    return m.found(key);
}

#define MRV_TABLE_READER(Name, Type, Conv)                                   \
    bool Name(const JsonMembers &m, int key, Type &out)                      \
    {                                                                        \
        if (m.recording())                                                   \
            return Name(m.object(), m.key(key), out);                        \
        const Json::Value *v = m.found(key);                                 \
        return v && Conv(*v, out);                                           \
    }

// While recording, each calls its namesake above with the key's text, which reports the read. Both
// ways end in the same conversion, so recording does not change the result.
MRV_TABLE_READER(readInt, int, jsonToInt)
MRV_TABLE_READER(readIntBits, int, jsonToIntBits)
MRV_TABLE_READER(readUInt, unsigned, jsonToUInt)
MRV_TABLE_READER(readBool, bool, jsonToBool)
MRV_TABLE_READER(readDouble, double, jsonToDouble)
MRV_TABLE_READER(readStd, std::string, jsonToStd)
MRV_TABLE_READER(readUtf8, QString, jsonToUtf8)
MRV_TABLE_READER(readGbk, QString, jsonToGbk)
MRV_TABLE_READER(readArgb, unsigned, jsonToArgb)

#undef MRV_TABLE_READER

} // namespace MrvQtLib
