#pragma once
#include <QString>

namespace MrvQtLib {
// Skin texts shown to users and font families are GBK bytes.
QString toGbkString(const char *bytes);
QString toGbkString(const char *bytes, int length);

// The encoding of a skin's texts: GBK unless its style.json says "encoding": "utf-8".
enum class SkinEncoding { Gbk, Utf8 };
// "utf-8" or "utf8" (any case) is UTF-8; anything else, or nothing, is GBK.
SkinEncoding skinEncodingFromName(const QString &name);
// Texts read as GBK (toSkinText) decode in this encoding while a scope is alive: the
// page builder opens one for the skin a page file came from, the style.json parser one
// for its file. Outside any scope texts are GBK, as every skin had them.
class SkinTextScope {
public:
    explicit SkinTextScope(SkinEncoding encoding);
    ~SkinTextScope();
    SkinTextScope(const SkinTextScope &) = delete;
    SkinTextScope &operator=(const SkinTextScope &) = delete;

private:
    SkinEncoding m_previous;
};
// A skin text: GBK bytes, or UTF-8 inside a UTF-8 scope; cut at the first NUL.
QString toSkinText(const char *bytes, int length);

// The default font family of skins: Microsoft YaHei, held as its GBK bytes.
QString defaultFontFamily();
} // namespace MrvQtLib
