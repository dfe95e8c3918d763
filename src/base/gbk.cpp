#include "base/gbk.h"

#include <QByteArray>
#include <QTextCodec>
#include <cstring>

namespace MrvQtLib {

static QTextCodec *gbkCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("GBK");
    return codec;
}

static bool isAscii(const char *bytes, int length)
{
    unsigned char any = 0;
    for (int i = 0; i < length; ++i)
        any |= static_cast<unsigned char>(bytes[i]);
    return any < 0x80;
}

QString toGbkString(const char *bytes)
{
    if (!bytes)
        return QString();
    return toGbkString(bytes, int(std::strlen(bytes)));
}

QString toGbkString(const char *bytes, int length)
{
    if (!bytes || length <= 0)
        return QString();
    // Text stops at the first NUL, as the zero-terminated original did.
    const void *nul = std::memchr(bytes, 0, size_t(length));
    if (nul)
        length = int(static_cast<const char *>(nul) - bytes);
    // GBK keeps bytes below 0x80 as ASCII: most skin text needs no converter,
    // and Qt's codec opens one on every call.
    if (isAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    // Skins repeat their few non-ASCII texts (font families above all): the last
    // one converted is kept, per thread.
    thread_local QByteArray lastBytes;
    thread_local QString lastText;
    if (lastBytes.size() == length && std::memcmp(lastBytes.constData(), bytes, size_t(length)) == 0)
        return lastText;
    if (QTextCodec *codec = gbkCodec()) {
        lastText = codec->toUnicode(bytes, length);
        lastBytes = QByteArray(bytes, length);
        return lastText;
    }
    return QString::fromLatin1(bytes, length);
}

namespace {
SkinEncoding g_skinEncoding = SkinEncoding::Gbk; // GUI thread only, like every read
} // namespace

SkinEncoding skinEncodingFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    return n == QLatin1String("utf-8") || n == QLatin1String("utf8") ? SkinEncoding::Utf8 : SkinEncoding::Gbk;
}

SkinTextScope::SkinTextScope(SkinEncoding encoding) : m_previous(g_skinEncoding)
{
    g_skinEncoding = encoding;
}

SkinTextScope::~SkinTextScope()
{
    g_skinEncoding = m_previous;
}

QString toSkinText(const char *bytes, int length)
{
    if (g_skinEncoding == SkinEncoding::Gbk)
        return toGbkString(bytes, length);
    if (!bytes || length <= 0)
        return QString();
    const void *nul = std::memchr(bytes, 0, size_t(length));
    if (nul)
        length = int(static_cast<const char *>(nul) - bytes);
    return QString::fromUtf8(bytes, length);
}

QString defaultFontFamily()
{
    // 微软雅黑 in GBK
    static const QString family = toGbkString("\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA");
    return family;
}

} // namespace MrvQtLib
