// Checks for mistakes that a designer makes and the library does not report: texts in
// the wrong encoding, misspelt keys that change security or visibility, lists of the
// wrong length, and slice margins that do not fit their image.
#include "linter.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QImage>
#include <QTextCodec>

#include <algorithm>

namespace MrvLint {

using MrvQtLib::SkinEncoding;

namespace {

const char kEncodingKey[] = "encoding";

// Keys whose loss changes what a person sees or how safe a control is: a misspelling
// of one is an error, since the page then looks fine in a quick test and is wrong.
struct CriticalKey {
    const char *key;
    const char *effect; // what happens when the key is misspelt
};
const CriticalKey kCriticalKeys[] = {
    {"ispassord", "so the typed text shows in clear instead of masked"},
    {"visibility", "so the control's visibility stays at its default"},
    {"enable", "so the control stays enabled"},
    {"showText", "so whether the text shows stays at its default"},
    {"showIcon", "so whether the icon shows stays at its default"},
};
// Spellings people reach for that are more than one edit from the key.
struct Alias {
    const char *spelling;
    const char *key;
};
const Alias kAliases[] = {
    {"visible", "visibility"}, {"hidden", "visibility"}, {"password", "ispassord"},
    {"disabled", "enable"},    {"disable", "enable"},
};
// A misspelling this close (letter case ignored) to a critical key counts.
constexpr int kCriticalDistance = 1;

// Lists the library reads a fixed number of items from, by key of a style record.
constexpr int kMarginItems = 4; // top, right, bottom, left
constexpr int kStyleEntryItems = 3; // name, ignored number, slot

QString q(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool decodes(const char *codecName, const std::string &bytes, QString *out = nullptr)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName);
    if (!codec)
        return true;
    QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes.data(), int(bytes.size()), &state);
    if (out)
        *out = text;
    // Qt's codecs do not count every invalid sequence; bytes that decode to what encodes
    // back to the same bytes are valid.
    return state.invalidChars == 0 && state.remainingChars == 0
        && codec->fromUnicode(text) == QByteArray(bytes.data(), int(bytes.size()));
}

bool hasHighBytes(const std::string &bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

void Linter::readDeclaredEncoding(const JNode &root)
{
    m_encoding = SkinEncoding::Gbk;
    const JMember *m = root.member(kEncodingKey);
    if (!m || !m->value.lib)
        return;
    if (m->value.type != JNode::String) {
        warn(m->value, QStringLiteral("\"encoding\" should be a string (\"utf-8\" or \"gbk\"), not %1; texts read as GBK")
                           .arg(m->value.typeName()));
        return;
    }
    const QString name = QString::fromUtf8(m->value.text.data(), int(m->value.text.size()));
    m_encoding = MrvQtLib::skinEncodingFromName(name);
    if (m_encoding == SkinEncoding::Gbk && name.trimmed().compare(QLatin1String("gbk"), Qt::CaseInsensitive) != 0)
        warn(m->value, QStringLiteral("unknown encoding %1: the skin's texts read as GBK (write \"utf-8\" or \"gbk\")")
                           .arg(q(name)));
}

void Linter::checkText(const JNode &at, const std::string &bytes)
{
    if (!hasHighBytes(bytes))
        return; // ASCII reads alike in both encodings
    // Shown as the library decodes it.
    const QString asUtf8 = QString::fromUtf8(bytes.data(), int(bytes.size()));
    const bool utf8 = decodes("UTF-8", bytes);
    QString asGbk;
    const bool gbk = decodes("GBK", bytes, &asGbk);
    if (m_encoding == SkinEncoding::Utf8) {
        if (!utf8)
            warn(at, QStringLiteral("this text is not valid UTF-8, the encoding style.json declares; it shows as %1%2")
                         .arg(q(asUtf8), gbk ? QStringLiteral(" (as GBK it reads %1: save the file as UTF-8)").arg(q(asGbk))
                                             : QString()));
        return;
    }
    if (utf8) {
        warn(at, QStringLiteral("this text is UTF-8 (%1), but the skin reads texts as GBK, so it shows as %2; add "
                                "\"encoding\": \"utf-8\" to style.json, or save the file as GBK (\\uXXXX escapes "
                                "give UTF-8 too)")
                     .arg(q(asUtf8), q(asGbk)));
        return;
    }
    if (!gbk)
        warn(at, QStringLiteral("this text is not valid GBK, the encoding the skin reads texts in; it shows as %1")
                     .arg(q(asGbk)));
}

bool Linter::reportCriticalTypo(const JMember &m, const QStringList &siblings, const QString &where)
{
    const QString key = QString::fromUtf8(m.key.data(), int(m.key.size()));
    const QString folded = key.toLower();
    for (const CriticalKey &critical : kCriticalKeys) {
        const QString target = QLatin1String(critical.key);
        if (!siblings.contains(target) || key == target)
            continue;
        bool close = osaDistance(folded, target.toLower()) <= kCriticalDistance;
        for (const Alias &alias : kAliases)
            close = close || (folded == QLatin1String(alias.spelling) && target == QLatin1String(alias.key));
        if (!close)
            continue;
        error(&m.keyPos, QStringLiteral("%1 has no key %2 (did you mean %3?); the setting is ignored, %4")
                             .arg(where, q(key), q(target), QLatin1String(critical.effect)));
        return true;
    }
    return false;
}

void Linter::checkListLength(const JMember &m, const KeyContext &ctx)
{
    if (!ctx.styleRecord || m.key != "margin" || m.value.type != JNode::Array)
        return;
    const int n = int(m.value.items.size());
    if (n != kMarginItems) {
        warn(m.value, QStringLiteral("a margin list has %1 numbers (top, right, bottom, left); this one has %2, so %3")
                          .arg(kMarginItems)
                          .arg(n)
                          .arg(n < kMarginItems ? QStringLiteral("the missing ones read as 0")
                                                : QStringLiteral("the numbers after the fourth are ignored")));
    }
    for (const JNode &item : m.value.items) {
        int ignored = 0;
        if (item.lib && !MrvQtLib::jsonToInt(*item.lib, ignored))
            warn(item, QStringLiteral("a margin should be an integer, not %1; it reads as 0").arg(item.typeName()));
    }
}

void Linter::checkStyleEntryLength(const JNode &entry)
{
    if (entry.type != JNode::Array || int(entry.items.size()) <= kStyleEntryItems)
        return;
    warn(entry.items[kStyleEntryItems], QStringLiteral("a style entry is [name, number, slot]; this one has %1 items, "
                                                       "and those after the slot are ignored")
                                            .arg(entry.items.size()));
}

void Linter::checkSliceMargins(const JNode &item, const MrvQtLib::StyleRecord &style)
{
    const int horizontal = style.marginLeft + style.marginRight;
    const int vertical = style.marginTop + style.marginBottom;
    if (horizontal <= 0 && vertical <= 0)
        return;
    const QImage *image = MrvQtLib::SkinStore::instance().findImage(style.image);
    if (!image || image->isNull())
        return; // reported where the image is named
    // Margins are logical pixels, as are the image's (a density variant counts by its ratio).
    const qreal ratio = image->devicePixelRatioF() > 0 ? image->devicePixelRatioF() : 1.0;
    const int width = qRound(image->width() / ratio);
    const int height = qRound(image->height() / ratio);
    const JMember *margin = item.member("margin");
    const JNode &at = margin ? margin->value : item;
    const QString name = q(style.image);
    if (horizontal > width)
        warn(at, QStringLiteral("the slice margins left %1 + right %2 = %3 are wider than the image %4 (%5 pixels): "
                                "the slices overlap")
                     .arg(style.marginLeft)
                     .arg(style.marginRight)
                     .arg(horizontal)
                     .arg(name)
                     .arg(width));
    if (vertical > height)
        warn(at, QStringLiteral("the slice margins top %1 + bottom %2 = %3 are taller than the image %4 (%5 pixels): "
                                "the slices overlap")
                     .arg(style.marginTop)
                     .arg(style.marginBottom)
                     .arg(vertical)
                     .arg(name)
                     .arg(height));
}

} // namespace MrvLint
