// The ZIP reader: opening, listing, name cleaning, extraction with continuation,
// and the result codes of damaged archives.
#include "skin/zipreader.h"
#include "testutil_zip.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace MrvQtLib;
using namespace MrvTest;

// Exercises the ZIP reader's C-style calls with archives that ZipBuilder assembles in memory, some
// sound and some with one field deliberately wrong. A test builds the bytes, opens them through
// Archive or a temporary file, lists an entry with getZipEntry and extracts it with
// unzipEntryToMemory. Results are compared both as return values and through lastZipResult, which
// takes no reader and so can also explain an open that returned null. The reader carries state
// between calls, its place in the directory walk and in a half-extracted entry, so the order of
// calls within a test is part of what is tested.
Q_DECLARE_METATYPE(MrvQtLib::ZipResult)

namespace {

// Lets unique_ptr close the reader on every exit path, including the early return of a failed
// QVERIFY or QCOMPARE. The result of closeZip is dropped here; a test that wants it has to release
// the pointer and close by hand.
struct ZipCloser {
    void operator()(ZipReader *z) const { closeZip(z); }
};
using ZipPtr = std::unique_ptr<ZipReader, ZipCloser>;

// The returned reader points into the caller's buffer, so that buffer must outlive it. A failed
// open gives an empty pointer, for which unique_ptr does not run the closer.
ZipPtr openBytes(const QByteArray &bytes)
{
    return ZipPtr(openZipMemory(bytes.constData(), bytes.size()));
}

// A memory archive with its bytes: the reader does not copy them.
struct Archive {
    QByteArray bytes;
    ZipPtr zip;
    // The member order matters: bytes is initialised before zip, so the reader gets the address of
    // the member's buffer, and it is destroyed after zip, so the reader is closed while its buffer
    // still exists. Swapping the two declarations would break both.
    explicit Archive(const QByteArray &b) : bytes(b), zip(openBytes(bytes)) {}
    ZipReader *get() const { return zip.get(); }
    // Gives up ownership: the caller must then pass the pointer to closeZip itself, while this
    // Archive and its bytes are still alive.
    ZipReader *release() { return zip.release(); }
    explicit operator bool() const { return bool(zip); }
};

QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    // The fixed seed yields the same bytes on each run, so a failure can be repeated. Random bytes
    // also hardly compress, which keeps the deflated stream about as long as the input.
    QRandomGenerator gen(42);
    for (int i = 0; i < n; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

// Extracts an entry in pieces of `chunk` bytes; the results of every call in order.
QByteArray extractInChunks(ZipReader *zip, int index, int chunk, QVector<ZipResult> *results)
{
    QByteArray out;
    QByteArray piece(chunk, '\0');
    // The cap turns a reader that keeps answering kZipMore into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 100000; ++guard) {
        const ZipResult r = unzipEntryToMemory(zip, index, piece.data(), chunk);
        results->append(r);
        if (r != kZipOk && r != kZipMore)
            break;
        // The reader tells how much it wrote only by the result: a full piece for
        // kZipMore; for the last piece the caller knows the size from the entry.
        out.append(piece);
        if (r == kZipOk)
            break;
    }
    return out;
}

// Formats a result as eight zero-padded hex digits, so 1 becomes 0x00000001 and a failed QCOMPARE
// shows the code itself.
QString hex(ZipResult r) { return QStringLiteral("0x%1").arg(r, 8, 16, QLatin1Char('0')); }

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test:
// it fills the table for its namesake, which then runs once per row and reads the row with QFETCH.
class TestZipReader : public QObject {
    Q_OBJECT
private slots:
    void listsAndExtractsEntries();
    void opensFromFileLikeMemory();
    void commentsAndFalseSignatures();
    void nameCleaning_data();
    void nameCleaning();
    void longNamesAreCut();
    void argumentErrors();
    void openFailures_data();
    void openFailures();
    void emptyArchive();
    void centralDirectoryDamage();
    void extractionFailures_data();
    void extractionFailures();
    void continuation_data();
    void continuation();
    void exactBufferEndsWithOk();
    void oversizedFieldsReportMinusOne();
    void walkRestartsForEarlierIndex();
    void timesFromDosStamp();
};

void TestZipReader::listsAndExtractsEntries()
{
    ZipBuilder b;
    b.add("style.json", "{\"style\": []}", ZipDeflated);
    b.add("images/a.bin", "stored bytes", ZipStored);
    b.add("images/");
    const QByteArray bytes = b.build();
    Archive zip(bytes);
    QVERIFY(zip);
    QCOMPARE(lastZipResult(), kZipOk);

    ZipEntryInfo info;
    // Index -1 asks about the archive as a whole: index then holds the number of entries, here 3,
    // and the name is empty.
    QCOMPARE(getZipEntry(zip.get(), -1, &info), kZipOk);
    QCOMPARE(info.index, 3);
    QCOMPARE(info.name[0], '\0');

    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    QCOMPARE(QByteArray(info.name), QByteArray("style.json"));
    QCOMPARE(info.uncompressedSize, 13);
    QCOMPARE(info.method, kZipMethodDeflated);
    QByteArray buf(info.uncompressedSize, '\0');
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, buf.data(), buf.size()), kZipOk);
    QCOMPARE(buf, QByteArray("{\"style\": []}"));

    QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipOk);
    QCOMPARE(info.method, kZipMethodStored);
    QCOMPARE(info.compressedSize, 12);
    buf = QByteArray(info.uncompressedSize, '\0');
    QCOMPARE(unzipEntryToMemory(zip.get(), 1, buf.data(), buf.size()), kZipOk);
    QCOMPARE(buf, QByteArray("stored bytes"));

    // A directory entry is listed with uncompressed size 0.
    QCOMPARE(getZipEntry(zip.get(), 2, &info), kZipOk);
    QCOMPARE(QByteArray(info.name), QByteArray("images/"));
    QCOMPARE(info.uncompressedSize, 0);
    // release() keeps the Archive's destructor from closing the same reader a second time, and
    // lets the result of closing be checked.
    QCOMPARE(closeZip(zip.release()), kZipOk);
}

void TestZipReader::opensFromFileLikeMemory()
{
    // Larger than the reader's file chunk, so inflation refills its input.
    const QByteArray big = randomBytes(300 * 1024);
    ZipBuilder b;
    b.add("big.bin", big, ZipDeflated);
    b.add("s.txt", "hello", ZipStored);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.zip"));
    QVERIFY(writeBytes(path, b.build()));

    // Declared after dir, so the file is closed before the temporary directory is removed; some
    // platforms refuse to delete an open file.
    ZipPtr zip(openZipFile(QFile::encodeName(path).constData()));
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    QByteArray out(info.uncompressedSize, '\0');
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, out.data(), out.size()), kZipOk);
    QVERIFY(out == big);
    QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipOk);
    out = QByteArray(5, '\0');
    QCOMPARE(unzipEntryToMemory(zip.get(), 1, out.data(), 5), kZipOk);
    QCOMPARE(out, QByteArray("hello"));
}

void TestZipReader::commentsAndFalseSignatures()
{
    ZipBuilder b;
    b.add("a.txt", "A");
    b.comment = QByteArray(2000, 'c');
    Archive zip(b.build());
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), -1, &info), kZipOk);
    QCOMPARE(info.index, 1);

    // A comment that itself holds an end-record signature with nonsense fields
    // must not hide the real record.
    QByteArray fake("PK\x05\x06", 4);
    // Signature plus 18 bytes makes 22, the length of a full end record, with its fields all ones.
    // It lies nearer the end of the file than the real record, so a search from the end meets it
    // first.
    fake += QByteArray(18, '\xff');
    b.comment = QByteArray(100, 'x') + fake + QByteArray(10, 'y');
    // The move hands over the byte buffer without copying it, so the pointer held by the new
    // reader stays valid, and the previous reader is closed.
    zip = Archive(b.build());
    QVERIFY(zip);
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    QCOMPARE(QByteArray(info.name), QByteArray("a.txt"));

    // The maximum comment (65,535 bytes) is still within the search.
    b.comment = QByteArray(65535, 'z');
    // The real record starts 22 + 65,535 = 65,557 bytes before the end. Both temporaries last
    // until the whole expression is done, and the reader, created later, is destroyed before its
    // bytes.
    QVERIFY(openBytes(b.build()));
}

void TestZipReader::nameCleaning_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("listed");
    // Everything up to and including the parent step goes, not just the folder before it, so
    // neither "C:" nor "skins" is left.
    QTest::newRow("drive, parent step") << QByteArray("C:\\skins\\..\\style.json") << QByteArray("style.json");
    QTest::newRow("leading slash") << QByteArray("/abs/a.png") << QByteArray("abs/a.png");
    QTest::newRow("leading backslashes") << QByteArray("\\\\server\\a.png") << QByteArray("server\\a.png");
    // A normal path resolver would give "a/c.png"; here the whole part before the step is dropped
    // as well.
    QTest::newRow("slash-dot-dot-slash") << QByteArray("a/b/../c.png") << QByteArray("c.png");
    QTest::newRow("backslash mix 1") << QByteArray("a\\../c") << QByteArray("c");
    QTest::newRow("backslash mix 2") << QByteArray("a/..\\c") << QByteArray("c");
    QTest::newRow("repeated drive") << QByteArray("C:D:/x") << QByteArray("x");
    // Needs several rules in turn: dropping "a/../" leaves "C:\..\/y", dropping up to the next
    // step leaves "/y", and the leading slash goes last.
    QTest::newRow("after step a drive") << QByteArray("a/../C:\\..\\/y") << QByteArray("y");
    // Only the listed patterns go: a plain leading "../" has no separator before it.
    QTest::newRow("leading dot-dot stays") << QByteArray("x/../../y") << QByteArray("../y");
    QTest::newRow("plain") << QByteArray("pages/main.json") << QByteArray("pages/main.json");
    // The explicit length 7 is needed, because the constructor would otherwise stop at the NUL and
    // store just "abc".
    QTest::newRow("embedded NUL ends name") << QByteArray("abc\0def", 7) << QByteArray("abc");
}

void TestZipReader::nameCleaning()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, listed);
    ZipBuilder b;
    b.add(stored, "data");
    Archive zip(b.build());
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    QCOMPARE(QByteArray(info.name), listed);
}

void TestZipReader::longNamesAreCut()
{
    ZipBuilder b;
    b.add(QByteArray(5000, 'n'), "x");
    b.add("next.txt", "y");
    Archive zip(b.build());
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    // The kept part is 1,023 characters followed by a terminator, which qstrlen relies on to find
    // the end.
    QCOMPARE(int(qstrlen(info.name)), 1023);
    // The walk skips the whole stored name, not just the kept part.
    QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipOk);
    QCOMPARE(QByteArray(info.name), QByteArray("next.txt"));
}

void TestZipReader::argumentErrors()
{
    ZipBuilder b;
    b.add("a.txt", "A");
    b.add("b.txt", "B");
    Archive zip(b.build());
    QVERIFY(zip);
    ZipEntryInfo info;
    char buf[4];
    // The lowest index accepted here is -1, the query for the whole archive; with two entries the
    // highest is 1.
    QCOMPARE(getZipEntry(zip.get(), -2, &info), kZipArgs);
    QCOMPARE(lastZipResult(), kZipArgs);
    QCOMPARE(getZipEntry(zip.get(), 2, &info), kZipArgs);
    QCOMPARE(getZipEntry(zip.get(), 0, nullptr), kZipArgs);
    QCOMPARE(getZipEntry(nullptr, 0, &info), kZipArgs);
    QCOMPARE(unzipEntryToMemory(zip.get(), 2, buf, 4), kZipArgs);
    // Unlike getZipEntry, extraction has no meaning for -1 and refuses it.
    QCOMPARE(unzipEntryToMemory(zip.get(), -1, buf, 4), kZipArgs);
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, nullptr, 4), kZipArgs);
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, buf, -1), kZipArgs);
    QCOMPARE(unzipEntryToMemory(nullptr, 0, buf, 4), kZipArgs);
    QCOMPARE(closeZip(nullptr), kZipArgs);
    QVERIFY(!openZipFile(nullptr));
    QCOMPARE(lastZipResult(), kZipArgs);
    QVERIFY(!openZipMemory(nullptr, 10));
    QVERIFY(!openZipMemory(buf, -1));
    // The reader still works after refused calls.
    QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipOk);
    // A successful call overwrites the earlier error, so lastZipResult must be read directly after
    // the call it is meant to explain.
    QCOMPARE(lastZipResult(), kZipOk);
}

void TestZipReader::openFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    ZipBuilder b;
    b.add("a.txt", "some text to hold");
    const QByteArray good = b.build();

    QTest::newRow("not a zip") << QByteArray("this is plain text, not an archive at all");
    // Has the right signature, but 4 bytes cannot hold a 22-byte record.
    QTest::newRow("shorter than an end record") << QByteArray("PK\x05\x06", 4);
    // The archive has no comment, so its last 22 bytes are the end record and 17 of them remain.
    QTest::newRow("truncated: end record cut") << good.left(good.size() - 5);
    QTest::newRow("truncated: half the archive") << good.left(good.size() / 2);
    {
        // Each variant changes a copy, so b stays sound and the damage of one row does not leak
        // into the next.
        ZipBuilder d = b;
        d.diskNumber = 1;
        QTest::newRow("second volume") << d.build();
    }
    {
        ZipBuilder d = b;
        // The archive holds one entry, so the count for this disk contradicts the total.
        d.entriesOnDisk = 2;
        QTest::newRow("entry counts differ") << d.build();
    }
    {
        ZipBuilder d = b;
        d.centralOffset = 0x7fff0000;
        QTest::newRow("central directory past the end") << d.build();
    }
    {
        ZipBuilder d = b;
        d.centralSize = 0xffffffff;
        QTest::newRow("central directory too long") << d.build();
    }
    {
        ZipBuilder d = b;
        // In the ZIP format these all-ones values say that the real numbers are in a ZIP64 record.
        // The reader refuses such an archive rather than taking them literally.
        d.entryCount = 0xffff;
        d.centralOffset = 0xffffffff;
        d.centralSize = 0xffffffff;
        QTest::newRow("64-bit markers") << d.build();
    }
}

void TestZipReader::openFailures()
{
    QFETCH(QByteArray, bytes);
    // Memory and file input must refuse the same bytes with the same code, so the row is tried
    // again below from a file.
    QVERIFY(!openBytes(bytes));
    QCOMPARE(hex(lastZipResult()), hex(kZipNoFile));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.zip"));
    QVERIFY(writeBytes(path, bytes));
    QVERIFY(!openZipFile(QFile::encodeName(path).constData()));
    QCOMPARE(hex(lastZipResult()), hex(kZipNoFile));

    QVERIFY(!openZipFile(QFile::encodeName(dir.filePath(QStringLiteral("missing.zip"))).constData()));
    QCOMPARE(hex(lastZipResult()), hex(kZipNoFile));
    QVERIFY(!openZipFile(QFile::encodeName(dir.path()).constData())); // a directory
    QCOMPARE(hex(lastZipResult()), hex(kZipNoFile));
}

void TestZipReader::emptyArchive()
{
    const QByteArray bytes = ZipBuilder().build();
    // An archive without entries is nothing but the 22-byte end record. It opens normally, yet
    // index 0 is already out of range.
    QCOMPARE(bytes.size(), 22);
    Archive zip(bytes);
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), -1, &info), kZipOk);
    QCOMPARE(info.index, 0);
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipArgs);
}

void TestZipReader::centralDirectoryDamage()
{
    ZipBuilder b;
    b.add("a.txt", "A");
    b.add("b.txt", "B");
    {
        // The count promises more records than the directory holds.
        ZipBuilder d = b;
        d.entryCount = 5;
        Archive zip(d.build());
        QVERIFY(zip);
        ZipEntryInfo info;
        QCOMPARE(getZipEntry(zip.get(), -1, &info), kZipOk);
        // The count comes from the end record and is not checked against the directory when
        // opening, so a reported count does not promise that the entries can be read.
        QCOMPARE(info.index, 5);
        QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipOk);
        QCOMPARE(QByteArray(info.name), QByteArray("b.txt"));
        // Index 2 is below the stated count of 5, so it is not an argument error; the walk fails
        // when it finds no third record.
        QCOMPARE(getZipEntry(zip.get(), 2, &info), kZipCorrupt);
        QCOMPARE(QByteArray(info.name), QByteArray("b.txt")); // left unchanged
        QCOMPARE(getZipEntry(zip.get(), 4, &info), kZipCorrupt);
        char buf[2];
        QCOMPARE(unzipEntryToMemory(zip.get(), 3, buf, 2), kZipCorrupt);
        // Earlier entries stay reachable.
        QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
        QCOMPARE(unzipEntryToMemory(zip.get(), 0, buf, 1), kZipOk);
        QCOMPARE(buf[0], 'A');
    }
    {
        // A damaged second record.
        ZipLayout layout;
        QByteArray bytes = b.build(&layout);
        // Spoils the first byte of the second record's signature. The first record still lists,
        // which shows that damage is found on reaching a record and not on opening.
        bytes[layout.centralOffsets[1]] = 'X';
        Archive zip(bytes);
        QVERIFY(zip);
        ZipEntryInfo info;
        QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
        QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipCorrupt);
    }
    {
        // A name length running past the directory's end.
        ZipLayout layout;
        QByteArray bytes = b.build(&layout);
        // Offset 28 of a central directory record is the two-byte name length; 65,535 reaches far
        // beyond this small directory.
        putLe16(bytes, layout.centralOffsets[1] + 28, 0xffff);
        Archive zip(bytes);
        QVERIFY(zip);
        ZipEntryInfo info;
        QCOMPARE(getZipEntry(zip.get(), 1, &info), kZipCorrupt);
    }
}

void TestZipReader::extractionFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // QFETCH can carry a ZipResult because of the Q_DECLARE_METATYPE at the top of the file.
    QTest::addColumn<ZipResult>("expected");
    const QByteArray text("The quick brown fox jumps over the lazy dog, again and again and again.");
    // Gives each row a fresh, sound archive with one entry, in which the row then spoils a single
    // thing. The central directory stays readable, since extractionFailures expects opening and
    // listing to succeed.
    auto one = [&](int method) {
        ZipBuilder b;
        b.add("f.txt", text, method);
        return b;
    };
    {
        ZipLayout layout;
        QByteArray bytes = one(ZipDeflated).build(&layout);
        bytes[layout.localOffsets[0]] = 'Q';
        QTest::newRow("local signature broken") << bytes << kZipCorrupt;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        // The central directory still says deflated; the reader compares the two headers and
        // rejects the entry instead of choosing one.
        b.entry(0).localMethod = ZipStored;
        QTest::newRow("local method differs") << b.build() << kZipCorrupt;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        b.entry(0).localName = QByteArray("other-name.txt");
        QTest::newRow("local name length differs") << b.build() << kZipCorrupt;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        b.entry(0).localOffset = 0x10000000;
        QTest::newRow("local header past the end") << b.build() << kZipCorrupt;
    }
    {
        ZipBuilder b = one(ZipStored);
        b.entry(0).compressedSize = 0x7ffffff0;
        QTest::newRow("data past the end") << b.build() << kZipCorrupt;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        // Deflate reads bits from the lowest up: the first 1 marks a final block and the next two,
        // 11, are the reserved block type, so inflation fails at once.
        b.entry(0).payload = QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
        QTest::newRow("bad deflate data") << b.build() << kZipFlate;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        // The stream is valid as far as it goes but stops before its end, which must count as an
        // error and not as a short success.
        b.entry(0).payload = rawDeflate(text).left(10);
        QTest::newRow("deflate stream cut short") << b.build() << kZipFlate;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        b.entry(0).flags |= ZipFlagEncrypted;
        QTest::newRow("encrypted") << b.build() << kZipPassword;
    }
    {
        ZipBuilder b = one(ZipStored);
        b.entry(0).flags |= ZipFlagEncrypted;
        QTest::newRow("encrypted, stored") << b.build() << kZipPassword;
    }
    {
        ZipBuilder b = one(ZipDeflated);
        // An unsupported method does not prevent listing; it is reported on extraction with the
        // same code as bad deflate data.
        b.entry(0).method = 12; // bzip2
        QTest::newRow("unknown method") << b.build() << kZipFlate;
    }
}

void TestZipReader::extractionFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ZipResult, expected);
    Archive zip(bytes);
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    // The listed size comes from the archive and cannot be relied on: 0 or -1 gives a one-byte
    // buffer, and a huge value is capped at 1 MiB.
    QByteArray buf(qMax(1, qMin(info.uncompressedSize, 1 << 20)), '\0');
    QCOMPARE(hex(unzipEntryToMemory(zip.get(), 0, buf.data(), buf.size())), hex(expected));
    QCOMPARE(hex(lastZipResult()), hex(expected));
    // A failed entry can be asked again and fails the same way, without crashing.
    QCOMPARE(hex(unzipEntryToMemory(zip.get(), 0, buf.data(), buf.size())), hex(expected));
}

void TestZipReader::continuation_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("chunk");
    QTest::newRow("stored, 7-byte pieces") << ZipStored << 7;
    QTest::newRow("deflated, 7-byte pieces") << ZipDeflated << 7;
    QTest::newRow("deflated, 4096-byte pieces") << ZipDeflated << 4096;
}

void TestZipReader::continuation()
{
    QFETCH(int, method);
    QFETCH(int, chunk);
    QByteArray data;
    // The numbers 0 to 999 each occur twice, in scattered order, which with the commas makes 7,780
    // bytes beginning "0,919,838,".
    for (int i = 0; i < 2000; ++i)
        data += QByteArray::number(i * 7919 % 1000) + ',';
    ZipBuilder b;
    b.add("c.txt", data, method);
    b.add("other.txt", "other", ZipStored);
    Archive zip(b.build());
    QVERIFY(zip);

    QVector<ZipResult> results;
    QByteArray out = extractInChunks(zip.get(), 0, chunk, &results);
    QVERIFY(!results.isEmpty());
    QCOMPARE(hex(results.last()), hex(kZipOk));
    for (int i = 0; i + 1 < results.size(); ++i)
        QCOMPARE(hex(results[i]), hex(kZipMore));
    // Rounds up: 7,780 bytes in pieces of 7 take 1,112 calls, the last one for 3 bytes, and pieces
    // of 4,096 take 2. An extra call that delivers nothing would break the count.
    QCOMPARE(results.size(), (data.size() + chunk - 1) / chunk);
    out.truncate(data.size());
    QVERIFY(out == data);

    // Switching to another entry mid-way and back starts the first one afresh.
    char piece[5];
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, piece, 5), kZipMore);
    QCOMPARE(unzipEntryToMemory(zip.get(), 1, piece, 5), kZipOk);
    QCOMPARE(QByteArray(piece, 5), QByteArray("other"));
    // Restarting gives "0,919" again; resuming after the earlier five bytes would give ",838,".
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, piece, 5), kZipMore);
    QCOMPARE(QByteArray(piece, 5), data.left(5));
}

void TestZipReader::exactBufferEndsWithOk()
{
    // Highly compressible data filling the buffer exactly: the end of the stream
    // must still be seen, so the result is success rather than "more".
    const QByteArray zeros(1 << 20, '\0');
    ZipBuilder b;
    b.add("z.bin", zeros, ZipDeflated);
    b.add("r.bin", randomBytes(1000), ZipDeflated);
    Archive zip(b.build());
    QVERIFY(zip);
    for (int i = 0; i < 2; ++i) {
        ZipEntryInfo info;
        QCOMPARE(getZipEntry(zip.get(), i, &info), kZipOk);
        // Filled with a non-zero byte, so that zeros the reader failed to write cannot pass the
        // comparison below.
        QByteArray out(info.uncompressedSize, '\x55');
        QCOMPARE(hex(unzipEntryToMemory(zip.get(), i, out.data(), out.size())), hex(kZipOk));
        if (i == 0)
            QVERIFY(out == zeros);
    }
    // One byte short: the buffer fills first.
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    QByteArray out(info.uncompressedSize - 1, '\0');
    QCOMPARE(hex(unzipEntryToMemory(zip.get(), 0, out.data(), out.size())), hex(kZipMore));
    // Starts as 1, so the final check proves that the continued call really wrote the missing
    // zero.
    char last = 1;
    QCOMPARE(hex(unzipEntryToMemory(zip.get(), 0, &last, 1)), hex(kZipOk));
    QCOMPARE(last, '\0');
}

void TestZipReader::oversizedFieldsReportMinusOne()
{
    ZipBuilder b;
    b.add("big.bin", "x", ZipStored);
    // 0x80000000 is 2,147,483,648, one more than a signed 32-bit int can hold. Such sizes are
    // listed as -1, so callers must test for that before using them to size a buffer.
    b.entry(0).compressedSize = 0x80000000u;
    b.entry(0).uncompressedSize = 0xffffffffu;
    Archive zip(b.build());
    QVERIFY(zip);
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    QCOMPARE(info.compressedSize, -1);
    QCOMPARE(info.uncompressedSize, -1);
    char buf[8];
    QCOMPARE(unzipEntryToMemory(zip.get(), 0, buf, 8), kZipCorrupt);
}

void TestZipReader::walkRestartsForEarlierIndex()
{
    ZipBuilder b;
    for (int i = 0; i < 5; ++i)
        b.add(QByteArray("e") + QByteArray::number(i), QByteArray::number(i * 11));
    Archive zip(b.build());
    QVERIFY(zip);
    // Covers a first jump forward (3), steps back (3 to 0, 4 to 1, 2 to 0), a repeat (4, 4) and a
    // step to the next entry (1 to 2). The contents differ by index, 3 giving "33", so a wrong
    // entry shows.
    const int order[] = {3, 0, 4, 4, 1, 2, 0};
    for (int i : order) {
        ZipEntryInfo info;
        QCOMPARE(getZipEntry(zip.get(), i, &info), kZipOk);
        QCOMPARE(info.index, i);
        QCOMPARE(QByteArray(info.name), QByteArray("e") + QByteArray::number(i));
        QByteArray out(info.uncompressedSize, '\0');
        QCOMPARE(unzipEntryToMemory(zip.get(), i, out.data(), out.size()), kZipOk);
        QCOMPARE(out, QByteArray::number(i * 11));
    }
}

void TestZipReader::timesFromDosStamp()
{
    ZipBuilder b; // the writer stamps 2020-06-15 12:30:00
    b.add("t.txt", "t");
    Archive zip(b.build());
    ZipEntryInfo info;
    QCOMPARE(getZipEntry(zip.get(), 0, &info), kZipOk);
    const qint64 unixSeconds = QDateTime(QDate(2020, 6, 15), QTime(12, 30), Qt::UTC).toSecsSinceEpoch();
    // The times count 100-nanosecond ticks since 1601, as Windows file times do; 11,644,473,600
    // seconds lie between 1601 and 1970. Here 1,592,224,200 becomes 132,366,978,000,000,000. The
    // stamp is taken as UTC, so the result does not depend on the machine's time zone.
    QCOMPARE(info.modificationTime, (unixSeconds + 11644473600LL) * 10000000LL);
    // The single stored stamp serves for the other two times as well.
    QCOMPARE(info.accessTime, info.modificationTime);
    QCOMPARE(info.creationTime, info.modificationTime);
    QCOMPARE(info.attributes, 0x20u);
}

// Supplies main(), which runs the slots. The moc include after it is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestZipReader)
#include "tst_zipreader.moc"
