// The skin checker: its tables derived from the controls' own loaders, and the
// diagnostics that the mrvlint executable gives for broken skins and the demo skin.
#include "controltables.h"
#include "linter.h"

#include "api/controlfactory.h"
#include "base/jsonrecorder.h"
#include "base/jsonutil.h"
#include "testutil.h"
#include "testutil_zip.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace MrvLint;
using MrvQtLib::JsonKind;

namespace {

// In milliseconds, so one run of the linter may take two minutes. It is passed explicitly because
// QProcess would otherwise stop waiting after 30 seconds.
constexpr int RunTimeoutMs = 120000;

// The outcome of one mrvlint run, filled by runLint(). The defaults describe a run that gave no
// usable result, so a test that compares the exit code fails on them.
struct Lint {
    // -1 stays when the run did not finish in time and -2 stands for a crash. Both lie outside the
    // 0, 1 and 2 that the tests expect, so neither can pass for a real answer.
    int exitCode = -1;
    // Empty both when the linter found nothing and when its output was not JSON. Tests for a clean
    // skin therefore check the exit code as well.
    QJsonArray diagnostics;
    // Standard output followed by standard error, not interleaved as they were written. Tests
    // search it for text and print it when they fail.
    QString raw;
};

// Runs the real executable as a child process and waits for it, so option parsing, output format
// and exit code are tested along with the checks. It does not fail the test by itself: callers
// must look at exitCode.
Lint runLint(const QStringList &args)
{
    // The process object is local, so the child has to be finished on each path out of the
    // function; the timeout branch kills it and waits once more for that reason.
    QProcess p;
    p.start(QStringLiteral(MRVLINT_PATH), args);
    Lint r;
    if (!p.waitForFinished(RunTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.raw = QStringLiteral("timed out");
        return r;
    }
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -2 first.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Reading drains the channel, so the bytes are kept here and used twice: for the raw text and
    // for the JSON parse.
    const QByteArray out = p.readAllStandardOutput();
    r.raw = QString::fromUtf8(out) + QString::fromUtf8(p.readAllStandardError());
    // Parses standard output alone, since any text from standard error would spoil the JSON. With
    // text output or a failed parse, each step of the chain yields an empty value and the result
    // is an empty array.
    r.diagnostics = QJsonDocument::fromJson(out).object().value(QStringLiteral("diagnostics")).toArray();
    return r;
}

// Tests for one kind among possibly several: a mask holds one bit for each kind a key was read as,
// so an equality test would fail for a key that is read in two ways.
bool hasKind(KindMask mask, JsonKind k)
{
    return (mask & kindBit(int(k))) != 0;
}

// A small, valid skin that each broken case changes one thing of.
const char kStyle[] = R"({"style": [
  {"type": 1, "name": "btn", "drawImg": false, "clr": "ff336699"},
  {"type": 1, "name": "btn.primary", "img": "images/ok.png"},
  {"type": 2, "name": "font.body", "size": 13}
]})";
// Uses "btn" in slot 0 and "font.body" in slot 4, which fit the button's style and font slots. A
// test that pairs this page with its own style.json must define both names there, or the page adds
// unknown-style diagnostics of its own.
const char kPage[] = R"({"w": 300, "h": 200, "elements": [
  {"type": "qtbutton", "name": "ok", "x": 10, "y": 10, "w": 80, "h": 30,
   "style": [["btn", 0, 0], ["font.body", 0, 4]], "attr": {"text": "OK"}}
]})";

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase() before the rest,
// and calls a slot ending in _data to fill the rows for the slot of the same name. The table and
// reader tests call the library in this process; the skin tests write files below m_tmp and hand
// them to the mrvlint executable through runLint().
class TstMrvLint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTypeHasATable();
    void knownEntries();
    void recordingChangesNoRead_data();
    void recordingChangesNoRead();
    void brokenSkins_data();
    void brokenSkins();
    void cleanSkin();
    void namedControlsAreClean();
    void commandLine_data();
    void commandLine();
    void archiveWithoutStyleAtTop();
    void archivePastLimits();
    void demoSkinIsClean_data();
    void demoSkinIsClean();
    void densityVariants_data();
    void densityVariants();

private:
    // Writes a skin directory below m_tmp and returns its path. The keys of the map are paths
    // relative to the skin, with '/' between the parts.
    QString makeSkin(const QString &name, const QMap<QString, QByteArray> &files);
    // Shared by all tests and deleted with the test object. Names below it must be distinct from
    // test to test, because files left by an earlier skin of the same name would be checked too.
    QTemporaryDir m_tmp;
};

// A failure here keeps Qt Test from running the other tests, so a bad setup is reported once and
// not by each row. The library is started for the tests that ask for control tables and JSON reads
// in this process.
void TstMrvLint::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // The path is compiled in. Checking it first gives a message with the path, where a run of a
    // file that does not exist would just leave exitCode at -1.
    QVERIFY2(QFile::exists(QStringLiteral(MRVLINT_PATH)), MRVLINT_PATH);
    startLibrary();
}

// Each skin gets two images besides the given files: ok.png, which decodes, and broken.png, which
// does not. The files of the map are written last, so a test may replace either image by naming
// it.
QString TstMrvLint::makeSkin(const QString &name, const QMap<QString, QByteArray> &files)
{
    const QString dir = m_tmp.filePath(name);
    // mkpath() creates the parents as well, so this one call makes the skin directory and its
    // image directory.
    QDir().mkpath(dir + QStringLiteral("/images"));
    // The 8x8 size is part of what the tests expect. The slice margin rows compare their sums with
    // 8 pixels, and the density rows need 16x16 for a factor of 2 and 12x12 for 1.5. Changing it
    // means changing those rows.
    QImage ok(8, 8, QImage::Format_ARGB32);
    ok.fill(Qt::red);
    ok.save(dir + QStringLiteral("/images/ok.png"));
    // The file exists and begins like a PNG, but holds no image data. The linter thus has to try
    // decoding it; a check for existence or for the extension would accept it.
    MrvTest::writeBytes(dir + QStringLiteral("/images/broken.png"), "\x89PNG but nothing after");
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString path = dir + QLatin1Char('/') + it.key();
        // A key such as "pages/other.json" lies in a directory that does not exist yet, and the
        // file could not be created without it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        MrvTest::writeBytes(path, it.value());
    }
    return dir;
}

// Walks the types that the library itself registers, so a new control is covered without a change
// here. A new control that applies no style entries has to be added to withoutSlots, or the last
// check in the loop fails for it.
void TstMrvLint::everyTypeHasATable()
{
    // Controls that apply no "style" entry: the image and the canvas, the spin box, the
    // menu bar.
    const QStringList withoutSlots{QStringLiteral("qtpicture"), QStringLiteral("picture"), QStringLiteral("image"),
                                   QStringLiteral("canvas"),    QStringLiteral("qtspinbox"), QStringLiteral("spinbox"),
                                   QStringLiteral("dnumedit"),  QStringLiteral("qtmenubar"), QStringLiteral("menubar")};
    const QStringList types = MrvQtLib::registeredControlTypes();
    // Guards the loop below: with an empty registry it would check nothing and still pass.
    QVERIFY(types.contains(QStringLiteral("qtbutton")));
    for (const QString &type : types) {
        const ControlTable &t = controlTable(type);
        QVERIFY2(t.known, qPrintable(type));
        // Registered, but never built from an element: its parent reads it.
        if (type == QLatin1String("qtscrollbar"))
            continue;
        // Every control reads the common keys through the control base.
        for (const char *key : {"name", "tooltip", "visibility", "enable", "layout", "x", "y", "w", "h", "type"})
            QVERIFY2(t.keys.count(key), qPrintable(type + QStringLiteral(": no ") + QLatin1String(key)));
        // Keys of a nested object are stored flat, joined to their parent with '/': the "type"
        // inside "layout" is "layout/type", distinct from the element's own "type".
        QVERIFY2(t.keys.count("layout/type") && t.keys.count("layout/hor"), qPrintable(type));
        if (!withoutSlots.contains(type))
            QVERIFY2(!t.slotTable.empty(), qPrintable(type + QStringLiteral(": no slots")));
    }
    // An unregistered name still gives a table, with known false, so callers test that flag and
    // need no separate lookup.
    QVERIFY(!controlTable(QStringLiteral("qtbuton")).known);
}

// Pins selected entries of the derived tables to fixed values. The tables come from running the
// loaders, so a change in how a control reads its keys or slots shows up here, before it changes
// the diagnostics tested further down.
void TstMrvLint::knownEntries()
{
    const ControlTable &button = controlTable(QStringLiteral("qtbutton"));
    // An exact comparison, unlike hasKind(): slot 0 takes a style and nothing else. Slots 0 and 3
    // are the ends of the style range and 4 and 7 the ends of the font range, so a shift by one in
    // either fails.
    QCOMPARE(button.slotTable.kinds(0), unsigned(SlotStyle));
    QCOMPARE(button.slotTable.kinds(3), unsigned(SlotStyle));
    QCOMPARE(button.slotTable.kinds(4), unsigned(SlotFont));
    QCOMPARE(button.slotTable.kinds(7), unsigned(SlotFont));
    // 8 is the first slot past the font range; a mask of 0 means that the control does not use the
    // slot.
    QVERIFY(!button.slotTable.kinds(8));
    QVERIFY(hasKind(button.keys.at("attr").kinds, JsonKind::Object));
    QVERIFY(hasKind(button.keys.at("attr/text").kinds, JsonKind::String));
    QVERIFY(hasKind(button.keys.at("attr/hasIcon").kinds, JsonKind::Bool));
    QVERIFY(hasKind(button.keys.at("attr/iconX").kinds, JsonKind::Int));
    QVERIFY(hasKind(button.keys.at("w").kinds, JsonKind::Int));
    // The layout type is read as unsigned, while "w" above is read as a signed integer. The two
    // are separate kinds in the mask, so the signed kind would not satisfy this check.
    QVERIFY(hasKind(button.keys.at("layout/type").kinds, JsonKind::UInt));
    QVERIFY(hasKind(button.keys.at("child").kinds, JsonKind::Array));
    // Icons are found by painting the probe: the hot icon only in the hover state.
    QVERIFY(button.keys.at("attr/iconPath").image);
    QVERIFY(button.keys.at("attr/hotIconPath").image);
    // A key that is read as a string is not an image by that alone; the text must stay unmarked,
    // or each caption would be looked up as a file.
    QVERIFY(!button.keys.at("attr/text").image);
    QVERIFY(!button.readsScrollBars);

    // A closed table answers 0 for slots outside the ones found, whether far above them or
    // negative, and must not index past its storage.
    QVERIFY(!button.slotTable.open);
    QVERIFY(!button.slotTable.kinds(1000) && !button.slotTable.kinds(-1));

    const ControlTable &label = controlTable(QStringLiteral("qtlabel"));
    QCOMPARE(label.slotTable.kinds(0), unsigned(SlotFont));

    // A scroll view paints any slot of 0 or more as its background and ignores the rest.
    const SlotTable &scroll = controlTable(QStringLiteral("qtscrollview")).slotTable;
    // An open table has no upper end: openFrom is the first accepted slot, and each slot from
    // there on has the same kinds. INT_MAX is tried as the largest value a slot can have, INT_MIN
    // and -1 for the side that is refused.
    QVERIFY(scroll.open);
    QCOMPARE(scroll.openFrom, 0);
    for (int slot : {0, 63, 64, 100, INT_MAX})
        QCOMPARE(scroll.kinds(slot), unsigned(SlotStyle));
    QCOMPARE(scroll.kinds(-1), 0u);
    QCOMPARE(scroll.kinds(INT_MIN), 0u);

    // A scrollable control reads its "scrollbar" children: background slot 0, thumb 10.
    const ControlTable &list = controlTable(QStringLiteral("qtlist"));
    // The scroll bar's keys and slots are kept in the table of the control that owns it, because
    // the parent reads that child. The same child under a label is an error of the skin, as a row
    // of brokenSkins_data() checks.
    QVERIFY(list.readsScrollBars);
    QCOMPARE(list.scrollBarSlots.kinds(0), unsigned(SlotStyle));
    QCOMPARE(list.scrollBarSlots.kinds(10), unsigned(SlotStyle));
    // Slots between the two used ones are not filled in: 0 and 10 are separate entries, not a
    // range from 0 to 10.
    QVERIFY(!list.scrollBarSlots.kinds(1));
    QVERIFY(hasKind(list.scrollBarKeys.at("attr/hor").kinds, JsonKind::Bool));
    QVERIFY(list.scrollBarKeys.count("w") && list.scrollBarKeys.count("h")); // each read for one orientation
    QVERIFY(list.scrollBarKeys.count("attr/thumbicon"));

    const KeyTable &page = pageKeyTable();
    QVERIFY(hasKind(page.at("w").kinds, JsonKind::Int));
    QVERIFY(hasKind(page.at("trans").kinds, JsonKind::Bool));
    QVERIFY(hasKind(page.at("elements").kinds, JsonKind::Array));
    // A page has a size but no position, so "x", which each element has, must not leak into the
    // page's table.
    QVERIFY(!page.count("x"));

    // The argument is the record's "type" in style.json: 1 for a style and 2 for a font. Each kind
    // has its own keys, which lets the linter report a "size" in a style record.
    const KeyTable &style = styleRecordTable(1);
    QVERIFY(hasKind(style.at("clr").kinds, JsonKind::Color));
    QVERIFY(hasKind(style.at("margin").kinds, JsonKind::Array));
    QVERIFY(style.at("img").image);
    QVERIFY(!style.count("size"));
    // The counterpart of the check above: a font has a size and no image, a style an image and no
    // size.
    const KeyTable &font = styleRecordTable(2);
    QVERIFY(hasKind(font.at("size").kinds, JsonKind::Int));
    QVERIFY(hasKind(font.at("family").kinds, JsonKind::String));
    QVERIFY(!font.count("img"));
}

namespace {
// Keeps what the JSON readers report, in the order reported, so a test can compare the whole
// sequence. It only listens and cannot influence what a reader returns.
class CountingRecorder : public MrvQtLib::JsonReadRecorder {
public:
    // Called for a lookup of a key in an object. The key is copied into a QString, so the list
    // stays valid whatever becomes of the pointer.
    void memberRead(const Json::Value &, const char *key, const Json::Value *, JsonKind kind) override
    {
        members << qMakePair(QString::fromUtf8(key), kind);
    }
    // Called when a value is converted to a kind, which is separate from looking up the member:
    // one read can give a member entry without a conversion.
    void valueRead(const Json::Value &, JsonKind kind) override { values << kind; }
    QVector<QPair<QString, JsonKind>> members;
    QVector<JsonKind> values;
};
} // namespace

// One JSON value per row, written as JSON source, so strings carry their own quotes. Each row is
// read by all five readers, which means that most reads meet a type they do not want.
void TstMrvLint::recordingChangesNoRead_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("int") << QByteArray("12");
    // Larger than the biggest int, 2147483647, but within unsigned, which ends at 4294967295. The
    // signed and the unsigned reader may therefore answer differently; "negative" is the opposite
    // case.
    QTest::newRow("huge") << QByteArray("3000000000");
    QTest::newRow("negative") << QByteArray("-5");
    QTest::newRow("real") << QByteArray("12.5");
    QTest::newRow("bool") << QByteArray("true");
    // Eight hexadecimal digits, so this one value is a plausible colour as well as a plain string.
    QTest::newRow("string") << QByteArray("\"ff336699\"");
    QTest::newRow("array") << QByteArray("[1]");
    QTest::newRow("object") << QByteArray("{\"a\": 1}");
    // The key is present but holds null, which is not the same as a key that is absent.
    QTest::newRow("null") << QByteArray("null");
}

// The readers give the same answers with a recorder installed, and each records one
// member read of its own kind; no wrong type throws either way.
void TstMrvLint::recordingChangesNoRead()
{
    QFETCH(QByteArray, value);
    // The value is pasted in as source text, giving for example {"k": 12}, and goes through the
    // library's own parser.
    const QByteArray text = "{\"k\": " + value + "}";
    Json::Value obj;
    QVERIFY(MrvQtLib::parseJson(text.constData(), text.constData() + text.size(), obj));
    // Calls the five readers on the same key and packs their return values and outputs into one
    // string, so that two passes compare in one step. The variables are made anew on each call
    // with unusual defaults: if each reader refused the value and left its output alone, the
    // string would be "00000 -7 7 0 default 9".
    const auto readAll = [&obj] {
        int i = -7;
        unsigned u = 7;
        bool b = false;
        QString s = QStringLiteral("default");
        unsigned c = 9;
        // The elements of a braced list are evaluated from left to right. That fixes the order of
        // the recorded reads, which the expected list below depends on; as plain function
        // arguments their order would be open.
        const bool r[] = {MrvQtLib::readInt(obj, "k", i), MrvQtLib::readUInt(obj, "k", u), MrvQtLib::readBool(obj, "k", b),
                          MrvQtLib::readUtf8(obj, "k", s), MrvQtLib::readArgb(obj, "k", c)};
        // %10 is taken as one two-digit place, so the ten arguments fill the places in ascending
        // order.
        return QStringLiteral("%1%2%3%4%5 %6 %7 %8 %9 %10")
            .arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[4]).arg(i).arg(u).arg(b).arg(s).arg(c);
    };
    // Taken before the recorder is installed, as the answer that the recorded pass has to match.
    const QString plain = readAll();
    CountingRecorder recorder;
    MrvQtLib::JsonReadRecorder *previous = MrvQtLib::setJsonReadRecorder(&recorder);
    const QString recorded = readAll();
    // Put back before the first comparison. QCOMPARE returns from the function when it fails, and
    // the library would then hold a pointer to a recorder that no longer exists.
    MrvQtLib::setJsonReadRecorder(previous);
    QCOMPARE(recorded, plain);
    // The same five entries are expected for each row: a lookup is recorded even when the value
    // has the wrong type, which is how a loader's keys can be learnt without valid input.
    const QVector<QPair<QString, JsonKind>> expected{{QStringLiteral("k"), JsonKind::Int},
                                                     {QStringLiteral("k"), JsonKind::UInt},
                                                     {QStringLiteral("k"), JsonKind::Bool},
                                                     {QStringLiteral("k"), JsonKind::String},
                                                     {QStringLiteral("k"), JsonKind::Color}};
    QCOMPARE(recorder.members, expected);
    // Each reader converts a present value once, as its own kind only: a colour is not
    // also recorded as an unsigned number (which would let a boolean pass for one).
    QVERIFY(!recorder.values.contains(JsonKind::Any));
    // Either 0 or 1, but the same for the four kinds compared here. A second entry of one kind,
    // such as an unsigned one coming from the colour reader, makes its count differ from the
    // others.
    const int converted = recorder.values.count(JsonKind::Int);
    QVERIFY(converted <= 1);
    QCOMPARE(recorder.values.count(JsonKind::UInt), converted);
    QCOMPARE(recorder.values.count(JsonKind::Bool), converted);
    QCOMPARE(recorder.values.count(JsonKind::Color), converted);
}

// Each row is a skin with one mistake and the diagnostic it must give. The message is part of the
// expected text, not all of it; line and column count from 1. Exit code 1 stands for warnings, 2
// for errors that make the check fail.
void TstMrvLint::brokenSkins_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("exitCode"); // with --strict

    const QByteArray style(kStyle);
    const auto page = [](const char *element) {
        return QByteArray("{\"elements\": [\n  ") + element + "\n]}";
    };
    // Column 23 is the closing brace and not the comma at 22: the comma becomes wrong only when
    // the brace follows.
    QTest::newRow("syntax error") << style << QByteArray("{\"elements\": [\n  {\"type\": \"qtbutton\",}\n]}")
                                  << "main.json" << 2 << 23 << "a ',' before '}' is not allowed" << 2;
    // Reported at column 12, where the string opens, since that is where the missing quote belongs
    // to; the end of the line is just where the reader gave up.
    QTest::newRow("unterminated string") << style << QByteArray("{\"elements\": [\n  {\"type\": \"qtbutton}\n]}")
                                         << "main.json" << 2 << 12 << "has no closing quote" << 2;
    // The wrong type stands between two labels, so the page still ends in an element that creates
    // a control, and the result stays a warning. Column 31 is the value of the second "type", not
    // its element.
    QTest::newRow("unknown type") << style << page(R"({"type": "label"}, {"type": "qtbuton"}, {"type": "label"})")
                                  << "main.json" << 2 << 31
                                  << "unknown element type \"qtbuton\" (did you mean \"qtbutton\"?)" << 1;
    // The same mistake in the last place costs the page its last top-level control and turns into
    // an error. It is reported at column 22, the brace that opens the element.
    QTest::newRow("last element unknown") << style << page(R"({"type": "label"}, {"type": "nothing"})")
                                          << "main.json" << 2 << 22 << "the last top-level element creates no control"
                                          << 2;
    // Column 35 is the name inside the entry: "style" starts at 24, the outer bracket is at 33 and
    // the entry's own bracket at 34.
    QTest::newRow("unknown style") << style << page(R"({"type": "qtbutton", "style": [["btn.primry", 0, 1]]})")
                                   << "main.json" << 2 << 35
                                   << "unknown style \"btn.primry\" (did you mean \"btn.primary\"?)" << 1;
    QTest::newRow("font in a style slot") << style << page(R"({"type": "qtbutton", "style": [["font.body", 0, 0]]})")
                                          << "main.json" << 2 << 35
                                          << "slot 0 of qtbutton takes a style, but \"font.body\" is a font" << 1;
    // "qtlabel" is one character shorter than "qtbutton", so the name of the same entry is at 34
    // and not 35.
    QTest::newRow("style in a font slot") << style << page(R"({"type": "qtlabel", "style": [["btn", 0, 0]]})")
                                          << "main.json" << 2 << 34
                                          << "slot 0 of qtlabel takes a font, but \"btn\" is a style" << 1;
    // Points at the third item, the slot, at column 45; the name at 35 is valid here and must not
    // be blamed.
    QTest::newRow("unused slot") << style << page(R"({"type": "qtbutton", "style": [["btn", 0, 9]]})")
                                 << "main.json" << 2 << 45 << "qtbutton does not use slot 9 (its slots: 0-7)" << 1;
    QTest::newRow("misspelt attr key") << style << page(R"({"type": "qtbutton", "attr": {"txt": "OK"}})")
                                       << "main.json" << 2 << 33
                                       << "\"attr\" of qtbutton has no key \"txt\" (did you mean \"text\"?)" << 1;
    // Missing names are reported at the value of "type" (column 12), because there is no key to
    // point at. namedControlsAreClean() holds the matching controls that do have a name.
    QTest::newRow("icon-only button without tooltip")
        << style << page(R"({"type": "qtbutton", "w": 24, "h": 24, "attr": {"iconPath": "images/ok.png"}})")
        << "main.json" << 2 << 12
        << "this qtbutton has no name a screen reader could read; an icon-only button needs a \"tooltip\"" << 1;
    QTest::newRow("line edit without hint") << style << page(R"({"type": "qtdedit", "attr": {"text": "typed"}})")
                                            << "main.json" << 2 << 12
                                            << "this qtdedit has no name a screen reader could read; give it a hint"
                                            << 1;
    QTest::newRow("unnamed switch") << style << page(R"({"type": "qtswitch", "tooltip": ""})") << "main.json" << 2
                                    << 12 << "this qtswitch has no name a screen reader could read" << 1;
    QTest::newRow("unknown focus look")
        << style << QByteArray("{\"focusStyle\": \"bnt\", \"elements\": [\n  {\"type\": \"label\"}\n]}")
        << "main.json" << 1 << 16 << "unknown style \"bnt\" (did you mean \"btn\"?)" << 1;
    QTest::newRow("wrong type") << style << page(R"({"type": "qtbutton", "w": "80"})") << "main.json" << 2 << 29
                                << "\"w\" should be an integer, not a string; the library treats it as absent" << 1;
    // 3000000000 does not fit an int, so it counts as a wrong type. The row with 2147483647 below
    // does fit, passes the type check and is caught by the smaller bound of 16777215.
    QTest::newRow("number out of range") << style << page(R"({"type": "qtbutton", "attr": {"iconX": 3000000000}})")
                                         << "main.json" << 2 << 42 << "\"iconX\" should be an integer, not 3000000000"
                                         << 1;
    // The library's limits.
    QTest::newRow("page size past the limit") << style << QByteArray(R"({"w": 100000, "elements": [{"type": "qtbutton"}]})")
                                              << "main.json" << 1 << 7
                                              << "the page size 100000 is clamped to 8192" << 1;
    QTest::newRow("number past the skin number bound")
        << style << page(R"({"type": "qtbutton", "attr": {"iconX": 2147483647}})") << "main.json" << 2 << 42
        << "the number 2147483647 is clamped to 16777215" << 1;
    // 16385 characters, one more than the limit of 16384.
    QTest::newRow("text past the length limit")
        << style << page(QByteArray(R"({"type": "qtlabel", "attr": {"text": ")" + QByteArray(16385, 'W') + "\"}}")
                             .constData())
        << "main.json" << 2 << 40 << "the text of 16385 characters is cut to 16384" << 1;
    // One child more than the limit of 4096. The first child starts at column 37 and each one with
    // its comma and space takes 20 characters, so the 4097th, the first one too many, starts at 37
    // + 20 * 4096 = 81957.
    QTest::newRow("children past the parent limit")
        << style
        << page(QByteArray(R"({"type": "qtcontainer", "child": [)" + QByteArray(R"({"type": "canvas"}, )").repeated(4096) +
                           R"({"type": "canvas"}]})")
                    .constData())
        << "main.json" << 2 << 37 + 20 * 4096 << "more than 4096 controls in one parent" << 1;
    QTest::newRow("page key of the wrong type") << style << QByteArray(R"({"trans": "yes", "elements": [{"type": "qtbutton"}]})")
                                                << "main.json" << 1 << 11 << "\"trans\" should be a boolean" << 1;
    QTest::newRow("missing image") << style << page(R"({"type": "qtbutton", "attr": {"iconPath": "images/nope.png"}})")
                                   << "main.json" << 2 << 45 << "image \"images/nope.png\" not found" << 1;
    QTest::newRow("undecodable image") << style << page(R"({"type": "qtcheckbox", "attr": {"siconPath": "images/broken.png"}})")
                                       << "main.json" << 2 << 48 << "the image \"images/broken.png\" cannot be decoded" << 1;
    // The valid button behind the number keeps the page usable, so this stays a warning; with the
    // number as the last element, the page would end in one that creates no control.
    QTest::newRow("element not an object") << style << page(R"(5, {"type": "qtbutton"})") << "main.json" << 2 << 3
                                           << "an element must be an object, not a number; it is skipped" << 1;
    QTest::newRow("element without type") << style << page(R"({"name": "x"}, {"type": "qtbutton"})") << "main.json" << 2
                                          << 3 << "the element has no \"type\"; it and its children are skipped" << 1;
    QTest::newRow("style block of the wrong type") << style << page(R"({"type": "qtbutton", "style": {"btn": 0}})")
                                                   << "main.json" << 2 << 33
                                                   << "\"style\" should be an array, not an object" << 1;
    QTest::newRow("malformed style entry") << style << page(R"({"type": "qtbutton", "style": [[1, 0, 0], "btn"]})")
                                           << "main.json" << 2 << 34 << "a style entry is [name, number, slot]" << 1;
    QTest::newRow("attr of the wrong type") << style << page(R"({"type": "qtbutton", "attr": ["text"]})")
                                            << "main.json" << 2 << 32 << "\"attr\" should be an object, not an array"
                                            << 1;
    QTest::newRow("layout of the wrong type") << style << page(R"({"type": "qtbutton", "layout": 1})")
                                              << "main.json" << 2 << 34 << "\"layout\" should be an object, not a number"
                                              << 1;
    // Column 24 is the first "w", not the second at 33: of two equal keys the later one counts, so
    // the value 10 is the one that is ignored. Duplicate styles work the other way round, as a row
    // further down shows.
    QTest::newRow("duplicate key") << style << page(R"({"type": "qtbutton", "w": 10, "w": 20})") << "main.json" << 2
                                   << 24 << "the key \"w\" is given again in this object; this value is ignored" << 1;
    QTest::newRow("page root not an object") << style << QByteArray("[1, 2]") << "main.json" << 1 << 1
                                             << "the root of a page is an array, not an object" << 2;
    // Three bytes in front of otherwise valid JSON are enough to make the page fail.
    QTest::newRow("byte-order mark") << style << QByteArray("\xef\xbb\xbf{\"elements\": [{\"type\": \"qtbutton\"}]}")
                                     << "main.json" << 1 << 1 << "starts with a UTF-8 byte-order mark" << 2;
    // A depth of 1000 is allowed, so the bracket at column 1001 is the first to be refused. The
    // input is also never closed, but the depth has to be reported before the end is reached.
    QTest::newRow("nested too deeply") << style << QByteArray(1001, '[') << "main.json" << 1 << 1001
                                       << "nested more than 1000 levels deep" << 2;
    // The document ends at column 36; the surplus brace is at 38. What comes before it has been
    // read in full, so this is a warning and not a syntax error.
    QTest::newRow("text after the document") << style << QByteArray(R"({"elements": [{"type": "qtbutton"}]} })")
                                             << "main.json" << 1 << 38 << "text after the end of the JSON document is ignored"
                                             << 1;
    QTest::newRow("negative scroll view slot") << style << page(R"({"type": "qtscrollview", "style": [["btn", 0, -1]]})")
                                               << "main.json" << 2 << 49
                                               << "qtscrollview does not use slot -1 (its slots: 0 and above)" << 1;
    QTest::newRow("scroll bar of a label") << style << page(R"({"type": "qtlabel", "child": [{"type": "qtscrollbar"}]})")
                                           << "main.json" << 2 << 42 << "qtlabel has no scroll bars to skin" << 1;
    // The slot is judged by the scroll bar table of the list, which has 0 and 10, and not by the
    // list's own slots.
    QTest::newRow("scroll bar slot") << style
                                     << page(R"({"type": "qtlist", "child": [{"type": "qtscrollbar", "style": [["btn", 0, 1]]}]})")
                                     << "main.json" << 2 << 77 << "the scroll bars of qtlist does not use slot 1" << 1;
    QTest::newRow("no elements") << style << QByteArray(R"({"w": 300})") << "main.json" << 1 << 1
                                 << "the page has no \"elements\" array" << 2;

    // The rows from here on break style.json instead. Their records still define "btn" and
    // "font.body" where they can, so that the page adds no diagnostics of its own.
    const QByteArray page0(kPage);
    QTest::newRow("duplicate style") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "drawImg": false},
  {"type": 2, "name": "font.body"},
  {"type": 1, "name": "btn", "drawImg": false, "clr": "ff000000"}
]})") << page0 << "style.json" << 4 << 23 << "the style \"btn\" is defined again; this definition is ignored" << 1;
    QTest::newRow("style image missing") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "img": "images/gone.png"}, {"type": 2, "name": "font.body"}]})")
                                         << page0 << "style.json" << 2 << 37 << "image \"images/gone.png\" not found"
                                         << 1;
    // A style draws an image unless "drawImg" is false, so a record with just a colour is
    // reported. The other rows set "drawImg" to false to stay clear of this diagnostic.
    QTest::newRow("style draws no image") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "clr": "ff336699"}, {"type": 2, "name": "font.body"}]})")
                                          << page0 << "style.json" << 2 << 3
                                          << "the style \"btn\" draws an image but names none" << 1;
    QTest::newRow("colour without alpha") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "drawImg": false, "clr": "336699"}, {"type": 2, "name": "font.body"}]})")
                                          << page0 << "style.json" << 2 << 55 << "has no alpha byte" << 1;
    // The leading '#' makes the whole value unreadable, and the colour comes out as 00000000
    // instead of the digits behind it.
    QTest::newRow("colour with #") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "drawImg": false, "clr": "#ff336699"}, {"type": 2, "name": "font.body"}]})")
                                   << page0 << "style.json" << 2 << 55 << "reads as 00000000" << 1;
    QTest::newRow("record without type") << QByteArray(R"({"style": [
  {"name": "btn", "drawImg": false}, {"type": 2, "name": "font.body"}]})")
                                         << page0 << "style.json" << 2 << 3 << "this record has no \"type\"" << 1;
    QTest::newRow("font key in a style") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "drawImg": false, "size": 12}, {"type": 2, "name": "font.body"}]})")
                                         << page0 << "style.json" << 2 << 48
                                         << "a style record does not read the key \"size\"" << 1;
    // The misspelt "styles" leaves the skin without any style list, which is an error, whereas a
    // misspelt key inside a record gives a warning.
    QTest::newRow("style.json without style") << QByteArray(R"({"styles": []})") << page0 << "style.json" << 1 << 1
                                              << "style.json has no \"style\" array; the skin does not load" << 2;
    // Misspelt keys that change security or visibility fail the check (exit 2).
    QTest::newRow("password key misspelt") << style << page(R"({"type": "qtdedit", "attr": {"ispassword": true}})")
                                           << "main.json" << 2 << 32
                                           << "\"attr\" of qtdedit has no key \"ispassword\" (did you mean \"ispassord\"?); "
                                              "the setting is ignored, so the typed text shows in clear"
                                           << 2;
    QTest::newRow("visibility as visible") << style << page(R"({"type": "qtbutton", "visible": false})") << "main.json"
                                           << 2 << 24 << "qtbutton has no key \"visible\" (did you mean \"visibility\"?)"
                                           << 2;
    QTest::newRow("enable as enabled") << style << page(R"({"type": "qtbutton", "enabled": false})") << "main.json" << 2
                                       << 24 << "qtbutton has no key \"enabled\" (did you mean \"enable\"?)" << 2;
    // Keys are compared with regard to case, so "Enable" is an unknown key, and the button stays
    // enabled.
    QTest::newRow("enable in another case") << style << page(R"({"type": "qtbutton", "Enable": false})") << "main.json"
                                            << 2 << 24 << "(did you mean \"enable\"?); the setting is ignored" << 2;
    // Lists of the wrong length, slice margins and texts in the wrong encoding warn.
    QTest::newRow("margin of three numbers") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "img": "images/ok.png", "margin": [2, 2, 2]}, {"type": 2, "name": "font.body"}]})")
                                             << page0 << "style.json" << 2 << 64
                                             << "a margin list has 4 numbers (top, right, bottom, left); this one has 3, "
                                                "so the missing ones read as 0"
                                             << 1;
    // Points at the wrong item at column 68, not at the list, which opens at 64.
    QTest::newRow("margin not a number") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "img": "images/ok.png", "margin": [2, "2", 2, 2]}, {"type": 2, "name": "font.body"}]})")
                                         << page0 << "style.json" << 2 << 68 << "a margin should be an integer, not a string"
                                         << 1;
    // The list runs top, right, bottom, left, so [2, 5, 2, 4] gives 4 + 5 = 9 across, one more
    // than the image's 8 pixels, while 2 + 2 = 4 down fits. The next row does the same for the
    // height with 6 + 6 = 12.
    QTest::newRow("slice margins wider than the image") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "img": "images/ok.png", "margin": [2, 5, 2, 4]}, {"type": 2, "name": "font.body"}]})")
                                                        << page0 << "style.json" << 2 << 64
                                                        << "the slice margins left 4 + right 5 = 9 are wider than the "
                                                           "image \"images/ok.png\" (8 pixels)"
                                                        << 1;
    QTest::newRow("slice margins taller than the image") << QByteArray(R"({"style": [
  {"type": 1, "name": "btn", "img": "images/ok.png", "margin": [6, 0, 6, 0]}, {"type": 2, "name": "font.body"}]})")
                                                         << page0 << "style.json" << 2 << 64
                                                         << "the slice margins top 6 + bottom 6 = 12 are taller" << 1;
    // Column 48 is the fourth item, the first one that does not belong there.
    QTest::newRow("style entry too long") << style << page(R"({"type": "qtbutton", "style": [["btn", 0, 0, 4]]})")
                                          << "main.json" << 2 << 48 << "this one has 4 items" << 1;
    // Two characters of three UTF-8 bytes each are six bytes, which GBK reads as three pairs: e7
    // 99, bb e5 and bd 95. That is why the expected text shows three wrong characters. The element
    // is an ordinary literal because a raw one would keep the \x escapes as text.
    QTest::newRow("UTF-8 text in a GBK skin") << style << page("{\"type\": \"qtlabel\", \"attr\": {\"text\": \"\xe7\x99\xbb\xe5\xbd\x95\"}}")
                                              << "main.json" << 2 << 40
                                              << "this text is UTF-8 (\"\xe7\x99\xbb\xe5\xbd\x95\"), but the skin reads "
                                                 "texts as GBK, so it shows as \"\xe9\x90\xa7\xe8\xaf\xb2\xe7\xb6\x8d\""
                                              << 1;
    // In the raw literal the escapes reach the JSON parser unchanged. The parser turns them into
    // UTF-8 bytes, so even a file of pure ASCII can give text that does not suit a GBK skin.
    QTest::newRow("escaped text in a GBK skin") << style << page(R"({"type": "qtbutton", "tooltip": "\u767b\u5f55"})")
                                                << "main.json" << 2 << 35 << "\\uXXXX escapes give UTF-8 too" << 1;
    // 81 begins a two-byte GBK character, but 20 cannot be its second byte.
    QTest::newRow("text not GBK") << style << page("{\"type\": \"qtlabel\", \"attr\": {\"text\": \"\x81\x20\"}}")
                                  << "main.json" << 2 << 40 << "this text is not valid GBK" << 1;
    // The four bytes are two GBK characters. Read as UTF-8, b5 cannot begin a character and c7 is
    // not followed by a continuation byte, so each becomes a replacement character, while c2 bc
    // happens to be valid. Hence the three characters expected in the message.
    QTest::newRow("GBK text in a UTF-8 skin") << QByteArray(R"({"encoding": "utf-8", "style": [
  {"type": 1, "name": "btn", "drawImg": false, "clr": "ff336699"}, {"type": 2, "name": "font.body"}]})")
                                              << page("{\"type\": \"qtlabel\", \"attr\": {\"text\": \"\xb5\xc7\xc2\xbc\"}}")
                                              << "main.json" << 2 << 40
                                              << "this text is not valid UTF-8, the encoding style.json declares; it shows "
                                                 "as \"\xef\xbf\xbd\xef\xbf\xbd\xc2\xbc\" (as GBK it reads "
                                                 "\"\xe7\x99\xbb\xe5\xbd\x95\": save the file as UTF-8)"
                                              << 1;
    // The declared encoding covers the texts in style.json too, here the family name of a font.
    QTest::newRow("GBK font family in a UTF-8 skin") << QByteArray("{\"encoding\": \"utf-8\", \"style\": [\n"
                                                                   "  {\"type\": 2, \"name\": \"font.body\", \"family\": \"\xcb\xce\xcc\xe5\"},"
                                                                   " {\"type\": 1, \"name\": \"btn\", \"drawImg\": false, \"clr\": \"ff336699\"}]}")
                                                     << page0 << "style.json" << 2 << 46 << "this text is not valid UTF-8" << 1;
    QTest::newRow("unknown encoding") << QByteArray(R"({"encoding": "latin1", "style": [
  {"type": 1, "name": "btn", "drawImg": false, "clr": "ff336699"}, {"type": 2, "name": "font.body"}]})")
                                      << page0 << "style.json" << 1 << 14
                                      << "unknown encoding \"latin1\": the skin's texts read as GBK" << 1;
    QTest::newRow("style.json syntax") << QByteArray("{\"style\": [\n  {\"type\": 1 \"name\": \"btn\"}]}") << page0
                                       << "style.json" << 2 << 14 << "expected ',' or '}' after the value of \"type\""
                                       << 2;
}

// Passes when one of the reported diagnostics has the expected file, line, column and text; others
// may be present. The exit code belongs to the whole run, so a side effect of the row that is more
// severe than its mistake still fails the test.
void TstMrvLint::brokenSkins()
{
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, page);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    QFETCH(int, exitCode);

    // The row's name serves as the directory name, which keeps the skins apart, so row names must
    // be unique after the replacement of spaces.
    const QString skin = makeSkin(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
                                  {{QStringLiteral("style.json"), style}, {QStringLiteral("main.json"), page}});
    const Lint r = runLint({QStringLiteral("--json"), QStringLiteral("--strict"), skin});
    bool found = false;
    for (const QJsonValue &v : r.diagnostics) {
        const QJsonObject d = v.toObject();
        if (d.value(QStringLiteral("file")).toString() == file && d.value(QStringLiteral("line")).toInt() == line
            && d.value(QStringLiteral("column")).toInt() == column
            && d.value(QStringLiteral("message")).toString().contains(message))
            found = true;
    }
    // The message and the raw output are filled in by one call, last. Both hold foreign text, and
    // a "%1" in one of them would otherwise be taken as a place for the next argument.
    QVERIFY2(found, qPrintable(QStringLiteral("no %1:%2:%3 \"%4\" in\n%5").arg(file).arg(line).arg(column).arg(message, r.raw)));
    QCOMPARE(r.exitCode, exitCode);
}

// The counterpart of brokenSkins(): valid skins must give no diagnostics at all, so a new check
// that is too strict fails here. It also covers the text output, which the other skin tests
// replace by JSON.
void TstMrvLint::cleanSkin()
{
    // Comments are part of what the library reads.
    const QByteArray commented = QByteArray("// the main page\n") + kPage + "\n/* the end */\n";
    // A scroll view takes its background from any slot of 0 or more, far ones too.
    const QByteArray scroll = R"({"elements": [{"type": "qtscrollview", "w": 100, "h": 30,
        "style": [["btn", 0, 100], ["btn", 0, 2147483647]]}]})";
    // Three pages and one style file with three records, which are the numbers in the summary line
    // below. A JSON file in a subdirectory counts as a page too.
    const QString skin = makeSkin(QStringLiteral("clean"), {{QStringLiteral("style.json"), QByteArray(kStyle)},
                                                            {QStringLiteral("main.json"), commented},
                                                            {QStringLiteral("pages/other.json"), QByteArray(kPage)},
                                                            {QStringLiteral("scroll.json"), scroll}});
    Lint r = runLint({QStringLiteral("--json"), QStringLiteral("--strict"), skin});
    QVERIFY2(r.exitCode == 0 && r.diagnostics.isEmpty(), qPrintable(r.raw));
    // Text output of a clean run is one summary line; a UTF-8 skin with UTF-8 texts is clean too.
    r = runLint({skin});
    // An exact comparison, and raw includes standard error, so this also shows that nothing was
    // written there.
    QCOMPARE(r.raw, QStringLiteral("3 pages, 3 records, no problems\n"));
    // The replacement matches just the opening of kStyle and adds the encoding in front of the
    // list. With one page, the summary has to use the singular "1 page".
    const QString utf8 = makeSkin(QStringLiteral("utf8"),
                                  {{QStringLiteral("style.json"), QByteArray(kStyle).replace("{\"style\"", "{\"encoding\": \"utf-8\", \"style\"")},
                                   {QStringLiteral("main.json"), QStringLiteral("{\"elements\": [{\"type\": \"qtlabel\", "
                                                                                "\"tooltip\": \"设置\", \"attr\": {\"text\": \"登录\"}}]}")
                                                                     .toUtf8()}});
    r = runLint({QStringLiteral("--strict"), utf8});
    QVERIFY2(r.exitCode == 0 && r.raw == QStringLiteral("1 page, 3 records, no problems\n"), qPrintable(r.raw));

    // Text output names the file as the skin directory joined with the page's path.
    const QString broken = makeSkin(QStringLiteral("text"), {{QStringLiteral("style.json"), QByteArray(kStyle)},
                                                             {QStringLiteral("pages/main.json"),
                                                              "{\"elements\": [\n  {\"type\": \"qtbuton\"}]}"}});
    // A page is named without ".json", relative to the skin.
    r = runLint({broken, QStringLiteral("pages/main")});
    QCOMPARE(r.exitCode, 2); // the only element creates nothing: the page fails
    QVERIFY2(r.raw.contains(broken + QStringLiteral("/pages/main.json:2:12: warning: unknown element type \"qtbuton\"")),
             qPrintable(r.raw));
    // One element gives both: the warning for its unknown type, and the error because the page's
    // last element creates no control.
    QVERIFY2(r.raw.contains(QStringLiteral("1 error, 1 warning")), qPrintable(r.raw));
    // The extension is added before the search, so the message names "nosuchpage.json".
    r = runLint({broken, QStringLiteral("nosuchpage")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.raw.contains(QStringLiteral("no page file \"nosuchpage.json\"")), qPrintable(r.raw));
}

// The clean side of the rows about controls without a name in brokenSkins_data(). The container,
// the label and the picture at the end have no name on purpose: they must not be asked for one.
void TstMrvLint::namedControlsAreClean()
{
    // Named by text, tool tip, hint or "accessibleName"; the new page keys are known.
    const QByteArray page = R"({"title": "Settings", "focusStyle": "btn", "focusMargin": 3, "tabOrder": ["b", "a"],
      "elements": [
        {"type": "qtbutton", "name": "a", "tooltip": "Close"},
        {"type": "qtbutton", "name": "b", "attr": {"text": "OK"}},
        {"type": "qtdedit", "attr": {"tip": "Search"}},
        {"type": "qttext", "tooltip": "Notes"},
        {"type": "qtswitch", "accessibleName": "Autoplay"},
        {"type": "qtslider", "tooltip": "Volume"},
        {"type": "qtcheckbox", "attr": {"text": "Remember me"}},
        {"type": "qttab", "accessibleName": "Views"},
        {"type": "qtcontainer"}, {"type": "qtlabel"}, {"type": "qtpicture"}
      ]})";
    const QString skin = makeSkin(QStringLiteral("named"), {{QStringLiteral("style.json"), QByteArray(kStyle)},
                                                            {QStringLiteral("main.json"), page}});
    const Lint r = runLint({QStringLiteral("--json"), QStringLiteral("--strict"), skin});
    QVERIFY2(r.exitCode == 0 && r.diagnostics.isEmpty(), qPrintable(r.raw));
}

// Calls that end before a skin is checked. Wrong usage gives 2, the same code as a failed check,
// and a request for information gives 0.
void TstMrvLint::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("text"); // on stdout or stderr

    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("skin")} << 2
                                    << QStringLiteral("unknown option '--frobnicate'");
    QTest::newRow("no skin") << QStringList{QStringLiteral("--strict")} << 2 << QStringLiteral("no SKIN given");
    // Pins the version and the line end, so this row has to follow a change of the version.
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QStringLiteral("mrvlint 0.1.0\n");
    QTest::newRow("tables of an unknown type") << QStringList{QStringLiteral("--tables"), QStringLiteral("nosuch")} << 2
                                               << QStringLiteral("unknown element type 'nosuch'");
    // One wrong name fails the whole call, although the first type is valid. Names on the command
    // line get the same suggestions as those in a page.
    QTest::newRow("tables of a misspelt type")
        << QStringList{QStringLiteral("--tables"), QStringLiteral("qtbutton"), QStringLiteral("qtbuton")} << 2
        << QStringLiteral("unknown element type 'qtbuton' (did you mean 'qtbutton'?)");
    // The printed form of what knownEntries() checks in the table itself: styles in 0 to 3, fonts
    // in 4 to 7.
    QTest::newRow("tables of a type") << QStringList{QStringLiteral("--tables"), QStringLiteral("qtbutton")} << 0
                                      << QStringLiteral("qtbutton\n  style slots: 0-3\n  font slots: 4-7\n");
    QTest::newRow("tables of an open slot range")
        << QStringList{QStringLiteral("--tables"), QStringLiteral("qtscrollview")} << 0
        << QStringLiteral("qtscrollview\n  style slots: 0 and above\n");
}

// No skin is created for these rows; each gives its complete arguments.
void TstMrvLint::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, text);
    const Lint r = runLint(args);
    // Checked before the text, with the output in the message, so that a crash (-2) or a timeout
    // (-1) can be told from a wrong answer.
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.raw)));
    QVERIFY2(r.raw.contains(text), qPrintable(r.raw));
}

// An archive is searched for style.json at its top level only. The message must name the nested
// file that was found, because packing the directory instead of its contents gives just this
// result.
void TstMrvLint::archiveWithoutStyleAtTop()
{
    MrvTest::ZipBuilder zip;
    zip.add("skin/style.json", kStyle);
    zip.add("main.json", kPage);
    const QString path = m_tmp.filePath(QStringLiteral("nested.zip"));
    QVERIFY(MrvTest::writeBytes(path, zip.build()));
    Lint r = runLint({QStringLiteral("--json"), path});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.raw.contains(QStringLiteral("the archive has no style.json at its top; the skin does not load (found "
                                           "skin/style.json")),
             qPrintable(r.raw));

    // The same skin with style.json at the top, written in capitals, is clean.
    MrvTest::ZipBuilder good;
    // Entry names are matched without regard to case, for the style file as well as for the page
    // below.
    good.add("STYLE.JSON", kStyle);
    good.add("Main.json", kPage);
    QImage ok(8, 8, QImage::Format_ARGB32);
    ok.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer must be open before the image is saved into it, and the format has to be named
    // because there is no file name to take it from.
    buffer.open(QIODevice::WriteOnly);
    ok.save(&buffer, "PNG");
    // kStyle names this image in "btn.primary", so leaving it out would give a diagnostic and the
    // archive would not be clean.
    good.add("images/ok.png", png);
    const QString goodPath = m_tmp.filePath(QStringLiteral("good.zip"));
    QVERIFY(MrvTest::writeBytes(goodPath, good.build()));
    r = runLint({QStringLiteral("--json"), QStringLiteral("--strict"), goodPath});
    QVERIFY2(r.exitCode == 0 && r.diagnostics.isEmpty(), qPrintable(r.raw));
}

// Entries the library drops (a wrong CRC-32, a record sharing another entry's
// data) and an image refused for its progressive scans are reported as such.
void TstMrvLint::archivePastLimits()
{
    // 201 scans are well past the limit of 100 that the message names. The check below it makes
    // sure that the helper produced a file, since an empty one would be reported for another
    // reason.
    const QByteArray jpeg = MrvTest::jpegWithScans(201);
    QVERIFY(!jpeg.isEmpty());

    MrvTest::ZipBuilder zip;
    zip.add("style.json", R"({"style": [{"type": 1, "name": "photo", "img": "images/scans.jpg"}]})");
    zip.add("main.json", R"({"elements": [{"type": "qtbutton", "style": [["photo", 0, 0]]}]})");
    zip.add("images/scans.jpg", jpeg, MrvTest::ZipStored);
    // Stored without compression, so each byte of the text is found at a known place in the
    // archive and can be changed further down. add() returns the index that entry() and
    // localOffsets use.
    const int damaged = zip.add("notes.txt", "some notes", MrvTest::ZipStored);
    const int shared = zip.add("copy1.txt", "other text", MrvTest::ZipStored);
    // This entry gets a record in the archive's directory but no local header or data, so it can
    // be pointed at those of another entry.
    zip.entry(shared).writeLocal = false;
    MrvTest::ZipLayout layout;
    // The offsets are known only after a build, so the archive is built twice: once to learn where
    // "notes.txt" lies and again with the second record pointing there.
    QByteArray bytes = zip.build(&layout);
    zip.entry(shared).localOffset = quint32(layout.localOffsets.at(damaged));
    bytes = zip.build(&layout);
    // A local header has 30 fixed bytes, followed by the name, here the 9 characters of
    // "notes.txt". The next byte is the first of the data, so "some notes" becomes "Xome notes"
    // while the recorded checksum stays. This must come after the last build, which would write
    // the correct data again.
    bytes[layout.localOffsets.at(damaged) + 30 + 9] = 'X'; // the stored data changes after its CRC-32
    const QString path = m_tmp.filePath(QStringLiteral("limits.zip"));
    QVERIFY(MrvTest::writeBytes(path, bytes));
    const Lint r = runLint({QStringLiteral("--json"), path});
    QStringList messages;
    // Collects the messages alone, as the entries are told apart by the names inside the text and
    // not by position.
    for (const QJsonValue &v : r.diagnostics)
        messages << v.toObject().value(QStringLiteral("message")).toString();
    const QString all = messages.join(QLatin1Char('\n'));
    for (const char *expected : {"the entry \"notes.txt\" is ignored: it cannot be extracted whole",
                                 "the entry \"copy1.txt\" is ignored",
                                 "the image \"images/scans.jpg\" is not decoded: it has more than 100 progressive "
                                 "JPEG scans"})
        QVERIFY2(all.contains(QLatin1String(expected)), qPrintable(all));
}

// The demo skin is checked both as a directory and packed, since the two are read in different
// ways and the packed copy could differ from the directory.
void TstMrvLint::demoSkinIsClean_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("directory") << QStringLiteral(MRV_DEMO_SKIN_DIR);
    QTest::newRow("demo.zip") << QStringLiteral(MRV_DEMO_ZIP);
}

// Strict, so a mere warning in the demo skin fails the test as well; the output then says which
// one.
void TstMrvLint::demoSkinIsClean()
{
    QFETCH(QString, skin);
    const Lint r = runLint({QStringLiteral("--strict"), skin});
    QVERIFY2(r.exitCode == 0, qPrintable(r.raw));
}

// Each case is run for a directory and for an archive, which gives ten rows. The sizes follow from
// the 8x8 ok.png that makeSkin() writes.
void TstMrvLint::densityVariants_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message"); // empty: no diagnostic
    QTest::addColumn<bool>("archive");
    for (const bool archive : {false, true}) {
        const char *in = archive ? "archive" : "directory";
        // 2 * 8 = 16 and 1.5 * 8 = 12, so these two variants fit their base image and must pass
        // without a word.
        QTest::addRow("%s: 2x", in) << "images/ok@2x.png" << QSize(16, 16) << QString() << archive;
        QTest::addRow("%s: 1.5x", in) << "images/ok@1.5x.png" << QSize(12, 12) << QString() << archive;
        // One pixel short in width, and right in height: both sides have to match the factor.
        QTest::addRow("%s: not twice the base", in)
            << "images/ok@2x.png" << QSize(15, 16)
            << "the density variant is 15x16, not 2 times its base image \"images/ok.png\" (8x8); it is not used"
            << archive;
        // makeSkin() writes no logo.png, so the variant stands alone; its size is therefore of no
        // importance.
        QTest::addRow("%s: no base", in) << "images/logo@2x.png" << QSize(16, 16)
                                         << "the density variant has no base image \"images/logo.png\"" << archive;
        // 40 is exactly 5 * 8, so the size is right and the factor remains as the one thing to
        // report.
        QTest::addRow("%s: unknown factor", in)
            << "images/ok@5x.png" << QSize(40, 40) << "the density variant factor 5 is not one the library looks for"
            << archive;
    }
}

// Adds one variant image to a skin that is otherwise clean, so whatever is reported must concern
// that image.
void TstMrvLint::densityVariants()
{
    QFETCH(QString, variant);
    QFETCH(QSize, size);
    QFETCH(QString, message);
    QFETCH(bool, archive);
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(img.save(&buffer, "PNG"));
    // The colon is removed because some file systems, such as those of Windows, do not allow it in
    // names: "archive: 2x" becomes "archive_2x".
    QString skin = makeSkin(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                                .remove(QLatin1Char(':')),
                            {{QStringLiteral("style.json"), QByteArray(kStyle)},
                             {QStringLiteral("main.json"), QByteArray(kPage)}, {variant, png}});
    // Packs the files that makeSkin() has just written, picked by name, so broken.png stays out.
    // The archive is put next to the directory, and from here on the path means the archive.
    if (archive) {
        MrvTest::ZipBuilder zip;
        for (const QString &name : {QStringLiteral("style.json"), QStringLiteral("main.json"),
                                    QStringLiteral("images/ok.png"), variant}) {
            QFile f(skin + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            zip.add(name.toUtf8(), f.readAll());
        }
        skin += QStringLiteral(".zip");
        QVERIFY(MrvTest::writeBytes(skin, zip.build()));
    }
    const Lint r = runLint({QStringLiteral("--json"), QStringLiteral("--strict"), skin});
    // A variant that fits must leave the run without diagnostics, so there is nothing to look for
    // afterwards.
    if (message.isEmpty()) {
        QVERIFY2(r.exitCode == 0 && r.diagnostics.isEmpty(), qPrintable(r.raw));
        return;
    }
    bool found = false;
    for (const QJsonValue &v : r.diagnostics) {
        const QJsonObject d = v.toObject();
        // Matched by file and text; line and column are not compared. The file is the variant
        // itself, not the page or style that uses its base image.
        found = found || (d.value(QStringLiteral("file")).toString() == variant &&
                          d.value(QStringLiteral("message")).toString().contains(message));
    }
    QVERIFY2(found, qPrintable(QStringLiteral("no \"%1\" for %2 in\n%3").arg(message, variant, r.raw)));
    // Exactly one, so the same variant is not reported twice, for instance once for its factor and
    // again for its size.
    QCOMPARE(r.diagnostics.size(), 1);
    QCOMPARE(r.exitCode, 1);
}

// Creates the application object before the tests run, which the controls and images need. The
// include below is required because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_MAIN(TstMrvLint)
#include "tst_mrvlint.moc"
