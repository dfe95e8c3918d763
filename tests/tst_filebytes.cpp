// Reading page files and style.json from disk: regular files only, never more than
// the limit, the bytes exactly as stored on both the heap and the own-block path.
#include "base/platform.h"
#include "testutil_zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace MrvQtLib;

class TestFileBytes : public QObject {
    Q_OBJECT
private slots:
    void regularFiles_data();
    void regularFiles();
    void notRegularFiles();
};

void TestFileBytes::regularFiles_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");
    QTest::newRow("small") << 300 << qint64(1 << 20) << true;
    QTest::newRow("large, a block of its own") << 200 * 1024 + 3 << qint64(1 << 20) << true;
    QTest::newRow("at the limit") << 70000 << qint64(70000) << true;
    QTest::newRow("one byte past the limit") << 70001 << qint64(70000) << false;
    QTest::newRow("small, past the limit") << 11 << qint64(10) << false;
    QTest::newRow("empty") << 0 << qint64(1 << 20) << false;
}

void TestFileBytes::regularFiles()
{
    QFETCH(int, size);
    QFETCH(qint64, limit);
    QFETCH(bool, read);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xff); // NUL bytes included
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.json"));
    QVERIFY(MrvTest::writeBytes(path, bytes));
    const FileBytes file(path, limit);
    if (!read) {
        QVERIFY(file.isEmpty());
        QCOMPARE(file.size(), qint64(0));
        return;
    }
    QCOMPARE(file.size(), qint64(size));
    QVERIFY(QByteArray::fromRawData(file.data(), int(file.size())) == bytes);
}

void TestFileBytes::notRegularFiles()
{
    QTemporaryDir dir;
    QVERIFY(FileBytes(dir.filePath(QStringLiteral("missing.json")), 1 << 20).isEmpty());
    QVERIFY(FileBytes(dir.path(), 1 << 20).isEmpty());
    // A FIFO would block the reader until someone writes to it.
    const QString fifo = dir.filePath(QStringLiteral("page.json"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(FileBytes(fifo, 1 << 20).isEmpty());
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
