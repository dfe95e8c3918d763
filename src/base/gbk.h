#pragma once
#include <QString>

namespace MrvQtLib {
// Skin texts shown to users and font families are GBK bytes.
QString toGbkString(const char *bytes);
QString toGbkString(const char *bytes, int length);
// The default font family of skins: Microsoft YaHei, held as its GBK bytes.
QString defaultFontFamily();
} // namespace MrvQtLib
