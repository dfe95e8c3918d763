// The "style" array of style.json: named style records (type 1) and font records
// (type 2). The first definition of a name wins, across loads as well.
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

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
// The most records the tables make room for ahead of a load; past it they grow as
// records come (a style array of more items than a skin could want stays cheap).
constexpr Json::ArrayIndex kMaxReservedRecords = 1 << 16;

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

// Every key the two record types read, "type" included, each once: a record's
// members are walked once, and each member found is kept in its key's slot for the
// conversions of whichever record type "type" names.
class RecordKeys {
public:
    static_assert(1 + std::size(kStyleFields) + std::size(kFontFields) <= std::size_t(JsonKeyTable::kMaxKeys),
                  "every key needs a place in the table");

    RecordKeys()
    {
        m_typeSlot = m_table.add("type");
        for (std::size_t i = 0; i < std::size(kStyleFields); ++i)
            m_styleSlots[i] = m_table.add(kStyleFields[i].key);
        for (std::size_t i = 0; i < std::size(kFontFields); ++i)
            m_fontSlots[i] = m_table.add(kFontFields[i].key);
    }

    const JsonKeyTable &table() const { return m_table; }
    int typeSlot() const { return m_typeSlot; }
    const int *slotsOf(const Field<StyleFields> *) const { return m_styleSlots; }
    const int *slotsOf(const Field<FontFields> *) const { return m_fontSlots; }

private:
    JsonKeyTable m_table;
    int m_typeSlot = 0;
    int m_styleSlots[std::size(kStyleFields)] = {};
    int m_fontSlots[std::size(kFontFields)] = {};
};

const RecordKeys &recordKeys()
{
    static const RecordKeys keys;
    return keys;
}

// The record's fields from its collected members, or, with none given (a read
// recorder is installed), by looking every key up as the recorder must see it.
template <class Record, std::size_t N>
void readFields(const Json::Value &item, const Field<Record> (&fields)[N], const JsonMembers *members,
                Record &out)
{
    if (!members) {
        for (const Field<Record> &f : fields)
            f.lookup(item, f.key, out);
        return;
    }
    const int *slotOf = recordKeys().slotsOf(fields);
    for (std::size_t i = 0; i < N; ++i) {
        if (const Json::Value *v = members->found(slotOf[i]))
            fields[i].read(*v, out);
    }
}

// One lookup: the slot is made when the name is new, and only then filled.
template <class Record>
void insertFirst(QHash<QString, Record> &table, const QString &name, Record &&r)
{
    const auto before = table.size();
    Record &slot = table[name];
    if (table.size() != before)
        slot = std::move(r);
}

void parseStyleRecord(const Json::Value &item, const JsonMembers *members)
{
    StyleFields in;
    readFields(item, kStyleFields, members, in);

    StyleRecord r; // valid, colorOnly and a constructed frame
    r.frame.border = in.border;
    r.frame.borderSize = in.borderSize;
    r.frame.borderColor.setRgba(in.borderColor);
    r.colorOnly = !in.drawImage;
    r.frame.fill.setRgba(in.fill);
    r.image = std::move(in.image);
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
    insertFirst(SkinStore::instance().styleTable(), in.name, std::move(r));
}

void parseFontRecord(const Json::Value &item, const JsonMembers *members)
{
    FontFields in;
    readFields(item, kFontFields, members, in);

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
    f.family = std::move(in.family);
    insertFirst(SkinStore::instance().fontTable(), in.name, std::move(f));
}

void parseRecord(const Json::Value &item, const JsonMembers *members)
{
    int type = 0;
    if (members) {
        const Json::Value *t = members->found(recordKeys().typeSlot());
        if (!t || !jsonToInt(*t, type))
            return;
    } else if (!readInt(item, "type", type)) {
        return;
    }
    if (type == kStyleRecordType)
        parseStyleRecord(item, members);
    else if (type == kFontRecordType)
        parseFontRecord(item, members);
}

} // namespace

// The records in order. Array items are visited through the array's own order
// (no lookup per index); items that are not objects define nothing, as their
// "type" cannot be read.
bool parseStyleDefinitions(const Json::Value &styleArray)
{
    // Room for every item in either table, made once instead of growing (and
    // rehashing) the tables step by step; only a hint, so bounded.
    if (styleArray.isArray() && styleArray.size() > 0) {
        const int items = int(std::min<Json::ArrayIndex>(styleArray.size(), kMaxReservedRecords));
        SkinStore &store = SkinStore::instance();
        if (store.styleTable().capacity() < store.styleTable().size() + items)
            store.styleTable().reserve(store.styleTable().size() + items);
        if (store.fontTable().capacity() < store.fontTable().size() + items)
            store.fontTable().reserve(store.fontTable().size() + items);
    }
    const bool recording = jsonReadRecording();
    const JsonKeyTable &keys = recordKeys().table();
    forEachItem(styleArray, [recording, &keys](const Json::Value &item) {
        if (recording) {
            // The recorder sees the reads made item by item and key by key.
            parseRecord(item, nullptr);
            return;
        }
        if (!item.isObject())
            return;
        const JsonMembers members(item, keys);
        parseRecord(item, &members);
    });
    return true;
}

} // namespace MrvQtLib
