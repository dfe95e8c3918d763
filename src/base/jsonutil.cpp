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
JsonReadRecorder *g_recorder = nullptr;

inline void noteValue(const Json::Value &v, JsonKind kind)
{
    if (Q_UNLIKELY(g_recorder))
        g_recorder->valueRead(v, kind);
}

const Json::Value *findMember(const Json::Value &obj, const char *key)
{
    if (!obj.isObject() || !key)
        return nullptr;
    // An explicit null is a present key: JsonCpp reads it as 0, false or an
    // empty container without throwing, and skins may rely on that.
    return obj.find(key, key + std::strlen(key));
}

// The conversions without recording, for readers that record their own kind.
bool toUInt(const Json::Value &v, unsigned &out)
{
    if (v.isString() || v.isArray() || v.isObject())
        return false;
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
    if (v.isString() || v.isArray() || v.isObject())
        return false;
    if (!v.isConvertibleTo(Json::intValue))
        return false;
    out = Limits::clampSkinNumber(v.asInt());
    return true;
}

bool jsonToIntBits(const Json::Value &v, int &out)
{
    noteValue(v, JsonKind::Int);
    if (v.isString() || v.isArray() || v.isObject())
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
    if (v.isString() || v.isArray() || v.isObject())
        return false;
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
    out = cutText(toSkinText(b, int(e - b)));
    return true;
}

unsigned parseHexColor(const char *text)
{
    if (!text)
        return 0;
    // strtoul with a 32-bit unsigned long: leading blanks, one sign, an optional 0x.
    // Too many digits saturate whatever the sign; "-n" gives 2^32 - n.
    const char *s = text;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    if (*s == '-' || *s == '+' || std::isspace(static_cast<unsigned char>(*s)))
        return 0; // no digits where strtoul expects them
    errno = 0;
    const unsigned long long v = std::strtoull(s, nullptr, 16);
    if (errno == ERANGE || v > 0xffffffffULL)
        return 0xffffffffu;
    return negative ? 0u - unsigned(v) : unsigned(v);
}

bool jsonToArgb(const Json::Value &v, unsigned &out)
{
    noteValue(v, JsonKind::Color);
    if (v.isString()) {
        std::string s;
        toStd(v, s);
        out = parseHexColor(s.c_str());
        return true;
    }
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

} // namespace MrvQtLib
