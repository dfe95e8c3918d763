// The "style" array of style.json: named style records (type 1) and font records
// (type 2). The first definition of a name wins, across loads as well.
#include "base/jsonutil.h"
#include "skin/skinstore.h"

namespace MrvQtLib {

namespace {

constexpr int kStyleRecordType = 1;
constexpr int kFontRecordType = 2;

// Defaults of keys absent from a style record; they differ from a constructed
// record on purpose (no border until both "border" and "borderSize" say so).
constexpr bool kParsedBorder = false;
constexpr int kParsedBorderSize = 1;
constexpr unsigned kParsedColor = 0xffffffffu;
constexpr bool kParsedDrawImage = true;
constexpr int kParsedRound = 0;
constexpr bool kParsedSideBorder = true;
constexpr bool kParsedRepeat = false;
constexpr int kMarginItems = 4;

// Defaults of keys absent from a font record.
constexpr int kParsedHor = 0;
constexpr int kParsedVer = 1;
constexpr int kParsedFontSize = 12;
constexpr bool kParsedIsHor = true;

const QString &emptyStyleName()
{
    static const QString name = QStringLiteral("empty");
    return name;
}

bool readFlag(const Json::Value &item, const char *key, bool fallback)
{
    bool v = fallback;
    readBool(item, key, v);
    return v;
}

int readNumber(const Json::Value &item, const char *key, int fallback)
{
    int v = fallback;
    readInt(item, key, v);
    return v;
}

unsigned readColour(const Json::Value &item, const char *key)
{
    unsigned v = kParsedColor;
    readArgb(item, key, v);
    return v;
}

void parseStyleRecord(const Json::Value &item)
{
    StyleRecord r; // valid, colorOnly and a constructed frame
    QString name;
    readUtf8(item, "name", name);
    r.frame.border = readFlag(item, "border", kParsedBorder);
    r.frame.borderSize = readNumber(item, "borderSize", kParsedBorderSize);
    r.frame.borderColor.setRgba(readColour(item, "borderclr"));
    r.colorOnly = !readFlag(item, "drawImg", kParsedDrawImage);
    r.frame.fill.setRgba(readColour(item, "clr"));
    readUtf8(item, "img", r.image);
    r.frame.round = readNumber(item, "round", kParsedRound);
    r.frame.leftBorder = readFlag(item, "leftBorder", kParsedSideBorder);
    r.frame.rightBorder = readFlag(item, "rightBorder", kParsedSideBorder);
    r.frame.topBorder = readFlag(item, "topBorder", kParsedSideBorder);
    r.frame.bottomBorder = readFlag(item, "bottomBorder", kParsedSideBorder);
    r.repeatLeft = readFlag(item, "repeatLeft", kParsedRepeat);
    r.repeatTop = readFlag(item, "repeatTop", kParsedRepeat);
    r.repeatRight = readFlag(item, "repeatRight", kParsedRepeat);
    r.repeatBottom = readFlag(item, "repeatBottom", kParsedRepeat);
    r.repeatCenter = readFlag(item, "repeatCenter", kParsedRepeat);

    // Written top, right, bottom, left; missing or non-integer items read as 0.
    int margin[kMarginItems] = {0, 0, 0, 0};
    if (const Json::Value *m = jsonMember(item, "margin")) {
        for (int i = 0; i < kMarginItems; ++i)
            jsonToInt(jsonAt(*m, i), margin[i]);
    }
    r.marginTop = margin[0];
    r.marginRight = margin[1];
    r.marginBottom = margin[2];
    r.marginLeft = margin[3];

    if (name == emptyStyleName())
        r.valid = false;

    QMap<QString, StyleRecord> &table = SkinStore::instance().styleTable();
    if (!table.contains(name))
        table.insert(name, r);
}

void parseFontRecord(const Json::Value &item)
{
    FontRecord f; // elideMode and the default family as constructed
    QString name;
    readUtf8(item, "name", name);
    f.color = QColor(QRgb(readColour(item, "clr"))); // alpha ignored: text is opaque
    f.hor = readNumber(item, "hor", kParsedHor);
    f.ver = readNumber(item, "ver", kParsedVer);
    f.x = readNumber(item, "x", 0);
    f.y = readNumber(item, "y", 0);
    f.bold = readFlag(item, "bold", false);
    f.underline = readFlag(item, "underline", false);
    f.italic = readFlag(item, "italic", false);
    f.isHor = readFlag(item, "isHor", kParsedIsHor);
    f.size = readNumber(item, "size", kParsedFontSize);
    f.family = defaultFontFamily();
    readGbk(item, "family", f.family);

    QMap<QString, FontRecord> &table = SkinStore::instance().fontTable();
    if (!table.contains(name))
        table.insert(name, f);
}

} // namespace

bool parseStyleDefinitions(const Json::Value &styleArray)
{
    const int n = jsonSize(styleArray);
    for (int i = 0; i < n; ++i) {
        const Json::Value &item = jsonAt(styleArray, i);
        int type = 0;
        if (!readInt(item, "type", type))
            continue;
        if (type == kStyleRecordType)
            parseStyleRecord(item);
        else if (type == kFontRecordType)
            parseFontRecord(item);
    }
    return true;
}

} // namespace MrvQtLib
