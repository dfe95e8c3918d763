/*
 * Checks parseJsonSplit, which may parse the items of the root's "elements" array in pieces,
 * against parseJson on the same text. Every text goes through both, and they must agree on
 * accepting it and, if they do accept it, on the resulting tree. The texts are hand-written edge
 * cases, random edits of one sample page and a page of a thousand items. Whether the parse really
 * was split is checked apart from the result, because it may decline to split and still answer
 * correctly. That check depends on the number of cores.
 */
#include "base/jsonsplit.h"
#include "base/jsonutil.h"

#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

using namespace MrvQtLib;

// The split parse must give exactly what the whole-text parse gives: the same
// accept or reject, and an equal tree.
class TestJsonSplit : public QObject {
    Q_OBJECT
private slots:
    void sameAnswerAsWholeParse_data();
    void sameAnswerAsWholeParse();
    void mutatedPagesSameAnswer();
    void largePageOnWorkers();
};

namespace {

// Sets both size minimums to zero, so that even texts of a few bytes are split. With the defaults,
// the small cases might never reach the code under test.
JsonSplitOptions always()
{
    JsonSplitOptions o;
    o.minBytes = 0;
    o.minRunBytes = 0;
    return o;
}

// On a single core no split is expected, so tests of the split flag have to ask this first.
bool canSplit()
{
    return QThread::idealThreadCount() > 1;
}

// Compares the split parse of `text` with parseJson; returns whether it split.
bool compareWithWhole(const QByteArray &text, const JsonSplitOptions &options)
{
    const char *b = text.constData();
    const char *e = b + text.size();
    Json::Value whole;
    const bool wholeOk = parseJson(b, e, whole);
    Json::Value splitRoot;
    bool split = false;
    const bool splitOk = parseJsonSplit(b, e, splitRoot, "elements", options, &split);
    // Two rejections count as agreement, and the trees are then not compared, since a failed parse
    // promises nothing about its root.
    if (wholeOk != splitOk) {
        qWarning("accept differs (whole %d, split %d) for: %s", wholeOk, splitOk, text.left(300).constData());
        return false;
    }
    if (wholeOk && !(whole == splitRoot)) {
        qWarning("trees differ for: %s", text.left(300).constData());
        return false;
    }
    return true;
}

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + "1" + QByteArray(depth, ']');
}

// Gathers what could mislead a scan for item boundaries: brackets, an escaped quote and comment
// marks inside strings, comments between items, a nested array, a repeated key and both kinds of
// line ending. The byte \xc3 begins a UTF-8 sequence that the closing quote cuts short.
const char kPage[] = "// a page\n{\"w\": 400, /* size */ \"h\": 300,\n"
                     " \"elements\": [ /* first */\n"
                     "  {\"type\": \"qtbutton\", \"name\": \"a{[\\\"]}\", \"attr\": {\"text\": \"//x /*y*/\"}},\r\n"
                     "  // between\n"
                     "  {\"type\": \"qtlabel\", \"x\": -1.5e2, \"child\": [{\"type\": \"qtlabel\", \"v\": [true, false, null]}]}"
                     " /* after */ ,\n"
                     "  {\"type\": \"qtcontainer\", \"k\": \"\xe4\xb8\xad\xc3\", \"k\": 2}\n"
                     " ], \"title\": \"t\"}\n";

} // namespace

void TestJsonSplit::sameAnswerAsWholeParse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("splits"); // parsed in pieces (on a machine of more than one core)
    QTest::newRow("page with comments, escapes, raw bytes") << QByteArray(kPage) << true;
    QTest::newRow("text after the root")
        << QByteArray("{\"elements\": [{\"a\": 1}, {\"b\": 2}]} trailing ] } garbage") << true;
    QTest::newRow("comment between colon and array")
        << QByteArray("{\"elements\": /*c*/ [{\"a\": 1}, {\"b\": 2}]}") << true;
    // Only the array directly in the root is split. The same key inside another object or inside
    // an item must not be taken for it.
    QTest::newRow("same key deeper down")
        << QByteArray("{\"x\": {\"elements\": [1]}, \"elements\": [{\"elements\": []}, {}]}") << true;
    // The whole parse keeps the last value of a repeated key, so splitting at the first array
    // would give the wrong tree.
    QTest::newRow("key twice: the last counts")
        << QByteArray("{\"elements\": [{\"a\": 1}], \"elements\": [{\"b\": 2}, {}]}") << false;
    QTest::newRow("key spelt with an escape")
        << QByteArray("{\"elements\": [{\"a\": 1}], \"\\u0065lements\": [{\"b\": 2}]}") << false;
    QTest::newRow("comment before the colon") << QByteArray("{\"elements\" /*c*/ : [{\"a\": 1}]}") << false;
    QTest::newRow("item not an object") << QByteArray("{\"elements\": [{\"a\": 1}, 2]}") << false;
    QTest::newRow("empty array") << QByteArray("{\"elements\": []}") << false;
    QTest::newRow("array of only a comment") << QByteArray("{\"elements\": [ /*c*/ ]}") << false;
    // The broken texts from here to the root cut short must all report no split, whether the error
    // lies between items, inside one or outside the array.
    QTest::newRow("trailing comma") << QByteArray("{\"elements\": [{}, {},]}") << false;
    QTest::newRow("missing comma") << QByteArray("{\"elements\": [{} {}]}") << false;
    QTest::newRow("two commas") << QByteArray("{\"elements\": [{}, , {}]}") << false;
    QTest::newRow("bad value in an item") << QByteArray("{\"elements\": [{\"a\": ]}, {}]}") << false;
    QTest::newRow("bad token in an item") << QByteArray("{\"elements\": [{\"a\": 1}, {\"b\": tru}]}") << false;
    QTest::newRow("comment left open in an item") << QByteArray("{\"elements\": [{\"a\": 1 /* }, {}]}") << false;
    QTest::newRow("slash alone") << QByteArray("{\"elements\": [{\"a\": 1 / 2}, {}]}") << false;
    QTest::newRow("bad text outside the array") << QByteArray("{\"w\": 1 2, \"elements\": [{}, {}]}") << false;
    QTest::newRow("root cut short") << QByteArray("{\"elements\": [{}, {}], \"w\": ") << false;
    QTest::newRow("root an array") << QByteArray("[{\"elements\": [{}, {}]}]") << false;
    QTest::newRow("deep but within the reader's limit")
        << QByteArray("{\"elements\": [{\"a\": " + nested(300) + "}, {}]}") << false;
    // An item parsed alone lacks the two levels around it, the root object and the array. Here it
    // has 1 + 998 = 999 levels by itself but 1001 in the whole text, so parsing it alone could
    // accept what the whole parse rejects.
    QTest::newRow("past the reader's limit only in the whole text")
        << QByteArray("{\"elements\": [{\"a\": " + nested(998) + "}, {}]}") << false;
    QTest::newRow("comment ends the text") << QByteArray("{\"elements\": [{}, {}]} /* x") << true;
}

void TestJsonSplit::sameAnswerAsWholeParse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, splits);
    QVERIFY(compareWithWhole(text, always()));
    Json::Value root;
    bool split = false;
    // Parsed once more because compareWithWhole does not hand out the split flag.
    parseJsonSplit(text.constData(), text.constData() + text.size(), root, "elements", always(), &split);
    if (canSplit())
        QCOMPARE(split, splits);
}

// Single-byte changes of a page at the characters the scan turns on, and at random
// places: whatever the result, the split parse must agree with the whole one.
void TestJsonSplit::mutatedPagesSameAnswer()
{
    const QByteArray base(kPage);
    const QByteArray interesting("{}[],:\"\\/*\n\r xe0-");
    // The fixed seed gives the same 4000 texts on every run, so a failure can be repeated.
    QRandomGenerator rng(20261222);
    for (int round = 0; round < 4000; ++round) {
        QByteArray text = base;
        // One to three edits, each starting from a fresh copy of the page. The page is far longer
        // than the three bytes that could be removed, so the text never becomes empty and bounded
        // always has a valid range.
        const int edits = 1 + int(rng.bounded(3));
        for (int k = 0; k < edits; ++k) {
            const int at = int(rng.bounded(text.size()));
            const char c = interesting.at(int(rng.bounded(interesting.size())));
            switch (rng.bounded(3)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, c);
                break;
            default:
                text.remove(at, 1);
                break;
            }
        }
        QVERIFY2(compareWithWhole(text, always()), text.constData());
    }
}

// A page of many items parsed by the workers, again and again (idle workers are
// woken each time), each result equal to the whole-text parse.
void TestJsonSplit::largePageOnWorkers()
{
    QByteArray text = "{\"w\": 100, \"elements\": [\n";
    // Each item holds a string with a closing brace, a bracket, an escaped quote and an opening
    // comment mark, so cutting at the wrong place would break the parse or change the tree.
    for (int i = 0; i < 1000; ++i) {
        text += "{\"type\": \"qtbutton\", \"name\": \"b" + QByteArray::number(i)
                + "\", \"x\": 1, \"child\": [{\"type\": \"qtlabel\", \"attr\": {\"text\": \"} ] \\\" /*\"}}]}";
        // No comma after the last item, as a trailing one would stop the split.
        text += i < 999 ? ",\n" : "\n";
    }
    text += "]}";
    Json::Value whole;
    QVERIFY(parseJson(text.constData(), text.constData() + text.size(), whole));
    for (int round = 0; round < 20; ++round) {
        Json::Value root;
        bool split = false;
        // Uses the default options, unlike the other tests. The text is roughly 100 kB, so raising
        // the default minimums above that would make the flag check below fail.
        QVERIFY(parseJsonSplit(text.constData(), text.constData() + text.size(), root, "elements",
                               JsonSplitOptions(), &split));
        QCOMPARE(split, canSplit());
        QVERIFY(root == whole);
    }
}

QTEST_GUILESS_MAIN(TestJsonSplit)
#include "tst_jsonsplit.moc"
