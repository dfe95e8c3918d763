// Style definitions of style.json: the two record types, their parsed defaults,
// colours, margins, the "empty" name, duplicate names and values of wrong types.
// The tables belong to the one skin store of the process: every case uses names
// of its own.
#include "base/jsonrecorder.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"
#include "testutil_zip.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace MrvQtLib;

namespace {

// Parses a style.json text and hands its "style" value to the parser.
bool parseSheet(const QByteArray &json)
{
    // Fails on unparsable text, on a root with no "style" member, or when the definition parser
    // itself refuses, so a bare QVERIFY(parseSheet(...)) covers all three stages. The end is
    // passed as a pointer, so the length comes from the array and not from a terminator.
    Json::Value root;
    if (!parseJson(json.constData(), json.constData() + json.size(), root))
        return false;
    const Json::Value *style = jsonMember(root, "style");
    if (!style)
        return false;
    return parseStyleDefinitions(*style);
}

// Returns a default-constructed record when the name is not in the table. Such a record has valid
// set to true, so a missing style cannot be told from a defined one here; pair it with hasStyle()
// where presence matters.
StyleRecord style(const char *name)
{
    return SkinStore::instance().styleTable().value(QString::fromUtf8(name));
}

// As with style(), an unknown name yields a default-constructed record. Its colour is invalid,
// whereas a parsed font without "clr" gets opaque white.
FontRecord font(const char *name)
{
    return SkinStore::instance().fontTable().value(QString::fromUtf8(name));
}

bool hasStyle(const char *name)
{
    return SkinStore::instance().styleTable().contains(QString::fromUtf8(name));
}

bool hasFont(const char *name)
{
    return SkinStore::instance().fontTable().contains(QString::fromUtf8(name));
}

// Flattens a record into one line so that two records can be compared with a single QCOMPARE,
// which prints both texts on a mismatch. secondColor, gradient and reserved are left out, so a
// difference in those goes unnoticed.
QString styleText(const StyleRecord &r)
{
    const ColorFrame &f = r.frame;
    // arg() fills the lowest-numbered marker still present, so the calls must stay in marker
    // order: borders go left, top, right, bottom, and so do the margins. A new field needs both a
    // marker and an arg() at the matching place.
    return QStringLiteral("v%1 c%2 fill%3 bc%4 b%5 bs%6 round%7 sides%8%9%10%11 img=%12 m%13,%14,%15,%16 rep%17%18%19%20%21")
        .arg(r.valid).arg(r.colorOnly).arg(f.fill.rgba(), 0, 16).arg(f.borderColor.rgba(), 0, 16).arg(f.border)
        .arg(f.borderSize).arg(f.round).arg(f.leftBorder).arg(f.topBorder).arg(f.rightBorder).arg(f.bottomBorder)
        .arg(r.image).arg(r.marginLeft).arg(r.marginTop).arg(r.marginRight).arg(r.marginBottom).arg(r.repeatLeft)
        .arg(r.repeatTop).arg(r.repeatRight).arg(r.repeatBottom).arg(r.repeatCenter);
}

// Counterpart of styleText() for fonts. The colour's validity is printed beside its value because
// an invalid QColor also reports an rgba() of ff000000, the same as opaque black.
QString fontText(const FontRecord &f)
{
    return QStringLiteral("b%1 i%2 u%3 s%4 fam=%5 clr%6/%7 x%8 y%9 h%10 hor%11 ver%12 e%13")
        .arg(f.bold).arg(f.italic).arg(f.underline).arg(f.size).arg(f.family).arg(f.color.isValid())
        .arg(f.color.rgba(), 0, 16).arg(f.x).arg(f.y).arg(f.isHor).arg(f.hor).arg(f.ver).arg(f.elideMode);
}

// Sees nothing; installed, it makes the parser look keys up one by one.
class SilentRecorder : public JsonReadRecorder {
public:
    void memberRead(const Json::Value &, const char *, const Json::Value *, JsonKind) override {}
    void valueRead(const Json::Value &, JsonKind) override {}
};

} // namespace

// QtTest runs the slots in declaration order and nothing clears the tables between them, so
// records of earlier cases are still there for later ones. namelessRecords() depends on this
// order: wrongJsonTypes() later parses a font whose name is a number, and whichever record claims
// the empty name first would keep it.
class TestStyleDefs : public QObject {
    Q_OBJECT
private slots:
    void parsedStyleDefaultsDifferFromConstructed();
    void parsedFontDefaultsDifferFromConstructed();
    void everyStyleKey();
    void everyFontKey();
    void colours_data();
    void colours();
    void firstDefinitionWins();
    void firstDefinitionWinsAcrossLoads();
    void emptyName();
    void namelessRecords();
    void itemsThatDefineNothing();
    void wrongJsonTypes();
    void memberPassReadsAsKeyLookups();
    void largeSheetAsFromOnePiece();
};

// Parses a record holding nothing but type and name, then sets its fields against those of a
// StyleRecord made in C++. The two sets of defaults differ on purpose here, so changing one must
// not silently change the other.
void TestStyleDefs::parsedStyleDefaultsDifferFromConstructed()
{
    QVERIFY(parseSheet(R"({"style": [{"type": 1, "name": "sd_defaults"}]})"));
    // Must hold before the fields mean anything: for a missing name style() would return the
    // constructed defaults instead of the parsed ones.
    QVERIFY(hasStyle("sd_defaults"));
    const StyleRecord p = style("sd_defaults");
    QCOMPARE(p.valid, true);
    QCOMPARE(p.colorOnly, false); // draws its image
    QCOMPARE(p.frame.border, false);
    QCOMPARE(p.frame.borderSize, 1);
    QCOMPARE(p.frame.borderColor.rgba(), 0xffffffffu);
    QCOMPARE(p.frame.fill.rgba(), 0xffffffffu);
    QCOMPARE(p.frame.round, 0);
    QVERIFY(p.frame.leftBorder && p.frame.topBorder && p.frame.rightBorder && p.frame.bottomBorder);
    QCOMPARE(p.image, QString());
    QCOMPARE(p.marginLeft + p.marginRight + p.marginTop + p.marginBottom, 0);
    QVERIFY(!p.repeatLeft && !p.repeatTop && !p.repeatRight && !p.repeatBottom && !p.repeatCenter);
    // Fields style.json never sets keep the constructed values.
    QCOMPARE(p.frame.secondColor.rgba(), 0xffffffffu);
    QCOMPARE(p.frame.gradient, false);
    QCOMPARE(p.frame.reserved, 0);

    // The constructed record differs from the parsed one in four fields: colorOnly is true instead
    // of false, border true instead of false, borderSize 0 instead of 1, and the border colour
    // grey instead of white. The fill is white in both.
    const StyleRecord c;
    QCOMPARE(c.valid, true);
    QCOMPARE(c.colorOnly, true);
    QCOMPARE(c.frame.border, true);
    QCOMPARE(c.frame.borderSize, 0);
    QCOMPARE(c.frame.borderColor.rgba(), 0xff808080u);
    QCOMPARE(c.frame.fill.rgba(), 0xffffffffu);
}

void TestStyleDefs::parsedFontDefaultsDifferFromConstructed()
{
    QVERIFY(parseSheet(R"({"style": [{"type": 2, "name": "sd_fontdefaults"}]})"));
    QVERIFY(hasFont("sd_fontdefaults"));
    const FontRecord f = font("sd_fontdefaults");
    QCOMPARE(f.size, 12);
    QCOMPARE(f.bold, false);
    QCOMPARE(f.italic, false);
    QCOMPARE(f.underline, false);
    // The expected name is spelt as UTF-8 bytes, so the check does not depend on the encoding the
    // compiler assumes for this source.
    QCOMPARE(f.family, QString::fromUtf8("\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91")); // 微软雅黑
    QVERIFY(f.color.isValid());
    QCOMPARE(f.color.rgba(), 0xffffffffu); // opaque white
    QCOMPARE(f.x, 0);
    QCOMPARE(f.y, 0);
    QCOMPARE(f.isHor, true);
    QCOMPARE(f.hor, 0); // left
    QCOMPARE(f.ver, 1); // vertically centred
    QCOMPARE(f.elideMode, 1);

    // Only the colour's validity and the family are compared: a font made in C++ has no colour
    // set, while the family default is shared with the parser.
    const FontRecord c;
    QVERIFY(!c.color.isValid());
    QCOMPARE(c.family, f.family);
}

// Gives each key a value other than its parsed default, so a key that is ignored shows up as a
// failure. For example, the border sides default to true and are therefore set to false, while the
// repeat flags go the other way.
void TestStyleDefs::everyStyleKey()
{
    QVERIFY(parseSheet(R"({"style": [{"type": 1, "name": "sd_all", "border": true, "borderSize": 3,
        "borderclr": "ff102030", "drawImg": false, "clr": "80405060", "img": "images/b\u00e9.png",
        "round": 6, "leftBorder": false, "rightBorder": false, "topBorder": false, "bottomBorder": false,
        "repeatLeft": true, "repeatTop": true, "repeatRight": true, "repeatBottom": true,
        "repeatCenter": true, "margin": [1, 2, 3, 4]}]})"));
    const StyleRecord r = style("sd_all");
    QCOMPARE(r.frame.border, true);
    QCOMPARE(r.frame.borderSize, 3);
    QCOMPARE(r.frame.borderColor.rgba(), 0xff102030u);
    // The key and the field have opposite senses: "drawImg": false becomes colorOnly == true.
    QCOMPARE(r.colorOnly, true);
    QCOMPARE(r.frame.fill.rgba(), 0x80405060u);
    QCOMPARE(r.image, QString::fromUtf8("images/b\xc3\xa9.png"));
    QCOMPARE(r.frame.round, 6);
    QVERIFY(!r.frame.leftBorder && !r.frame.rightBorder && !r.frame.topBorder && !r.frame.bottomBorder);
    QVERIFY(r.repeatLeft && r.repeatTop && r.repeatRight && r.repeatBottom && r.repeatCenter);
    // "margin" is written top, right, bottom, left.
    QCOMPARE(r.marginTop, 1);
    // The array [1, 2, 3, 4] runs clockwise from the top, while the record's fields are compared
    // elsewhere as left, top, right, bottom. Distinct numbers make any swapped pair visible.
    QCOMPARE(r.marginRight, 2);
    QCOMPARE(r.marginBottom, 3);
    QCOMPARE(r.marginLeft, 4);

    // Entries missing at the end of a short array stay 0: [5, 6] sets top and right only.
    QVERIFY(parseSheet(R"({"style": [{"type": 1, "name": "sd_shortmargin", "margin": [5, 6]}]})"));
    const StyleRecord s = style("sd_shortmargin");
    QCOMPARE(s.marginTop, 5);
    QCOMPARE(s.marginRight, 6);
    QCOMPARE(s.marginBottom, 0);
    QCOMPARE(s.marginLeft, 0);
}

void TestStyleDefs::everyFontKey()
{
    // The family is GBK bytes (宋体), as skins write it.
    const QByteArray sheet = QByteArray(R"({"style": [{"type": 2, "name": "sd_fontall", "clr": "00abcdef",
        "hor": 2, "ver": 0, "x": 4, "y": -5, "bold": true, "underline": true, "italic": true,
        "isHor": false, "size": 20, "family": ")") + "\xcb\xce\xcc\xe5" + R"("}]})";
    // The four family bytes are not valid UTF-8, so the sheet has to pass through the JSON parser
    // unharmed before the family can be converted.
    QVERIFY(parseSheet(sheet));
    const FontRecord f = font("sd_fontall");
    // A style would keep the 00 alpha and be fully transparent; a font takes only the lower six
    // digits and is made opaque.
    QCOMPARE(f.color.rgba(), 0xffabcdefu); // alpha ignored
    QCOMPARE(f.hor, 2);
    QCOMPARE(f.ver, 0);
    QCOMPARE(f.x, 4);
    QCOMPARE(f.y, -5);
    QVERIFY(f.bold && f.underline && f.italic);
    QCOMPARE(f.isHor, false);
    QCOMPARE(f.size, 20);
    // The four GBK bytes have become two characters, written here as their six UTF-8 bytes.
    QCOMPARE(f.family, QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93"));
    QCOMPARE(f.elideMode, 1); // never read from style.json
}

// Each row gives one JSON value and the colour it must produce as a style colour and as a font
// colour. Where the value is usable the two differ only in alpha, which is forced to ff for fonts.
void TestStyleDefs::colours_data()
{
    QTest::addColumn<QByteArray>("value"); // JSON text of "clr"
    // QtTest checks the type of each streamed value against its column, so the colours need the u
    // suffix to match uint.
    QTest::addColumn<uint>("styleArgb");
    QTest::addColumn<uint>("fontArgb");
    QTest::newRow("opaque white") << QByteArray("\"ffffffff\"") << 0xffffffffu << 0xffffffffu;
    QTest::newRow("half transparent") << QByteArray("\"80ff0000\"") << 0x80ff0000u << 0xffff0000u;
    QTest::newRow("alpha 00") << QByteArray("\"00123456\"") << 0x00123456u << 0xff123456u;
    // The text is read as a plain hex number, so the missing leading digits count as zero. A style
    // given "123456" is therefore fully transparent, not opaque.
    QTest::newRow("six digits: no alpha") << QByteArray("\"123456\"") << 0x00123456u << 0xff123456u;
    QTest::newRow("upper case") << QByteArray("\"FF00AA00\"") << 0xff00aa00u << 0xff00aa00u;
    QTest::newRow("stops at non-hex") << QByteArray("\"ff00ff00xyz\"") << 0xff00ff00u << 0xff00ff00u;
    QTest::newRow("0x prefix") << QByteArray("\"0xff0000ff\"") << 0xff0000ffu << 0xff0000ffu;
    // Text without leading hex digits reads as 0 and does not count as absent. The style becomes
    // transparent and the font opaque black, where an absent key would give white in both.
    QTest::newRow("not hex") << QByteArray("\"red\"") << 0u << 0xff000000u;
    QTest::newRow("empty") << QByteArray("\"\"") << 0u << 0xff000000u;
    QTest::newRow("more than 32 bits saturates") << QByteArray("\"1ffffffff\"") << 0xffffffffu << 0xffffffffu;
    // 4278190335 is ff0000ff in hex, so a number is taken as the ARGB value itself.
    QTest::newRow("number") << QByteArray("4278190335") << 0xff0000ffu << 0xff0000ffu;
    // From here on the value cannot serve as a colour, and both records fall back to the opaque
    // white used when the key is missing.
    QTest::newRow("negative number: absent") << QByteArray("-1") << 0xffffffffu << 0xffffffffu;
    QTest::newRow("bool: absent") << QByteArray("true") << 0xffffffffu << 0xffffffffu;
    QTest::newRow("array: absent") << QByteArray("[1]") << 0xffffffffu << 0xffffffffu;
}

// Runs once per row of colours_data(), placing the same value in a style's fill, a style's border
// colour and a font's colour.
void TestStyleDefs::colours()
{
    QFETCH(QByteArray, value);
    QFETCH(uint, styleArgb);
    QFETCH(uint, fontArgb);
    // Each row needs a name of its own, since the first definition of a name is kept and a reused
    // one would show the first row's colours. The row titles go into JSON text unescaped, so they
    // must not contain quotes or backslashes.
    const QByteArray name = "sd_colour_" + QByteArray(QTest::currentDataTag()).replace(' ', '_');
    // The value is spliced in as it stands, which is why string rows carry their own quotes and
    // the number, bool and array rows do not.
    const QByteArray sheet = "{\"style\": [{\"type\": 1, \"name\": \"" + name + "\", \"clr\": " + value +
                             ", \"borderclr\": " + value + "}, {\"type\": 2, \"name\": \"" + name +
                             "\", \"clr\": " + value + "}]}";
    QVERIFY(parseSheet(sheet));
    QVERIFY(hasStyle(name.constData()) && hasFont(name.constData()));
    QCOMPARE(style(name.constData()).frame.fill.rgba(), styleArgb);
    QCOMPARE(style(name.constData()).frame.borderColor.rgba(), styleArgb);
    QCOMPARE(font(name.constData()).color.rgba(), fontArgb);
}

void TestStyleDefs::firstDefinitionWins()
{
    QVERIFY(parseSheet(R"({"style": [
        {"type": 1, "name": "sd_btn", "clr": "ff0000ff"},
        {"type": 1, "name": "sd_btn", "clr": "ffff0000", "round": 4},
        {"type": 2, "name": "sd_btn", "size": 9},
        {"type": 2, "name": "sd_btn", "size": 30}]})"));
    QCOMPARE(style("sd_btn").frame.fill.rgba(), 0xff0000ffu);
    // The later definition is dropped as a whole and not merged: its "round": 4 does not fill in
    // the key the first one left out.
    QCOMPARE(style("sd_btn").frame.round, 0);
    QCOMPARE(font("sd_btn").size, 9); // style and font tables are separate
    StyleRecord r;
    // Checks that findStyle() gives the same winner as reading the table directly.
    QVERIFY(SkinStore::instance().findStyle(QStringLiteral("sd_btn"), r));
    QCOMPARE(r.frame.fill.rgba(), 0xff0000ffu);
}

void TestStyleDefs::firstDefinitionWinsAcrossLoads()
{
    // Two skin directories, loaded one after the other, both defining the same name.
    QTemporaryDir one;
    QTemporaryDir two;
    QVERIFY(MrvTest::writeBytes(one.filePath(QStringLiteral("style.json")),
                                R"({"style": [{"type": 1, "name": "sd_across", "clr": "ff111111"},
                                              {"type": 2, "name": "sd_across", "size": 11}]})"));
    QVERIFY(MrvTest::writeBytes(two.filePath(QStringLiteral("style.json")),
                                R"({"style": [{"type": 1, "name": "sd_across", "clr": "ff222222"},
                                              {"type": 2, "name": "sd_across", "size": 22},
                                              {"type": 1, "name": "sd_second_only"}]})"));
    // The load order decides the outcome: the first directory's colour ff111111 and size 11 must
    // survive the second load.
    QVERIFY(SkinStore::instance().loadSkinDirectory(one.path()));
    QVERIFY(SkinStore::instance().loadSkinDirectory(two.path()));
    QCOMPARE(style("sd_across").frame.fill.rgba(), 0xff111111u);
    QCOMPARE(font("sd_across").size, 11);
    QVERIFY(hasStyle("sd_second_only")); // new names are added
}

// Only the whole name "empty" makes a style invalid; a name that merely begins with those letters
// gives an ordinary style.
void TestStyleDefs::emptyName()
{
    QVERIFY(parseSheet(R"({"style": [{"type": 1, "name": "empty", "clr": "ff00ff00"},
                                      {"type": 1, "name": "emptyish_sd", "clr": "ff00ff00"},
                                      {"type": 1, "name": "Empty_sd"}]})"));
    // The record is still stored under its name. Callers therefore have to look at valid, as
    // presence in the table does not mean there is something to paint.
    QVERIFY(hasStyle("empty"));
    QCOMPARE(style("empty").valid, false); // paints nothing
    QCOMPARE(style("emptyish_sd").valid, true);
    QCOMPARE(style("Empty_sd").valid, true);
}

// A record without "name" is stored under the empty string, where the first-definition rule
// applies as for other names: round 5 beats 9, and size 15 beats 16.
void TestStyleDefs::namelessRecords()
{
    QVERIFY(parseSheet(R"({"style": [{"type": 1, "round": 5}, {"type": 1, "round": 9},
                                      {"type": 2, "size": 15}, {"type": 2, "size": 16}]})"));
    QVERIFY(hasStyle(""));
    QCOMPARE(style("").frame.round, 5);
    QCOMPARE(font("").size, 15);
}

// Mixes unusable items with usable ones in a single array. An item that is skipped must neither
// fail the parse nor stop it, which the last record, "sd_after", proves.
void TestStyleDefs::itemsThatDefineNothing()
{
    QVERIFY(parseSheet(R"({"style": [
        {"name": "sd_notype"},
        {"type": 3, "name": "sd_type3"},
        {"type": "1", "name": "sd_typestring"},
        {"type": null, "name": "sd_typenull"},
        {"type": 1e40, "name": "sd_typehuge"},
        {"type": 1.0, "name": "sd_typedouble"},
        {"type": true, "name": "sd_typebool"},
        42, "text", [1, 2], null,
        {"type": 1, "name": "sd_after"}]})"));
    QVERIFY(!hasStyle("sd_notype") && !hasFont("sd_notype"));
    QVERIFY(!hasStyle("sd_type3") && !hasFont("sd_type3"));
    QVERIFY(!hasStyle("sd_typestring"));
    QVERIFY(!hasStyle("sd_typenull"));
    // 1e40 does not fit an int, so the item has no usable type and is passed over.
    QVERIFY(!hasStyle("sd_typehuge"));
    QVERIFY(hasStyle("sd_typedouble")); // JsonCpp converts 1.0 to 1
    QVERIFY(hasStyle("sd_typebool"));   // and true to 1
    QVERIFY(hasStyle("sd_after"));

    // A "style" value that is not an array defines nothing and still succeeds.
    const int before = SkinStore::instance().styleTable().size();
    QVERIFY(parseSheet(R"({"style": {"type": 1, "name": "sd_object"}})"));
    QVERIFY(parseSheet(R"({"style": "nothing"})"));
    // Calls the parser directly with a bare number, without the JSON text and member lookup that
    // parseSheet() puts in front of it.
    QVERIFY(parseStyleDefinitions(Json::Value(7)));
    QCOMPARE(SkinStore::instance().styleTable().size(), before);
}

void TestStyleDefs::wrongJsonTypes()
{
    // Values of the wrong type behave as absent keys; conversions JsonCpp makes
    // without throwing (1 -> true, 2.0 -> 2, null -> false) are kept.
    QVERIFY(parseSheet(R"({"style": [
        {"type": 1, "name": "sd_wrong", "border": "yes", "borderSize": "big", "borderclr": {},
         "drawImg": [], "clr": true, "img": 5, "round": 1e20, "leftBorder": {}, "rightBorder": "no",
         "topBorder": null, "bottomBorder": [false], "repeatCenter": "true", "margin": "1,2,3,4"},
        {"type": 1, "name": "sd_converted", "border": 1, "borderSize": 2.0, "drawImg": 0,
         "repeatCenter": 1, "margin": [1, "x", null, 4.0, 99]},
        {"type": 1, "name": "sd_hugemargin", "margin": [1e30, -1e30, 3000000000, {}]},
        {"type": 2, "name": "sd_wrongfont", "size": "big", "bold": "true", "family": 5, "hor": 1e30,
         "clr": [], "x": "3", "isHor": {}, "ver": -4294967296}],
        "name": [1]})"));
    // Each expected value below is the parsed default of its key, apart from topBorder. A
    // constructed record would not do as the reference, since its border and borderSize differ.
    const StyleRecord w = style("sd_wrong");
    QCOMPARE(w.frame.border, false);
    QCOMPARE(w.frame.borderSize, 1);
    QCOMPARE(w.frame.borderColor.rgba(), 0xffffffffu);
    QCOMPARE(w.colorOnly, false);
    QCOMPARE(w.frame.fill.rgba(), 0xffffffffu);
    // The number 5 is not turned into the text "5" for an image path.
    QCOMPARE(w.image, QString());
    // 1e20 is beyond the range of int, so the key counts as absent.
    QCOMPARE(w.frame.round, 0);
    QVERIFY(w.frame.leftBorder && w.frame.rightBorder && w.frame.bottomBorder);
    QCOMPARE(w.frame.topBorder, false); // null reads as false
    QCOMPARE(w.repeatCenter, false);
    QCOMPARE(w.marginTop + w.marginRight + w.marginBottom + w.marginLeft, 0);

    const StyleRecord c = style("sd_converted");
    QCOMPARE(c.frame.border, true);
    QCOMPARE(c.frame.borderSize, 2);
    QCOMPARE(c.colorOnly, true);
    QCOMPARE(c.repeatCenter, true);
    // [1, "x", null, 4.0, 99] gives top 1, right 0, bottom 0 and left 4: an unusable entry becomes
    // 0 without shifting those after it, and the fifth is ignored.
    QCOMPARE(c.marginTop, 1);
    QCOMPARE(c.marginRight, 0);
    QCOMPARE(c.marginBottom, 0);
    QCOMPARE(c.marginLeft, 4);

    // Out-of-range entries become 0 and are not clamped. 3000000000 is the closest case, as it
    // would fit an unsigned 32-bit integer but exceeds the int maximum of 2147483647.
    const StyleRecord h = style("sd_hugemargin");
    QCOMPARE(h.marginTop + h.marginRight + h.marginBottom + h.marginLeft, 0);

    const FontRecord f = font("sd_wrongfont");
    QCOMPARE(f.size, 12);
    QCOMPARE(f.bold, false);
    QCOMPARE(f.family, defaultFontFamily());
    QCOMPARE(f.hor, 0);
    QCOMPARE(f.color.rgba(), 0xffffffffu);
    QCOMPARE(f.x, 0);
    QCOMPARE(f.isHor, true);
    // -4294967296 is minus 2 to the power 32, whose low 32 bits are all zero. Cutting it down to
    // an int would give 0, so the default of 1 shows that it was rejected.
    QCOMPARE(f.ver, 1);

    // A name of the wrong type files the record under the empty name's rules.
    QVERIFY(parseSheet(R"({"style": [{"type": 2, "name": 12, "size": 40}]})"));
    // JsonCpp's own string conversion would turn the number into "12"; the font must not appear
    // under that name.
    QVERIFY(!hasFont("12"));
}


// The normal load walks each record's members once; with a read recorder installed
// (mrvlint) it asks for every key instead. Both read the same records, whatever the
// members hold.
namespace {
// Records of both types with keys of every JSON type, names prefixed NAME_.
const QByteArray &mixedRecords()
{
    // Holds the bare list of records, without the enclosing array, so callers can wrap and join
    // it. NAME_ must be replaced before parsing to give each use its own names. "margins",
    // "sizes", "unknown" and the empty key are there to be ignored, the first two because they
    // resemble real keys. It is static because a reference to it is returned.
    static const QByteArray records = R"(
        {"type": 1, "name": "NAME_a", "border": true, "borderSize": 3, "borderclr": "ff102030", "drawImg": false,
         "clr": 4278190335, "img": "images/x.png", "round": 4, "leftBorder": false, "rightBorder": 0,
         "topBorder": null, "bottomBorder": true, "repeatLeft": 1, "repeatTop": true, "repeatRight": 2.0,
         "repeatBottom": false, "repeatCenter": true, "margin": [1, 2, 3, 4], "unknown": 5, "": 1},
        {"type": 1, "name": "NAME_b", "border": "yes", "borderSize": "big", "borderclr": {}, "drawImg": [],
         "clr": true, "img": 5, "round": 1e20, "margin": [1, "x", null, 4.0, 99], "margins": [9, 9, 9, 9]},
        {"type": 1, "name": "NAME_c"},
        {"type": 2, "name": "NAME_f", "clr": "ff00ff00", "hor": 2, "ver": 0, "x": 3, "y": -2, "bold": true,
         "underline": 1, "italic": null, "isHor": false, "size": 17, "family": "\u00ce\u00a2"},
        {"type": 2, "name": "NAME_g", "size": "big", "bold": "true", "family": 5, "hor": 1e30, "clr": [],
         "x": "3", "isHor": {}, "ver": -4294967296, "sizes": 4},
        {"type": 2, "name": "NAME_h"})";
    return records;
}
} // namespace

// Parses the same records twice under different prefixes, first without and then with a recorder,
// and compares the results pairwise. Sharing names would defeat the test: the second parse would
// be dropped as duplicates and each record compared with itself.
void TestStyleDefs::memberPassReadsAsKeyLookups()
{
    const QByteArray &records = mixedRecords();
    QByteArray plain = records;
    plain.replace("NAME_", "mp_plain_");
    QByteArray recorded = records;
    recorded.replace("NAME_", "mp_recorded_");
    QVERIFY(parseSheet("{\"style\": [" + plain + "]}"));
    SilentRecorder recorder;
    JsonReadRecorder *previous = setJsonReadRecorder(&recorder);
    // Without an active recorder both parses would take the same path and the comparison would
    // show nothing.
    QVERIFY(jsonReadRecording());
    // The result is kept and checked only after the previous recorder is back, because a failing
    // QVERIFY leaves the function at once and the recorder is a local object.
    const bool parsed = parseSheet("{\"style\": [" + recorded + "]}");
    setJsonReadRecorder(previous);
    QVERIFY(parsed);
    for (const char *n : {"a", "b", "c"}) {
        const QByteArray p = QByteArray("mp_plain_") + n;
        const QByteArray r = QByteArray("mp_recorded_") + n;
        // Two missing names would both give default-constructed records and compare as equal, so
        // presence is checked first.
        QVERIFY2(hasStyle(p.constData()) && hasStyle(r.constData()), n);
        QCOMPARE(styleText(style(p.constData())), styleText(style(r.constData())));
    }
    for (const char *n : {"f", "g", "h"}) {
        const QByteArray p = QByteArray("mp_plain_") + n;
        const QByteArray r = QByteArray("mp_recorded_") + n;
        QVERIFY2(hasFont(p.constData()) && hasFont(r.constData()), n);
        QCOMPARE(fontText(font(p.constData())), fontText(font(r.constData())));
    }
    // The values themselves, for the first records.
    QCOMPARE(style("mp_plain_a").frame.borderColor.rgba(), 0xff102030u);
    QCOMPARE(style("mp_plain_a").marginLeft, 4);
    QCOMPARE(font("mp_plain_f").size, 17);
}

// A style.json large enough to be parsed on worker threads (comments and brackets
// inside strings between its records) gives the records a one-piece parse gives;
// the same sheet with a broken last record is refused whole.
void TestStyleDefs::largeSheetAsFromOnePiece()
{
    constexpr int kCopies = 60; // about 70 KiB
    QByteArray split = "{\"style\": [\n";
    QByteArray whole = split;
    for (int i = 0; i < kCopies; ++i) {
        QByteArray block = mixedRecords();
        // Adds the copy number behind the placeholder, so copy 7 of record a ends up as
        // "ls_split_7_a" in one sheet and "ls_one_7_a" in the other.
        block.replace("NAME_", "NAME_" + QByteArray::number(i) + "_");
        QByteArray a = block, b = block;
        a.replace("NAME_", "ls_split_");
        b.replace("NAME_", "ls_one_");
        // Goes between two copies: a comment with a closing bracket, a brace and a lone quote,
        // then a record whose name holds the same characters plus a comment opener. Counting
        // brackets or quotes without regard to strings and comments would cut the sheet in the
        // wrong place. The last copy gets no comma, which keeps the array valid.
        const QByteArray between = i + 1 < kCopies ? ", /* ] } \" */ {\"type\": 1, \"name\": \"x]}\\\"//\"},\n" : "\n";
        split += a + between;
        whole += b + between;
    }
    // A further member with an array of its own follows "style", so the end of the style array is
    // not the end of the sheet.
    split += "], \"more\": [1, 2]}\n";
    whole += "], \"more\": [1, 2]}\n";
    // Guards the premise of the test: if the records or kCopies are cut down to 64 KiB or less,
    // this fails instead of the case quietly testing a small sheet.
    QVERIFY(split.size() > 64 * 1024);

    QTemporaryDir dir;
    QVERIFY(MrvTest::writeBytes(dir.filePath(QStringLiteral("style.json")), split));
    // One sheet goes in as a file through the skin store and the other as text through
    // parseSheet(), so the two ways of parsing meet only in the tables.
    QVERIFY(SkinStore::instance().loadSkinDirectory(dir.path()));
    QVERIFY(parseSheet(whole));
    for (int i = 0; i < kCopies; ++i) {
        for (const char *n : {"a", "b", "c", "f", "g", "h"}) {
            const QByteArray suffix = QByteArray::number(i) + "_" + n;
            const QByteArray p = "ls_split_" + suffix, o = "ls_one_" + suffix;
            // Relies on the suffixes in mixedRecords(): styles use a to c, fonts f to h. A new
            // record there needs a letter on the right side of f and a place in this list.
            const bool isFont = *n >= 'f';
            QVERIFY2(isFont ? hasFont(p.constData()) : hasStyle(p.constData()), p.constData());
            if (isFont)
                QCOMPARE(fontText(font(p.constData())), fontText(font(o.constData())));
            else
                QCOMPARE(styleText(style(p.constData())), styleText(style(o.constData())));
        }
    }
    // The name as decoded: the escaped quote in the JSON text has become a plain one, and the
    // brackets and slashes are kept.
    QVERIFY(hasStyle("x]}\"//"));

    QByteArray broken = split;
    // Fresh names are needed here, because those of the good sheet are already in the table and
    // would hide whether anything was added.
    broken.replace("ls_split_", "ls_broken_");
    // Finds the start of the last font record, "ls_broken_59_h", and turns its opening brace into
    // a bracket. All records before it remain well formed.
    broken.replace(broken.lastIndexOf("{\"type\": 2, \"name\": \"ls_broken_"), 1, "[");
    QTemporaryDir other;
    QVERIFY(MrvTest::writeBytes(other.filePath(QStringLiteral("style.json")), broken));
    QVERIFY(!SkinStore::instance().loadSkinDirectory(other.path()));
    // The first record of the first copy is valid by itself, yet it must be absent: an error at
    // the far end of the sheet has to keep earlier records out of the tables too.
    QVERIFY(!hasStyle("ls_broken_0_a"));
}

// Supplies main(), which runs the slots of the class. The moc output is included below because a
// Q_OBJECT class declared in a .cpp file needs it in the same translation unit.
QTEST_MAIN(TestStyleDefs)
#include "tst_styledefs.moc"
