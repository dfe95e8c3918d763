// Hostile skins: damaged and lying ZIP archives, malformed page files and
// style.json, wrong JSON types for every key of every control type, hostile image
// headers, exceptions thrown deep inside, and every input the fuzzers ever crashed
// on. Each case checks the sound result and that a valid page still builds after it.
//
// The skin store is one object per process and loading only adds, so every archive
// here uses entry names of its own, and only one archive (in styleSheetEndsInCr)
// brings a style.json.
#include "MrvPageKit.h"
#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "base/jsonutil.h"
#include "base/limits.h"
#include "skin/skinstore.h"
#include "skin/zipreader.h"
#include "testutil.h"
#include "testutil_zip.h"

#include "../fuzz/targets.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QTextEdit>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>
#include <zlib.h>

using namespace MrvQtLib;
using namespace MrvTest;

// The kept and dropped columns of zipStructure pass through QVariant, which needs the list type
// known to Qt's meta-type system. The macro has to stand at global scope, before the namespaces.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Opaque green, the same value as the "clr" of okStyle below. validPageBuilds compares a pixel
// with it exactly, so the two must change together.
constexpr QRgb kOkColour = 0xff00ff00;
// The button takes its look from "okStyle", so this page tests the loaded skin as well as the page
// builder. pageText_data also cuts this text after 20 bytes, which falls inside the key "type"; a
// change to its beginning moves that cut.
const char kValidPage[] =
    R"({"elements": [{"type": "qtbutton", "name": "ok", "w": 40, "h": 20, "style": [["okStyle", 0, 0]]}]})";
// Records of type 1 are found as styles and those of type 2 as fonts. okStyle turns image drawing
// off, so its plain colour is what a grabbed pixel shows.
const char kSkinStyle[] = R"({"style": [{"type": 1, "name": "okStyle", "drawImg": false, "clr": "ff00ff00"},
                                        {"type": 2, "name": "okFont", "clr": "ff000000"}]})";

SkinStore &store() { return SkinStore::instance(); }

// A name no other case uses, since the store never forgets an entry.
QByteArray unique(const char *stem)
{
    // The counter is never reset, so two calls with one stem still differ: the first two calls
    // with "img.png" would give bad1_img.png and bad2_img.png. The number of digits grows with the
    // counter, so cases that need names of equal length take one stem and add a fixed number of
    // digits themselves.
    static int counter = 0;
    return QByteArray("bad") + QByteArray::number(++counter) + "_" + stem;
}

// Looks an entry up under its name taken as Latin-1, so each byte of the name becomes one
// character. Returns false for an unknown name and then leaves *bytes untouched.
bool hasFile(const QByteArray &name, QByteArray *bytes = nullptr)
{
    const char *data = nullptr;
    int size = 0;
    if (!store().findFile(QString::fromLatin1(name), &data, &size))
        return false;
    // This constructor copies the data, so the caller's bytes stay valid whatever the store does
    // with its own buffer later.
    if (bytes)
        *bytes = QByteArray(data, size);
    return true;
}

// Builds a ZIP end-of-central-directory record whose fields may contradict the archive around it.
// The comment length is only stated: no comment bytes follow the 22 returned here, so the caller
// decides whether the claim holds.
QByteArray endRecord(quint16 entries, quint32 centralSize, quint32 centralOffset, quint16 commentLength)
{
    QByteArray r(22, '\0');
    putLe32(r, 0, 0x06054b50);
    putLe16(r, 8, entries);
    // The format holds the entry count twice, for this disk and for the whole archive. They agree
    // here, and the disk numbers at offsets 4 and 6 stay zero, so the record looks well formed by
    // itself.
    putLe16(r, 10, entries);
    putLe32(r, 12, centralSize);
    putLe32(r, 16, centralOffset);
    putLe16(r, 20, commentLength);
    return r;
}

// Encodes into memory through Qt's writer for the format. The outcome of the write is not
// reported, so a caller must look at the size of the result, as hostileImages_data does for its
// JPEG.
QByteArray encodeImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A valid PNG whose header then claims width x height (the header CRC is redone,
// so only the size is a lie).
QByteArray lyingPng(quint32 width, quint32 height)
{
    // A real 1 x 1 image keeps every chunk after the header well formed. The pixel data then
    // covers far less than the claimed size, so memory reserved on the header's word alone would
    // be out of all proportion to the file.
    QByteArray png = pngBytes(1, 1, 0xff112233);
    // PNG numbers are big-endian, unlike the little-endian ZIP fields that putLe16 and putLe32
    // write. The four bytes at pos must already exist, since nothing here makes the array longer.
    auto be32 = [&](int pos, quint32 v) {
        png[pos] = char(v >> 24);
        png[pos + 1] = char(v >> 16);
        png[pos + 2] = char(v >> 8);
        png[pos + 3] = char(v);
    };
    be32(16, width); // IHDR data starts at 16: width, height
    be32(20, height);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, after the 8-byte signature and the 4-byte length. It is stored right behind them,
    // at 12 + 17 = 29. With the old checksum a decoder could refuse the file before it looked at
    // the size.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17));
    be32(29, crc);
    return png;
}

// Every key the library reads from page elements and page files, taken from the
// sources so that keys added later are covered too: string literals given to the
// read*/jsonMember helpers and to the key arrays the layout code walks.
QStringList keysReadBySources()
{
    // These six are put in by hand, so they are covered whatever the patterns below find in the
    // sources.
    QSet<QString> keys = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                          QStringLiteral("h"), QStringLiteral("r"), QStringLiteral("b")};
    // Matches a helper call whose first argument has no comma or parenthesis and whose second is a
    // string literal: readInt(attr, "space") would give "space". A call with a nested call as its
    // first argument is not matched, so a key read just in that way does not reach the tests.
    const QRegularExpression call(
        QStringLiteral(R"re((?:\bread\w*|jsonMember)\s*\(\s*[^,()]+,\s*"([A-Za-z][A-Za-z0-9_]*)")re"));
    // Captures what stands between the braces of an array whose name ends in "keys", as in keys[2]
    // = {"x", "y"}; the literal pattern then takes the names out one by one. The capture ends at
    // the first closing brace, so nested braces would cut the list short.
    const QRegularExpression keyArray(QStringLiteral(R"re(keys\s*\[\s*\d*\s*\]\s*=\s*\{([^}]*)\})re"));
    const QRegularExpression literal(QStringLiteral(R"re("([A-Za-z][A-Za-z0-9_]*)")re"));
    // The sources are read while the test runs, so the source tree must be present beside the test
    // data. An empty scan does not pass unnoticed: everyKeyWrongTypeEveryControl wants more than
    // 40 keys.
    QDirIterator it(QStringLiteral(MRV_TEST_DATA "/../../src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened adds no keys and does not stop the scan.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();)
            keys.insert(m.next().captured(1));
        for (auto m = keyArray.globalMatch(text); m.hasNext();) {
            const QString list = m.next().captured(1);
            for (auto l = literal.globalMatch(list); l.hasNext();)
                keys.insert(l.next().captured(1));
        }
    }
    // The element structure is given its own values below.
    for (const char *structural : {"type", "attr", "layout", "style", "child", "elements"})
        keys.remove(QString::fromLatin1(structural));
    // The order of a QSet may change from one run to the next because of its hash seed. Sorting
    // gives the same JSON text every time, so a failing row can be repeated.
    QStringList sorted = keys.values();
    sorted.sort();
    return sorted;
}

// "key": value for every key, each followed by a comma.
QByteArray allKeys(const QStringList &keys, const QByteArray &value)
{
    // The result ends in a comma and a space, so the caller must put one more member after it. For
    // the keys w and x and the value [] it is: "w": [], "x": [], and for no keys it is empty.
    QByteArray out;
    for (const QString &k : keys)
        out += "\"" + k.toUtf8() + "\": " + value + ", ";
    return out;
}

// Everything the host or a user can see of a control that its keys could change.
QString controlSummary(QWidget *w)
{
    // A null control has a text of its own, so two pages that both made no control compare as
    // equal instead of crashing here.
    if (!w)
        return QStringLiteral("no control");
    // For a child widget the geometry is relative to its parent, so a control moved by its layout
    // keys shows up even when its size is unchanged.
    const QRect g = w->geometry();
    return QStringLiteral("name=%1 geometry=%2,%3 %4x%5 hidden=%6 enabled=%7 tip=%8 class=%9")
        .arg(w->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(w->isHidden())
        .arg(w->isEnabled())
        .arg(w->toolTip())
        .arg(QString::fromLatin1(w->metaObject()->className()));
}

QString windowSummary(QWidget *w)
{
    // The position is left out, since two windows under comparison need not stand at the same
    // place. The flags and attributes are in, because page keys may change how the window behaves
    // without changing its size.
    const QRect g = w->geometry();
    return QStringLiteral("%1x%2 flags=%3 translucent=%4 tracking=%5")
        .arg(g.width())
        .arg(g.height())
        .arg(int(w->windowFlags()))
        .arg(w->testAttribute(Qt::WA_TranslucentBackground))
        .arg(w->hasMouseTracking());
}

QString describe(const StyleRecord &r)
{
    // One string for the whole record lets QCOMPARE print both sides when they differ. A field
    // that is not listed here is not compared, so a new field of StyleRecord has to be added to
    // the text and to the calls. The order of the calls must follow the marker numbers: sides go
    // left, top, right, bottom, but margins and repeats go left, right, top, bottom.
    return QStringLiteral("valid=%1 colorOnly=%2 fill=%3 border=%4/%5/%6 round=%7 sides=%8%9%10%11 img=%12 "
                          "margins=%13,%14,%15,%16 repeat=%17%18%19%20%21")
        .arg(r.valid)
        .arg(r.colorOnly)
        .arg(argbText(r.frame.fill.rgba()))
        .arg(r.frame.border)
        .arg(r.frame.borderSize)
        .arg(argbText(r.frame.borderColor.rgba()))
        .arg(r.frame.round)
        .arg(r.frame.leftBorder)
        .arg(r.frame.topBorder)
        .arg(r.frame.rightBorder)
        .arg(r.frame.bottomBorder)
        .arg(r.image)
        .arg(r.marginLeft)
        .arg(r.marginRight)
        .arg(r.marginTop)
        .arg(r.marginBottom)
        .arg(r.repeatLeft)
        .arg(r.repeatRight)
        .arg(r.repeatTop)
        .arg(r.repeatBottom)
        .arg(r.repeatCenter);
}

QString describe(const FontRecord &f)
{
    // The same idea for fonts: styleRecordKeysWrongType sees a change in a font record only
    // through the fields listed here.
    return QStringLiteral("bold=%1 italic=%2 size=%3 underline=%4 family=%5 color=%6 x=%7 y=%8 isHor=%9 "
                          "hor=%10 ver=%11 elide=%12")
        .arg(f.bold)
        .arg(f.italic)
        .arg(f.size)
        .arg(f.underline)
        .arg(f.family)
        .arg(argbText(f.color.rgba()))
        .arg(f.x)
        .arg(f.y)
        .arg(f.isHor)
        .arg(f.hor)
        .arg(f.ver)
        .arg(f.elideMode);
}

// The check made after every case: a plain page with the test skin's style builds
// and paints that style.
bool validPageBuilds(QString *why)
{
    // A missing control and a wrong colour are told apart, because they point to different damage:
    // the page builder no longer works, or the store has lost or changed okStyle. *why is written
    // on failure only.
    auto page = windowFromJson(kValidPage);
    if (!page.last) {
        *why = QStringLiteral("the valid page did not build");
        return false;
    }
    // The point (5, 5) lies inside the 40 x 20 button and away from its edges, so a single pixel
    // is enough to tell the style's fill.
    const QRgb c = grabImage(page.last).pixel(5, 5);
    if (c != kOkColour) {
        *why = QStringLiteral("the valid page painted %1 instead of the skin's style").arg(argbText(c));
        return false;
    }
    return true;
}

// A macro and not a function, because the return inside QVERIFY2 must leave the test function
// itself and the failure should name the line of the case. The do/while wrapper makes it one
// statement that takes a semicolon, and keeps why_ out of the caller's scope.
#define VERIFY_VALID_PAGE_BUILDS()                                 \
    do {                                                           \
        QString why_;                                              \
        QVERIFY2(validPageBuilds(&why_), qPrintable(why_));        \
    } while (0)

// Has the signature of a control creator, so noExceptionLeaves can register it as a type. It never
// returns a widget; the throw passes through the builder's frames instead.
QWidget *throwingCreator()
{
    throw std::runtime_error("creator failed");
}

// Stands for memory running out inside a creator. std::bad_alloc is not a std::runtime_error, so a
// handler written for the type thrown above would let this one through.
QWidget *allocationFailure()
{
    throw std::bad_alloc();
}

} // namespace

// QtTest runs the private slots in the order of their declaration, with initTestCase first, and
// calls each _data slot to fill the rows of the slot it is named after. The order matters:
// noExceptionLeaves registers throwing control types for the rest of the process, so it has to
// come after everyKeyWrongTypeEveryControl, which tries every registered type.
class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void styleSheetEndsInCr();
    void zipStructure_data();
    void zipStructure();
    void zipNames_data();
    void zipNames();
    void sharedKernelBounded();

    void pageText_data();
    void pageText();
    void pageEndsInCrInExactBuffer();
    void styleText_data();
    void styleText();
    void everyKeyWrongTypeEveryControl_data();
    void everyKeyWrongTypeEveryControl();
    void styleRecordKeysWrongType_data();
    void styleRecordKeysWrongType();

    void hostileImages_data();
    void hostileImages();

    void hostileSkins_data();
    void hostileSkins();

    void noExceptionLeaves();

    void fuzzFindings_data();
    void fuzzFindings();

private:
    // Loads the test skin again after a case that may have replaced or dropped its styles. A
    // failed QVERIFY marks the running case as failed but returns just from this function, so the
    // caller carries on to its own checks.
    void reloadSkin() { QVERIFY(m_skin.load()); }
    // The skin directory with okStyle and okimage.png. It lives as long as the test object,
    // because it is loaded again after many cases.
    SkinDir m_skin;
    // Holds the page files, the FIFO and the link that cases write. The directory is removed
    // together with the test object.
    QTemporaryDir m_pages;
};

// Brings the library to the state that the other cases start from. If a check fails here, QtTest
// does not run the cases at all, so their results never rest on a broken start.
void TestBadInput::initTestCase()
{
    startLibrary();
    QVERIFY(m_skin.isValid());
    // The files must be written before the skin is loaded.
    m_skin.setStyleJson(kSkinStyle);
    // The ExtremeNumbers case draws this image through a style of its own. It is red, so it could
    // not be mistaken for the green of okStyle.
    m_skin.addImage(QStringLiteral("images/okimage.png"), {4, 4}, Qt::red);
    reloadSkin();
    // The first check is made before anything damaged has been loaded, so a failure in a later
    // case is due to what came in between.
    VERIFY_VALID_PAGE_BUILDS();
}

// ---------------------------------------------------------------------------
// ZIP archives

// The only archive of this test with a style.json: its text stops in an error and
// ends in a carriage return, parsed straight from the store's exactly sized entry,
// so a read past the end shows under the address sanitizer.
void TestBadInput::styleSheetEndsInCr()
{
    ZipBuilder b;
    // Stored, not deflated, so the text goes into the archive byte for byte, with the carriage
    // return as its very last byte.
    b.add("style.json", "{\"style\": [\r", ZipStored);
    b.add(unique("cr.txt"), "kept");
    const QByteArray bytes = b.build();
    // The load reports false because the style sheet does not parse. The skin is not loaded again
    // before the next line, so that check also proves that a broken style sheet leaves the earlier
    // styles in place.
    QVERIFY(!store().loadSkinArchiveFromMemory(bytes.constData(), bytes.size()));
    VERIFY_VALID_PAGE_BUILDS();
}

// Columns: the archive; whether the reader opens it; entries the store must hold
// afterwards with their exact contents; entries it must not hold.
void TestBadInput::zipStructure_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QList<QByteArray>>("kept");     // name, contents, name, contents...
    QTest::addColumn<QList<QByteArray>>("dropped");

    // The text is 71 bytes long. The sizes written further down all differ from that: 3, 9999, 81
    // (71 + 10) and 61 (71 - 10). Its repeated words give deflate something to shorten.
    const QByteArray text = "The quick brown fox jumps over the lazy dog, again and again and again.";
    // One good entry beside the damaged one shows that damage stays local.
    auto pair = [&](ZipBuilder &b, QByteArray *good, QByteArray *bad, int method = ZipDeflated) {
        *good = unique("good.txt");
        *bad = unique("bad.txt");
        // The good entry goes in first and the bad one second, which is what the returned index 1
        // rests on. Callers use it both for the builder's entries and for the layout's offsets.
        b.add(*good, "good contents");
        b.add(*bad, text, method);
        return 1; // index of the bad entry
    };
    using L = QList<QByteArray>;

    {
        // A valid-looking end record (no entries) inside the comment, last in the
        // file, so a backward search meets it first.
        ZipBuilder b;
        const QByteArray name = unique("a.txt");
        b.add(name, "alpha");
        // The comment is 5 + 22 + 4 = 31 bytes. The fake record claims no comment, so by its own
        // account it ends 4 bytes before the end of the file, while the real one accounts for all
        // 31. Taking the fake would give an archive without entries, and "alpha" would be missing.
        b.comment = "note " + endRecord(0, 0, 0, 0) + " end";
        QTest::newRow("fake end record in comment") << b.build() << true << L{name, "alpha"} << L{};
    }
    {
        // The same, with a comment length that makes the fake reach the end exactly.
        ZipBuilder b;
        const QByteArray name = unique("a.txt");
        b.add(name, "alpha");
        // The claimed 4 bytes are exactly " end", so checking that a record reaches the end of the
        // file no longer tells the fake from the real one. The reader still has to find the entry.
        b.comment = "note " + endRecord(0, 0, 0, 4) + " end";
        QTest::newRow("fake end record reaching the end") << b.build() << true << L{name, "alpha"} << L{};
    }
    {
        ZipBuilder b;
        const QByteArray name = unique("a.txt");
        b.add(name, "alpha");
        b.comment = "a comment of twenty.";
        ZipLayout layout;
        QByteArray bytes = b.build(&layout);
        // Offset 20 of the end record is the comment length. The comment has 20 bytes, so a length
        // of 5 leaves 15 bytes unaccounted for; the 60000 below points far past the end. Neither
        // may cost the entry.
        putLe16(bytes, layout.endRecordOffset + 20, 5);
        QTest::newRow("comment length short of the end") << bytes << true << L{name, "alpha"} << L{};
        // The earlier row keeps its own bytes: the array is shared until it is written to, and
        // this write makes a separate copy.
        putLe16(bytes, layout.endRecordOffset + 20, 60000);
        QTest::newRow("comment length past the end") << bytes << true << L{name, "alpha"} << L{};
    }
    {
        ZipBuilder b;
        const QByteArray name = unique("a.txt");
        b.add(name, "alpha");
        // The end record now lies 300 bytes further from the end than its comment length says, so
        // the reader has to search backwards for it.
        QTest::newRow("garbage after the archive") << b.build() + QByteArray(300, '\x5a') << true
                                                   << L{name, "alpha"} << L{};
    }
    {
        ZipBuilder b;
        const QByteArray one = unique("1.txt"), two = unique("2.txt");
        b.add(one, "one");
        b.add(two, "two");
        // The end record promises 40 entries but the directory holds two. The reader has to stop
        // where the records stop and keep the two it found.
        b.entryCount = 40;
        QTest::newRow("entry count beyond the records") << b.build() << true << L{one, "one", two, "two"} << L{};
    }
    {
        ZipBuilder b;
        const QByteArray name = unique("a.txt");
        b.add(name, "alpha");
        // The first build only measures the archive. Setting an offset afterwards changes the
        // value of a field and not the length, so size + 100 is still past the end of the second
        // build.
        const int size = b.build().size();
        b.centralOffset = quint32(size + 100);
        QTest::newRow("central directory past the end") << b.build() << false << L{} << L{name};
        // 0xfffffff0 + 0x20 is 0x100000010, which in 32 bits wraps to 0x10, a place well inside
        // the file. A range check done in 32 bits would accept it, so this row wants the sum taken
        // in a wider type or checked by subtraction.
        b.centralOffset = 0xfffffff0u;
        b.centralSize = 0x20;
        QTest::newRow("central directory offset wraps") << b.build() << false << L{} << L{name};
    }
    {
        ZipBuilder b;
        const QByteArray name = unique("a.txt");
        b.add(name, "alpha");
        ZipLayout layout;
        const QByteArray plain = b.build(&layout);
        // The directory's true size is the distance from its start to the end record. Ten more
        // bytes make it run into that record, and the archive as a whole is refused, unlike the
        // damage to single entries further down.
        b.centralSize = quint32(layout.endRecordOffset - layout.centralStart + 10);
        QTest::newRow("central directory overlapping the end record") << b.build() << false << L{} << L{name};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        QByteArray other = bad;
        // The fifth byte from the end is the "d" of "bad.txt", so the local name ends in
        // "baQ.txt". The length must stay the same, because the entry's data is found by skipping
        // that many bytes.
        other[other.size() - 5] = 'Q'; // same length, other bytes
        b.entry(i).localName = other;
        // The central directory names the entry; the local copy of the name is
        // not used for anything once its length matches.
        QTest::newRow("local name differs, same length") << b.build() << true << L{good, "good contents", bad, text}
                                                          << L{};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        // One byte more in the local name moves the start of the data by one, so the two headers
        // no longer agree on where it begins. The entry is dropped and its neighbour stays.
        b.entry(i).localName = bad + "x";
        QTest::newRow("local name length differs") << b.build() << true << L{good, "good contents"} << L{bad};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        // The directory says deflated and the local header says stored. Going by the wrong one
        // would hand out raw compressed bytes as contents.
        b.entry(i).localMethod = ZipStored;
        QTest::newRow("local method differs") << b.build() << true << L{good, "good contents"} << L{bad};
    }
    // Offsets 18 and 22 of a local header hold the compressed and the uncompressed size. The
    // directory keeps the true values, so the entry is dropped for the disagreement alone.
    for (int field : {18, 22}) {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        ZipLayout layout;
        QByteArray bytes = b.build(&layout);
        putLe32(bytes, layout.localOffsets[i] + field, field == 18 ? 3 : 9999);
        QTest::newRow(field == 18 ? "local compressed size differs" : "local uncompressed size differs")
            << bytes << true << L{good, "good contents"} << L{bad};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        ZipLayout layout;
        QByteArray bytes = b.build(&layout);
        // The data starts after the fixed header, the name and the extra field, so a length of
        // 65535 puts its start far beyond this small archive.
        putLe16(bytes, layout.localOffsets[i] + 28, 0xffff); // extra field runs past the end
        QTest::newRow("local extra length past the end") << bytes << true << L{good, "good contents"} << L{bad};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        const int size = b.build().size();
        // Just 10 bytes are left from this offset, fewer than the 30 of a local header's fixed
        // part, so even reading the header's fields would leave the buffer.
        b.entry(i).localOffset = quint32(size - 10); // the header itself runs past the end
        QTest::newRow("local header past the end") << b.build() << true << L{good, "good contents"} << L{bad};
    }
    // The first value is the largest signed 32-bit number. The second turns into -1 when it is put
    // in a signed int, and is also the ZIP64 marker for a size kept elsewhere.
    for (quint32 declared : {0x7fffffffu, 0xffffffffu}) {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        // Only the declared size changes and the compressed data stays small, so the reader must
        // refuse the entry without reserving gigabytes for it.
        b.entry(i).uncompressedSize = declared;
        QTest::addRow("declared size 0x%x, deflated", declared) << b.build() << true << L{good, "good contents"}
                                                                << L{bad};
        ZipBuilder s;
        // pair() puts new names into good and bad. The row above already holds copies of the old
        // ones, so both rows keep the names of their own archives.
        const int j = pair(s, &good, &bad, ZipStored);
        // Both sizes are set because a stored entry must have equal ones. What is left to refuse
        // is data that would run past the end of the archive.
        s.entry(j).uncompressedSize = declared;
        s.entry(j).compressedSize = declared;
        QTest::addRow("declared sizes 0x%x, stored", declared) << s.build() << true << L{good, "good contents"}
                                                               << L{bad};
    }
    {
        // 64-bit extensions: sizes marked 0xffffffff on the entry, and an end
        // record whose fields all point to a 64-bit end record before it.
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        b.entry(i).uncompressedSize = 0xffffffffu;
        b.entry(i).compressedSize = 0xffffffffu;
        QTest::newRow("64-bit size markers on an entry") << b.build() << true << L{good, "good contents"} << L{bad};

        ZipBuilder z;
        const QByteArray name = unique("z64.txt");
        z.add(name, "alpha");
        ZipLayout layout;
        QByteArray bytes = z.build(&layout);
        // Room for a 56-byte ZIP64 end record followed by its 20-byte locator. They are zero
        // except for their signatures.
        QByteArray zip64(56 + 20, '\0');
        putLe32(zip64, 0, 0x06064b50);
        putLe32(zip64, 56, 0x07064b50);
        // The insertion goes between the central directory and the end record. The directory keeps
        // its offset, while the end record moves on by 76 bytes, so its fields have to be written
        // relative to the new place.
        bytes.insert(layout.endRecordOffset, zip64);
        const int end = layout.endRecordOffset + zip64.size();
        // These four fields, both entry counts and the directory's size and offset, are set to the
        // values that send a reader to the 64-bit record. The archive is refused as a whole, so
        // its one entry must not reach the store.
        putLe16(bytes, end + 8, 0xffff);
        putLe16(bytes, end + 10, 0xffff);
        putLe32(bytes, end + 12, 0xffffffffu);
        putLe32(bytes, end + 16, 0xffffffffu);
        QTest::newRow("64-bit end record") << bytes << false << L{} << L{name};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        // The flag is added to those the builder has set, so nothing else about the entry changes.
        // Its data is not handed out as though it were plain.
        b.entry(i).flags |= ZipFlagEncrypted;
        QTest::newRow("encrypted") << b.build() << true << L{good, "good contents"} << L{bad};
    }
    // None of these is stored (0) or deflated (8). An entry with such a method is left out, but
    // the archive still opens and its neighbour loads.
    for (int method : {1, 12, 14, 99}) {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        b.entry(i).method = method;
        QTest::addRow("unknown method %d", method) << b.build() << true << L{good, "good contents"} << L{bad};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        // Twelve bytes are too few for the whole stream, so inflating runs out of input before it
        // reaches the end of the data. A partial result must not be kept.
        b.entry(i).payload = rawDeflate(text).left(12);
        QTest::newRow("truncated deflate data") << b.build() << true << L{good, "good contents"} << L{bad};
        // The same builder makes a second archive with the same two names. That works in the
        // shared store because the bad entry must be absent after both rows, and the good one has
        // the same contents in both.
        b.entry(i).payload = QByteArray("\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8", 8);
        QTest::newRow("invalid deflate data") << b.build() << true << L{good, "good contents"} << L{bad};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad);
        // The stream gives 71 bytes where 81 are declared. Keeping the entry would leave 10 bytes
        // at its end that came from nowhere.
        b.entry(i).uncompressedSize = quint32(text.size() + 10);
        QTest::newRow("deflate output shorter than declared") << b.build() << true << L{good, "good contents"}
                                                              << L{bad};
        // Now 61 are declared and the stream gives 71. Inflating must not write past the declared
        // size, and the entry is dropped, not cut short.
        b.entry(i).uncompressedSize = quint32(text.size() - 10);
        QTest::newRow("deflate output longer than declared") << b.build() << true << L{good, "good contents"}
                                                             << L{bad};
    }
    {
        ZipBuilder b;
        QByteArray good, bad;
        const int i = pair(b, &good, &bad, ZipStored);
        // Stored data is as long as its compressed size, 71 bytes here, so declaring 81 and then
        // 61 makes the two sizes contradict each other in both directions.
        b.entry(i).uncompressedSize = quint32(text.size() + 10);
        QTest::newRow("stored output shorter than declared") << b.build() << true << L{good, "good contents"}
                                                             << L{bad};
        b.entry(i).uncompressedSize = quint32(text.size() - 10);
        QTest::newRow("stored output longer than declared") << b.build() << true << L{good, "good contents"}
                                                            << L{bad};
    }
}

// Runs each archive twice: through the bare reader, to see whether it opens, and through the
// store, to see which entries survive. The entries of one row must therefore not have been loaded
// by an earlier one, or a dropped name could be found.
void TestBadInput::zipStructure()
{
    QFETCH(QByteArray, archive);
    QFETCH(bool, opens);
    QFETCH(QList<QByteArray>, kept);
    QFETCH(QList<QByteArray>, dropped);

    ZipReader *zip = openZipMemory(archive.constData(), archive.size());
    QCOMPARE(zip != nullptr, opens);
    // Archives that open also go through the fuzz target's body, which reads them under the same
    // checks as the fuzzer does.
    if (zip)
        MrvFuzz::runZipReader(reinterpret_cast<const std::uint8_t *>(archive.constData()),
                              std::size_t(archive.size()));
    closeZip(zip);

    // Nothing in these archives is a style.json: false whatever the damage.
    QVERIFY(!store().loadSkinArchiveFromMemory(archive.constData(), archive.size()));
    // The list holds names and contents in turn, hence the step of two. The bound i + 1 keeps a
    // list of odd length from being read past its end.
    for (int i = 0; i + 1 < kept.size(); i += 2) {
        QByteArray bytes;
        QVERIFY2(hasFile(kept[i], &bytes), kept[i].constData());
        QCOMPARE(bytes, kept[i + 1]);
    }
    // A damaged entry must be absent altogether; finding it with empty or partial contents is a
    // failure too.
    for (const QByteArray &name : dropped)
        QVERIFY2(!hasFile(name), name.constData());
    VERIFY_VALID_PAGE_BUILDS();
}

// Columns: the stored name; the name the reader lists; the name that finds the
// entry in the store (empty: no lookup reaches it).
void TestBadInput::zipNames_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("listed");
    QTest::addColumn<QByteArray>("lookup");
    // One stem serves every row, and the number added after it keeps the rows apart in the store.
    const QByteArray n = unique("n.txt");
    // Nothing is ever written to disk, so a name can lead nowhere outside the skin;
    // the cleaning only decides which lookup finds the entry.
    QTest::newRow("leading ../") << "../" + n + "1" << "../" + n + "1" << "../" + n + "1";
    // This name is listed unchanged, but no lookup is tried: the empty last column makes zipNames
    // skip it. The UNC row below, with backslashes left inside its name, is treated the same way.
    QTest::newRow("leading ..\\") << "..\\" + n + "2" << "..\\" + n + "2" << QByteArray();
    // Everything up to and including the inner parent step goes, so the result is the bare name
    // and not "a/" followed by the name, as resolving the path would give.
    QTest::newRow("inner /../") << "a/b/../" + n + "3" << n + "3" << n + "3";
    QTest::newRow("inner \\..\\") << "a\\..\\" + n + "4" << n + "4" << n + "4";
    QTest::newRow("absolute /") << "/" + n + "5" << n + "5" << n + "5";
    QTest::newRow("absolute \\") << "\\" + n + "6" << n + "6" << n + "6";
    QTest::newRow("drive C:\\") << "C:\\" + n + "7" << n + "7" << n + "7";
    QTest::newRow("drive C: without separator") << "C:" + n + "8" << n + "8" << n + "8";
    QTest::newRow("drive then parent step") << "D:\\x\\..\\" + n + "9" << n + "9" << n + "9";
    // The leading backslashes are stripped but the inner ones stay, so the server and share become
    // an ordinary part of the name.
    QTest::newRow("UNC path") << "\\\\srv\\share\\" + n + "10" << "srv\\share\\" + n + "10" << QByteArray();
    // The explicit length of 6 is needed: without it the array would end at its own leading NUL
    // and the row would test a plain name.
    QTest::newRow("name ending at a NUL") << n + "11" + QByteArray("\0.evil", 6) << n + "11" << n + "11";
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    // Nothing is left once the drive and the separator are gone. Like the row above, this one
    // checks that an entry without a name does no harm to its sibling.
    QTest::newRow("cleaned to empty") << QByteArray("C:/") << QByteArray() << QByteArray();
}

void TestBadInput::zipNames()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, listed);
    QFETCH(QByteArray, lookup);
    ZipBuilder b;
    // The odd name goes in first because the reader is asked for entry 0 below.
    b.add(stored, "payload", ZipStored);
    // The sibling shows that an unusual name costs at most its own entry and that the rest of the
    // archive loads.
    const QByteArray sibling = unique("sibling.txt");
    b.add(sibling, "sibling");
    const QByteArray bytes = b.build();
    {
        // The reader has a block of its own and is closed before the store loads the same bytes,
        // so what is checked here is only the listing.
        ZipReader *zip = openZipMemory(bytes.constData(), bytes.size());
        QVERIFY(zip);
        ZipEntryInfo info;
        QCOMPARE(getZipEntry(zip, 0, &info), kZipOk);
        QCOMPARE(QByteArray(info.name), listed);
        closeZip(zip);
    }
    // The result is not checked: the archive has no style.json, and what counts is which names can
    // be found afterwards.
    store().loadSkinArchiveFromMemory(bytes.constData(), bytes.size());
    // An empty lookup means there is nothing to look for; such a row still checks the listed name,
    // the sibling and the valid page.
    if (!lookup.isEmpty()) {
        QByteArray contents;
        QVERIFY(hasFile(lookup, &contents));
        QCOMPARE(contents, QByteArray("payload"));
    }
    QVERIFY(hasFile(sibling));
    VERIFY_VALID_PAGE_BUILDS();
}

// Entries that share one compressed kernel each stay within 1032:1, but together
// they may not expand past what the whole archive could give.
void TestBadInput::sharedKernelBounded()
{
    // Sixty-four records of 1 MiB each, 64 MiB in all, declared over a single compressed stream.
    constexpr int kEntries = 64;
    const QByteArray zeros(1 << 20, '\0');
    ZipBuilder b;
    QList<QByteArray> names;
    for (int i = 0; i < kEntries; ++i) {
        // The numbers run from 100 to 163, so all names have the same length. They share the first
        // entry's local header, and with another name length a record would be dropped for that
        // reason and not for the sharing.
        names << QByteArray("kernel_%1.bin").replace("%1", QByteArray::number(100 + i));
        b.add(names.last(), zeros);
        if (i > 0) {
            // The record appears in the central directory alone, so the archive grows by a few
            // dozen bytes for each further MiB it declares.
            b.entry(i).writeLocal = false;
            b.entry(i).localOffset = 0; // every record points at the first entry's data
        }
    }
    const QByteArray bytes = b.build();
    // Keeps the test meaningful. Below 8192 bytes the bound is under 8192 x 1032 = 8,454,144
    // bytes, which is room for 8 entries of 1 MiB at most, far fewer than the 64 declared.
    QVERIFY(bytes.size() < 8192);
    store().loadSkinArchiveFromMemory(bytes.constData(), bytes.size());
    qint64 keptBytes = 0;
    int keptEntries = 0;
    for (const QByteArray &name : names) {
        QByteArray contents;
        if (hasFile(name, &contents)) {
            // An entry that is kept must be whole; reaching the bound by cutting contents short
            // would be wrong as well.
            QCOMPARE(contents.size(), zeros.size());
            QVERIFY(contents == zeros);
            keptBytes += contents.size();
            ++keptEntries;
        }
    }
    // Refusing the whole archive would meet the bound too, so at least one entry has to come
    // through.
    QVERIFY(keptEntries >= 1);
    QVERIFY2(keptEntries < kEntries, "the shared kernel was expanded for every entry");
    // Deflate cannot do better than about 1032:1, so an honest archive of this size could not hold
    // more than this product.
    QVERIFY2(keptBytes <= qint64(bytes.size()) * 1032, qPrintable(QString::number(keptBytes)));
    VERIFY_VALID_PAGE_BUILDS();
}

// ---------------------------------------------------------------------------
// Page files and style.json

void TestBadInput::pageText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("builds");
    const QByteArray valid = kValidPage;
    // A parser that calls itself for each level would need 100000 nested calls and could run out
    // of stack, so depth itself has to be a reason to refuse.
    QTest::newRow("100000 nested [") << QByteArray(100000, '[') << false;
    // The brackets balance here, so unlike the row before, this text has no missing end that could
    // cause the refusal.
    QTest::newRow("100000 nested [ closed") << QByteArray(100000, '[') + QByteArray(100000, ']') << false;
    QByteArray objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    QTest::newRow("100000 nested objects") << objects << false;
    // The depth starts below a valid beginning, where the element and its type have already been
    // read.
    QTest::newRow("nesting inside elements")
        << "{\"elements\": [{\"type\": \"qtbutton\", \"child\": " + QByteArray(100000, '[') + "}]}" << false;
    QTest::newRow("root array") << QByteArray(R"([{"type": "qtbutton"}])") << false;
    QTest::newRow("root string") << QByteArray(R"("elements")") << false;
    QTest::newRow("root number") << QByteArray("42") << false;
    QTest::newRow("root null") << QByteArray("null") << false;
    QTest::newRow("elements an object") << QByteArray(R"({"elements": {"type": "qtbutton"}})") << false;
    QTest::newRow("elements a string") << QByteArray(R"({"elements": "qtbutton"})") << false;
    QTest::newRow("element a string") << QByteArray(R"({"elements": ["qtbutton"]})") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The text ends at its first NUL byte.
    QTest::newRow("NUL after the page") << valid + QByteArray("\0garbage{{{", 11) << true;
    // The first 20 bytes end right after the letters of the key "type", before its closing quote.
    // Since the text ends at the NUL, the parser is left with an unfinished string and the page
    // fails.
    QTest::newRow("NUL inside the page") << valid.left(20) + QByteArray("\0", 1) + valid.mid(20) << false;
    QTest::newRow("NUL inside a type string")
        << QByteArray(R"({"elements": [{"type": "qtbutton\u0000x", "w": 40, "h": 20}]})") << true;
    // JsonCpp's reader stops after the root value and ignores what follows.
    QTest::newRow("trailing garbage") << valid + " }}]] trailing" << true;
    // Turning the place of an error into a line number means telling CR from CRLF, which takes a
    // look at the byte after the CR. In these rows that byte does not exist, or is the last one.
    QTest::newRow("error then CR") << QByteArray("{\"elements\": [ }\r") << false;
    QTest::newRow("error then CRLF") << QByteArray("{\"elements\": [ }\r\n") << false;
    QTest::newRow("CR in an unterminated string") << QByteArray("{\"elements\": [\"\r") << false;
    QTest::newRow("unterminated comment") << QByteArray("{\"elements\": [] /* \r") << false;
    // The comment ends with the text and not with a line feed. It follows a complete root value,
    // so the page builds.
    QTest::newRow("comment then CR") << valid + " // note\r" << true;
}

// Takes the same text along both ways into the builder and expects the same verdict, so a check
// that sits in only one of them would show.
void TestBadInput::pageText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, builds);
    // Straight from memory, and as a host does, through a file.
    {
        // The block destroys this window before the file version of the page is built.
        auto page = windowFromJson(text);
        QCOMPARE(page.last != nullptr, builds);
    }
    const QString path = m_pages.filePath(QString::fromLatin1(unique("page.json")));
    QVERIFY(writeBytes(path, text));
    // The id is zero or more for a page that was built and negative for one that was refused.
    const int id = mrvCreatePageByFileName(QFile::encodeName(path).constData());
    QCOMPARE(id >= 0, builds);
    VERIFY_VALID_PAGE_BUILDS();
}

// Page files in an archive are parsed from the store's exactly sized bytes: text
// that stops in an error and ends in a carriage return must not be read past.
void TestBadInput::pageEndsInCrInExactBuffer()
{
    // Each text breaks off in another part of the parser: a stray brace, a key, a string, nothing
    // but the CR, and a comment.
    const QByteArray texts[] = {"{\"elements\": [ }\r", "{\"elem\r", "{\"elements\": [\"\r", "\r",
                                "{\"elements\": [] /* \r"};
    ZipBuilder b;
    QList<QByteArray> names;
    for (const QByteArray &t : texts) {
        names << unique("crpage.json");
        b.add(names.last(), t, ZipStored);
    }
    const QByteArray bytes = b.build();
    store().loadSkinArchiveFromMemory(bytes.constData(), bytes.size());
    for (const QByteArray &name : names) {
        // Found first, so that the -1 below comes from parsing the text and not from a missing
        // file.
        QVERIFY(hasFile(name));
        // The bare entry name is passed as the file name, and the page is read from the store's
        // own bytes, not from a copy with room behind it.
        QCOMPARE(mrvCreatePageByFileName(name.constData()), -1);
    }
    VERIFY_VALID_PAGE_BUILDS();
}

void TestBadInput::styleText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loads");
    const QByteArray valid = R"({"style": [{"type": 1, "name": "styleTextRecord", "clr": "ff0000ff"}]})";
    QTest::newRow("100000 nested [") << QByteArray(100000, '[') << false;
    QByteArray objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"style\":";
    QTest::newRow("100000 nested objects") << objects << false;
    QTest::newRow("nesting inside style") << "{\"style\": " + QByteArray(100000, '[') + "}" << false;
    QTest::newRow("root array") << QByteArray(R"([{"style": []}])") << false;
    QTest::newRow("root string") << QByteArray(R"("style")") << false;
    // Without the key the load fails, while the rows after this one have the key with useless
    // contents and load. What decides is whether the key is there, not whether it holds records.
    QTest::newRow("no style key") << QByteArray(R"({"styles": []})") << false;
    // "style" of another type is handed to the parser, which finds no records.
    QTest::newRow("style an object") << QByteArray(R"({"style": {"type": 1}})") << true;
    QTest::newRow("style a string") << QByteArray(R"({"style": "x"})") << true;
    QTest::newRow("records not objects") << QByteArray(R"({"style": [1, "x", [], null]})") << true;
    // The length of 4 keeps the NUL and the three braces, as in pageText_data.
    QTest::newRow("NUL after the text") << valid + QByteArray("\0{{{", 4) << true;
    // Twelve bytes reach just past the opening brace of the first record, so what is left in front
    // of the NUL is unfinished.
    QTest::newRow("NUL inside the text") << valid.left(12) + QByteArray("\0", 1) + valid.mid(12) << false;
    QTest::newRow("trailing garbage") << valid + " ]]} junk" << true;
    QTest::newRow("error then CR") << QByteArray("{\"style\": [ }\r") << false;
    QTest::newRow("error then CRLF") << QByteArray("{\"style\": [ }\r\n") << false;
}

void TestBadInput::styleText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, loads);
    // A directory of its own, so the damaged text never replaces the test skin's files.
    SkinDir dir;
    dir.setStyleJson(text);
    QCOMPARE(dir.load(), loads);
    // The skin is loaded again before the check, so this case shows that a bad style.json does not
    // get in the way of a good one afterwards.
    reloadSkin();
    VERIFY_VALID_PAGE_BUILDS();
}

// Every key the library reads, given as a string, 1e300, 4294967296, -1, an array
// and an object, on every registered control type: at the top of the element, in
// its "attr" and "layout" objects, as the page's own keys, in its "style" entries
// and in a "qtscrollbar" child. An array or an object is the wrong type for every
// such key, so the control must come out exactly as without them; the other values
// convert for some keys and not for others, so for them the page must simply build
// and paint without harm.
void TestBadInput::everyKeyWrongTypeEveryControl_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("wrongForEveryKey");
    // Taken from the registry when the rows are made, so new control types are covered without a
    // change here.
    const QStringList types = registeredControlTypes();
    // An empty or shortened registry would leave few rows or none and still pass; this makes it
    // fail.
    QVERIFY(types.size() >= 20);
    const struct {
        const char *tag;
        const char *json;
        bool wrong;
    } values[] = {{"string", "\"zz\"", false}, {"1e300", "1e300", false}, {"4294967296", "4294967296", false},
                  {"-1", "-1", false},         {"array", "[]", true},     {"object", "{}", true}};
    for (const QString &type : types) {
        // Six rows for each type. The last column is true for the array and the object only, where
        // the result can be predicted for every key.
        for (const auto &v : values)
            QTest::addRow("%s %s", qPrintable(type), v.tag) << type << QByteArray(v.json) << v.wrong;
    }
}

void TestBadInput::everyKeyWrongTypeEveryControl()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, value);
    QFETCH(bool, wrongForEveryKey);
    // Static, so the source tree is scanned once and not again for every row.
    static const QStringList keys = keysReadBySources();
    // If the helpers were renamed, the patterns would find little and the case would test almost
    // nothing. The message lists what was found.
    QVERIFY2(keys.size() > 40, qPrintable(keys.join(QLatin1Char(' '))));
    const QByteArray t = "\"" + type.toUtf8() + "\"";
    const QByteArray v = value;
    const QByteArray all = allKeys(keys, v);
    // The attr objects end in a key the library never reads, after the last comma.
    const QByteArray attr = "\"attr\": {" + all + "\"tstUnread\": 0}, ";
    // attr ends in a comma and a space, so the type can follow directly. The child takes the same
    // keys as its parent and is a control of its own.
    const QByteArray scrollChild = "{" + all + attr + "\"type\": \"qtscrollbar\"}";

    // Both rounds are needed because the keys at the top of the element may be used in another way
    // once a "layout" object is present.
    for (bool withLayout : {false, true}) {
        // "type" was taken out of the key list, so it is added here for the layout by hand;
        // elsewhere the value is tried as a control's type by the child list below.
        const QByteArray layout = withLayout ? "\"layout\": {" + all + "\"type\": " + v + "}, " : QByteArray();
        // The control to compare with gets an empty layout and not none, so the presence of the
        // object is the same on both sides and only its keys differ.
        const QByteArray baseLayout = withLayout ? QByteArray("\"layout\": {}, ") : QByteArray();
        // The style list holds the value as a style name, as the last number beside a valid name,
        // and as a whole entry. The child list holds it as a child and as a child's type, followed
        // by one real scroll bar, which must be built in spite of its neighbours.
        const QByteArray element = "{" + all + layout + attr + "\"style\": [[" + v +
                                   ", 0, 0], [\"okStyle\", 0, " + v + "], " + v + "], \"child\": [" + v +
                                   ", {\"type\": " + v + "}, " + scrollChild + "], \"type\": " + t + "}";
        // The baseline has no style at all. For an array or object the okStyle entry above must
        // thus be ignored as a whole, or the two controls would paint differently.
        const QByteArray baseline = "{" + baseLayout +
                                    "\"attr\": {}, \"child\": [{\"type\": \"qtscrollbar\"}], \"type\": " + t + "}";
        auto page = windowFromJson("{" + all + "\"elements\": [" + element + "]}");
        auto base = windowFromJson("{\"elements\": [" + baseline + "]}");
        // Some types may not build in this form. What is asked is that the bad keys do not change
        // whether the control exists.
        QCOMPARE(page.last != nullptr, base.last != nullptr);
        // Every control paints with what it read; the windows' pending resizes (which
        // re-run the layout) are done with before the controls are compared.
        grabImage(page.window.get());
        grabImage(base.window.get());
        // Strings and numbers can be right for some keys, so for them the case ends here, with a
        // page that was built and painted.
        if (!wrongForEveryKey)
            continue;
        QCOMPARE(windowSummary(page.window.get()), windowSummary(base.window.get()));
        QCOMPARE(controlSummary(page.last), controlSummary(base.last));
        if (page.last) {
            // Both controls get the same size, so the pictures can be compared and have an area to
            // show a difference in.
            page.last->resize(48, 24);
            base.last->resize(48, 24);
            QVERIFY2(grabImage(page.last) == grabImage(base.last), "the control paints differently");
        }
    }
    VERIFY_VALID_PAGE_BUILDS();
}

// The same for the keys of style.json's records: a wrong type keeps the parsed
// default of that key; a value that converts (-1 for an int, any number for a
// bool, any string for a colour) is the JSON reader's business.
void TestBadInput::styleRecordKeysWrongType_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultKept");
    // What a value does depends on the kind of its key, so the expected outcome is worked out from
    // the two below and not written down for every row.
    enum Kind { Int, Bool, Colour, Text, Margin };
    // Twenty-eight keys with six values each give 168 rows. "clr" is there twice because both
    // record types have it.
    const struct {
        int type;
        const char *key;
        Kind kind;
    } keys[] = {{1, "border", Bool},        {1, "borderSize", Int},    {1, "borderclr", Colour},
                {1, "drawImg", Bool},       {1, "clr", Colour},        {1, "img", Text},
                {1, "round", Int},          {1, "leftBorder", Bool},   {1, "rightBorder", Bool},
                {1, "topBorder", Bool},     {1, "bottomBorder", Bool}, {1, "repeatLeft", Bool},
                {1, "repeatTop", Bool},     {1, "repeatRight", Bool},  {1, "repeatBottom", Bool},
                {1, "repeatCenter", Bool},  {1, "margin", Margin},     {2, "clr", Colour},
                {2, "hor", Int},            {2, "ver", Int},           {2, "x", Int},
                {2, "y", Int},              {2, "bold", Bool},         {2, "underline", Bool},
                {2, "italic", Bool},        {2, "isHor", Bool},        {2, "size", Int},
                {2, "family", Text}};
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold, so a careless narrowing
    // would turn it into a believable 0.
    enum Value { String, Huge, Big, MinusOne, Array, Object };
    const struct {
        Value v;
        const char *tag;
        const char *json;
    } values[] = {{String, "string", "\"zz\""}, {Huge, "1e300", "1e300"}, {Big, "4294967296", "4294967296"},
                  {MinusOne, "-1", "-1"},       {Array, "array", "[1, 2]"}, {Object, "object", "{\"a\": 1}"}};
    for (const auto &k : keys) {
        for (const auto &v : values) {
            // An array or object is wrong for every kind except Margin, which therefore replaces
            // this value instead of adding to it.
            bool kept = v.v == Array || v.v == Object;
            switch (k.kind) {
            // For "borderSize", "zz", 1e300 and 4294967296 keep the default, while -1 fits an int
            // and is taken.
            case Int: kept = kept || v.v == String || v.v == Huge || v.v == Big; break;
            case Bool: kept = kept || v.v == String; break;
            // A colour is written as text, so numbers keep the default. The string "zz" is not
            // expected to, since it has the right type even though it is no colour.
            case Colour: kept = kept || v.v == Huge || v.v == Big || v.v == MinusOne; break;
            case Text: kept = kept || v.v != String; break;
            case Margin: kept = v.v != Array; break; // an array is its right type
            }
            QTest::addRow("type %d %s %s", k.type, k.key, v.tag)
                << k.type << QString::fromLatin1(k.key) << QByteArray(v.json) << kept;
        }
    }
    // The record's own name and type.
    for (int type : {1, 2}) {
        // These rows do not use the last column: a record whose type is wrong is not defined at
        // all, so there is no default to compare with.
        for (const auto &v : values) {
            QTest::addRow("type %d type %s", type, v.tag) << type << QStringLiteral("type") << QByteArray(v.json)
                                                          << true;
        }
    }
}

void TestBadInput::styleRecordKeysWrongType()
{
    QFETCH(int, recordType);
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultKept);
    const QByteArray name = unique("record");
    // A second record of the same type that leaves out the key under test. It shows the defaults
    // as the parser itself sets them, so no default is written down in this test.
    const QByteArray baseName = name + "_base";
    // When the type is the key under test, the bad value takes the place of the record type here;
    // the base record below still gets the real one.
    const QByteArray typeValue = key == QLatin1String("type") ? value : QByteArray::number(recordType);
    QByteArray text = "[{\"type\": " + typeValue + ", \"name\": \"" + name + "\"";
    // The type already stands at the head of the record, so it is not added a second time.
    if (key != QLatin1String("type"))
        text += ", \"" + key.toUtf8() + "\": " + value;
    text += "}, {\"type\": " + QByteArray::number(recordType) + ", \"name\": \"" + baseName + "\"}]";
    Json::Value root;
    QVERIFY(parseJson(text.constData(), text.constData() + text.size(), root));
    // True in every row, the bad types included: a record that cannot be used does not fail the
    // list it is in.
    QVERIFY(parseStyleDefinitions(root));
    const QString n = QString::fromLatin1(name), b = QString::fromLatin1(baseName);
    if (key == QLatin1String("type")) {
        // A type that is not the number 1 or 2 defines nothing.
        QVERIFY(!store().styleTable().contains(n));
        QVERIFY(!store().fontTable().contains(n));
    } else if (recordType == 1) {
        // Both records must be found even when the value is bad, so a wrong key costs its own
        // value and not the whole record.
        StyleRecord got, base;
        QVERIFY(store().findStyle(n, got));
        QVERIFY(store().findStyle(b, base));
        if (defaultKept)
            QCOMPARE(describe(got), describe(base));
    } else {
        // The same comparison for fonts, which the store keeps in a table apart from the styles.
        FontRecord got, base;
        QVERIFY(store().findFont(n, got));
        QVERIFY(store().findFont(b, base));
        if (defaultKept)
            QCOMPARE(describe(got), describe(base));
    }
    VERIFY_VALID_PAGE_BUILDS();
}

// ---------------------------------------------------------------------------
// Images

void TestBadInput::hostileImages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    const QByteArray png = pngBytes(6, 5, 0xff336699);
    QImage photo(24, 16, QImage::Format_RGB32);
    photo.fill(0xff20a040);
    const QByteArray jpeg = encodeImage(photo, "jpeg");
    // The encoder comes from an image plugin. Without it the array would be short or empty, and
    // the JPEG rows would fail for the wrong reason.
    QVERIFY(jpeg.size() > 100);
    const QByteArray progressive = progressiveJpeg();
    QTest::newRow("PNG (control)") << png << true;
    QTest::newRow("JPEG (control)") << jpeg << true;
    QTest::newRow("progressive JPEG (control)") << progressive << true;
    // Bytes after the end marker are harmless, so the check for cut files must not ask that the
    // file end with the marker.
    QTest::newRow("JPEG with bytes after its end (control)") << jpeg + QByteArray(100, '\x42') << true;
    // The rows marked (control) decode; this one lacks its last 8 bytes. A decoder may still give
    // a picture for such data, but the library has to treat it as missing.
    QTest::newRow("progressive JPEG cut near the end") << progressive.left(progressive.size() - 8) << false;
    QTest::newRow("PNG header claims 100000 x 100000") << lyingPng(100000, 100000) << false;
    // 70000 x 70000 is 4,900,000,000 pixels, which wraps to 605,032,704 in 32 bits. A size check
    // done in 32 bits would see a much smaller image than the header claims.
    QTest::newRow("PNG header claims 70000 x 70000") << lyingPng(70000, 70000) << false;
    QTest::newRow("PNG cut in half") << png.left(png.size() / 2) << false;
    // An IEND chunk is 12 bytes: length, type and checksum of 4 bytes each, and no data. The
    // pixels are complete here, yet the file counts as cut.
    QTest::newRow("PNG without IEND") << png.left(png.size() - 12) << false;
    // Twenty bytes take away the IEND chunk, the 4-byte checksum before it and 4 bytes of the
    // compressed pixels.
    QTest::newRow("PNG cut inside IDAT") << png.left(png.size() - 20) << false;
    QTest::newRow("PNG signature only") << png.left(8) << false;
    QTest::newRow("JPEG cut in half") << jpeg.left(jpeg.size() / 2) << false;
    QTest::newRow("JPEG cut near the end") << jpeg.left(jpeg.size() - 8) << false;
    // FF DA begins the scan data. The cut comes right behind the marker, so the size is known but
    // not one pixel is there.
    QTest::newRow("JPEG headers only") << jpeg.left(jpeg.indexOf("\xff\xda") + 2) << false;
    QTest::newRow("JPEG SOI only") << jpeg.left(2) << false;
    QTest::newRow("garbage") << QByteArray("not an image at all") << false;
}

void TestBadInput::hostileImages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    // From an archive and from a skin directory; a failure counts as a missing
    // image, is remembered, and is not decoded again.
    const QByteArray archiveName = unique("img.png");
    ZipBuilder b;
    // The name ends in .png for the JPEG rows as well. The JPEG controls must be found all the
    // same, so the format has to be told from the contents.
    b.add(archiveName, bytes, ZipStored);
    const QByteArray zip = b.build();
    store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
    SkinDir dir;
    const QByteArray diskName = unique("img.png");
    // The file lies under images/ but is looked up by its bare name, as pages and styles give it.
    dir.addFile(QStringLiteral("images/") + QString::fromLatin1(diskName), bytes);
    dir.load();
    for (const QByteArray &name : {archiveName, diskName}) {
        // Read afresh for each name, because the first name has already raised the counter by one.
        const int decodes = store().decodeCount();
        QImage *image = store().findImage(QString::fromLatin1(name));
        QCOMPARE(image != nullptr, found);
        if (image)
            QVERIFY(!image->isNull());
        // Asked again on purpose: the counter below must have gone up by exactly one after two
        // lookups, for a good image as for a bad one.
        store().findImage(QString::fromLatin1(name));
        QCOMPARE(store().decodeCount(), decodes + 1);
    }
    reloadSkin();
    VERIFY_VALID_PAGE_BUILDS();
}

// ---------------------------------------------------------------------------
// Hostile skins past the library's limits (base/limits.h): each row builds the
// fault from its description (sizes, counts, bytes), checks that it fails cleanly
// and that what it may cost stays within the limit, as counts and bounds.

namespace {

// One value for each switch branch in hostileSkins. It travels through the test table as an int,
// so no meta-type has to be declared for it.
enum class Fault {
    SiblingCanvases,
    SiblingSubPages,
    ControlsPerPage,
    HugePage,
    OverlappingEntries,
    LoadBudget,
    DecodedImages,
    StoredPageChanged,
    DeflatedCrcWrong,
    LabelLongText,
    TextEditLongText,
    JpegScans,
    ExtremeNumbers,
    FifoArchive,
    ManyEntries,
    TooManyEntries,
    HugePageFile,
};

// A page of one container named `name` holding `children` (JSON texts, repeated `count` times).
QByteArray containerPage(const QByteArray &name, const QByteArray &child, int count, const QByteArray &pageKeys = {})
{
    QByteArray children;
    // Room for each child and its comma up front, since the text can run to 32768 copies.
    children.reserve(count * (child.size() + 2));
    for (int i = 0; i < count; ++i) {
        if (i)
            children += ',';
        children += child;
    }
    // pageKeys goes in directly before "elements", so it has to end in a comma when it is not
    // empty.
    return "{" + pageKeys + "\"elements\": [{\"type\": \"qtcontainer\", \"name\": \"" + name +
           "\", \"w\": 200, \"h\": 200, \"child\": [" + children + "]}]}";
}

int childControls(const QWidget *parent)
{
    // Counts direct children only, and of these just the widgets that controlOf recognises, so
    // other objects below the parent do not distort the count.
    int n = 0;
    for (const QObject *o : parent->children())
        n += o->isWidgetType() && controlOf(static_cast<QWidget *>(const_cast<QObject *>(o))) ? 1 : 0;
    return n;
}

// Shows the window and lets Qt paint it through its backing store, as a host's
// event loop does.
void showAndPaint(QWidget *window)
{
    // The first round of events delivers the show and the pending resizes, repaint() paints at
    // once and not at some later time, and the last round handles what the painting posted.
    window->show();
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // Keeps the pointer and not a copy, so the name has to outlive the object; a literal or a
    // constant does.
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name) { qputenv(name, value); }
    // Runs on an early return from a failed check too, so the setting does not leak into later
    // cases. The variable is removed, not put back to an earlier value.
    ~ScopedEnv() { qunsetenv(m_name); }

private:
    const char *m_name;
};

} // namespace

void TestBadInput::hostileSkins_data()
{
    // The value column is used by the rows that share a branch but differ in a size, a count or a
    // number; the others leave it empty.
    QTest::addColumn<int>("faultNumber");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("1 32768 canvases in one container") << int(Fault::SiblingCanvases) << QByteArray();
    QTest::newRow("1 40000 host-built sub-pages in one container") << int(Fault::SiblingSubPages) << QByteArray();
    QTest::newRow("1 20000 controls in containers of 100") << int(Fault::ControlsPerPage) << QByteArray();
    QTest::newRow("2 page of 100000 x 100000 with a text field, spin box and text edit")
        << int(Fault::HugePage) << QByteArray();
    QTest::newRow("3 1000 central records on one compressed stream") << int(Fault::OverlappingEntries) << QByteArray();
    QTest::newRow("3 entries past the load budget") << int(Fault::LoadBudget) << QByteArray();
    // An image of 8000 x 8000 takes 256,000,000 bytes at 4 bytes a pixel, more than Qt 6's 128
    // MiB, while one of 5000 x 5000 takes 100,000,000 and is left to the library's own limits.
    QTest::newRow("4 16 images of 8000 x 8000") << int(Fault::DecodedImages) << QByteArray("8000");
    QTest::newRow("4 16 images of 5000 x 5000 (within Qt 6's own limit)") << int(Fault::DecodedImages)
                                                                           << QByteArray("5000");
    QTest::newRow("5 stored page changed after its CRC-32") << int(Fault::StoredPageChanged) << QByteArray();
    QTest::newRow("5 deflated entry with a wrong CRC-32") << int(Fault::DeflatedCrcWrong) << QByteArray();
    QTest::newRow("6 label with 1 MiB of text without spaces") << int(Fault::LabelLongText) << QByteArray();
    QTest::newRow("6 text edit with 1 MiB of text without spaces") << int(Fault::TextEditLongText) << QByteArray();
    QTest::newRow("6 progressive JPEG repeating one scan 5000 times") << int(Fault::JpegScans) << QByteArray("5000");
    // The count is taken from the limit itself, so together with the 5000 above it shows both
    // sides of the boundary.
    QTest::newRow("6 progressive JPEG at the scan limit (control)") << int(Fault::JpegScans)
                                                                   << QByteArray::number(Limits::kMaxJpegScans);
    // The ends of the signed 32-bit range, two values just outside 32 bits, one above Qt's largest
    // widget size of 16777215, and one far beyond every integer type.
    for (const char *v : {"2147483647", "-2147483648", "4294967296", "-4294967296", "16777216", "1e300"})
        QTest::addRow("7 %s in layout, border, radius and margin keys", v) << int(Fault::ExtremeNumbers) << QByteArray(v);
    QTest::newRow("8 FIFO as the archive path") << int(Fault::FifoArchive) << QByteArray();
    QTest::newRow("8 archive of 65546 entries") << int(Fault::ManyEntries) << QByteArray();
    QTest::newRow("8 archive of more entries than the limit") << int(Fault::TooManyEntries) << QByteArray();
    QTest::newRow("8 page file linked to a 1.9 GiB file") << int(Fault::HugePageFile) << QByteArray();
}

void TestBadInput::hostileSkins()
{
    QFETCH(int, faultNumber);
    QFETCH(QByteArray, value);
    const Fault fault = Fault(faultNumber);
    switch (fault) {
    case Fault::SiblingCanvases: {
        auto page = windowFromJson(containerPage("siblings", R"({"type": "canvas", "w": 2, "h": 2})", 32768));
        QVERIFY(page.last);
        // The page still builds and keeps exactly the permitted number; the surplus children are
        // left out, and the parent is not refused.
        QCOMPARE(childControls(page.last), Limits::kMaxChildrenPerParent);
        showAndPaint(page.window.get());
        break;
    }
    case Fault::SiblingSubPages: {
        const QByteArray host = unique("host.json");
        const QByteArray sub = unique("sub.json");
        const QByteArray slot = unique("slot");
        ZipBuilder b;
        // The container starts with one canvas of its own, which counts towards the limit checked
        // below.
        b.add(host, containerPage(slot, R"({"type": "canvas"})", 1));
        b.add(sub, R"({"elements": [{"type": "canvas", "w": 2, "h": 2}]})");
        const QByteArray zip = b.build();
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        const int id = mrvCreatePageByFileName(host.constData());
        QVERIFY(id >= 0);
        // Here the children come from separate calls by the host, so a limit that is counted
        // within one build would not hold. The results are ignored, because the number of children
        // at the end decides.
        for (int i = 0; i < 40000; ++i)
            mrvCreateSubPageByFileName(id, slot.constData(), sub.constData());
        // The host interface gives out a page id and not a widget, so the container is found by
        // its object name, which no other page uses.
        QWidget *target = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (QWidget *found = w->findChild<QWidget *>(QString::fromLatin1(slot)))
                target = found;
        }
        QVERIFY(target);
        QCOMPARE(childControls(target), Limits::kMaxChildrenPerParent);
        showAndPaint(target->window());
        // Nothing in this case owns the window, so it is deleted by hand; otherwise its many
        // controls would stay alive through the cases that follow.
        delete target->window();
        break;
    }
    case Fault::ControlsPerPage: {
        // Ninety-nine canvases with a comma and one without make 100 for each group. With the
        // groups and the outer container the page asks for 200 x 101 + 1 = 20201 controls, spread
        // out so that the limit for the whole page is what stops it.
        const QByteArray group = R"({"type": "qtcontainer", "child": [)" +
                                 QByteArray(R"({"type": "canvas"},)").repeated(99) + R"({"type": "canvas"}]})";
        auto page = windowFromJson(containerPage("groups", group, 200));
        QVERIFY(page.last);
        // Counts at every depth, since the limit applies to the page as a whole and not to one
        // parent.
        int made = 0;
        for (QWidget *w : page.window->findChildren<QWidget *>())
            made += controlOf(w) ? 1 : 0;
        QCOMPARE(made, Limits::kMaxControlsPerPage);
        showAndPaint(page.window.get());
        break;
    }
    case Fault::HugePage: {
        // At 4 bytes a pixel, 100000 x 100000 would need 40 GB for the window's backing store. The
        // minimum size is given as well, because it could push the window up again if just the
        // size were limited.
        auto page = windowFromJson(R"({"w": 100000, "h": 100000, "minW": 100000, "minH": 100000, "elements": [
            {"type": "qtdedit", "w": 100, "h": 20}, {"type": "qtspinbox", "w": 100, "h": 20},
            {"type": "qttext", "w": 100000, "h": 100000}]})");
        QVERIFY(page.last);
        QCOMPARE(page.window->width(), Limits::kMaxPageSize);
        QCOMPARE(page.window->height(), Limits::kMaxPageSize);
        showAndPaint(page.window.get());
        // Asked for after painting, since a window has its backing store only once it has been
        // shown.
        QVERIFY(page.window->backingStore());
        const QSize backing = page.window->backingStore()->size();
        // The product is formed in 64 bits, because two large int sides could overflow before the
        // comparison.
        QVERIFY2(qint64(backing.width()) * backing.height() <= qint64(Limits::kMaxPageSize) * Limits::kMaxPageSize,
                 qPrintable(QStringLiteral("%1x%2").arg(backing.width()).arg(backing.height())));
        break;
    }
    case Fault::OverlappingEntries: {
        const QByteArray zeros(1 << 20, '\0');
        // Names of one length: the local header the records share must match each
        // record's name length, so that only the overlap is wrong.
        const QByteArray stem = unique("ovl");
        ZipBuilder b;
        QList<QByteArray> names;
        for (int i = 0; i < 1000; ++i) {
            // The added numbers run from 1000 to 1999, four digits throughout, which keeps the
            // names equally long.
            names << stem + QByteArray::number(1000 + i) + ".bin";
            b.add(names.last(), zeros);
            if (i > 0) {
                b.entry(i).writeLocal = false;
                b.entry(i).localOffset = 0; // every record points at the first entry's data
            }
        }
        const QByteArray zip = b.build();
        // Under 128 KiB for a thousand records that declare 1 MiB each.
        QVERIFY(zip.size() < 128 * 1024);
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        QByteArray contents;
        QVERIFY(hasFile(names.first(), &contents));
        // The first record is honest about its data, so it must load whole; the limit falls on
        // those that share its stream.
        QVERIFY(contents == zeros);
        int kept = 0;
        for (const QByteArray &name : names)
            kept += hasFile(name) ? 1 : 0;
        QCOMPARE(kept, 1); // the bytes held are one entry's, not a thousand
        break;
    }
    case Fault::LoadBudget: {
        // Set before the load, and in force until the case ends.
        const ScopedEnv budget(Limits::kLoadBudgetVariable, "1");
        ZipBuilder b;
        QList<QByteArray> names;
        for (int i = 0; i < 3; ++i) {
            names << unique("budget.bin");
            // Two entries of 512 KiB fill 1 MiB exactly and are kept, so reaching the budget is
            // allowed and only the third goes past it. They are stored and have different letters,
            // so neither compression nor shared data plays a part.
            b.add(names.last(), QByteArray(512 * 1024, char('a' + i)), ZipStored);
        }
        const QByteArray zip = b.build();
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        QVERIFY(hasFile(names.at(0)));
        QVERIFY(hasFile(names.at(1)));
        QVERIFY2(!hasFile(names.at(2)), "the load held more than its budget");
        break;
    }
    case Fault::DecodedImages: {
        const int side = value.toInt();
        const QByteArray png = pngBytes(side, side, 0xff4080c0);
        // Qt 6 refuses images above its own allocation limit (128 MiB by default)
        // before the library's limits come into play; Qt 5 has none.
        const bool qtDecodes = !QImage::fromData(png).isNull();
        ZipBuilder b;
        QByteArray children;
        for (int i = 0; i < 16; ++i) {
            // Sixteen names for the same bytes, so each picture needs a decode and memory of its
            // own.
            const QByteArray name = unique("big.png");
            b.add(name, png);
            children += QByteArray(i ? "," : "") + R"({"type": "qtpicture", "w": 20, "h": 20, "attr": {"path": ")" +
                        name + "\"}}";
        }
        const QByteArray zip = b.build();
        // The archive stays below 64 KiB although its images would unpack to more than a gigabyte,
        // so its size gives no warning of the cost.
        QVERIFY2(zip.size() < 64 * 1024, qPrintable(QString::number(zip.size())));
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        // Earlier cases may have left decoded images in the store, so both this number and the
        // decode count are compared as differences.
        const qint64 before = store().decodedImageBytes();
        const int decodes = store().decodeCount();
        auto page = windowFromJson(R"({"w": 400, "h": 400, "elements": [{"type": "qtcontainer", "w": 400,
            "h": 400, "child": [)" + children + "]}]}");
        QVERIFY(page.last);
        const qint64 pixels = qint64(side) * side;
        const qint64 imageBytes = pixels * 4;
        // How many whole images still fit into the budget, rounded down. It is 0 where Qt refuses
        // to decode them, and the expectations below then ask for no bytes at all.
        const qint64 fitBudget = qtDecodes ? (Limits::kDefaultImageBudget - before) / imageBytes : 0;
        // How many images one paint may decode. The minimum of 1 is for an image that exceeds the
        // paint's pixel budget by itself; without it, it would never be shown.
        const qint64 fitPaint = std::max<qint64>(1, Limits::kMaxDecodePixelsPerPaint / pixels);
        grabImage(page.window.get());
        // One paint decodes at most its pixel budget (the first image always).
        QCOMPARE(store().decodedImageBytes() - before, std::min(fitPaint, fitBudget) * imageBytes);
        // Each turn first delivers the repaints that were asked for and then paints again, so the
        // images put off by one paint get their chance in the next.
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            grabImage(page.window.get());
        }
        // The rest shows over the next paints, up to the budget of all decoded images.
        QVERIFY2(store().decodedImageBytes() <= Limits::kDefaultImageBudget,
                 qPrintable(QString::number(store().decodedImageBytes())));
        QCOMPARE(store().decodedImageBytes() - before, fitBudget * imageBytes);
        // Makes sure that the budget was really reached; if all 16 images fitted, the checks above
        // would prove nothing about it.
        QVERIFY(fitBudget < 16);
        // Each image was tried once; the ones past the budget are not decoded again.
        QCOMPARE(store().decodeCount() - decodes, 16);
        // The page goes before the skin is released, so no control is left that could paint with
        // images the store has let go.
        page.window.reset();
        store().releaseSkin();
        // Releasing the skin took okStyle along, and the check after the switch needs it.
        reloadSkin();
        break;
    }
    case Fault::StoredPageChanged:
    case Fault::DeflatedCrcWrong: {
        const QByteArray name = unique("crc.json");
        // A page that would build if it were kept, so its absence can only come from the checksum.
        const QByteArray text = R"({"elements": [{"type": "qtbutton", "w": 40, "h": 20, "attr": {"text": "OK"}}]})";
        ZipBuilder b;
        b.add(name, text, fault == Fault::StoredPageChanged ? ZipStored : ZipDeflated);
        const QByteArray good = unique("crcgood.txt");
        b.add(good, "intact");
        ZipLayout layout;
        QByteArray zip = b.build(&layout);
        if (fault == Fault::StoredPageChanged) {
            // The stored text stands in the archive as it is, so it can be found and changed
            // there. The search starts at the entry's own header, and the quotes are part of it,
            // so no other "OK" is hit.
            const int at = zip.indexOf("\"OK\"", layout.localOffsets.at(0));
            QVERIFY(at > 0);
            zip[at + 1] = '0'; // "0K": the data changed after its CRC-32 was written
        } else {
            // Flipping the lowest bit gives a value that differs from the right one whatever that
            // is.
            const quint32 wrong = quint32(crc32(0, reinterpret_cast<const Bytef *>(text.constData()), uInt(text.size()))) ^ 1u;
            // The checksum is at offset 14 in the local header and 16 in the central record. Both
            // get the same wrong value, so comparing the headers finds nothing and only checking
            // the inflated data does.
            putLe32(zip, layout.localOffsets.at(0) + 14, wrong);
            putLe32(zip, layout.centralOffsets.at(0) + 16, wrong);
        }
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        QVERIFY2(!hasFile(name), "a damaged entry was kept");
        // The damage stays with its entry: the intact one beside it is kept.
        QVERIFY(hasFile(good));
        MrvQWindow window(nullptr);
        QVERIFY(!buildPage(&window, QString::fromLatin1(name)));
        break;
    }
    case Fault::LabelLongText:
    case Fault::TextEditLongText: {
        // Without a space there is no place to break the line, so laying out the text would have
        // to measure one word of 1,048,576 letters.
        const QByteArray text(1 << 20, 'W');
        const QByteArray type = fault == Fault::LabelLongText ? "qtlabel" : "qttext";
        auto page = windowFromJson("{\"w\": 300, \"h\": 100, \"elements\": [{\"type\": \"" + type +
                                   "\", \"w\": 200, \"h\": 60, \"attr\": {\"text\": \"" + text + "\"}}]}");
        QVERIFY(page.last);
        // The text edit must hold exactly the permitted length, which shows that the text is cut
        // and not thrown away. For the label only the upper bound is checked.
        if (auto *edit = qobject_cast<QTextEdit *>(page.last))
            QCOMPARE(edit->toPlainText().size(), Limits::kMaxSkinTextLength);
        if (auto *label = qobject_cast<QLabel *>(page.last))
            QVERIFY(label->text().size() <= Limits::kMaxSkinTextLength);
        showAndPaint(page.window.get());
        break;
    }
    case Fault::JpegScans: {
        const int scans = value.toInt();
        const QByteArray jpeg = jpegWithScans(scans);
        // Checks the generated file first: the row means nothing unless it really has the number
        // of scans in its name.
        QCOMPARE(jpegScanCount(jpeg), scans);
        const QByteArray name = unique("scans.jpg");
        ZipBuilder b;
        b.add(name, jpeg);
        const QByteArray zip = b.build();
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        // The limit itself is still allowed, so the row made from it must find its image and the
        // one with 5000 scans must not.
        QCOMPARE(store().findImage(QString::fromLatin1(name)) != nullptr, scans <= Limits::kMaxJpegScans);
        break;
    }
    case Fault::ExtremeNumbers: {
        const QByteArray v = value;
        const QByteArray styleName = unique("xstyle");
        const QByteArray imageStyle = unique("ximage");
        const QByteArray fontName = unique("xfont");
        // Three records that put the number into every size they have: a drawn border with a
        // radius and margins, an image with margins on two sides, and a font with its offsets and
        // size.
        const QByteArray records = "[{\"type\": 1, \"name\": \"" + styleName + "\", \"drawImg\": false, \"border\": true, "
            "\"borderSize\": " + v + ", \"round\": " + v + ", \"margin\": [" + v + ", " + v + ", " + v + ", " + v + "]}, "
            "{\"type\": 1, \"name\": \"" + imageStyle + "\", \"img\": \"okimage.png\", \"repeatCenter\": true, "
            "\"round\": " + v + ", \"margin\": [" + v + ", 1, " + v + ", 1]}, "
            "{\"type\": 2, \"name\": \"" + fontName + "\", \"x\": " + v + ", \"y\": " + v + ", \"size\": " + v +
            ", \"hor\": 1, \"ver\": 1, \"isHor\": false}]";
        QVERIFY(parseStyleDefinitions(json(records)));
        const QByteArray looks = "\"style\": [[\"" + styleName + "\", 0, 0], [\"" + imageStyle + "\", 0, 1], [\"" +
                                 fontName + "\", 0, 2]]";
        // The next three texts place a control in three different ways, so the number passes
        // through a different calculation in each.
        const QByteArray anchored = "\"layout\": {\"x\": " + v + ", \"y\": " + v + ", \"r\": " + v + ", \"b\": " + v +
                                    ", \"hor\": 1, \"ver\": 2}";
        const QByteArray margins = "\"layout\": {\"type\": 1, \"x\": " + v + ", \"y\": " + v + ", \"r\": " + v +
                                   ", \"b\": " + v + "}";
        const QByteArray fixed = "\"layout\": {\"type\": 3}, \"x\": " + v + ", \"y\": " + v + ", \"w\": " + v +
                                 ", \"h\": " + v;
        const QByteArray attr = "\"attr\": {\"text\": \"xx\", \"childLayout\": 2, \"space\": " + v +
                                ", \"leftMargin\": " + v + ", \"topMargin\": " + v + ", \"rightMargin\": " + v +
                                ", \"bottomMargin\": " + v + ", \"iconX\": " + v + ", \"iconY\": " + v +
                                ", \"txtX\": " + v + ", \"txtY\": " + v + ", \"itemHeight\": " + v +
                                ", \"thumbW\": " + v + ", \"min\": " + v + ", \"max\": " + v + ", \"val\": " + v + "}";
        QByteArray children;
        // Nine types with three layouts each give 27 controls on the one page.
        for (const char *type : {"qtbutton", "qtlabel", "qtdedit", "qttext", "qtslider", "qtprogressbar",
                                 "qtcheckbox", "qtswitch", "qtlist"}) {
            for (const QByteArray &layout : {anchored, margins, fixed})
                children += "{\"type\": \"" + QByteArray(type) + "\", \"w\": " + v + ", \"h\": " + v + ", " + layout +
                            ", " + looks + ", " + attr + "},";
        }
        // Each child was written with a comma behind it, so the last one has to go before the list
        // is closed.
        children.chop(1);
        auto page = windowFromJson("{\"w\": " + v + ", \"h\": " + v + ", \"minW\": " + v + ", \"minH\": " + v +
                                   ", \"elements\": [{\"type\": \"qtcontainer\", \"w\": 300, \"h\": 200, " + looks +
                                   ", " + attr + ", \"child\": [" + children + "]}]}");
        QVERIFY(page.last);
        // The number was given for the size and the minimum size alike, and neither may take the
        // window past the limit.
        QVERIFY(page.window->width() <= Limits::kMaxPageSize && page.window->height() <= Limits::kMaxPageSize);
        // An ordinary size makes the layout run again with the extreme numbers still in place,
        // this time against a small parent.
        page.window->resize(320, 240);
        showAndPaint(page.window.get());
        for (QWidget *w : page.window->findChildren<QWidget *>()) {
            const QRect g = w->geometry();
            // The values are widened before qAbs, because the absolute value of the smallest int
            // does not fit an int.
            QVERIFY2(qAbs(qint64(g.x())) <= Limits::kMaxSkinNumber && qAbs(qint64(g.y())) <= Limits::kMaxSkinNumber &&
                         g.width() <= Limits::kMaxControlSize && g.height() <= Limits::kMaxControlSize,
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(w->objectName()).arg(g.x()).arg(g.y())
                                    .arg(g.width()).arg(g.height())));
        }
        break;
    }
    case Fault::FifoArchive: {
        const QString fifo = m_pages.filePath(QStringLiteral("skin.fifo"));
        // Opening a FIFO for reading waits until someone opens it for writing, and nobody does
        // here. The file's kind must therefore be known before a plain open, or the open must not
        // wait.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // A blocked open would hang here until the test's time-out.
        QVERIFY(!mrvLoadSkinFile(QFile::encodeName(fifo).constData()));
        // The store is called directly as well, so the check cannot sit in the exported function
        // alone.
        QVERIFY(!store().loadSkinArchive(fifo));
        QFile::remove(fifo);
        break;
    }
    case Fault::ManyEntries:
    case Fault::TooManyEntries: {
        // 65546 is 65536 + 10, so the 16-bit count in the end record says 10. The other count is
        // one more than the limit, the smallest number that has to be refused.
        const int count = fault == Fault::ManyEntries ? 65546 : Limits::kMaxArchiveEntries + 1;
        const QByteArray stem = unique("n");
        ZipBuilder b;
        for (int i = 0; i < count; ++i)
            b.add(stem + QByteArray::number(i), "x", ZipStored);
        ZipLayout layout;
        const QByteArray zip = b.build(&layout);
        // The end record's 16-bit count wrapped.
        QCOMPARE(int(quint8(zip[layout.endRecordOffset + 10])) | int(quint8(zip[layout.endRecordOffset + 11])) << 8,
                 count % 65536);
        ZipReader *reader = openZipMemory(zip.constData(), zip.size());
        if (fault == Fault::TooManyEntries) {
            // A null reader ends this branch, so there is nothing to close before the break.
            QVERIFY2(!reader, "an archive past the entry limit was opened");
            store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
            QVERIFY(!hasFile(stem + "0"));
            QVERIFY(!hasFile(stem + QByteArray::number(count - 1)));
            break;
        }
        QVERIFY(reader);
        ZipEntryInfo info;
        // Index -1 asks about the archive and not an entry: info.index then holds the number of
        // entries, which must be the true count and not the wrapped 10.
        QCOMPARE(getZipEntry(reader, -1, &info), kZipOk);
        QCOMPARE(info.index, count);
        closeZip(reader);
        store().loadSkinArchiveFromMemory(zip.constData(), zip.size());
        // The first and the last name together show that the whole range was loaded, including
        // what lies beyond a 16-bit index.
        QVERIFY(hasFile(stem + "0"));
        QVERIFY2(hasFile(stem + QByteArray::number(count - 1)), "entries past 65,535 were lost");
        break;
    }
    case Fault::HugePageFile: {
        const QString big = m_pages.filePath(QStringLiteral("huge.bin"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("{\"elements\": [") > 0);
        // 1900 MiB is 1,992,294,400 bytes, still below the 2,147,483,648 where a signed 32-bit
        // size would overflow. The refusal therefore has to come from a limit on size and not from
        // a failed conversion.
        QVERIFY(f.resize(qint64(1900) * 1024 * 1024)); // sparse: no disk space taken
        f.close();
        const QString link = m_pages.filePath(QStringLiteral("linked.json"));
        // The page is opened through the link, so what has to be measured is the file it leads to
        // and not the link, which is tiny.
        QVERIFY(QFile::link(big, link));
        MrvQWindow window(nullptr);
        QVERIFY(!buildPage(&window, link));
        // Once through the builder and once through the exported function, which reports the
        // refusal as -1.
        QCOMPARE(mrvCreatePageByFileName(QFile::encodeName(link).constData()), -1);
        QFile::remove(link);
        QFile::remove(big);
        break;
    }
    }
    VERIFY_VALID_PAGE_BUILDS();
}

// ---------------------------------------------------------------------------
// Exceptions

void TestBadInput::noExceptionLeaves()
{
    // The calls inside noexcept() are never made; the compiler only looks at the declarations, so
    // passing null does no harm. Losing the keyword on one of these functions stops the build.
    static_assert(noexcept(initMorvane()), "initMorvane must be noexcept");
    static_assert(noexcept(mrvLoadSkinFile(nullptr)), "mrvLoadSkinFile must be noexcept");
    static_assert(noexcept(mrvSetSkinFilePath(nullptr)), "mrvSetSkinFilePath must be noexcept");
    static_assert(noexcept(mrvCreatePageByFileName(nullptr)), "mrvCreatePageByFileName must be noexcept");
    static_assert(noexcept(mrvCreateSubPageByFileName(0, nullptr, nullptr)),
                  "mrvCreateSubPageByFileName must be noexcept");

    // The types stay registered for the rest of the process. They throw only when a page names
    // them, so the valid page is not affected.
    registerControlType("tstthrow", &throwingCreator);
    registerControlType("tstnomemory", &allocationFailure);
    // A throw deep inside the build: the child of a child of a button.
    const QByteArray throwing = R"({"elements": [{"type": "qtbutton", "w": 40, "h": 20, "child":
        [{"type": "qtcontainer", "child": [{"type": "tstthrow"}]}]}]})";
    // The first element is finished before the second one fails, so there is a complete control
    // that has to be cleaned up as well.
    const QByteArray noMemory = R"({"elements": [{"type": "qtbutton"}, {"type": "tstnomemory"}]})";
    const QString throwingPath = m_pages.filePath(QStringLiteral("throwing.json"));
    const QString noMemoryPath = m_pages.filePath(QStringLiteral("nomemory.json"));
    QVERIFY(writeBytes(throwingPath, throwing));
    QVERIFY(writeBytes(noMemoryPath, noMemory));

    // Counted before the failures and compared afterwards, so a window left behind by either page
    // shows up.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QCOMPARE(mrvCreatePageByFileName(QFile::encodeName(throwingPath).constData()), -1);
    QCOMPARE(mrvCreatePageByFileName(QFile::encodeName(noMemoryPath).constData()), -1);
    // The half-built windows went with the failure.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);

    const QString hostPath = m_pages.filePath(QStringLiteral("host.json"));
    QVERIFY(writeBytes(hostPath, R"({"elements": [{"type": "qtcontainer", "name": "slot", "w": 50, "h": 50}]})"));
    // A working page whose container takes the failing sub-pages. Here the window already belongs
    // to the host, so a failure must be reported without taking the page down.
    const int id = mrvCreatePageByFileName(QFile::encodeName(hostPath).constData());
    QVERIFY(id >= 0);
    QCOMPARE(mrvCreateSubPageByFileName(id, "slot", QFile::encodeName(throwingPath).constData()), false);
    // False, not an exception, for both kinds of throw, and the container is still there for the
    // second call after the first has failed.
    QCOMPARE(mrvCreateSubPageByFileName(id, "slot", QFile::encodeName(noMemoryPath).constData()), false);
    // The library goes on working.
    QVERIFY(mrvCreatePageByFileName(QFile::encodeName(hostPath).constData()) > id);
    VERIFY_VALID_PAGE_BUILDS();
}

// ---------------------------------------------------------------------------
// Inputs the fuzzers found (tests/data/fuzz/TARGET/*), replayed through the same
// target bodies.

void TestBadInput::fuzzFindings_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    // The rows come from whatever files are present, so a new finding is covered by putting it
    // into the directory of its target.
    QDirIterator it(QStringLiteral(MRV_TEST_DATA "/fuzz"), QDir::Files, QDirIterator::Subdirectories);
    int rows = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // Notes beside the inputs are not inputs.
        if (path.endsWith(QLatin1String(".md")))
            continue;
        // The name of the directory that holds the file chooses the target: a file in
        // fuzz/fuzz_page runs as fuzz_page.
        const QString target = QFileInfo(path).dir().dirName();
        QTest::addRow("%s/%s", qPrintable(target), qPrintable(QFileInfo(path).fileName())) << target << path;
        ++rows;
    }
    // Without recorded inputs one empty row is added, so the case shows up as skipped instead of
    // having no data to fetch.
    if (rows == 0)
        QTest::newRow("none yet") << QString() << QString();
}

void TestBadInput::fuzzFindings()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("no fuzz findings recorded");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    const auto *data = reinterpret_cast<const std::uint8_t *>(input.constData());
    const std::size_t size = std::size_t(input.size());
    // The raw bytes go to the target unchanged, with their length, so an empty file or one with
    // NUL bytes arrives as it was found.
    if (target == QLatin1String("fuzz_zipreader")) {
        MrvFuzz::runZipReader(data, size);
    } else if (target == QLatin1String("fuzz_skinarchive")) {
        MrvFuzz::runSkinArchive(data, size);
    } else if (target == QLatin1String("fuzz_stylejson")) {
        MrvFuzz::runStyleJson(data, size);
    } else if (target == QLatin1String("fuzz_page")) {
        // Page inputs may refer to styles and images, so the demo skin is loaded first to let them
        // get past the lookup. The window target below needs the same.
        QVERIFY(store().loadSkinDirectory(QStringLiteral(MRV_TEST_DATA "/../../examples/skins/demo/")));
        MrvFuzz::runPage(data, size);
    } else if (target == QLatin1String("fuzz_window")) {
        QVERIFY(store().loadSkinDirectory(QStringLiteral(MRV_TEST_DATA "/../../examples/skins/demo/")));
        MrvFuzz::runWindow(data, size);
    } else if (target == QLatin1String("fuzz_image")) {
        MrvFuzz::runImage(data, size);
    } else {
        // A directory with a misspelt or new name fails here; otherwise its inputs would be passed
        // over and the rows would look fine.
        QFAIL(qPrintable(QStringLiteral("unknown fuzz target %1").arg(target)));
    }
    // The targets that reset the store took the test skin's styles with them.
    reloadSkin();
    VERIFY_VALID_PAGE_BUILDS();
}

// Provides a main() with a QApplication, which the widgets need. The class is declared in this
// .cpp file, so its moc output has to be included below for the slots to be known.
QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
