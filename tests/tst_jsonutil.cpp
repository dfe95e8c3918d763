/*
 * Exercises the JSON helpers and the GBK text conversion on small inputs built in place. Each
 * `_data` slot fills a table, and QtTest runs the slot of the same name once per row, so a new
 * case is normally one more row. The reader tests hand over a variable with a known start value
 * and check whether it was overwritten or kept. The member pass is judged against key lookups on
 * the same object, first by the values read, then by the log of a recorder that is installed for
 * the comparison and put back afterwards.
 */
#include "base/gbk.h"
#include "base/jsonrecorder.h"
#include "base/jsonutil.h"

#include <QTextCodec>
#include <QtTest>

using namespace MrvQtLib;

class TestJsonUtil : public QObject {
    Q_OBJECT
private slots:
    void readIntKeepsDefaultOnWrongType_data();
    void readIntKeepsDefaultOnWrongType();
    void readBoolConversions_data();
    void readBoolConversions();
    void hexColors_data();
    void hexColors();
    void styleEntries();
    void memberPassReadsWhatLookupsRead_data();
    void memberPassReadsWhatLookupsRead();
    void parseFailsCleanly_data();
    void parseFailsCleanly();
    void gbkTextAsTheCodecReadsIt_data();
    void gbkTextAsTheCodecReadsIt();
};

static Json::Value parsed(const char *text)
{
    Json::Value v;
    parseJson(text, text + strlen(text), v);
    return v;
}

void TestJsonUtil::readIntKeepsDefaultOnWrongType_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("expected");
    QTest::newRow("int") << "{\"w\": 12}" << 12;
    QTest::newRow("real truncates") << "{\"w\": 12.7}" << 12;
    QTest::newRow("bool converts") << "{\"w\": true}" << 1;
    QTest::newRow("string") << "{\"w\": \"12\"}" << -5;
    // 4294967296 is 2^32. Cutting it to its low 32 bits would give 0, so the kept -5 shows that
    // the range is checked before converting.
    QTest::newRow("too big") << "{\"w\": 4294967296}" << -5;
    QTest::newRow("huge real") << "{\"w\": 1e300}" << -5;
    QTest::newRow("array") << "{\"w\": [1]}" << -5;
    QTest::newRow("object") << "{\"w\": {}}" << -5;
    // Null counts as convertible and overwrites the default, unlike an absent key, which leaves it
    // alone.
    QTest::newRow("null reads as 0") << "{\"w\": null}" << 0;
    QTest::newRow("absent") << "{}" << -5;
    QTest::newRow("root array") << "[1, 2]" << -5;
}

void TestJsonUtil::readIntKeepsDefaultOnWrongType()
{
    QFETCH(QString, json);
    QFETCH(int, expected);
    // No row holds -5 in its JSON, so finding it afterwards means that readInt() did not write.
    int v = -5;
    readInt(parsed(json.toUtf8().constData()), "w", v);
    QCOMPARE(v, expected);
}

void TestJsonUtil::readBoolConversions_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << "{\"b\": true}" << true;
    QTest::newRow("one") << "{\"b\": 1}" << true;
    QTest::newRow("zero") << "{\"b\": 0}" << false;
    // The variable starts as true, so a reader that took the text "false" for a boolean would fail
    // this row.
    QTest::newRow("string keeps") << "{\"b\": \"false\"}" << true;
    QTest::newRow("object keeps") << "{\"b\": {}}" << true;
    QTest::newRow("null reads as false") << "{\"b\": null}" << false;
}

void TestJsonUtil::readBoolConversions()
{
    QFETCH(QString, json);
    QFETCH(bool, expected);
    bool v = true;
    readBool(parsed(json.toUtf8().constData()), "b", v);
    QCOMPARE(v, expected);
}

void TestJsonUtil::hexColors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");
    QTest::newRow("argb") << "ff102030" << 0xff102030u;
    QTest::newRow("rgb only") << "102030" << 0x00102030u;
    QTest::newRow("stops at non-hex") << "12zz" << 0x12u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("not hex") << "red" << 0u;
    QTest::newRow("overflow saturates") << "1ffffffff" << 0xffffffffu;
    QTest::newRow("leading blanks, 0x") << " \t0Xff00ff00" << 0xff00ff00u;
    QTest::newRow("plus sign") << "+7f" << 0x7fu;
    // A minus sign negates modulo 2^32: 0x100000000 - 0xff000000 = 0x01000000.
    QTest::newRow("minus wraps round 32 bits") << "-ff000000" << 0x01000000u;
    QTest::newRow("minus one") << "-1" << 0xffffffffu;
    // The magnitude needs 33 bits and saturates, and the sign is then not applied: negating
    // 0xffffffff would give 1.
    QTest::newRow("minus overflow saturates") << "-1ffffffff" << 0xffffffffu;
    QTest::newRow("two signs") << "--1" << 0u;
    QTest::newRow("blank after sign") << "- 1" << 0u;
}

void TestJsonUtil::hexColors()
{
    QFETCH(QString, text);
    QFETCH(uint, expected);
    const QByteArray bytes = text.toUtf8();
    QCOMPARE(parseHexColor(bytes.constData()), expected);
    // The bounded form stops at its end, whatever follows in memory.
    const QByteArray padded = bytes + "ff 0x7";
    QCOMPARE(parseHexColor(padded.constData(), padded.constData() + bytes.size()), expected);
}

void TestJsonUtil::styleEntries()
{
    // The name is the first item of an entry and the slot the third. "junk" is no array, 5 is no
    // name and "x" is no slot, so these three are skipped without ending the walk. "b" has no
    // third item and gets slot 0, and 7 is passed on as it is.
    const Json::Value e = parsed(R"({"style": [["a", 0, 1], "junk", [5, 0, 2], ["b", 0], ["c", 0, "x"], ["d", 0, 7]]})");
    QStringList seen;
    forEachStyleEntry(e, [&](const QString &name, int slot) { seen << QStringLiteral("%1:%2").arg(name).arg(slot); });
    QCOMPARE(seen, (QStringList{QStringLiteral("a:1"), QStringLiteral("b:0"), QStringLiteral("d:7")}));
    int calls = 0;
    forEachStyleEntry(parsed(R"({"style": {"a": 1}})"), [&](const QString &, int) { ++calls; });
    QCOMPARE(calls, 0);
}

namespace {
// Every read as text: which object and key, what was found and as what.
class ReadLog : public JsonReadRecorder {
public:
    // Logging addresses makes two logs equal only if the same nodes were read, not merely nodes
    // with equal values. Both logs must therefore come from one Json::Value. A key that was not
    // found is logged with address 0.
    void memberRead(const Json::Value &object, const char *key, const Json::Value *found, JsonKind kind) override
    {
        reads << QStringLiteral("member %1 %2 %3 %4")
                     .arg(quintptr(&object))
                     .arg(QString::fromUtf8(key))
                     .arg(quintptr(found))
                     .arg(int(kind));
    }
    void valueRead(const Json::Value &value, JsonKind kind) override
    {
        reads << QStringLiteral("value %1 %2").arg(quintptr(&value)).arg(int(kind));
    }
    QStringList reads;
};

// Reads every key of `keys` from `obj` with the readers of each type, through
// `read(reader-of-key)`; returns the values read as text.
template <class Read>
QStringList readAll(int keyCount, Read read)
{
    QStringList out;
    for (int k = 0; k < keyCount; ++k) {
        // These start values go into the row of text too, so a reader that writes where another
        // keeps the default makes the rows differ.
        int i = -7;
        unsigned u = 7;
        bool b = false;
        QString utf8 = QStringLiteral("-");
        QString gbk = QStringLiteral("-");
        unsigned argb = 1;
        std::string str = "-";
        const bool found = read(k, i, u, b, utf8, gbk, argb, str);
        // The two texts go in through one arg() call, which replaces both places in a single step;
        // a "%6" inside the first text is then not taken for a placeholder.
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(found)
                   .arg(i)
                   .arg(u)
                   .arg(b)
                   .arg(utf8, gbk)
                   .arg(argb)
                   .arg(QString::fromStdString(str));
    }
    return out;
}
} // namespace

void TestJsonUtil::memberPassReadsWhatLookupsRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("values of every type")
        << QByteArray(R"({"x": 3, "y": -2.0, "w": true, "h": "12", "name": "n\u00e9", "layout": {"a": 1},)"
                      R"( "tooltip": null, "visibility": [1], "enable": 4294967295, "other": 1})");
    // Keys that differ from "x" or "name" by length alone. "x" followed by a NUL equals "x" when
    // compared as a C string, so the match has to take the length into account.
    QTest::newRow("near names") << QByteArray("{\"xx\": 1, \"x\\u0000\": 2, \"\": 3, \"nam\": 4, \"name\": \"a\\u0000b\"}");
    QTest::newRow("a later duplicate") << QByteArray(R"({"x": 1, "x": "two", "w": 5})");
    QTest::newRow("no members") << QByteArray("{}");
    QTest::newRow("an array") << QByteArray(R"([{"x": 1}])");
    QTest::newRow("a string") << QByteArray(R"("x")");
    QTest::newRow("null") << QByteArray("null");
}

// The one pass over an object's members (JsonMembers) gives every typed reader the
// answer of a key lookup; with a read recorder installed it records the same reads.
void TestJsonUtil::memberPassReadsWhatLookupsRead()
{
    QFETCH(QByteArray, text);
    const Json::Value obj = parsed(text.constData());
    // The list holds the empty key, which one row really uses, and "missing", which none does.
    const char *const names[] = {"x", "y", "w", "h", "name", "layout", "tooltip", "visibility", "enable", "", "missing"};
    const JsonKeyTable keys(names);
    const int n = keys.size();
    // Every typed reader on key k of `from`: the object by the key's name, or the
    // member pass by the key's number.
    const auto reader = [](const auto &from, auto keyOf) {
        // `from` is captured by reference, so the object or the member pass has to outlive the
        // returned function.
        return [&from, keyOf](int k, int &i, unsigned &u, bool &b, QString &utf8, QString &gbk, unsigned &argb,
                              std::string &str) {
            const auto key = keyOf(k);
            const bool found = jsonMember(from, key) != nullptr;
            readInt(from, key, i);
            readUInt(from, key, u);
            readBool(from, key, b);
            readUtf8(from, key, utf8);
            readGbk(from, key, gbk);
            readArgb(from, key, argb);
            readStd(from, key, str);
            return found;
        };
    };
    const auto byKey = reader(obj, [&keys](int k) { return keys.key(k); });
    const auto byPass = [&reader](const JsonMembers &m) { return reader(m, [](int k) { return k; }); };
    const QStringList expected = readAll(n, byKey);
    {
        const JsonMembers members(obj, keys);
        QCOMPARE(readAll(n, byPass(members)), expected);
    }

    ReadLog keyed;
    // The recorder that was installed before is kept and put back once both logs are taken, since
    // these recorders are locals of this test.
    JsonReadRecorder *previous = setJsonReadRecorder(&keyed);
    readAll(n, byKey);
    ReadLog passed;
    setJsonReadRecorder(&passed);
    {
        // Built while the recorder is installed, so anything recorded during construction counts
        // in the comparison as well.
        const JsonMembers members(obj, keys);
        QCOMPARE(readAll(n, byPass(members)), expected);
    }
    setJsonReadRecorder(previous);
    // The lists are compared item by item, so the order of the reads has to agree too.
    QCOMPARE(passed.reads, keyed.reads);
}

void TestJsonUtil::parseFailsCleanly_data()
{
    QTest::addColumn<QByteArray>("text");
    // 100000 open brackets: the parser has to give up with false rather than recurse until the
    // stack runs out.
    QTest::newRow("deep nesting") << QByteArray(100000, '[');
    QTest::newRow("garbage") << QByteArray("{\"a\": }");
    // The carriage return is the last byte, so a search for a newline after it meets the end of
    // the text.
    QTest::newRow("cr after error") << QByteArray("{\"a\": x\r");
}

void TestJsonUtil::parseFailsCleanly()
{
    QFETCH(QByteArray, text);
    Json::Value v;
    QVERIFY(!parseJson(text.constData(), text.constData() + text.size(), v));
}


void TestJsonUtil::gbkTextAsTheCodecReadsIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << QByteArray("Button 12 {x}~");
    QTest::newRow("control bytes") << QByteArray("\x01\t\x1f\x7f");
    QTest::newRow("gbk only") << QByteArray("\xCE\xA2\xC8\xED");
    QTest::newRow("ascii then gbk") << QByteArray("ab \xD1\xC5\xBA\xDA");
    QTest::newRow("gbk then ascii") << QByteArray("\xD1\xC5 cd");
    QTest::newRow("lone lead byte at the end") << QByteArray("abc\x81");
    // The literal is split because a hex escape takes all the hex digits that follow: "\x80b"
    // would be read as one number.
    QTest::newRow("0x80") << QByteArray("a\x80" "b");
    QTest::newRow("utf-8 bytes") << QByteArray("caf\xC3\xA9");
    // The length is given because the constructor would otherwise stop at the NUL and drop the two
    // bytes behind it.
    QTest::newRow("cut at nul") << QByteArray("ab\0\xCE\xA2", 5);
}

// The text shown for a skin's bytes is what Qt's GBK codec makes of them, up to the
// first NUL, whether or not a byte needs the codec.
void TestJsonUtil::gbkTextAsTheCodecReadsIt()
{
    QFETCH(QByteArray, bytes);
    QTextCodec *codec = QTextCodec::codecForName("GBK");
    QVERIFY(codec);
    // For "ab", NUL and two more bytes, cut is 2 and just "ab" is expected; without a NUL
    // indexOf() gives -1 and all bytes count.
    const int cut = bytes.indexOf('\0');
    const QByteArray shown = cut < 0 ? bytes : bytes.left(cut);
    const QString expected = codec->toUnicode(shown.constData(), shown.size());
    QCOMPARE(toGbkString(bytes.constData(), bytes.size()), shown.isEmpty() ? QString() : expected);

    Json::Value obj(Json::objectValue);
    // The begin and end form keeps the bytes behind a NUL in the value, so the cut has to happen
    // while reading.
    obj["t"] = Json::Value(bytes.constData(), bytes.constData() + bytes.size());
    // For empty bytes readGbk() must still succeed and replace this text with an empty one.
    QString read = QStringLiteral("unchanged");
    QVERIFY(readGbk(obj, "t", read));
    QCOMPARE(read, shown.isEmpty() ? QString() : expected);
}

QTEST_MAIN(TestJsonUtil)
#include "tst_jsonutil.moc"
