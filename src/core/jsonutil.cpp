/*
 * Turns JSON text into a JsonCpp tree and reads typed values out of it, reporting failure through
 * the return value. The jsonTo converters check a value's type before converting and leave the
 * output alone when they refuse it. The readers generated at the end chain a member lookup to one
 * converter, so a caller can preset a default and ignore the result.
 */
#include "core/jsonutil.h"
#include "skin/gbk.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace MrvQtLib {

// Parses into a local value and swaps it in only on success, so root keeps its old content after a
// syntax error or an exception.
bool parseJson(const char *begin, const char *end, Json::Value &root)
{
    if (!begin || !end || end < begin)
        return false;
    try {
        Json::Reader reader;
        Json::Value parsed;
        if (!reader.parse(begin, end, parsed, true))
            return false;
        root.swap(parsed);
        return true;
    } catch (...) {
        return false;
    }
}

// A member holding JSON null counts as absent. The result points into obj, so it is valid only as
// long as that member is.
const Json::Value *jsonMember(const Json::Value &obj, const char *key)
{
    if (!obj.isObject() || !key)
        return nullptr;
    const Json::Value *v = obj.find(key, key + std::strlen(key));
    if (!v || v->isNull())
        return nullptr;
    return v;
}

// A bad index or a non-array yields a shared static null, so the returned reference stays valid
// and further lookups on it simply fail.
const Json::Value &jsonAt(const Json::Value &arr, int index)
{
    static const Json::Value null;
    if (!arr.isArray() || index < 0 || Json::ArrayIndex(index) >= arr.size())
        return null;
    return arr[Json::ArrayIndex(index)];
}

int jsonSize(const Json::Value &arr)
{
    if (!arr.isArray())
        return 0;
    const Json::ArrayIndex n = arr.size();
    return n > Json::ArrayIndex(INT_MAX) ? INT_MAX : int(n);
}

bool jsonIsObject(const Json::Value *v) { return v && v->isObject(); }
bool jsonIsArray(const Json::Value *v) { return v && v->isArray(); }

bool jsonToInt(const Json::Value &v, int &out)
{
    // Null is refused here because JsonCpp calls it convertible to a number, and the resulting 0
    // would overwrite the caller's default.
    if (v.isNull() || v.isString() || v.isArray() || v.isObject())
        return false;
    // asInt throws when out of range, so this must come first: 3.7 passes and becomes 3, true
    // becomes 1, 3000000000 is refused.
    if (!v.isConvertibleTo(Json::intValue))
        return false;
    out = v.asInt();
    return true;
}

bool jsonToUInt(const Json::Value &v, unsigned &out)
{
    if (v.isNull() || v.isString() || v.isArray() || v.isObject())
        return false;
    if (!v.isConvertibleTo(Json::uintValue))
        return false;
    out = v.asUInt();
    return true;
}

bool jsonToBool(const Json::Value &v, bool &out)
{
    if (v.isNull() || v.isString() || v.isArray() || v.isObject())
        return false;
    out = v.asBool();
    return true;
}

bool jsonToDouble(const Json::Value &v, double &out)
{
    if (!v.isNumeric() && !v.isBool())
        return false;
    out = v.asDouble();
    return true;
}

bool jsonToStd(const Json::Value &v, std::string &out)
{
    if (!v.isString())
        return false;
    const char *b = nullptr;
    const char *e = nullptr;
    if (!v.getString(&b, &e) || !b) {
        out.clear();
        return true;
    }
    // The text ends at the first embedded NUL, as a C string would: ab, NUL, cd gives ab.
    const void *nul = std::memchr(b, 0, size_t(e - b));
    out.assign(b, nul ? static_cast<const char *>(nul) : e);
    return true;
}

bool jsonToUtf8(const Json::Value &v, QString &out)
{
    std::string s;
    if (!jsonToStd(v, s))
        return false;
    out = QString::fromUtf8(s.data(), int(s.size()));
    return true;
}

bool jsonToGbk(const Json::Value &v, QString &out)
{
    std::string s;
    if (!jsonToStd(v, s))
        return false;
    out = toGbkString(s.data(), int(s.size()));
    return true;
}

unsigned parseHexColor(const char *text)
{
    if (!text)
        return 0;
    // strtoull sets errno only on failure, so a leftover ERANGE would turn a good colour into
    // 0xffffffff.
    errno = 0;
    const unsigned long long v = std::strtoull(text, nullptr, 16);
    if (errno == ERANGE || v > 0xffffffffULL)
        return 0xffffffffu; // a 32-bit strtoul saturates
    return unsigned(v);
}

bool jsonToArgb(const Json::Value &v, unsigned &out)
{
    if (v.isString()) {
        std::string s;
        jsonToStd(v, s);
        out = parseHexColor(s.c_str());
        return true;
    }
    // jsonToUInt would accept true as 1.
    if (v.isBool())
        return false;
    return jsonToUInt(v, out);
}

#define MRV_READER(Name, Type, Conv)                                         \
    bool Name(const Json::Value &obj, const char *key, Type &out)            \
    {                                                                        \
        const Json::Value *v = jsonMember(obj, key);                         \
        return v && Conv(*v, out);                                           \
    }

MRV_READER(readInt, int, jsonToInt)
MRV_READER(readUInt, unsigned, jsonToUInt)
MRV_READER(readBool, bool, jsonToBool)
MRV_READER(readDouble, double, jsonToDouble)
MRV_READER(readStd, std::string, jsonToStd)
MRV_READER(readUtf8, QString, jsonToUtf8)
MRV_READER(readGbk, QString, jsonToGbk)
MRV_READER(readArgb, unsigned, jsonToArgb)

#undef MRV_READER

} // namespace MrvQtLib
