// The skin store: archive and directory loads, file and image lookup, style and
// font lookup, built-in images, and the limits that keep damaged skins harmless.
//
// The store is one object per process and loading only adds, so the first
// style.json an archive brings stays for good. Scenarios that depend on being the
// first archive run in a fresh child process of this executable (isolated()); all
// other cases use names of their own and load no archive with a style.json.
#include "skin/skinstore.h"
#include "testutil_zip.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

using namespace MrvQtLib;
using namespace MrvTest;

namespace {

// The child recognises itself by this variable's presence; the value set in isolated() is never
// looked at.
const char kChildVariable[] = "MRV_SKINSTORE_CHILD";

// True in a process started by isolated(). It guards both directions: the child scenarios skip
// themselves when this is false, and isolated() skips itself when it is true, which prevents a
// child from spawning children of its own.
bool inChild() { return qEnvironmentVariableIsSet(kChildVariable); }

// Has to be a macro: QSKIP works by returning from the function it stands in, so inside a helper
// function it would leave just the helper and the scenario would carry on in the shared process.
// Place it first in a scenario, before anything is loaded.
#define CHILD_ONLY()                                                   \
    do {                                                               \
        if (!inChild())                                                \
            QSKIP("runs in its own process through isolated()");       \
    } while (0)

// Every test of a process works on this same object, so files, images and styles from earlier
// tests are still there. That is why names carry a suffix per test, such as _ff or _dl, and why
// decode counts are compared with a count taken beforehand, not with absolute numbers.
SkinStore &store() { return SkinStore::instance(); }

// Returns the loader's own result, which is about the style sheet, not about the entries: an
// archive without a style.json at its top gives false even though its files were added. Tests of
// plain files therefore expect false or ignore the result.
bool loadBytes(const QByteArray &bytes)
{
    return store().loadSkinArchiveFromMemory(bytes.constData(), bytes.size());
}

// Copies the bytes out of the store, so the result can be compared after further loads. A file
// that is not found gives an empty array, so compare with non-empty content or the check passes
// for a missing file too.
QByteArray fileBytes(const char *name)
{
    const char *data = nullptr;
    int size = 0;
    if (!store().findFile(QString::fromUtf8(name), &data, &size))
        return QByteArray();
    return QByteArray(data, size);
}

// Passes null for both outputs, which findFile accepts when just the presence of a file matters.
bool hasFile(const char *name)
{
    return store().findFile(QString::fromUtf8(name), nullptr, nullptr);
}

// Builds a sheet with one style of type 1. The names go into the JSON unescaped, so they must not
// contain quotes or backslashes. The colour is written alpha first: "80112233" comes back as a
// fill of 0x80112233.
QByteArray styleSheet(const char *styleName, const char *clr)
{
    return QByteArray("{\"style\": [{\"type\": 1, \"name\": \"") + styleName + "\", \"clr\": \"" + clr +
           "\"}]}";
}

// A PNG of the given size. With `complete` false only the header and a first, tiny
// IDAT chunk are written: enough for the size to be read, far too little for the
// pixels. With `complete` true all rows are there (transparent black, streamed
// through deflate, so the file stays small even when the image is huge).
QByteArray hugePng(quint32 width, quint32 height, bool complete)
{
    // PNG stores its integers with the high byte first, whatever the byte order of the machine.
    auto be32 = [](QByteArray &b, quint32 v) {
        b.append(char(v >> 24));
        b.append(char(v >> 16));
        b.append(char(v >> 8));
        b.append(char(v));
    };
    // The argument holds the four type letters followed by the data. The length field counts the
    // data alone, while the CRC covers type and data. For IHDR that is 17 bytes passed in, a
    // length of 13 written and a CRC over all 17.
    auto chunk = [&](QByteArray &png, const QByteArray &typeAndData) {
        be32(png, quint32(typeAndData.size() - 4));
        png += typeAndData;
        be32(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(typeAndData.constData()),
                                uInt(typeAndData.size()))));
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    be32(ihdr, width);
    be32(ihdr, height);
    ihdr.append(char(8)); // bit depth
    ihdr.append(char(6)); // RGBA
    ihdr.append(QByteArray(3, '\0'));
    chunk(png, ihdr);
    QByteArray idat("IDAT");
    if (!complete) {
        idat += qCompress(QByteArray(64, '\0')).mid(4); // qCompress adds a 4-byte length
    } else {
        // Four bytes per RGBA pixel: a width of 8192 gives a row of 32769 bytes. One zero row
        // serves for the whole image, so the uncompressed pixels are never held in memory
        // together.
        const QByteArray row(int(1 + width * 4), '\0'); // filter byte, then pixels
        // The zero initialisation matters: deflateInit reads the allocator fields, and null there
        // selects zlib's default allocator.
        z_stream z{};
        deflateInit(&z, Z_BEST_SPEED);
        QByteArray out(1 << 16, '\0');
        // Runs height + 1 times. The passes 0 to height - 1 feed a row each; the extra one has no
        // input and asks deflate to finish, which writes out what it still holds and ends the
        // stream.
        for (quint32 y = 0; y <= height; ++y) {
            const bool last = y == height;
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
            z.avail_in = last ? 0 : uInt(row.size());
            // A completely filled output buffer means deflate may have more to deliver, so it is
            // called again with the buffer emptied. Leaving after one call could lose compressed
            // bytes.
            do {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                idat.append(out.constData(), out.size() - int(z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
    }
    chunk(png, idat);
    chunk(png, QByteArray("IEND"));
    return png;
}

// The name may contain subfolders such as images/logo_dl.png; they are created first because
// opening a file for writing does not create its parents. The result is that of the write.
bool writeFileIn(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    return writeBytes(path, bytes);
}

} // namespace

// QtTest runs the private slots in the order of declaration, and what one loads stays for the
// next. A new child scenario needs three things: a slot here, CHILD_ONLY() as its first statement
// and a row in isolated_data(). Without the row it is skipped in the normal run and never
// executed.
class TestSkinStore : public QObject {
    Q_OBJECT
private slots:
    void isolated_data();
    void isolated();

    void builtinImages();
    void builtinsWinOverSkinFiles();
    void findFileFoldsCaseAndSlashes();
    void archiveImageCachedAsAsked();
    void directoryLoad_data();
    void directoryLoad();
    void directoryImageLookup();
    void brokenImageDecodedOnce();
    void brokenArchiveImageFallsBackToDisk();
    void hugeImagesRefused_data();
    void hugeImagesRefused();
    void lyingSizesNotAllocated();
    void sharedKernelBounded();
    void damagedEntriesNotKept_data();
    void damagedEntriesNotKept();
    void entriesIntactInTheirBlock_data();
    void entriesIntactInTheirBlock();
    void damagedFirstOfNameGivesWay();
    void unopenableArchives();
    void findStyleRules();
    void findFontRules();

    // Child scenarios (run only through isolated()).
    void childSubfolderStyleSheet();
    void childCapitalStyleSheetFromFile();
    void childStyleSheetFailures_data();
    void childStyleSheetFailures();
    void childStyleSheetUpToNul();
    void childFirstArchiveWins();
    void childDamagedEntryBesideStyleSheet();
    void childReleaseSkin();
};

// Each string is handed to the child as a QtTest argument, either a function or function:row. The
// part after the colon must equal a row tag in childStyleSheetFailures_data() exactly, so a tag
// renamed there has to be renamed here too.
void TestSkinStore::isolated_data()
{
    QTest::addColumn<QString>("function");
    const char *const scenarios[] = {
        "childSubfolderStyleSheet",
        "childCapitalStyleSheetFromFile",
        "childStyleSheetFailures:invalid JSON",
        "childStyleSheetFailures:no style key",
        "childStyleSheetFailures:root is an array",
        "childStyleSheetFailures:text empty before NUL",
        "childStyleSheetFailures:style.json encrypted",
        "childStyleSheetFailures:style.json damaged",
        "childStyleSheetUpToNul",
        "childFirstArchiveWins",
        "childDamagedEntryBesideStyleSheet",
        "childReleaseSkin",
    };
    for (const char *s : scenarios)
        QTest::newRow(s) << QString::fromUtf8(s);
}

// Starts this executable again with one test function as its argument and judges the run by exit
// status and printed totals. The store of the child begins empty, which the parent's store cannot
// offer once other tests have run.
void TestSkinStore::isolated()
{
    if (inChild())
        QSKIP("already in a child process");
    QFETCH(QString, function);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    // Lets the child run on machines without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // Merges the error channel into standard output, so that readAll() and the failure messages
    // below include warnings and crash text.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {function});
    // Waits up to two minutes. The result is also false when the child could not be started at
    // all.
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    // The exit status comes first because the exit code means nothing after a crash. A zero code
    // is still not enough: a scenario that skipped itself ends with zero as well, and the totals
    // checked next catch that.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // initTestCase, the scenario, cleanupTestCase: nothing skipped.
    QVERIFY2(output.contains("Totals: 3 passed, 0 failed, 0 skipped"), output.constData());
}

// Checks sample pixels instead of comparing whole images, so small differences in antialiasing
// between Qt builds do not matter. The pointers stay the property of the store and are not deleted
// here.
void TestSkinStore::builtinImages()
{
    store().createBuiltinImages();
    const char *const names[] = {"IDB_UNSELECT", "IDB_SELECTED", "IDB_UNCHECK", "IDB_CHECKED"};
    QHash<QString, QImage *> found;
    for (const char *n : names) {
        QImage *img = store().findImage(QString::fromLatin1(n));
        QVERIFY2(img, n);
        QCOMPARE(img->size(), QSize(16, 16));
        QCOMPARE(img->format(), QImage::Format_ARGB32);
        QCOMPARE(img->pixel(0, 0), 0u); // fully transparent outside the shape
        found.insert(QString::fromLatin1(n), img);
    }
    const QImage &unselect = *found.value(QStringLiteral("IDB_UNSELECT"));
    const QImage &selected = *found.value(QStringLiteral("IDB_SELECTED"));
    const QImage &uncheck = *found.value(QStringLiteral("IDB_UNCHECK"));
    const QImage &checked = *found.value(QStringLiteral("IDB_CHECKED"));
    QCOMPARE(selected.pixel(8, 8), 0xffccccccu); // the filled dot
    QCOMPARE(qAlpha(unselect.pixel(8, 8)), 0);   // an empty circle
    // The exact alpha of a curved, smoothed outline is left open; some coverage at the top is
    // enough.
    QVERIFY(qAlpha(unselect.pixel(8, 1)) > 0);   // its outline at the top
    // The square is drawn without antialiasing: crisp opaque corners.
    QCOMPARE(uncheck.pixel(1, 1), 0xffccccccu);
    QCOMPARE(uncheck.pixel(15, 15), 0xffccccccu); // a stroked rectangle is one pixel larger
    QCOMPARE(qAlpha(uncheck.pixel(8, 8)), 0);
    QCOMPARE(checked.pixel(1, 1), 0xffccccccu);
    // The tick runs through (8, 13); the empty square has nothing there.
    QVERIFY(qAlpha(checked.pixel(8, 12)) > 0 || qAlpha(checked.pixel(8, 13)) > 0);
    QCOMPARE(qAlpha(uncheck.pixel(8, 12)), 0);

    // Drawing them again keeps the images already handed out.
    store().createBuiltinImages();
    // Compares addresses, not pixels: a caller that kept the pointer from the first call must
    // still hold the current image.
    QCOMPARE(store().findImage(QStringLiteral("IDB_CHECKED")), found.value(QStringLiteral("IDB_CHECKED")));
}

// The archive brings a 4 x 4 PNG under the name of a built-in image. It is reachable as a file,
// yet as an image the built-in one is returned.
void TestSkinStore::builtinsWinOverSkinFiles()
{
    store().createBuiltinImages();
    QImage *builtin = store().findImage(QStringLiteral("IDB_CHECKED"));
    QVERIFY(builtin);
    ZipBuilder b;
    b.add("IDB_CHECKED", pngBytes(4, 4, 0xff0000ff), ZipStored);
    const QByteArray bytes = b.build();
    loadBytes(bytes);
    // Proves that the competing entry was really kept; without this the checks below would pass
    // even if the archive had not loaded.
    QVERIFY(hasFile("idb_checked"));
    const int decodes = store().decodeCount();
    QCOMPARE(store().findImage(QStringLiteral("IDB_CHECKED")), builtin);
    // The count has not moved, so the archived PNG was not even decoded before being passed over.
    QCOMPARE(store().decodeCount(), decodes);
}

// File keys ignore case and treat both slashes alike, for the names stored in the archive and for
// the names asked for. Folder entries and empty files get no key at all.
void TestSkinStore::findFileFoldsCaseAndSlashes()
{
    ZipBuilder b;
    b.add("Pages/Main_ff.json", "{\"main\": 1}");
    b.add("dup_ff.txt", "first", ZipStored);
    b.add("DUP_ff.TXT", "second", ZipStored);
    b.add("emptydir_ff/");
    b.add("empty_ff.txt", "");
    // The underscore after \x87 also ends the hex escape. A letter from a to f directly behind it
    // would be read as a further hex digit.
    b.add(QByteArray("\xe5\x9b\xbe\xe7\x89\x87_ff/\xe6\x8c\x89\xe9\x92\xae.png"), "utf8", ZipStored);
    b.add("Images\\Win_ff.PNG", "backslashed", ZipStored); // as some Windows tools write names
    const QByteArray bytes = b.build();
    QVERIFY(!loadBytes(bytes)); // no style.json at its top

    QCOMPARE(fileBytes("Pages\\Main_FF.json"), QByteArray("{\"main\": 1}"));
    QCOMPARE(fileBytes("pages/main_ff.json"), QByteArray("{\"main\": 1}"));
    QCOMPARE(fileBytes("dup_ff.txt"), QByteArray("first")); // first entry of a key wins
    QVERIFY(!hasFile("emptydir_ff/"));
    QVERIFY(!hasFile("empty_ff.txt"));
    // Backslashes stored in the archive are separators too, so the entry is reachable.
    QCOMPARE(fileBytes("images/win_ff.png"), QByteArray("backslashed"));
    QCOMPARE(fileBytes("Images\\Win_ff.png"), QByteArray("backslashed"));
    // A UTF-8 name as the archive stores it.
    QCOMPARE(fileBytes("\xe5\x9b\xbe\xe7\x89\x87_FF\\\xe6\x8c\x89\xe9\x92\xae.png"), QByteArray("utf8"));

    // A failed lookup must leave both outputs alone. The static address and the size of -7 are
    // values no successful lookup could produce, so any write would show.
    static const char sentinel[] = "untouched";
    const char *data = sentinel;
    int size = -7;
    QVERIFY(!store().findFile(QStringLiteral("pages/none_ff.json"), &data, &size));
    QVERIFY(data == sentinel);
    QCOMPARE(size, -7);
}

// The file behind an image is found by its folded name, but the decoded image is cached under the
// name exactly as asked. Two spellings therefore give two separate images and cost one decode
// each.
void TestSkinStore::archiveImageCachedAsAsked()
{
    ZipBuilder b;
    b.add("images/button_ai.png", pngBytes(3, 2, 0xff00ff00), ZipDeflated);
    const QByteArray bytes = b.build();
    loadBytes(bytes);

    const int decodes = store().decodeCount();
    QImage *img = store().findImage(QStringLiteral("Images\\Button_ai.PNG"));
    QVERIFY(img);
    QCOMPARE(img->size(), QSize(3, 2));
    QCOMPARE(img->pixel(1, 1), 0xff00ff00u);
    QCOMPARE(store().decodeCount(), decodes + 1);
    // Painting asks on every paint event: the image is decoded once.
    for (int i = 0; i < 50; ++i)
        QCOMPARE(store().findImage(QStringLiteral("Images\\Button_ai.PNG")), img);
    QCOMPARE(store().decodeCount(), decodes + 1);
    // Another spelling is cached on its own.
    QImage *other = store().findImage(QStringLiteral("images/button_ai.png"));
    QVERIFY(other && other != img);
    QCOMPARE(store().decodeCount(), decodes + 2);
}

// The result hinges on three things: the file can be read, the text before the first NUL is a JSON
// object, and that object has a "style" key. The value of the key may be of another type, as the
// last two rows show.
void TestSkinStore::directoryLoad_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");
    QTest::newRow("valid") << true << styleSheet("dirValid_dl", "ff010203") << true;
    QTest::newRow("missing") << false << QByteArray() << false;
    QTest::newRow("empty file") << true << QByteArray() << false;
    QTest::newRow("invalid JSON") << true << QByteArray("{\"style\": [") << false;
    QTest::newRow("no style key") << true << QByteArray("{\"styles\": []}") << false;
    QTest::newRow("root is an array") << true << QByteArray("[{\"style\": []}]") << false;
    // The length is given because the constructor would otherwise stop at the NUL: one NUL plus
    // the 13 characters of the JSON text make 14. With the NUL in front there is no text left to
    // parse.
    QTest::newRow("NUL first") << true << QByteArray("\0{\"style\": []}", 14) << false;
    // 13 characters of JSON, the NUL and 8 characters of garbage make 22. Parsing stops at the
    // NUL, so the unbalanced brace behind it does no harm.
    QTest::newRow("text ends at NUL") << true << QByteArray("{\"style\": []}\0garbage{", 22) << true;
    QTest::newRow("style not an array") << true << QByteArray("{\"style\": \"nothing\"}") << true;
    QTest::newRow("style null") << true << QByteArray("{\"style\": null}") << true;
}

void TestSkinStore::directoryLoad()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    QTemporaryDir tmp;
    if (exists)
        QVERIFY(writeFileIn(tmp.path(), QStringLiteral("style.json"), content));
    QCOMPARE(store().loadSkinDirectory(tmp.path()), expected);
    // The directory is set whatever the outcome, with one separator appended.
    QCOMPARE(store().skinDirectory(), tmp.path() + QLatin1Char('/'));
    // The same directory with a trailing slash must give the same result and must not end up with
    // two slashes.
    QCOMPARE(store().loadSkinDirectory(tmp.path() + QLatin1Char('/')), expected);
    QCOMPARE(store().skinDirectory(), tmp.path() + QLatin1Char('/'));
    if (expected && QTest::currentDataTag() == QByteArray("valid")) {
        StyleRecord r;
        QVERIFY(store().findStyle(QStringLiteral("dirValid_dl"), r));
        QCOMPARE(r.frame.fill.rgba(), 0xff010203u);
    }
    // An empty path changes nothing.
    QVERIFY(!store().loadSkinDirectory(QString()));
    QCOMPARE(store().skinDirectory(), tmp.path() + QLatin1Char('/'));
}

// Gives the images different colours or sizes so that each check can tell which file was picked:
// the red logo lies in the directory itself, the blue one of the same name in images/.
void TestSkinStore::directoryImageLookup()
{
    QTemporaryDir tmp;
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("logo_dl.png"), pngBytes(2, 2, 0xffff0000)));
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("images/logo_dl.png"), pngBytes(2, 2, 0xff0000ff)));
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("images/only_dl.png"), pngBytes(5, 1, 0xff00ff00)));
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("sub/deep_dl.png"), pngBytes(1, 1, 0xff123456)));
    store().loadSkinDirectory(tmp.path());

    QImage *logo = store().findImage(QStringLiteral("logo_dl.png"));
    QVERIFY(logo);
    QCOMPARE(logo->pixel(0, 0), 0xffff0000u); // the directory itself before images/
    // Exists in images/ alone, so finding it with a width of 5 shows that the subfolder is
    // searched when the directory itself has no such file.
    QImage *only = store().findImage(QStringLiteral("only_dl.png"));
    QVERIFY(only);
    QCOMPARE(only->width(), 5);
    // A skin's backslashes are separators on disk too; names are not case-folded.
    QVERIFY(store().findImage(QStringLiteral("sub\\deep_dl.png")));
    QVERIFY(!store().findImage(QStringLiteral("LOGO_DL.PNG")));
    QVERIFY(!store().findImage(QStringLiteral("missing_dl.png")));
    QVERIFY(!store().findImage(QString()));

    const int decodes = store().decodeCount();
    for (int i = 0; i < 20; ++i)
        QCOMPARE(store().findImage(QStringLiteral("only_dl.png")), only);
    QCOMPARE(store().decodeCount(), decodes);
}

// The decode counter counts attempts, including failed ones. A failure is remembered, so a broken
// image asked for on every paint event costs one attempt, until the next load clears that memory.
void TestSkinStore::brokenImageDecodedOnce()
{
    QTemporaryDir tmp;
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("broken_bd.png"), QByteArray("not an image at all")));
    store().loadSkinDirectory(tmp.path());
    const int decodes = store().decodeCount();
    QVERIFY(!store().findImage(QStringLiteral("broken_bd.png")));
    QCOMPARE(store().decodeCount(), decodes + 1);
    for (int i = 0; i < 10; ++i)
        QVERIFY(!store().findImage(QStringLiteral("broken_bd.png")));
    QCOMPARE(store().decodeCount(), decodes + 1);

    // A new load may bring the image: it is tried again, and found once repaired.
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("broken_bd.png"), pngBytes(2, 3, 0xff445566)));
    store().loadSkinDirectory(tmp.path());
    QImage *img = store().findImage(QStringLiteral("broken_bd.png"));
    QVERIFY(img);
    QCOMPARE(img->height(), 3);
    // Two attempts in total: the failed one before the repair and the good one after it. The ten
    // repeated lookups in between added none.
    QCOMPARE(store().decodeCount(), decodes + 2);
}

// The archive is asked before the disk, but an entry that does not decode does not end the search.
void TestSkinStore::brokenArchiveImageFallsBackToDisk()
{
    QTemporaryDir tmp;
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("fallback_fb.png"), pngBytes(4, 4, 0xff0a0b0c)));
    store().loadSkinDirectory(tmp.path());
    ZipBuilder b;
    b.add("fallback_fb.png", "garbage, not a PNG", ZipStored);
    const QByteArray bytes = b.build();
    loadBytes(bytes);
    const int decodes = store().decodeCount();
    QImage *img = store().findImage(QStringLiteral("fallback_fb.png"));
    QVERIFY(img);
    QCOMPARE(img->pixel(0, 0), 0xff0a0b0cu);
    // One attempt for the garbage in the archive and one for the file on disk. The result is then
    // cached under the name, so asking again does not go through the broken entry a second time.
    QCOMPARE(store().decodeCount(), decodes + 2);
    QCOMPARE(store().findImage(QStringLiteral("fallback_fb.png")), img);
    QCOMPARE(store().decodeCount(), decodes + 2);
}

// The limit concerns decoded size at four bytes per pixel. 8192 x 8193 x 4 is 268,468,224 bytes,
// which is 32,768 more than 256 MiB, or exactly one row of pixels. The first row would need 40 GB,
// a number that no longer fits in 32 bits.
void TestSkinStore::hugeImagesRefused_data()
{
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::addColumn<bool>("complete");
    QTest::newRow("100000 x 100000 header") << 100000u << 100000u << false;
    QTest::newRow("20000 x 20000 header (1.6 GB)") << 20000u << 20000u << false;
    // A complete, valid image that Qt would decode: only the limit refuses it.
    QTest::newRow("8192 x 8193 complete (just over 256 MiB)") << 8192u << 8193u << true;
}

// Offers the same PNG once through an archive and once through the directory, under different
// names, so both ways of reading an image are held to the limit.
void TestSkinStore::hugeImagesRefused()
{
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    QFETCH(bool, complete);
    const QByteArray png = hugePng(width, height, complete);
    // Gives each row names of its own, since files from earlier rows stay in the store. The first
    // five characters are enough: "10000", "20000" and "8192_", the last with its space replaced.
    const QByteArray tag = QByteArray(QTest::currentDataTag()).left(5).replace(' ', '_');
    const QString archiveName = QStringLiteral("huge_a_%1.png").arg(QString::fromLatin1(tag));
    const QString diskName = QStringLiteral("huge_d_%1.png").arg(QString::fromLatin1(tag));
    ZipBuilder b;
    b.add(archiveName.toLatin1(), png, ZipStored);
    const QByteArray bytes = b.build();
    loadBytes(bytes);
    QTemporaryDir tmp;
    QVERIFY(writeFileIn(tmp.path(), diskName, png));
    {
        // The size is readable, so it is the size that refuses the image.
        QByteArray raw = png;
        QBuffer buffer(&raw);
        QCOMPARE(QImageReader(&buffer).size(), QSize(int(width), int(height)));
    }
    store().loadSkinDirectory(tmp.path());

    const int decodes = store().decodeCount();
    QVERIFY(!store().findImage(archiveName));
    QVERIFY(!store().findImage(diskName));
    // One attempt for each name: a refused image is counted like a decoded one.
    QCOMPARE(store().decodeCount(), decodes + 2);
    // Refused images count as missing and are not looked at again.
    QVERIFY(!store().findImage(archiveName));
    QVERIFY(!store().findImage(diskName));
    QCOMPARE(store().decodeCount(), decodes + 2);
}

// The sizes in an archive's records are claims, not facts. Each dishonest entry must be dropped
// without disturbing the honest one among them. The indices passed to entry() follow the order of
// the add() calls, so an entry inserted in between shifts the later ones.
void TestSkinStore::lyingSizesNotAllocated()
{
    ZipBuilder b;
    b.add("lie_deflated_ls.bin", "tiny", ZipDeflated);
    // The largest signed 32-bit number: four bytes of content claim to unpack to almost 2 GiB.
    b.entry(0).uncompressedSize = 0x7fffffff;
    b.add("lie_stored_ls.bin", "tiny stored", ZipStored);
    b.entry(1).uncompressedSize = 12; // one more than the data
    b.add("lie_negative_ls.bin", "neg", ZipStored);
    // Becomes negative when read as a signed 32-bit number, so a check against an upper limit
    // alone would let it through.
    b.entry(2).uncompressedSize = 0x80000000u;
    b.entry(2).compressedSize = 0x80000000u;
    b.add("honest_ls.bin", QByteArray(1 << 20, 'z'), ZipDeflated); // about 1000:1, allowed
    b.add("short_ls.bin", "longer than declared", ZipStored);
    b.entry(4).uncompressedSize = 6;
    const QByteArray bytes = b.build();
    loadBytes(bytes);
    QVERIFY(!hasFile("lie_deflated_ls.bin"));
    QVERIFY(!hasFile("lie_stored_ls.bin"));
    QVERIFY(!hasFile("lie_negative_ls.bin"));
    QCOMPARE(fileBytes("honest_ls.bin"), QByteArray(1 << 20, 'z'));
    // The data runs on past the declared size: a cut file is not passed on as the file.
    QVERIFY(!hasFile("short_ls.bin"));
}

// Many records sharing one compressed block let a small archive claim about 1 GiB, although no
// single record exceeds a plausible ratio. The bound therefore has to hold for the sum over the
// archive. The test demands at least one kept entry and fewer than all, and leaves the exact
// number open.
void TestSkinStore::sharedKernelBounded()
{
    // One compressed megabyte of zeros, and 1000 central records pointing at it.
    const int records = 1000;
    ZipBuilder b;
    b.add("kern_sk_0000.bin", QByteArray(1 << 20, '\0'), ZipDeflated);
    const quint32 kernel = quint32(rawDeflate(QByteArray(1 << 20, '\0')).size());
    for (int i = 1; i < records; ++i) {
        // Added without content; the fields below are then set by hand to repeat the claims of the
        // first entry.
        const int e = b.add(QByteArray("kern_sk_") + QByteArray::number(i).rightJustified(4, '0') + ".bin");
        b.entry(e).method = ZipDeflated;
        b.entry(e).compressedSize = kernel;
        b.entry(e).uncompressedSize = 1 << 20;
        // Writes just a central record for this entry. Its offset of 0 leads to the local header
        // of the first entry, so all the records share that data.
        b.entry(e).writeLocal = false;
        b.entry(e).localOffset = 0;
    }
    const QByteArray bytes = b.build();
    loadBytes(bytes);
    qint64 kept = 0;
    int keptEntries = 0;
    for (int i = 0; i < records; ++i) {
        const QByteArray name = QByteArray("kern_sk_") + QByteArray::number(i).rightJustified(4, '0') + ".bin";
        const char *data = nullptr;
        int size = 0;
        if (store().findFile(QString::fromLatin1(name), &data, &size)) {
            kept += size;
            ++keptEntries;
        }
    }
    QVERIFY2(keptEntries > 0, "the real entry is kept");
    QVERIFY2(keptEntries < records, qPrintable(QString::number(keptEntries)));
    // Deflate cannot expand data by more than about 1032 to 1, so an honest archive never exceeds
    // this. With central records of 46 bytes plus a 16-byte name, the archive has roughly 63 KB,
    // which allows about 62 of the 1000 entries of 1 MiB.
    QVERIFY(kept <= qint64(bytes.size()) * 1032);
}

void TestSkinStore::damagedEntriesNotKept_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QByteArray>("bytes");
    // Builds a good and a bad entry and lets the callback spoil the second one, index 1. The
    // callback can patch the finished bytes at an offset from the layout, or change the builder
    // and build again; in the latter case it must assign the new bytes itself.
    auto make = [](const QByteArray &prefix, const std::function<void(ZipBuilder &, ZipLayout &, QByteArray &)> &damage) {
        ZipBuilder b;
        b.add(prefix + "good.txt", "good data", ZipDeflated);
        b.add(prefix + "bad.txt", "bad data, bad data, bad data", ZipDeflated);
        ZipLayout layout;
        QByteArray bytes = b.build(&layout);
        damage(b, layout, bytes);
        return bytes;
    };
    // Overwrites the first byte of the local header's signature. The central record remains
    // correct, so the damage shows only when the entry itself is visited. The prefix is given
    // twice per row and must match, or the lookups ask for other names.
    QTest::newRow("local header mismatch") << QStringLiteral("dm_lh_")
        << make("dm_lh_", [](ZipBuilder &, ZipLayout &l, QByteArray &bytes) { bytes[l.localOffsets[1]] = 'X'; });
    QTest::newRow("bad deflate data") << QStringLiteral("dm_bd_")
        << make("dm_bd_", [](ZipBuilder &b, ZipLayout &, QByteArray &bytes) {
               // In a deflate stream the low three bits of the first byte hold the final flag and
               // the block type. 0xff gives type 3, which is reserved, so unpacking fails at the
               // first block.
               b.entry(1).payload = QByteArray(12, '\xff');
               bytes = b.build();
           });
    QTest::newRow("encrypted") << QStringLiteral("dm_en_")
        << make("dm_en_", [](ZipBuilder &b, ZipLayout &, QByteArray &bytes) {
               b.entry(1).flags |= ZipFlagEncrypted;
               bytes = b.build();
           });
    QTest::newRow("count beyond the records") << QStringLiteral("dm_cn_")
        << make("dm_cn_", [](ZipBuilder &b, ZipLayout &, QByteArray &bytes) {
               b.entryCount = 40; // only the count is wrong; both records are real
               bytes = b.build();
           });
}

// A damaged entry costs the archive just that entry. The load returns false in all rows because
// there is no style.json, so the lookups are what tells the rows apart.
void TestSkinStore::damagedEntriesNotKept()
{
    QFETCH(QString, prefix);
    QFETCH(QByteArray, bytes);
    QVERIFY(!loadBytes(bytes));
    QVERIFY(store().findFile(prefix + QStringLiteral("good.txt"), nullptr, nullptr));
    // With the wrong count both records are intact and are read before the records run out, so
    // this one is expected to be kept.
    const bool badKept = store().findFile(prefix + QStringLiteral("bad.txt"), nullptr, nullptr);
    if (QTest::currentDataTag() == QByteArray("count beyond the records"))
        QVERIFY(badKept);
    else
        QVERIFY2(!badKept, "an entry that cannot be extracted is not handed out as zeros");
}

// The entries of one load share one block: from the heap, from a populated
// mapping (64 KiB and more) or on huge-page boundaries (2 MiB and more). Every
// entry keeps exactly its bytes, whatever its size, and stays valid after later
// loads.
void TestSkinStore::entriesIntactInTheirBlock_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("fill"); // bytes of filler entries besides the odd-sized ones
    QTest::newRow("small") << QByteArray("blk_s_") << 0;
    QTest::newRow("populated mapping") << QByteArray("blk_m_") << 300 * 1024;
    QTest::newRow("huge-page boundary") << QByteArray("blk_h_") << 5 * 1024 * 1024;
}

// Stores entries whose sizes lie just below, on and above 16, 64 and 4096 bytes, where rounding
// and alignment in a shared block go wrong first, then checks every byte and every address.
void TestSkinStore::entriesIntactInTheirBlock()
{
    QFETCH(QByteArray, prefix);
    QFETCH(int, fill);
    // A fixed seed, created anew for each row, makes a failure repeatable with the same bytes.
    std::mt19937 rng(11);
    auto noise = [&rng](int n) {
        QByteArray bytes(n, '\0');
        for (char &c : bytes)
            c = char(rng() & 0x3f); // some redundancy, so that deflate has work to do
        return bytes;
    };
    ZipBuilder b;
    QVector<QPair<QByteArray, QByteArray>> expected;
    const int sizes[] = {1, 15, 16, 17, 63, 64, 65, 4095, 4096, 4097, 70001};
    for (int i = 0; i < int(std::size(sizes)); ++i) {
        const QByteArray name = prefix + "odd" + QByteArray::number(i) + ".bin";
        expected.append({name, noise(sizes[i])});
        b.add(name, expected.back().second, i % 2 ? ZipStored : ZipDeflated);
    }
    for (int i = 0; fill > 0; ++i) {
        // Each filler is one byte longer than the one before, so the entries behind it do not all
        // start on round offsets. For 300 KiB this gives two: 262,144 bytes and the remaining
        // 45,056. The methods alternate the other way round from the odd-sized entries.
        const int n = std::min(fill, 256 * 1024 + i);
        const QByteArray name = prefix + "fill" + QByteArray::number(i) + ".bin";
        expected.append({name, noise(n)});
        b.add(name, expected.back().second, i % 2 ? ZipDeflated : ZipStored);
        fill -= n;
    }
    // The archive is a temporary that is gone after this statement. The lookups below can succeed
    // only because the store keeps extracted copies of its own.
    QVERIFY(!loadBytes(b.build())); // no style.json at its top
    QVector<const char *> pointers;
    for (const auto &e : expected) {
        const char *data = nullptr;
        int size = 0;
        QVERIFY2(store().findFile(QString::fromLatin1(e.first), &data, &size), e.first.constData());
        QCOMPARE(size, e.second.size());
        // Compares by length, since the noise contains zero bytes that would end a string
        // comparison early.
        QVERIFY2(std::memcmp(data, e.second.constData(), size_t(size)) == 0, e.first.constData());
        pointers.append(data);
    }
    // A later load adds its own entries; the earlier ones stay where they are.
    ZipBuilder later;
    later.add(prefix + "later.txt", "later");
    QVERIFY(!loadBytes(later.build()));
    QCOMPARE(fileBytes((prefix + "later.txt").constData()), QByteArray("later"));
    for (int i = 0; i < expected.size(); ++i) {
        const char *data = nullptr;
        QVERIFY(store().findFile(QString::fromLatin1(expected[i].first), &data, nullptr));
        // Callers may hold on to such pointers, so a later load must neither move nor reallocate
        // the earlier blocks.
        QVERIFY(data == pointers[i]); // the same bytes, not a copy
        QVERIFY(std::memcmp(data, expected[i].second.constData(), size_t(expected[i].second.size())) == 0);
    }
}

// When the first entry of a name cannot be extracted, a later entry of the same
// name is the one kept; after a good first entry, later ones are not read.
void TestSkinStore::damagedFirstOfNameGivesWay()
{
    ZipBuilder b;
    const int bad = b.add("gw_twice.txt", "first, damaged", ZipDeflated);
    b.entry(bad).payload = QByteArray(12, '\xff');
    b.add("GW_TWICE.txt", "second, good", ZipDeflated);
    b.add("gw_twice.txt", "third", ZipStored);
    b.add("gw_once.txt", "good first", ZipStored);
    const int badLater = b.add("gw_once.txt", "damaged later", ZipDeflated);
    b.entry(badLater).payload = QByteArray(12, '\xff');
    const int onlyBad = b.add("gw_never.txt", "damaged only", ZipDeflated);
    b.entry(onlyBad).payload = QByteArray(12, '\xff');
    QVERIFY(!loadBytes(b.build()));
    QCOMPARE(fileBytes("gw_twice.txt"), QByteArray("second, good"));
    QCOMPARE(fileBytes("gw_once.txt"), QByteArray("good first"));
    QVERIFY(!hasFile("gw_never.txt"));
}

// The archive has no style.json, so false alone would not show that opening failed. The hasFile()
// checks do: had the archive been opened, its entry would be there.
void TestSkinStore::unopenableArchives()
{
    ZipBuilder b;
    b.add("unopenable_ua.txt", "x");
    const QByteArray good = b.build();
    // Cuts into the end record, which is the last thing in a ZIP file and the place from which the
    // central directory is found.
    QVERIFY(!loadBytes(good.left(good.size() - 3)));
    QVERIFY(!hasFile("unopenable_ua.txt"));
    QVERIFY(!store().loadSkinArchiveFromMemory(nullptr, 10));
    QVERIFY(!store().loadSkinArchiveFromMemory(good.constData(), 0));
    QVERIFY(!store().loadSkinArchiveFromMemory(good.constData(), -5));
    QTemporaryDir tmp;
    QVERIFY(!store().loadSkinArchive(tmp.filePath(QStringLiteral("missing.zip"))));
    QVERIFY(!store().loadSkinArchive(tmp.path()));
    QVERIFY(!store().loadSkinArchive(QString()));
    // Central directory past the end.
    ZipBuilder d = b;
    // Just 15 below the largest signed 32-bit number, so adding even one 46-byte record to it
    // overflows an int. The range check has to work without that sum.
    d.centralOffset = 0x7ffffff0;
    QVERIFY(!loadBytes(d.build()));
    QVERIFY(!hasFile("unopenable_ua.txt"));
}

// Three outcomes: "empty" and "emptyRect" are reported as found but merely clear the valid flag;
// an unknown name leaves the record as it was; a stored style replaces the whole record. The
// record is reused throughout so that leftovers from earlier steps become visible.
void TestSkinStore::findStyleRules()
{
    StyleRecord stored;
    stored.valid = false; // a found record always comes back valid
    stored.frame.round = 7;
    // Put straight into the table, which makes the lookup rules independent of how style sheets
    // are parsed.
    store().styleTable().insert(QStringLiteral("rules_fs"), stored);

    StyleRecord out;
    out.frame.round = 3;
    out.image = QStringLiteral("keep.png");
    QVERIFY(store().findStyle(QStringLiteral("emptyRect"), out));
    QCOMPARE(out.valid, false);
    QCOMPARE(out.frame.round, 3);
    QCOMPARE(out.image, QStringLiteral("keep.png"));

    // Set again so that the next lookup has something to clear.
    out.valid = true;
    QVERIFY(store().findStyle(QStringLiteral("empty"), out));
    QCOMPARE(out.valid, false);
    QCOMPARE(out.image, QStringLiteral("keep.png"));

    out.valid = false;
    QVERIFY(!store().findStyle(QStringLiteral("unknown_fs"), out));
    QCOMPARE(out.valid, false);
    QCOMPARE(out.frame.round, 3);
    QVERIFY(!store().findStyle(QStringLiteral("EMPTYRECT"), out)); // exact names only

    QVERIFY(store().findStyle(QStringLiteral("rules_fs"), out));
    QCOMPARE(out.valid, true);
    QCOMPARE(out.frame.round, 7);
    // The image name set at the start is gone: a found style overwrites fields it leaves empty
    // too, instead of being merged in.
    QCOMPARE(out.image, QString());
}

// Font names are compared with their case, unlike file names, and a miss leaves the caller's
// record as it was.
void TestSkinStore::findFontRules()
{
    FontRecord stored;
    stored.size = 31;
    store().fontTable().insert(QStringLiteral("rules_ff"), stored);
    FontRecord out;
    out.size = 5;
    QVERIFY(!store().findFont(QStringLiteral("Rules_ff"), out));
    QCOMPARE(out.size, 5);
    QVERIFY(store().findFont(QStringLiteral("rules_ff"), out));
    QCOMPARE(out.size, 31);
}

// ---- child scenarios ----

void TestSkinStore::childSubfolderStyleSheet()
{
    CHILD_ONLY();
    ZipBuilder b;
    b.add("Skin/Style.json", styleSheet("sub_style", "ff000000"));
    b.add("Skin/images/a.png", pngBytes(1, 1, 0xffffffff), ZipStored);
    const QByteArray bytes = b.build();
    QVERIFY(!loadBytes(bytes));
    QVERIFY(hasFile("skin/style.json"));
    QVERIFY(hasFile("Skin\\Images\\A.png"));
    StyleRecord r;
    QVERIFY(!store().findStyle(QStringLiteral("sub_style"), r));
}

// The name of the top-level sheet is folded like other file names, and an archive read from a path
// is treated like one from memory.
void TestSkinStore::childCapitalStyleSheetFromFile()
{
    CHILD_ONLY();
    ZipBuilder b;
    b.add("STYLE.JSON", styleSheet("cap_style", "80112233"));
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("skin.zip"));
    QVERIFY(writeBytes(path, b.build()));
    QVERIFY(store().loadSkinArchive(path));
    StyleRecord r;
    QVERIFY(store().findStyle(QStringLiteral("cap_style"), r));
    QCOMPARE(r.frame.fill.rgba(), 0x80112233u);
}

void TestSkinStore::childStyleSheetFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Assigns the flags instead of adding to them, so rows without an argument are built with none
    // set. With damage on, the compressed data is replaced by bytes whose first block again has
    // the reserved type 3.
    auto with = [](const QByteArray &styleJson, quint16 flags = 0, bool damage = false) {
        ZipBuilder b;
        const int e = b.add("style.json", styleJson, ZipDeflated);
        b.entry(e).flags = flags;
        if (damage)
            b.entry(e).payload = QByteArray(20, '\xfe');
        b.add("kept.txt", "kept");
        return b.build();
    };
    QTest::newRow("invalid JSON") << with("{\"style\": [{\"type\": 1,");
    QTest::newRow("no style key") << with("{\"other\": []}");
    QTest::newRow("root is an array") << with("[1, 2, 3]");
    QTest::newRow("text empty before NUL") << with(QByteArray("\0{\"style\": []}", 14));
    QTest::newRow("style.json encrypted") << with("{\"style\": []}", ZipFlagEncrypted);
    QTest::newRow("style.json damaged") << with("{\"style\": []}", 0, true);
}

void TestSkinStore::childStyleSheetFailures()
{
    CHILD_ONLY();
    QFETCH(QByteArray, bytes);
    QVERIFY(!loadBytes(bytes));
    QVERIFY(hasFile("kept.txt")); // entries are added all the same
}

// The sheet is followed by a NUL and 19 further characters, 20 in all; the length is given because
// the literal would otherwise end at once. The text in front of the NUL must still be used.
void TestSkinStore::childStyleSheetUpToNul()
{
    CHILD_ONLY();
    ZipBuilder b;
    b.add("style.json", styleSheet("nul_style", "ff445566") + QByteArray("\0 trailing } garbage", 20));
    const QByteArray bytes = b.build();
    QVERIFY(loadBytes(bytes));
    StyleRecord r;
    QVERIFY(store().findStyle(QStringLiteral("nul_style"), r));
}

// Both archives bring style.json and images/bg.png with different content. Whatever the first one
// brought stays, while names found just in the second are added.
void TestSkinStore::childFirstArchiveWins()
{
    CHILD_ONLY();
    ZipBuilder a;
    a.add("style.json", styleSheet("shared", "ffaa0000"));
    a.add("images/bg.png", pngBytes(2, 2, 0xffaa0000), ZipStored);
    ZipBuilder b;
    b.add("style.json",
          "{\"style\": [{\"type\": 1, \"name\": \"shared\", \"clr\": \"ff0000bb\"},"
          " {\"type\": 1, \"name\": \"onlyB\"}]}");
    b.add("images/bg.png", pngBytes(2, 2, 0xff0000bb), ZipStored);
    b.add("b_only.txt", "from B");
    const QByteArray bytesA = a.build();
    const QByteArray bytesB = b.build();
    QVERIFY(loadBytes(bytesA));
    // Taken before the second load, so that the comparison is against what the store held then.
    const QByteArray styleA = fileBytes("style.json");
    const QByteArray bgA = fileBytes("images/bg.png");
    // Succeeds although this archive's sheet is passed over, so true does not mean that the styles
    // come from the archive just loaded.
    QVERIFY(loadBytes(bytesB));
    QCOMPARE(fileBytes("style.json"), styleA);
    QCOMPARE(fileBytes("images/bg.png"), bgA);
    QCOMPARE(fileBytes("b_only.txt"), QByteArray("from B"));
    StyleRecord r;
    QVERIFY(store().findStyle(QStringLiteral("shared"), r));
    QCOMPARE(r.frame.fill.rgba(), 0xffaa0000u);
    QVERIFY(!store().findStyle(QStringLiteral("onlyB"), r)); // B's style.json is never read
    QImage *bg = store().findImage(QStringLiteral("images/bg.png"));
    QVERIFY(bg);
    QCOMPARE(bg->pixel(0, 0), 0xffaa0000u);
}

// An unreadable entry does not cancel the success of a load whose style sheet is good. The entry
// is then missing both as a file and as an image.
void TestSkinStore::childDamagedEntryBesideStyleSheet()
{
    CHILD_ONLY();
    ZipBuilder b;
    b.add("style.json", styleSheet("beside", "ff000001"));
    const int bad = b.add("bad.png", "broken entry data", ZipDeflated);
    b.entry(bad).payload = QByteArray(9, '\xff');
    const QByteArray bytes = b.build();
    QVERIFY(loadBytes(bytes));
    QVERIFY(!hasFile("bad.png"));
    QVERIFY(!store().findImage(QStringLiteral("bad.png")));
}

// Needs its own process because releasing empties a store that the other tests share.
void TestSkinStore::childReleaseSkin()
{
    CHILD_ONLY();
    store().createBuiltinImages();
    QImage *checked = store().findImage(QStringLiteral("IDB_CHECKED"));
    QTemporaryDir tmp;
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("style.json"), styleSheet("rel", "ff000000")));
    QVERIFY(writeFileIn(tmp.path(), QStringLiteral("logo.png"), pngBytes(1, 1, 0xff000000)));
    QVERIFY(store().loadSkinDirectory(tmp.path()));
    QVERIFY(store().findImage(QStringLiteral("logo.png")));
    StyleRecord r;
    QVERIFY(store().findStyle(QStringLiteral("rel"), r));
    // Taken after the logo was decoded once, so the single further decode at the end proves that
    // its cached image was dropped.
    const int decodes = store().decodeCount();

    store().releaseSkin();
    QVERIFY(!store().findStyle(QStringLiteral("rel"), r));
    QCOMPARE(store().findImage(QStringLiteral("IDB_CHECKED")), checked); // built-ins are kept
    // Found without another loadSkinDirectory(), so the directory setting outlives the release
    // even though its styles do not.
    QVERIFY(store().findImage(QStringLiteral("logo.png")));               // decoded anew
    QCOMPARE(store().decodeCount(), decodes + 1);
}

// Supplies main(), which also parses the command line; that is how the function name passed by
// isolated() selects a single test.
QTEST_MAIN(TestSkinStore)
#include "tst_skinstore.moc"
