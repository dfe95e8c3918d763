// The CRC-32 that checks archive entries, against zlib's over lengths on both sides
// of the folding paths' thresholds, every alignment and pieces split anywhere.
#include "base/crc32.h"

#include <QtTest>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace MrvQtLib;

class TestCrc32 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void knownValues_data();
    void knownValues();
    void matchesZlib_data();
    void matchesZlib();
    void continuesAcrossPieces();
};

namespace {

std::vector<unsigned char> noise(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> bytes(n);
    for (unsigned char &b : bytes)
        b = static_cast<unsigned char>(rng());
    return bytes;
}

std::uint32_t zlibCrc(std::uint32_t crc, const unsigned char *p, std::size_t n)
{
    return std::uint32_t(crc32(crc, p, uInt(n)));
}

} // namespace

void TestCrc32::initTestCase()
{
    qInfo("carry-less multiplication path: %s", crc32Accelerated() ? "yes" : "no (zlib only)");
}

void TestCrc32::knownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("check string") << QByteArray("123456789") << 0xcbf43926u;
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414fa339u;
    // Long enough for the folding path, with a tail.
    QTest::newRow("1000 x 'a'") << QByteArray(1000, 'a') << 0x9a38da03u;
    QTest::newRow("4096 zeros") << QByteArray(4096, '\0') << 0xc71c0011u;
}

void TestCrc32::knownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(crc32Update(0, bytes.constData(), std::size_t(bytes.size()))), crc);
}

void TestCrc32::matchesZlib_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<uint>("start");
    QTest::newRow("from 0") << 1 << 0u;
    QTest::newRow("continued") << 2 << 0x9d1c3a5bu;
    QTest::newRow("all ones") << 3 << 0xffffffffu;
}

// Every length 0..520 (the table tail, the 128-bit folding from 64 bytes, the
// 256-bit folding from 256 and its loop) at every offset within 16 bytes, then long
// buffers whose lengths are not multiples of 16.
void TestCrc32::matchesZlib()
{
    QFETCH(int, seed);
    QFETCH(uint, start);
    const std::vector<unsigned char> bytes = noise(std::size_t(1) << 20, unsigned(seed));
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t n = 0; n <= 520; ++n) {
            const unsigned char *p = bytes.data() + offset;
            QVERIFY2(crc32Update(start, p, n) == zlibCrc(start, p, n),
                     qPrintable(QStringLiteral("offset %1, length %2").arg(offset).arg(n)));
        }
    }
    for (const std::size_t n : {std::size_t(4096), std::size_t(65536 + 7), std::size_t(100003), bytes.size() - 9}) {
        const unsigned char *p = bytes.data() + 9;
        QVERIFY2(crc32Update(start, p, n) == zlibCrc(start, p, n), qPrintable(QStringLiteral("length %1").arg(n)));
    }
}

// An entry's CRC is built from what each inflate step produced: any split gives the
// CRC of the whole.
void TestCrc32::continuesAcrossPieces()
{
    const std::vector<unsigned char> bytes = noise(5000, 7);
    const std::uint32_t whole = zlibCrc(0, bytes.data(), bytes.size());
    for (const std::size_t cut : {0, 1, 15, 16, 63, 64, 65, 100, 255, 256, 1023, 2500, 4999, 5000}) {
        const std::uint32_t first = crc32Update(0, bytes.data(), cut);
        QVERIFY2(crc32Update(first, bytes.data() + cut, bytes.size() - cut) == whole,
                 qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
    QCOMPARE(crc32Update(0x1234u, nullptr, 0), 0x1234u);
}

QTEST_APPLESS_MAIN(TestCrc32)
#include "tst_crc32.moc"
