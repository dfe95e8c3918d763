// The "style" array of style.json: named style records (type 1) and font records
// (type 2). The first definition of a name wins, across loads as well.
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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

// The keys of both record types, each with the conversion it is read with: one
// table serves the pass over a record's own members (the normal load) and the
// key-by-key lookups made while a read recorder is installed (mrvlint derives the
// keys and their kinds from those lookups). A key of the wrong type changes
// nothing, as an absent one.
template <class Record>
struct Field {
    const char *key;
    // The member's value converted into the record (the member pass).
    void (*read)(const Json::Value &v, Record &r);
    // The key looked up in the item through the typed reader (recorded reads).
    void (*lookup)(const Json::Value &item, const char *key, Record &r);
};

#define MRV_FLAG(member)                                                                      \
    [](const Json::Value &v, auto &r) { jsonToBool(v, r.member); },                           \
        [](const Json::Value &item, const char *key, auto &r) { readBool(item, key, r.member); }
#define MRV_NUMBER(member)                                                                    \
    [](const Json::Value &v, auto &r) { jsonToInt(v, r.member); },                            \
        [](const Json::Value &item, const char *key, auto &r) { readInt(item, key, r.member); }
#define MRV_TEXT(member, conv, reader)                                                        \
    [](const Json::Value &v, auto &r) { conv(v, r.member); },                                 \
        [](const Json::Value &item, const char *key, auto &r) { reader(item, key, r.member); }
#define MRV_COLOUR(member)                                                                    \
    [](const Json::Value &v, auto &r) { jsonToArgb(v, r.member); },                           \
        [](const Json::Value &item, const char *key, auto &r) { readArgb(item, key, r.member); }

// What a style record is read into before it becomes a StyleRecord.
struct StyleFields {
    QString name;
    bool border = kParsedBorder;
    int borderSize = kParsedBorderSize;
    unsigned borderColor = kParsedColor;
    bool drawImage = kParsedDrawImage;
    unsigned fill = kParsedColor;
    QString image;
    int round = kParsedRound;
    bool leftBorder = kParsedSideBorder;
    bool rightBorder = kParsedSideBorder;
    bool topBorder = kParsedSideBorder;
    bool bottomBorder = kParsedSideBorder;
    bool repeatLeft = kParsedRepeat;
    bool repeatTop = kParsedRepeat;
    bool repeatRight = kParsedRepeat;
    bool repeatBottom = kParsedRepeat;
    bool repeatCenter = kParsedRepeat;
    // Written top, right, bottom, left; missing or non-integer items read as 0.
    int margin[kMarginItems] = {0, 0, 0, 0};
};

struct FontFields {
    QString name;
    unsigned color = kParsedColor;
    int hor = kParsedHor;
    int ver = kParsedVer;
    int x = 0;
    int y = 0;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool isHor = kParsedIsHor;
    int size = kParsedFontSize;
    QString family = defaultFontFamily();
};

const Field<StyleFields> kStyleFields[] = {
    {"name", MRV_TEXT(name, jsonToUtf8, readUtf8)},
    {"border", MRV_FLAG(border)},
    {"borderSize", MRV_NUMBER(borderSize)},
    {"borderclr", MRV_COLOUR(borderColor)},
    {"drawImg", MRV_FLAG(drawImage)},
    {"clr", MRV_COLOUR(fill)},
    {"img", MRV_TEXT(image, jsonToUtf8, readUtf8)},
    {"round", MRV_NUMBER(round)},
    {"leftBorder", MRV_FLAG(leftBorder)},
    {"rightBorder", MRV_FLAG(rightBorder)},
    {"topBorder", MRV_FLAG(topBorder)},
    {"bottomBorder", MRV_FLAG(bottomBorder)},
    {"repeatLeft", MRV_FLAG(repeatLeft)},
    {"repeatTop", MRV_FLAG(repeatTop)},
    {"repeatRight", MRV_FLAG(repeatRight)},
    {"repeatBottom", MRV_FLAG(repeatBottom)},
    {"repeatCenter", MRV_FLAG(repeatCenter)},
    {"margin",
     [](const Json::Value &v, StyleFields &r) {
         if (!v.isArray()) {
             for (int i = 0; i < kMarginItems; ++i)
                 jsonToInt(jsonAt(v, i), r.margin[i]);
             return;
         }
         // The items in order, without a lookup per index; items past the end
         // would read as null, which is 0, the default.
         int i = 0;
         for (auto it = v.begin(); i < kMarginItems && it != v.end(); ++it, ++i)
             jsonToInt(*it, r.margin[i]);
     },
     [](const Json::Value &item, const char *key, StyleFields &r) {
         if (const Json::Value *m = jsonMember(item, key)) {
             for (int i = 0; i < kMarginItems; ++i)
                 jsonToInt(jsonAt(*m, i), r.margin[i]);
         }
     }},
};

const Field<FontFields> kFontFields[] = {
    {"name", MRV_TEXT(name, jsonToUtf8, readUtf8)},
    {"clr", MRV_COLOUR(color)},
    {"hor", MRV_NUMBER(hor)},
    {"ver", MRV_NUMBER(ver)},
    {"x", MRV_NUMBER(x)},
    {"y", MRV_NUMBER(y)},
    {"bold", MRV_FLAG(bold)},
    {"underline", MRV_FLAG(underline)},
    {"italic", MRV_FLAG(italic)},
    {"isHor", MRV_FLAG(isHor)},
    {"size", MRV_NUMBER(size)},
    {"family", MRV_TEXT(family, jsonToGbk, readGbk)},
};

#undef MRV_FLAG
#undef MRV_NUMBER
#undef MRV_COLOUR
#undef MRV_TEXT

// The table's entries ordered by key, for finding a member's entry by its name.
template <class Record, std::size_t N>
struct FieldIndex {
    const Field<Record> *sorted[N];
    std::size_t lengths[N];
    explicit FieldIndex(const Field<Record> (&fields)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            sorted[i] = &fields[i];
        std::sort(std::begin(sorted), std::end(sorted),
                  [](const Field<Record> *a, const Field<Record> *b) { return std::strcmp(a->key, b->key) < 0; });
        for (std::size_t i = 0; i < N; ++i)
            lengths[i] = std::strlen(sorted[i]->key);
    }
    const Field<Record> *find(const char *key, std::size_t length) const
    {
        std::size_t lo = 0;
        std::size_t hi = N;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const int c = compareKey(sorted[mid]->key, lengths[mid], key, length);
            if (c == 0)
                return sorted[mid];
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return nullptr;
    }
    // strcmp order of a table key against a member name (names may hold NULs).
    static int compareKey(const char *table, std::size_t n, const char *key, std::size_t length)
    {
        if (n != 0 && length != 0 && table[0] != key[0])
            return static_cast<unsigned char>(table[0]) < static_cast<unsigned char>(key[0]) ? -1 : 1;
        const int c = std::memcmp(table, key, std::min(n, length));
        if (c != 0)
            return c;
        return n < length ? -1 : (n > length ? 1 : 0);
    }
};

template <class Record, std::size_t N>
void readFields(const Json::Value &item, const Field<Record> (&fields)[N], const FieldIndex<Record, N> &index,
                Record &out)
{
    if (jsonReadRecording()) {
        for (const Field<Record> &f : fields)
            f.lookup(item, f.key, out);
        return;
    }
    // One pass over the record's members; members the table does not know are
    // passed over, as the lookups never asked for them.
    if (!item.isObject())
        return;
    const auto end = item.end();
    for (auto it = item.begin(); it != end; ++it) {
        const char *keyEnd = nullptr;
        const char *key = it.memberName(&keyEnd);
        if (!key || !keyEnd)
            continue;
        if (const Field<Record> *f = index.find(key, std::size_t(keyEnd - key)))
            f->read(*it, out);
    }
}

template <class Record>
void insertFirst(QMap<QString, Record> &table, const QString &name, const Record &r)
{
    const auto at = table.lowerBound(name);
    if (at == table.end() || at.key() != name)
        table.insert(at, name, r);
}

void parseStyleRecord(const Json::Value &item)
{
    static const FieldIndex<StyleFields, std::size(kStyleFields)> index(kStyleFields);
    StyleFields in;
    readFields(item, kStyleFields, index, in);

    StyleRecord r; // valid, colorOnly and a constructed frame
    r.frame.border = in.border;
    r.frame.borderSize = in.borderSize;
    r.frame.borderColor.setRgba(in.borderColor);
    r.colorOnly = !in.drawImage;
    r.frame.fill.setRgba(in.fill);
    r.image = in.image;
    r.frame.round = in.round;
    r.frame.leftBorder = in.leftBorder;
    r.frame.rightBorder = in.rightBorder;
    r.frame.topBorder = in.topBorder;
    r.frame.bottomBorder = in.bottomBorder;
    r.repeatLeft = in.repeatLeft;
    r.repeatTop = in.repeatTop;
    r.repeatRight = in.repeatRight;
    r.repeatBottom = in.repeatBottom;
    r.repeatCenter = in.repeatCenter;
    r.marginTop = in.margin[0];
    r.marginRight = in.margin[1];
    r.marginBottom = in.margin[2];
    r.marginLeft = in.margin[3];
    if (in.name == emptyStyleName())
        r.valid = false;
    insertFirst(SkinStore::instance().styleTable(), in.name, r);
}

void parseFontRecord(const Json::Value &item)
{
    static const FieldIndex<FontFields, std::size(kFontFields)> index(kFontFields);
    FontFields in;
    readFields(item, kFontFields, index, in);

    FontRecord f; // elideMode as constructed
    f.color = QColor(QRgb(in.color)); // alpha ignored: text is opaque
    f.hor = in.hor;
    f.ver = in.ver;
    f.x = in.x;
    f.y = in.y;
    f.bold = in.bold;
    f.underline = in.underline;
    f.italic = in.italic;
    f.isHor = in.isHor;
    f.size = in.size;
    f.family = in.family;
    insertFirst(SkinStore::instance().fontTable(), in.name, f);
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
