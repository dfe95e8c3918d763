/*
 * Paints with StylePainter into off-screen images and checks the result pixel by pixel, against
 * computed coordinates or against a second rendering made with plain Qt calls or with the paint
 * caches off. A temporary skin directory, written and loaded into the shared SkinStore before the
 * first test, supplies the images that later tests name by file name. The cache tests flip the
 * global paint caching switch: a direct picture is made with it off, then the same paint is
 * repeated with it on, once to fill the caches and once to draw from them. The skin and the switch
 * are shared by the whole run, so a test that changes them has to put the fixture skin back and
 * leave caching on.
 */
#include "qtversion.h"
#include "base/qtcompat.h"
#include "skin/skinstore.h"
#include "skin/paintcache.h"
#include "skin/stylepainter.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextOption>
#include <QPaintEngine>
#include <QtTest>

using namespace MrvQtLib;

namespace {

// Differs from the other colours defined here, so a pixel that still shows it was not painted at
// all.
const QRgb kBackground = qRgb(0, 200, 0);
const QRgb kPaper = qRgb(255, 255, 255);
// Same value as kBottomLeft below, just as kBorder equals kTopLeft. A test that mixes plain fills
// with the nine-slice image has to sample where the two cannot be confused.
const QRgb kFill = qRgb(0, 0, 255);
const QRgb kBorder = qRgb(255, 0, 0);

// Nine-slice fixture colours, one per region of a 9x9 image with margins 4.
const QRgb kTopLeft = qRgb(255, 0, 0);
const QRgb kTopRight = qRgb(0, 255, 0);
const QRgb kBottomLeft = qRgb(0, 0, 255);
const QRgb kBottomRight = qRgb(255, 255, 0);
const QRgb kTopEdge = qRgb(0, 255, 255);
const QRgb kBottomEdge = qRgb(255, 0, 255);
const QRgb kLeftEdge = qRgb(64, 64, 64);
const QRgb kRightEdge = qRgb(255, 128, 0);
const QRgb kCentre = qRgb(10, 100, 200);

// The tile is split into a left and a right half, so its repetition period and any stretching can
// be read off one pixel row. The icon is one colour except for a single pixel at its origin, which
// gives away its exact position.
const QRgb kTileLeft = qRgb(200, 0, 0);
const QRgb kTileRight = qRgb(0, 0, 200);
const QRgb kIconBody = qRgb(200, 0, 0);
const QRgb kIconCorner = qRgb(0, 0, 200);

// The fill is needed because a new QImage has undefined contents. The 32-bit ARGB format keeps the
// colours exact, so tests can compare pixels for equality.
QImage canvas(int w, int h, QRgb colour = kBackground)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    return img;
}

QString rgbText(QRgb c)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in and reports
// that line: a failure then ends the test itself. The coordinates are expanded several times, so
// they must be free of side effects.
#define COMPARE_PIXEL(img, x, y, expected)                                                                     \
    QVERIFY2((img).pixel((x), (y)) == (expected),                                                            \
             qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")                                     \
                            .arg(x).arg(y).arg(rgbText((img).pixel((x), (y))), rgbText(expected))))

// Number of pixels in `area` that differ from `paper`.
int inkIn(const QImage &img, const QRect &area, QRgb paper = kPaper)
{
    // The area is cut to the image first, so callers may pass rectangles that reach past the
    // bottom or right edge. A rectangle wholly outside becomes empty and counts 0. Faint
    // anti-aliased pixels count as ink like solid ones.
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != paper)
                ++n;
    return n;
}

FontRecord blackFont()
{
    // The machine may substitute another family for this one. Tests therefore measure with metrics
    // of the font that makeFont returns, or leave generous room, and don't expect fixed glyph
    // sizes.
    FontRecord f;
    f.family = QStringLiteral("DejaVu Sans");
    f.color = QColor(0, 0, 0);
    f.size = 12;
    f.hor = 0;
    f.ver = 0;
    return f;
}

// Collects Qt messages printed while it lives, so degenerate input can be shown to stay silent.
class MessageCatcher {
public:
    // Qt takes a plain function pointer as handler, so the messages go to a static list.
    // Constructing a catcher empties that list, which means that two catchers alive at once would
    // share it and the second would wipe what the first had collected.
    MessageCatcher() { s_messages.clear(); m_previous = qInstallMessageHandler(&MessageCatcher::handler); }
    // Puts back the handler that was active before, so that later messages reach the test log
    // again.
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg) { s_messages << msg; }
    static QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};
QStringList MessageCatcher::s_messages;

} // namespace

// QtTest calls initTestCase first and then the other private slots in the order of their
// declaration. A slot whose name ends in _data runs before its namesake and supplies the rows that
// the namesake fetches by column name.
class TestStylePainter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void singleSides_data();
    void singleSides();
    void squareFrame_data();
    void squareFrame();
    void roundFrame();
    void relativeRoundRectAsQt5Draws_data();
    void relativeRoundRectAsQt5Draws();

    void nineSlice_data();
    void nineSlice();
    void tiledCentreIsCutByClip();
    void oversizedMargins();

    void drawStyleDispatch_data();
    void drawStyleDispatch();

    void iconPlacement_data();
    void iconPlacement();

    void elision_data();
    void elision();
    void elidedTextEndsInEllipsis_data();
    void elidedTextEndsInEllipsis();
    void textAreaOffset();
    void verticalText();

    void degenerateTargets_data();
    void degenerateTargets();

    void textSizeAndFont();

    void cachedPathMatchesDirect_data();
    void cachedPathMatchesDirect();
    void keptFramesMatchDirect_data();
    void keptFramesMatchDirect();
    void cacheFollowsNewImage();
    void keptElisionMatchesQt();

private:
    // Lives as long as the test object, since cacheFollowsNewImage loads this directory a second
    // time late in the run. The files are deleted when it is destroyed.
    QTemporaryDir m_skin;
};

void TestStylePainter::initTestCase()
{
    // A failure in this function makes QtTest skip the tests that follow, so a skin that can't be
    // written or loaded shows up here and not as many wrong pixels.
    QVERIFY(m_skin.isValid());
    QFile style(m_skin.filePath(QStringLiteral("style.json")));
    QVERIFY(style.open(QIODevice::WriteOnly));
    // The style list can stay empty because the tests build their style, font and frame records by
    // hand and take just the images from the skin.
    style.write("{\"style\": []}");
    style.close();

    QImage nine(9, 9, QImage::Format_ARGB32);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Columns 0 to 3 fall in band 0, column 4 in band 1 and columns 5 to 8 in band 2, and
            // rows likewise. With margins of 4 this leaves a centre of exactly one pixel.
            const int col = x < 4 ? 0 : (x == 4 ? 1 : 2);
            const int row = y < 4 ? 0 : (y == 4 ? 1 : 2);
            static const QRgb regions[3][3] = {{kTopLeft, kTopEdge, kTopRight},
                                               {kLeftEdge, kCentre, kRightEdge},
                                               {kBottomLeft, kBottomEdge, kBottomRight}};
            nine.setPixel(x, y, regions[row][col]);
        }
    }
    QVERIFY(nine.save(m_skin.filePath(QStringLiteral("nine.png"))));

    QImage tile(10, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            tile.setPixel(x, y, x < 5 ? kTileLeft : kTileRight);
    QVERIFY(tile.save(m_skin.filePath(QStringLiteral("tile.png"))));

    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(kIconBody);
    // Marks the icon's origin; iconPlacement looks for this pixel to find where the icon landed.
    icon.setPixel(0, 0, kIconCorner);
    QVERIFY(icon.save(m_skin.filePath(QStringLiteral("icon.png"))));

    // Translucent, with a different colour and alpha in every pixel, for the cache comparisons.
    QImage glass(13, 11, QImage::Format_ARGB32);
    // Red reaches 12 * 19 = 228 and green 10 * 23 = 230, so neither wraps and each pixel has its
    // own pair of the two. Alpha lies between 40 and 255, so no pixel is fully transparent and a
    // source pixel taken from the wrong place changes the result.
    for (int y = 0; y < glass.height(); ++y)
        for (int x = 0; x < glass.width(); ++x)
            glass.setPixel(x, y, qRgba(x * 19, y * 23, (x * y * 7) % 256, 40 + (x * 13 + y * 17) % 216));
    QVERIFY(glass.save(m_skin.filePath(QStringLiteral("glass.png"))));

    // Comes after all the images have been saved, and the next line proves that they can be found
    // by bare file name.
    QVERIFY(SkinStore::instance().loadSkinDirectory(m_skin.path()));
    QVERIFY(SkinStore::instance().findImage(QStringLiteral("nine.png")));
}

// ---------------------------------------------------------------------------------------------------------
// Colour frames

void TestStylePainter::singleSides_data()
{
    // The lines lie at x + w - bs and y + h - bs, here 10 + 100 - 2 = 108 and 20 + 30 - 2 = 48,
    // and at x = 10 and y = 20 for left and top. A line of width 2 centred on 48 covers rows 47
    // and 48; one centred on 20 covers rows 19 and 20, so half of the top line falls outside the
    // target.
    QTest::addColumn<int>("side"); // 0 bottom, 1 top, 2 right, 3 left
    QTest::addColumn<QPoint>("onLine");
    QTest::addColumn<QPoint>("offLine");
    // Target (10, 20, 100, 30), bs 2: lines of width 2 centred on the given coordinates.
    QTest::newRow("bottom (10,48)-(108,48)") << 0 << QPoint(50, 48) << QPoint(50, 45);
    QTest::newRow("bottom upper half") << 0 << QPoint(50, 47) << QPoint(50, 21);
    QTest::newRow("top half outside") << 1 << QPoint(50, 19) << QPoint(50, 48);
    QTest::newRow("top inside") << 1 << QPoint(50, 20) << QPoint(50, 23);
    QTest::newRow("right (108,20)-(108,48)") << 2 << QPoint(108, 30) << QPoint(105, 30);
    QTest::newRow("right left half") << 2 << QPoint(107, 30) << QPoint(11, 30);
    QTest::newRow("left half outside") << 3 << QPoint(9, 30) << QPoint(108, 30);
    QTest::newRow("left inside") << 3 << QPoint(10, 30) << QPoint(13, 30);
}

void TestStylePainter::singleSides()
{
    QFETCH(int, side);
    QFETCH(QPoint, onLine);
    QFETCH(QPoint, offLine);

    ColorFrame f;
    // Fill and border have different colours, so that a point off the line must show the fill and
    // not just something painted.
    f.fill = QColor(kFill);
    f.borderColor = QColor(kBorder);
    f.borderSize = 2;
    f.border = true;
    // The comparisons switch on exactly one of the four sides, which makes the frame draw a single
    // line in place of a closed outline.
    f.bottomBorder = side == 0;
    f.topBorder = side == 1;
    f.rightBorder = side == 2;
    f.leftBorder = side == 3;

    // The target ends at column 109 and row 49, so this canvas leaves room on the right and below
    // to see paint that spills over.
    QImage img = canvas(130, 60);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&img);
        StylePainter::drawColorFrame(&p, f, 10, 20, 100, 30);
    }
    COMPARE_PIXEL(img, onLine.x(), onLine.y(), kBorder);
    COMPARE_PIXEL(img, offLine.x(), offLine.y(), kFill);
    // The fill covers exactly the target.
    COMPARE_PIXEL(img, 60, 35, kFill);
    // Rows 20 to 49 and columns 10 to 109 belong to the target, so this point and the next lie
    // just past its bottom and right ends.
    COMPARE_PIXEL(img, 60, 51, kBackground);
    COMPARE_PIXEL(img, 111, 35, kBackground);
}

void TestStylePainter::squareFrame_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("bs");
    QTest::addColumn<bool>("outlined");
    QTest::newRow("border on, bs 1") << true << 1 << true;
    QTest::newRow("border off") << false << 1 << false;
    // A Qt pen of width 0 still draws a line one pixel wide. This row therefore shows that the
    // outline is left out altogether for bs 0, although the pen left on the painter has that
    // width.
    QTest::newRow("bs 0") << true << 0 << false;
}

void TestStylePainter::squareFrame()
{
    QFETCH(bool, border);
    QFETCH(int, bs);
    QFETCH(bool, outlined);

    // The side flags keep their constructed values, which select the closed outline and not single
    // lines.
    ColorFrame f;
    f.fill = QColor(kFill);
    f.borderColor = QColor(kBorder);
    f.border = border;
    f.borderSize = bs;

    QImage img = canvas(60, 40);
    QPainter p(&img);
    StylePainter::drawColorFrame(&p, f, 10, 10, 40, 20);
    // The painter is left with the border pen and the fill brush.
    QCOMPARE(p.pen().color(), QColor(kBorder));
    QCOMPARE(p.pen().width(), bs);
    QCOMPARE(p.pen().capStyle(), Qt::SquareCap);
    QCOMPARE(p.pen().joinStyle(), Qt::BevelJoin);
    QCOMPARE(p.brush().color(), QColor(kFill));
    QCOMPARE(p.brush().style(), Qt::SolidPattern);
    p.end();

    // The outline of (10, 10, 39, 19) lies on the target's outermost pixels.
    const QRgb edge = outlined ? kBorder : kFill;
    // The target covers columns 10 to 49 and rows 10 to 29. A one-pixel outline of a rectangle 39
    // wide and 19 high runs from 10 to 10 + 39 = 49 and from 10 to 10 + 19 = 29, so it meets the
    // target's last pixels without leaving it.
    COMPARE_PIXEL(img, 10, 10, edge);
    COMPARE_PIXEL(img, 49, 29, edge);
    COMPARE_PIXEL(img, 30, 10, edge);
    COMPARE_PIXEL(img, 30, 29, edge);
    COMPARE_PIXEL(img, 10, 20, edge);
    COMPARE_PIXEL(img, 49, 20, edge);
    COMPARE_PIXEL(img, 30, 20, kFill);
    // One pixel in from the corner must be fill already, which shows that the outline is no
    // thicker than one pixel.
    COMPARE_PIXEL(img, 11, 11, kFill);
    COMPARE_PIXEL(img, 9, 20, kBackground);
    COMPARE_PIXEL(img, 50, 20, kBackground);
    COMPARE_PIXEL(img, 30, 30, kBackground);
    COMPARE_PIXEL(img, 30, 9, kBackground);
}

void TestStylePainter::roundFrame()
{
    ColorFrame f;
    f.fill = QColor(kFill);
    f.borderColor = QColor(kBorder);
    f.border = true;
    f.borderSize = 1;
    f.round = 5;

    QImage img = canvas(80, 50);
    QPainter p(&img);
    StylePainter::drawColorFrame(&p, f, 10, 10, 60, 30);
    // The hint stays on after a rounded frame. Whatever is painted next with the same painter
    // inherits it, which is why renderScene sets its hints again after its frame.
    QVERIFY(p.testRenderHint(QPainter::Antialiasing));
    QCOMPARE(p.brush().color(), QColor(kFill));
    p.end();

    // Corners are cut off by the 5-pixel radius.
    for (const QPoint &corner : {QPoint(10, 10), QPoint(69, 10), QPoint(10, 39), QPoint(69, 39)}) {
        // The background has green 200 and blue 0, the fill has green 0 and blue 255. The bounds
        // accept a corner pixel that is nearly all background and leave a little room for
        // anti-aliased coverage.
        const QRgb c = img.pixel(corner);
        QVERIFY2(qGreen(c) > 180 && qBlue(c) < 60, qPrintable(rgbText(c)));
    }
    COMPARE_PIXEL(img, 40, 25, kFill);
    // The outline runs one pixel inside the target: at row 11 (anti-aliased over rows 10 and 11), not at 10's
    // outer edge alone, and likewise on the other sides.
    for (const QPoint &onOutline : {QPoint(40, 11), QPoint(40, 39), QPoint(11, 25), QPoint(69, 25)}) {
        // Background and fill both have red 0, so red can come from the border alone. A one-pixel
        // line centred on coordinate 11 covers 10.5 to 11.5, half of pixel row 11, which gives a
        // red of about 128; the bound of 60 stays well below that.
        const QRgb c = img.pixel(onOutline);
        QVERIFY2(qRed(c) > 60, qPrintable(QStringLiteral("%1,%2: %3").arg(onOutline.x()).arg(onOutline.y())
                                               .arg(rgbText(c))));
    }
    COMPARE_PIXEL(img, 40, 13, kFill);
    COMPARE_PIXEL(img, 40, 9, kBackground);
    COMPARE_PIXEL(img, 40, 41, kBackground);
}

void TestStylePainter::relativeRoundRectAsQt5Draws_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("penWidth");
    // The rounds are percentages of half the side lengths: 30 on a 40 x 40 square gives a radius
    // of 6. The rows below it also go beyond 99 and below 0 and flatten the rectangle to one
    // pixel, since both spellings must treat such input alike.
    QTest::newRow("small round") << QRect(11, 11, 58, 28) << 5 << 1;
    QTest::newRow("square") << QRect(5, 5, 40, 40) << 30 << 1;
    QTest::newRow("wide pen") << QRect(8, 6, 60, 35) << 12 << 3;
    QTest::newRow("round 99") << QRect(3, 3, 70, 20) << 99 << 1;
    QTest::newRow("round over 99") << QRect(3, 3, 70, 20) << 250 << 2;
    QTest::newRow("negative round") << QRect(3, 3, 70, 20) << -4 << 1;
    QTest::newRow("one pixel high") << QRect(3, 3, 70, 1) << 20 << 1;
}

// Qt 6 has no drawRoundRect; the compatibility header draws with drawRoundedRect in
// relative size there. On Qt 5 both spellings must give the same pixels.
void TestStylePainter::relativeRoundRectAsQt5Draws()
{
    QFETCH(QRect, rect);
    QFETCH(int, round);
    QFETCH(int, penWidth);
    // Paints the same shape in two ways: 0 goes through the compatibility header, 1 calls
    // drawRoundedRect in relative size directly. Hint, pen and brush are the same, so a difference
    // can come from the shape alone.
    auto draw = [&](int how) {
        QImage img = canvas(80, 50);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(kBorder), penWidth));
        p.setBrush(QColor(kFill));
        if (how == 0)
            drawRelativeRoundRect(&p, rect, round, round);
        else
            p.drawRoundedRect(QRectF(rect), round, round, Qt::RelativeSize);
        return img;
    };
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // The reference is drawn with the deprecated call itself, which exists only before Qt 6; hence
    // the version check and the silenced warning.
    QImage qt5 = canvas(80, 50);
    {
        QPainter p(&qt5);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(kBorder), penWidth));
        p.setBrush(QColor(kFill));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        p.drawRoundRect(rect, round, round);
#pragma GCC diagnostic pop
    }
    // Guards against a hollow pass: if nothing were painted, the comparisons below would find
    // equal blank images.
    QVERIFY(qt5 != canvas(80, 50));
    QVERIFY2(draw(0) == qt5, "drawRelativeRoundRect differs from Qt 5's drawRoundRect");
    QVERIFY2(draw(1) == qt5, "the Qt 6 spelling differs from Qt 5's drawRoundRect");
#else
    // Without the old function there is no reference, so this can show just that the header and
    // the direct call agree.
    QVERIFY(draw(0) == draw(1));
#endif
}

// ---------------------------------------------------------------------------------------------------------
// Image styles

void TestStylePainter::nineSlice_data()
{
    // The centre of the image is a single pixel, so stretching and tiling both give a solid area
    // and one set of expectations serves both rows.
    QTest::addColumn<bool>("repeatCenter");
    QTest::newRow("stretched centre") << false;
    QTest::newRow("tiled 1x1 centre") << true;
}

void TestStylePainter::nineSlice()
{
    QFETCH(bool, repeatCenter);
    // The target covers columns 10 to 109 and rows 5 to 34, which leaves a strip of background on
    // all four sides.
    QImage img = canvas(130, 50);
    {
        QPainter p(&img);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 4, 4, 4, 4, repeatCenter, 10, 5, 100, 30);
    }
    // Corners stay 4x4.
    COMPARE_PIXEL(img, 10, 5, kTopLeft);
    COMPARE_PIXEL(img, 13, 8, kTopLeft);
    COMPARE_PIXEL(img, 106, 5, kTopRight);
    COMPARE_PIXEL(img, 109, 8, kTopRight);
    COMPARE_PIXEL(img, 10, 31, kBottomLeft);
    COMPARE_PIXEL(img, 13, 34, kBottomLeft);
    COMPARE_PIXEL(img, 106, 31, kBottomRight);
    COMPARE_PIXEL(img, 109, 34, kBottomRight);
    // Edges stretch between them.
    COMPARE_PIXEL(img, 14, 5, kTopEdge);
    COMPARE_PIXEL(img, 105, 8, kTopEdge);
    COMPARE_PIXEL(img, 14, 34, kBottomEdge);
    COMPARE_PIXEL(img, 105, 31, kBottomEdge);
    COMPARE_PIXEL(img, 10, 9, kLeftEdge);
    COMPARE_PIXEL(img, 13, 30, kLeftEdge);
    COMPARE_PIXEL(img, 106, 9, kRightEdge);
    COMPARE_PIXEL(img, 109, 30, kRightEdge);
    // The centre covers 92 x 22.
    COMPARE_PIXEL(img, 14, 9, kCentre);
    COMPARE_PIXEL(img, 105, 30, kCentre);
    COMPARE_PIXEL(img, 60, 20, kCentre);
    // Nothing outside the target.
    COMPARE_PIXEL(img, 9, 5, kBackground);
    COMPARE_PIXEL(img, 110, 20, kBackground);
    COMPARE_PIXEL(img, 60, 4, kBackground);
    COMPARE_PIXEL(img, 60, 35, kBackground);
}

void TestStylePainter::tiledCentreIsCutByClip()
{
    QImage tiled = canvas(40, 12);
    QImage stretched = canvas(40, 12);
    {
        QPainter p(&tiled);
        // One column narrower than the canvas, so that the outer clip can be told from having no
        // clip when it is read back after tiling.
        const QRect outerClip(0, 0, 39, 12);
        p.setClipRect(outerClip);
        StylePainter::drawImageStyle(&p, QStringLiteral("tile.png"), 0, 0, 0, 0, true, 0, 1, 25, 10);
        // The painter's own clip comes back after tiling.
        QVERIFY(p.hasClipping());
        // Tiling needs a clip of its own to cut the last tile. If that clip replaced the caller's
        // for good, later drawing would be cut to the centre or would escape the caller's area.
        QCOMPARE(p.clipBoundingRect().toRect(), outerClip);
    }
    {
        QPainter p(&stretched);
        StylePainter::drawImageStyle(&p, QStringLiteral("tile.png"), 0, 0, 0, 0, false, 0, 1, 25, 10);
    }
    // Three 10-pixel tiles: left half red, right half blue, repeated from x 0, 10 and 20.
    for (int x : {0, 4, 10, 14, 20, 24})
        COMPARE_PIXEL(tiled, x, 5, kTileLeft);
    for (int x : {5, 9, 15, 19})
        COMPARE_PIXEL(tiled, x, 5, kTileRight);
    // The third tile is cut at 25 although it would reach 29.
    for (int x : {25, 27, 29})
        COMPARE_PIXEL(tiled, x, 5, kBackground);
    // The target starts at row 1 and is 10 high, so rows 0 and 11 lie directly above and below it.
    COMPARE_PIXEL(tiled, 5, 0, kBackground);
    COMPARE_PIXEL(tiled, 5, 11, kBackground);

    // Stretched, the same image turns blue only at half the target.
    COMPARE_PIXEL(stretched, 7, 5, kTileLeft);
    COMPARE_PIXEL(stretched, 20, 5, kTileRight);
    COMPARE_PIXEL(stretched, 24, 5, kTileRight);
    COMPARE_PIXEL(stretched, 25, 5, kBackground);
}

void TestStylePainter::oversizedMargins()
{
    // Margins larger than the image and the target: invalid pieces are skipped one by one, the centre is
    // skipped, and nothing crashes or leaves the target.
    QImage img = canvas(60, 40);
    {
        QPainter p(&img);
        // Two margins of 20 need 40 pixels, but the image has 9 and the target is 30 wide and 20
        // high. The centre would get a negative size in the source and in the target.
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 20, 20, 20, 20, true, 10, 10, 30, 20);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 6, 0, 0, 0, false, 10, 10, 30, 20);
    }
    // Left edge of width 6 over a 9-pixel-wide image: the right part (source x 6..8, width 3) is the centre.
    COMPARE_PIXEL(img, 5, 5, kBackground);
    COMPARE_PIXEL(img, 45, 35, kBackground);
    // The centre takes source columns 6 to 8 and target columns 16 to 39. Column 39 maps to source
    // 6 + 23.5 * 3 / 24, about 8.9, and row 20 to 10.5 * 9 / 20, about 4.7, so the pixel comes
    // from column 8 of row 4, which has the right edge's colour.
    COMPARE_PIXEL(img, 39, 20, kRightEdge);
}

void TestStylePainter::drawStyleDispatch_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("colorOnly");
    QTest::addColumn<QString>("image");
    // QRgb is an alias of unsigned int, so the colours travel through the table as uint and are
    // cast where they are compared.
    QTest::addColumn<uint>("expected");
    // An image name is given here as well, to show that colorOnly decides and the name is then
    // ignored.
    QTest::newRow("colour") << true << true << QStringLiteral("tile.png") << uint(kFill);
    QTest::newRow("image") << true << false << QStringLiteral("tile.png") << uint(kTileLeft);
    QTest::newRow("invalid colour") << false << true << QString() << uint(kBackground);
    QTest::newRow("invalid image") << false << false << QStringLiteral("tile.png") << uint(kBackground);
    QTest::newRow("missing image") << true << false << QStringLiteral("no-such.png") << uint(kBackground);
    QTest::newRow("empty image name") << true << false << QString() << uint(kBackground);
}

void TestStylePainter::drawStyleDispatch()
{
    QFETCH(bool, valid);
    QFETCH(bool, colorOnly);
    QFETCH(QString, image);
    QFETCH(uint, expected);

    StyleRecord s;
    s.valid = valid;
    s.colorOnly = colorOnly;
    s.image = image;
    s.frame.fill = QColor(kFill);
    // The border is wide on purpose: the sample at column 8 has to lie inside it, on the fill.
    s.frame.borderSize = 3;
    s.frame.borderColor = QColor(kBorder);

    QImage img = canvas(30, 30);
    {
        QPainter p(&img);
        StylePainter::drawStyle(&p, s, QRect(5, 5, 20, 20));
    }
    // Column 8 is the fourth of the 20 target columns. In the ten-pixel tile it falls in the left
    // half whether the image is stretched (3.5 / 2 = 1.75) or tiled (3), so the expected colour
    // does not depend on that choice.
    COMPARE_PIXEL(img, 8, 15, QRgb(expected));
    // Only border when border is on: a constructed frame has it on, so bs 3 outlines the colour style.
    if (valid && colorOnly)
        COMPARE_PIXEL(img, 5, 5, kBorder);
    else if (expected == uint(kBackground))
        QCOMPARE(img, canvas(30, 30));
}

// ---------------------------------------------------------------------------------------------------------
// Icons

void TestStylePainter::iconPlacement_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<int>("hor");
    QTest::addColumn<int>("ver");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("expected");
    // The icon is 16 x 16, so centring in 40 gives (40 - 16) / 2 = 12.
    QTest::newRow("centred in 40x40") << QRect(0, 0, 40, 40) << 1 << 1 << QPoint() << QPoint(12, 12);
    QTest::newRow("top-left plus offset") << QRect(10, 10, 40, 40) << 0 << 0 << QPoint(3, 4) << QPoint(13, 14);
    // 10 + 40 - 16 = 34 puts the icon's last pixel on the target's last pixel, 49.
    QTest::newRow("bottom-right") << QRect(10, 10, 40, 40) << 2 << 2 << QPoint() << QPoint(34, 34);
    // With a rule other than 0, 1 or 2 the target's position is ignored as well: the result is the
    // bare offset (2, 5), not (22, 25).
    QTest::newRow("other rule pins to 0") << QRect(20, 20, 40, 40) << 7 << -1 << QPoint(2, 5) << QPoint(2, 5);
    // (41 - 16) / 2 = 12.5 becomes 12 and (43 - 16) / 2 = 13.5 becomes 13.
    QTest::newRow("odd size truncates") << QRect(0, 0, 41, 43) << 1 << 1 << QPoint() << QPoint(12, 13);
    // (9 - 16) / 2 = -3.5 becomes -3 with integer division, giving 20 - 3 = 17. Rounding down
    // would give 16, so replacing the division by a shift or a floor would fail this row.
    QTest::newRow("larger than target truncates toward 0")
        << QRect(20, 20, 9, 9) << 1 << 1 << QPoint() << QPoint(17, 17);
}

void TestStylePainter::iconPlacement()
{
    QFETCH(QRect, target);
    QFETCH(int, hor);
    QFETCH(int, ver);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, expected);

    IconPlacement place;
    place.x = offset.x();
    place.y = offset.y();
    place.hor = hor;
    place.ver = ver;

    QImage img = canvas(80, 80);
    {
        QPainter p(&img);
        StylePainter::drawIcon(&p, QStringLiteral("icon.png"), place, target);
    }
    // The marked pixel fixes the origin, the pixel 15 further on must still be icon and the one at
    // 16 must not. Together they show that the icon is drawn at its own size and not scaled to the
    // target.
    COMPARE_PIXEL(img, expected.x(), expected.y(), kIconCorner);
    COMPARE_PIXEL(img, expected.x() + 15, expected.y() + 15, kIconBody);
    COMPARE_PIXEL(img, expected.x() + 16, expected.y() + 15, kBackground);
    // Keeps the check inside the image for a row that expects the icon in column 0.
    if (expected.x() > 0)
        COMPARE_PIXEL(img, expected.x() - 1, expected.y(), kBackground);

    // A missing icon draws nothing.
    QImage blank = canvas(80, 80);
    {
        QPainter p(&blank);
        StylePainter::drawIcon(&p, QStringLiteral("missing-icon.png"), place, target);
    }
    QCOMPARE(blank, canvas(80, 80));
}

// ---------------------------------------------------------------------------------------------------------
// Text

static const QString kLongText =
    QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho");

void TestStylePainter::elision_data()
{
    // Modes 0 and 1 shorten the text to one line. Mode 3 leaves it whole, so in 120 pixels it has
    // to wrap at its spaces.
    QTest::addColumn<int>("elideMode");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("elide 1") << 1 << false;
    QTest::newRow("elide 0") << 0 << false;
    QTest::newRow("never elide 3") << 3 << true;
}

void TestStylePainter::elision()
{
    QFETCH(int, elideMode);
    QFETCH(bool, wraps);

    FontRecord f = blackFont();
    f.elideMode = elideMode;
    // The line height comes from the same font that drawText uses, so the limit between first and
    // second line fits a substituted family too.
    const int line = QFontMetrics(StylePainter::makeFont(f)).lineSpacing();

    QImage img = canvas(120, 80, kPaper);
    {
        QPainter p(&img);
        StylePainter::drawText(&p, kLongText, f, 0, 0, 120, 80, true);
    }
    QVERIFY(inkIn(img, QRect(0, 0, 120, line)) > 0);
    // Looks below the first line with one pixel to spare. The rectangle reaches past the canvas,
    // which inkIn cuts off.
    const int below = inkIn(img, QRect(0, line + 1, 120, 80));
    QVERIFY2(wraps ? below > 0 : below == 0, qPrintable(QString::number(below)));
}

void TestStylePainter::elidedTextEndsInEllipsis_data()
{
    // The text is shortened to the smaller of w - 2 and the area's width w - offset, so the slack
    // is the larger of 2 and the offset: 2 for offsets 0, 1 and 2, and 30 for offset 30.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("slack"); // the text is shortened to w - slack
    QTest::newRow("no offset: full width less 2") << 0 << 2;
    QTest::newRow("offset 1 still fits w - 2") << 1 << 2;
    QTest::newRow("offset 2 still fits w - 2") << 2 << 2;
    // Shortened to w - 2 the text would be wider than the area and wrap onto a
    // second line; it is shortened to the area's width instead.
    QTest::newRow("offset 30: the area's width") << 30 << 30;
}

void TestStylePainter::elidedTextEndsInEllipsis()
{
    QFETCH(int, offset);
    QFETCH(int, slack);
    FontRecord f = blackFont();
    f.x = offset;
    const QFont font = StylePainter::makeFont(f);
    const QFontMetrics fm(font);
    // Pick a width at which the candidate elision widths all give different texts,
    // whatever font the machine substitutes.
    int w = 0;
    QString shown;
    // The loop stops at the first width that fits, before shown is computed again, so shown
    // belongs to the chosen w. If no candidate fits, w stays 0 and the check below fails.
    for (int candidate = 100; candidate < 300 && !w; ++candidate) {
        shown = fm.elidedText(kLongText, Qt::ElideRight, candidate - slack);
        // This is the text that the wrong rule would give: w - 30 where w - 2 is right, and the
        // other way round. Requiring it to differ makes a mix-up of the two widths visible in the
        // pixels.
        const QString other = fm.elidedText(kLongText, Qt::ElideRight, slack == 2 ? candidate - 30 : candidate - 2);
        if (shown != fm.elidedText(kLongText, Qt::ElideRight, candidate) && shown != other)
            w = candidate;
    }
    QVERIFY(w > 0);
    QVERIFY(shown.endsWith(QChar(0x2026)));

    // 20 columns wider than the text area, so that text running over the right edge differs from
    // the expected picture and is not cut off unseen.
    QImage actual = canvas(w + 20, 60, kPaper);
    {
        QPainter p(&actual);
        StylePainter::drawText(&p, kLongText, f, QRect(0, 0, w, 60));
    }
    QImage expected = canvas(w + 20, 60, kPaper);
    {
        QPainter p(&expected);
        // Hint, font, pen and alignment must all match what drawText sets, as the two images are
        // compared for equality.
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(QColor(0, 0, 0));
        QTextOption option;
        option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The offset moves the left edge and takes the same amount off the width, so the area
        // still ends at w.
        p.drawText(QRectF(f.x, 0, w - f.x, 60), shown, option);
    }
    QCOMPARE(actual, expected);
    // One line only.
    QCOMPARE(inkIn(actual, QRect(0, fm.lineSpacing() + 1, w + 20, 60)), 0);
}

void TestStylePainter::textAreaOffset()
{
    FontRecord f = blackFont();
    // The text area is what remains of the target to the right of and below the offset, here (30,
    // 20) to (100, 60).
    f.x = 30;
    f.y = 20;
    QImage img = canvas(100, 60, kPaper);
    {
        QPainter p(&img);
        StylePainter::drawText(&p, QStringLiteral("Hi"), f, QRect(0, 0, 100, 60));
    }
    QCOMPARE(inkIn(img, QRect(0, 0, 30, 60)), 0);
    QCOMPARE(inkIn(img, QRect(0, 0, 100, 20)), 0);
    QVERIFY(inkIn(img, QRect(30, 20, 40, 20)) > 0);

    // Right/bottom alignment puts the text at the far corner of the area.
    f.hor = 2;
    f.ver = 2;
    QImage far = canvas(100, 60, kPaper);
    {
        QPainter p(&far);
        StylePainter::drawText(&p, QStringLiteral("Hi"), f, QRect(0, 0, 100, 60));
    }
    QCOMPARE(inkIn(far, QRect(0, 0, 70, 60)), 0);
    QCOMPARE(inkIn(far, QRect(0, 0, 100, 40)), 0);
    QVERIFY(inkIn(far, QRect(70, 40, 30, 20)) > 0);
}

void TestStylePainter::verticalText()
{
    FontRecord f = blackFont();
    f.isHor = false;
    // Either offset would push the text off this canvas if it were applied.
    f.x = 500; // the turned text ignores the offsets
    f.y = 500;
    const QString text = QStringLiteral("ABC");
    // Covers columns 20 to 49 and rows 10 to 129, taller than wide as turned text needs.
    const QRect target(20, 10, 30, 120);

    QImage img = canvas(100, 150, kPaper);
    {
        QPainter p(&img);
        StylePainter::drawText(&p, text, f, target);
    }
    // Ink stays inside the target ...
    QVERIFY(inkIn(img, target) > 0);
    // Equal counts mean that no ink lies outside the target.
    QCOMPARE(inkIn(img, QRect(0, 0, 100, 150)), inkIn(img, target));
    // ... starts at the top (left-aligned before turning) next to the right edge (top-aligned) ...
    QVERIFY(inkIn(img, QRect(35, 10, 15, 40)) > 0);
    // The three letters take up just the right part and the upper half: columns 20 to 31 stay
    // empty, and so do the rows from 70 on.
    QCOMPARE(inkIn(img, QRect(20, 10, 12, 120)), 0);
    QCOMPARE(inkIn(img, QRect(20, 70, 30, 60)), 0);

    // ... and is the horizontal rendering turned a quarter clockwise, so it reads top to bottom.
    QImage flat(target.height(), target.width(), QImage::Format_ARGB32);
    flat.fill(kPaper);
    {
        QPainter p(&flat);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(StylePainter::makeFont(f));
        p.setPen(QColor(0, 0, 0));
        QTextOption option;
        option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        p.drawText(QRectF(0, 0, target.height(), target.width()), text, option);
    }
    // A quarter turn clockwise takes the flat image's top row to the right column and its left end
    // to the top, which matches the placement checked above.
    const QImage turned = flat.transformed(QTransform().rotate(90));
    QCOMPARE(turned.size(), target.size());
    int differing = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            if (turned.pixel(x, y) != img.pixel(target.x() + x, target.y() + y))
                ++differing;
    QCOMPARE(differing, 0);
}

void TestStylePainter::degenerateTargets_data()
{
    QTest::addColumn<QRect>("target");
    QTest::newRow("zero width") << QRect(5, 5, 0, 20);
    QTest::newRow("zero height") << QRect(5, 5, 20, 0);
    // The constructor with a size is used because it keeps a negative width and height as given.
    QTest::newRow("negative") << QRect(QPoint(30, 30), QSize(-12, -9));
}

void TestStylePainter::degenerateTargets()
{
    QFETCH(QRect, target);
    const int x = target.x(), y = target.y(), w = target.width(), h = target.height();

    ColorFrame frame;
    frame.borderSize = 2;
    frame.round = 4;
    // With one side off the frame is drawn as separate side lines. Rounded and square copies of it
    // then take the degenerate sizes through both shapes.
    frame.bottomBorder = false;
    ColorFrame square = frame;
    square.round = 0;
    FontRecord vertical = blackFont();
    vertical.isHor = false;
    IconPlacement centred;
    centred.hor = 1;
    centred.ver = 1;

    QImage img = canvas(40, 40);
    // Created before the painter, so that a warning from setting up or ending it is caught along
    // with those from the draw calls.
    MessageCatcher catcher;
    {
        QPainter p(&img);
        StylePainter::drawColorFrame(&p, frame, x, y, w, h);
        StylePainter::drawColorFrame(&p, square, x, y, w, h);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 4, 4, 4, 4, true, x, y, w, h);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 0, 0, 0, 0, false, x, y, w, h);
        StylePainter::drawText(&p, kLongText, blackFont(), x, y, w, h, true);
        StylePainter::drawText(&p, kLongText, vertical, x, y, w, h, false);
        // Nothing to draw on, nothing to draw with.
        StylePainter::drawColorFrame(nullptr, frame, 0, 0, 10, 10);
        StylePainter::drawText(nullptr, kLongText, blackFont(), QRect(0, 0, 10, 10));
        StylePainter::drawIcon(nullptr, QStringLiteral("icon.png"), centred, QRect(0, 0, 10, 10));
        StylePainter::drawImageStyle(nullptr, QStringLiteral("nine.png"), 0, 0, 0, 0, true, 0, 0, 10, 10);
    }
    // Two separate demands: no pixel may change, and Qt must not have printed a warning, as it
    // does for many calls with unusable arguments.
    QCOMPARE(img, canvas(40, 40));
    QCOMPARE(catcher.messages(), QStringList());

    // An icon is drawn at its own size whatever the target; a zero target centres it on the point.
    QImage icon = canvas(40, 40);
    {
        QPainter p(&icon);
        StylePainter::drawIcon(&p, QStringLiteral("icon.png"), centred, QRect(20, 20, 0, 0));
    }
    // (0 - 16) / 2 = -8, so the icon starts at 20 - 8 = 12.
    COMPARE_PIXEL(icon, 12, 12, kIconCorner);
}

void TestStylePainter::textSizeAndFont()
{
    FontRecord f = blackFont();
    const QSize small = StylePainter::textSize(f, QStringLiteral("Hello"));
    QFont font = StylePainter::makeFont(f);
    // The width is the text's advance and the height that of the font, not the tight box around
    // the ink. Sizes thus stay the same for texts with and without tall letters.
    QCOMPARE(small, QSize(QFontMetrics(font).horizontalAdvance(QStringLiteral("Hello")),
                          QFontMetrics(font).height()));
    QCOMPARE(StylePainter::textSize(f, QString()).width(), 0);
    f.size = 24;
    const QSize big = StylePainter::textSize(f, QStringLiteral("Hello"));
    QVERIFY(big.width() > small.width());
    QVERIFY(big.height() > small.height());

    // Every field of the record reaches the font.
    FontRecord all;
    all.size = 17;
    all.family = QStringLiteral("DejaVu Serif");
    all.bold = true;
    all.italic = true;
    all.underline = true;
    font = StylePainter::makeFont(all);
    // The size counts in pixels, not points, so the text does not grow with the screen's
    // resolution setting.
    QCOMPARE(font.pixelSize(), 17);
    QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
    // Qt 5 weights run 0..99 (bold 75), Qt 6 weights 100..900 (bold 700).
    QCOMPARE(int(font.weight()), qt5or6(75, 700));
    QCOMPARE(font.style(), QFont::StyleItalic);
    QVERIFY(font.underline());

    // An untouched record must give a usable font: 12 pixels, the default family and normal
    // weight.
    const FontRecord plain;
    font = StylePainter::makeFont(plain);
    QCOMPARE(font.pixelSize(), 12);
    QCOMPARE(font.family(), defaultFontFamily());
    QCOMPARE(int(font.weight()), qt5or6(50, 400));
    QCOMPARE(font.style(), QFont::StyleNormal);
    QVERIFY(!font.underline());

    // A size below 1 keeps Qt's default size, silently.
    FontRecord zero;
    zero.size = 0;
    MessageCatcher catcher;
    // QFont prints a warning when it is given a pixel size of 0 or less, so makeFont must not pass
    // such a size on.
    font = StylePainter::makeFont(zero);
    QCOMPARE(catcher.messages(), QStringList());
    // Compared with a fresh QFont and not with a number, since the default depends on the platform
    // and may be set in points.
    QCOMPARE(font.pixelSize(), QFont().pixelSize());
}

// ---------------------------------------------------------------------------------------------------------
// Caches

struct Scene {
    // The rows fill this struct by position, so a change in the order of its fields needs the same
    // change in the table. The margins go left, right, top, bottom, as drawImageStyle takes them.
    QString image;
    int left, right, top, bottom;
    bool repeatCenter;
    QRect target;
    QPoint shift;
    // The complete set: renderScene switches off the hints that are not named here.
    QPainter::RenderHints hints;
    QString text;
    int hor, ver, elideMode;
};
// Lets a test table hold a Scene as a column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespaces around it.
Q_DECLARE_METATYPE(Scene)

namespace {

// A round colour frame first (it leaves antialiasing on), then the image style and a text over it.
QImage renderScene(const Scene &sc, QImage::Format format)
{
    QImage img(200, 90, format);
    // A translucent ground, so that blending over it shows in the colour and, where the format has
    // one, in the alpha channel.
    img.fill(qRgba(30, 160, 90, 200));
    QPainter p(&img);
    p.setRenderHints(sc.hints);
    p.translate(sc.shift);
    ColorFrame frame;
    frame.fill = QColor(200, 40, 40, 120);
    frame.round = 6;
    StylePainter::drawColorFrame(&p, frame, 2, 2, 60, 30);
    // The rounded frame above has switched antialiasing on. These two lines first set the scene's
    // hints and then clear the others; without them a scene that asks for no hints would be
    // painted with antialiasing.
    p.setRenderHints(sc.hints, true);
    p.setRenderHints(~sc.hints, false);
    StylePainter::drawImageStyle(&p, sc.image, sc.left, sc.right, sc.top, sc.bottom, sc.repeatCenter,
                                 sc.target.x(), sc.target.y(), sc.target.width(), sc.target.height());
    FontRecord f = blackFont();
    f.color = QColor(250, 250, 250);
    f.hor = sc.hor;
    f.ver = sc.ver;
    f.elideMode = sc.elideMode;
    // The text goes last, over the image, so one comparison covers the kept image style and the
    // kept shortened text together.
    StylePainter::drawText(&p, sc.text, f, sc.target.x(), sc.target.y(), sc.target.width(), sc.target.height(), true);
    return img;
}

} // namespace

void TestStylePainter::cachedPathMatchesDirect_data()
{
    QTest::addColumn<Scene>("scene");
    const QString nine = QStringLiteral("nine.png");
    const QString glass = QStringLiteral("glass.png");
    const QString tile = QStringLiteral("tile.png");
    const QPainter::RenderHints none;
    const QPainter::RenderHints smooth = QPainter::SmoothPixmapTransform;
    const QPainter::RenderHints both = QPainter::SmoothPixmapTransform | QPainter::Antialiasing;
    const QString shortText = QStringLiteral("Button 7");
    const QString longText = QStringLiteral("A rather long caption that will not fit into the button at all");
    // The rows vary what a kept picture depends on: image, margins, size, tiling, hints and
    // position. The translucent image shows wrong blending and wrong source pixels that flat
    // colours would hide.
    QTest::newRow("stretched nine") << Scene{nine, 4, 4, 4, 4, false, {10, 5, 100, 32}, {}, none, shortText, 1, 1, 0};
    QTest::newRow("tiled nine") << Scene{nine, 4, 4, 4, 4, true, {10, 5, 100, 32}, {}, none, longText, 1, 1, 0};
    QTest::newRow("glass stretched smooth")
        << Scene{glass, 3, 5, 2, 4, false, {7, 9, 131, 47}, {}, smooth, longText, 0, 0, 1};
    QTest::newRow("glass tiled, antialiased")
        << Scene{glass, 3, 5, 2, 4, true, {7, 9, 131, 47}, {}, both, shortText, 2, 2, 0};
    // The target of 9 x 7 is smaller than the 13 x 11 image. Margins of 2 leave 9 x 7 source
    // pixels to be squeezed into 5 x 3.
    QTest::newRow("glass shrunk below the image")
        << Scene{glass, 2, 2, 2, 2, false, {20, 20, 9, 7}, {}, smooth, longText, 1, 1, 0};
    QTest::newRow("translated painter") << Scene{glass, 4, 4, 4, 4, false, {10, 5, 90, 40}, {13, -3}, smooth,
                                                 longText, 0, 1, 3};
    // Shifted by -7 the target spans columns 143 to 232 and rows 60 to 109 on a canvas of 200 x
    // 90, so it is cut on the right and at the bottom.
    QTest::newRow("half out of the canvas")
        << Scene{glass, 4, 4, 4, 4, true, {150, 60, 90, 50}, {-7, 0}, both, longText, 2, 1, 0};
    QTest::newRow("no margins, tiled") << Scene{tile, 0, 0, 0, 0, true, {3, 4, 37, 23}, {}, none, shortText, 0, 0, 0};
    QTest::newRow("no margins, stretched")
        << Scene{glass, 0, 0, 0, 0, false, {3, 4, 77, 23}, {}, smooth, shortText, 0, 0, 0};
    // Two side margins of 20 exceed the target's 30 columns and the image's 9.
    QTest::newRow("margins wider than the target")
        << Scene{nine, 20, 20, 4, 4, false, {10, 10, 30, 20}, {}, none, shortText, 1, 1, 0};
    // The shift stays empty here because a QPoint holds whole numbers; the test recognises this
    // row by its name and applies the fraction itself.
    QTest::newRow("fractional shift") << Scene{glass, 4, 4, 4, 4, false, {10, 5, 90, 40}, {}, smooth, longText, 1,
                                               1, 0};
}

void TestStylePainter::cachedPathMatchesDirect()
{
    QFETCH(Scene, scene);
    // Tied to the row's name in the table: renaming it there alone would send the row down the
    // ordinary path without a fractional shift.
    const bool fractional = QByteArray(QTest::currentDataTag()) == "fractional shift";
    for (QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        Scene sc = scene;
        // Switching caching off also empties the caches, so each format starts cold and the direct
        // picture can't come from an earlier round.
        setPaintCachingEnabled(false);
        QImage direct;
        QImage first;
        QImage second;
        if (fractional) {
            // A half-pixel shift samples differently; the cache must step aside then.
            auto draw = [&]() {
                QImage img(200, 90, format);
                img.fill(qRgba(30, 160, 90, 200));
                QPainter p(&img);
                p.setRenderHints(sc.hints);
                p.translate(0.5, 0.25);
                StylePainter::drawImageStyle(&p, sc.image, sc.left, sc.right, sc.top, sc.bottom, sc.repeatCenter,
                                             sc.target.x(), sc.target.y(), sc.target.width(), sc.target.height());
                return img;
            };
            direct = draw();
            setPaintCachingEnabled(true);
            // Both pictures must equal the direct one, so a cache that kept a picture for the
            // half-pixel position or reused one from a whole position would be caught.
            first = draw();
            second = draw();
        } else {
            direct = renderScene(sc, format);
            setPaintCachingEnabled(true);
            first = renderScene(sc, format); // fills the caches
            second = renderScene(sc, format); // draws from them
        }
        QCOMPARE(first.format(), direct.format());
        QVERIFY2(first == direct, qPrintable(QStringLiteral("format %1, first paint").arg(int(format))));
        QVERIFY2(second == direct, qPrintable(QStringLiteral("format %1, cached paint").arg(int(format))));
    }
    // Caching is left on for the tests that follow.
    QVERIFY(paintCachingEnabled());
}

void TestStylePainter::cacheFollowsNewImage()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    QFile style(other.filePath(QStringLiteral("style.json")));
    QVERIFY(style.open(QIODevice::WriteOnly));
    style.write("{\"style\": []}");
    style.close();
    QImage plain(9, 9, QImage::Format_ARGB32);
    // A single colour that the old image has just in its bottom left corner, so leftovers of the
    // other slices stand out.
    plain.fill(kFill);
    QVERIFY(plain.save(other.filePath(QStringLiteral("nine.png"))));

    setPaintCachingEnabled(true);
    auto paint = [] {
        QImage img = canvas(60, 40);
        QPainter p(&img);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 4, 4, 4, 4, false, 5, 5, 50, 30);
        return img;
    };
    QImage before = paint();
    // Painted twice so that the old image is surely in the cache, and has been drawn from it,
    // before the skin changes.
    before = paint();
    COMPARE_PIXEL(before, 5, 5, kTopLeft);

    // A new skin's image under the same name is a new image, perhaps at the old one's address:
    // nothing of the old one may be drawn.
    SkinStore::instance().releaseSkin();
    QVERIFY(SkinStore::instance().loadSkinDirectory(other.path()));
    const QImage after = paint();
    // The fixture skin goes back in before the pixels are compared. A failing comparison returns
    // at once and would otherwise leave the later tests with this skin, whose directory is deleted
    // on return.
    SkinStore::instance().releaseSkin();
    QVERIFY(SkinStore::instance().loadSkinDirectory(m_skin.path()));
    // Under the old image these three points would be the top left, centre and bottom right
    // slices. The bottom left corner is not sampled because it has this colour in both skins.
    COMPARE_PIXEL(after, 5, 5, kFill);
    COMPARE_PIXEL(after, 30, 20, kFill);
    COMPARE_PIXEL(after, 54, 34, kFill);
}

void TestStylePainter::keptFramesMatchDirect_data()
{
    QTest::addColumn<int>("borderSize");
    QTest::addColumn<int>("round");
    // False turns off the left side alone, so the remaining sides are drawn as separate lines
    // instead of a closed outline.
    QTest::addColumn<bool>("allSides");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<QRect>("clip"); // a system clip on the device; empty for none
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("fill");
    const QSize small(90, 44), large(300, 150);
    const QColor opaque(40, 120, 220), clear(40, 120, 220, 140);
    QTest::newRow("thin outline") << 1 << 4 << true << QPoint() << QRect() << small << opaque;
    QTest::newRow("thick outline") << 5 << 9 << true << QPoint() << QRect() << small << opaque;
    QTest::newRow("side lines stand out") << 4 << 6 << false << QPoint() << QRect() << small << opaque;
    QTest::newRow("no border") << 0 << 3 << true << QPoint() << QRect() << small << opaque;
    QTest::newRow("translated") << 2 << 5 << true << QPoint(17, -4) << QRect() << small << opaque;
    // The target starts at column 12, so a shift of -20 moves it to -8 and its left edge is lost.
    QTest::newRow("cut by the canvas edge") << 2 << 5 << false << QPoint(-20, 0) << QRect() << small << opaque;
    QTest::newRow("exposed part only") << 3 << 7 << false << QPoint() << QRect(30, 15, 60, 40) << small << opaque;
    QTest::newRow("translucent fill") << 2 << 5 << true << QPoint() << QRect() << small << clear;
    // Large frames keep the pixels near their edges and fill the inside.
    QTest::newRow("large thin outline") << 1 << 5 << true << QPoint() << QRect() << large << opaque;
    QTest::newRow("large thick outline") << 7 << 12 << true << QPoint(3, 5) << QRect() << large << opaque;
    QTest::newRow("large side lines") << 2 << 4 << false << QPoint() << QRect() << large << opaque;
    QTest::newRow("large no border") << 0 << 20 << true << QPoint() << QRect() << large << opaque;
    // Half the height is 75, so a round of 120 asks for more than the frame can hold.
    QTest::newRow("large round past half") << 1 << 120 << true << QPoint() << QRect() << large << opaque;
    QTest::newRow("large cut by the edge") << 2 << 6 << true << QPoint(-40, -30) << QRect() << large << opaque;
    QTest::newRow("large exposed part") << 3 << 8 << true << QPoint() << QRect(20, 40, 250, 90) << large << opaque;
    QTest::newRow("large translucent fill") << 2 << 6 << true << QPoint() << QRect() << large << clear;
}

// Rounded colour frames are kept with the pixels they were drawn over and copied
// where the same pixels are found again: every paint equals the direct one, over
// plain backgrounds of two colours and varied ones, first and again.
void TestStylePainter::keptFramesMatchDirect()
{
    QFETCH(int, borderSize);
    QFETCH(int, round);
    QFETCH(bool, allSides);
    QFETCH(QPoint, shift);
    QFETCH(QRect, clip);
    QFETCH(QSize, size);
    QFETCH(QColor, fill);
    ColorFrame frame;
    frame.fill = fill;
    // The translucent border blends with fill and background, so the edge pixels depend on what
    // lies beneath them and can't be reused over a different ground.
    frame.borderColor = QColor(250, 200, 20, 180);
    frame.borderSize = borderSize;
    frame.border = true;
    frame.round = round;
    frame.leftBorder = allSides;
    frame.topBorder = true;
    const QRect target(QPoint(12, 9), size);
    // At ratio 2 the same logical frame covers twice as many device pixels each way, so a frame
    // kept for one ratio would be wrong for the other.
    for (qreal ratio : {1.0, 2.0}) {
        for (QImage::Format format :
             {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_ARGB32}) {
            // 0 and 4 are plain, in two colours: a frame kept over one must not be copied over the
            // other, so all five are painted in turn with the caches kept between them.
            constexpr int kBackgrounds = 5;
            auto paint = [&](int background) {
                // Leaves a margin to the right of and below the target. The small frame ends at
                // (101, 52), which gives an image of 141 x 82, or 282 x 164 at ratio 2.
                QImage img(QSize(target.right() + 40, target.bottom() + 30) * ratio, format);
                img.setDevicePixelRatio(ratio);
                img.fill(background == 4 ? qRgba(200, 40, 60, 255) : qRgba(30, 160, 90, 200));
                if (background == 1 || background == 2) {
                    // Background 1 changes every second column and background 2 every third, so
                    // the two have plain and varied pixels in different places under the frame's
                    // edges.
                    for (int y = 0; y < img.height(); ++y)
                        for (int x = 0; x < img.width(); x += background + 1)
                            img.setPixel(x, y, qRgba((x * 7 + background) & 255, (y * 13) & 255, 99, 120 + (x & 63)));
                } else if (background == 3) {
                    // Every byte value under the edges, as they blend with what lies underneath.
                    quint32 seed = 12345;
                    for (int y = 0; y < img.height(); ++y) {
                        for (int x = 0; x < img.width(); ++x) {
                            // A fixed start value makes the sequence the same in each call. The
                            // direct and the cached paint must have identical pixels beneath them,
                            // or the comparison would say nothing.
                            seed = seed * 1664525u + 1013904223u;
                            // RGB32 wants its top byte set. For the other formats the value is
                            // premultiplied, which keeps the colour channels from exceeding alpha,
                            // as a valid premultiplied pixel demands.
                            img.setPixel(x, y, format == QImage::Format_RGB32 ? (seed | 0xff000000u)
                                                                               : qPremultiply(seed));
                        }
                    }
                }
                // As a widget's exposed area is set for its paint event: before begin.
                if (!clip.isEmpty())
                    img.paintEngine()->setSystemClip(QRegion(QRect(clip.topLeft() * ratio, clip.size() * ratio)));
                QPainter p(&img);
                p.translate(shift);
                StylePainter::drawColorFrame(&p, frame, target.x(), target.y(), target.width(),
                                             target.height());
                p.end();
                return img;
            };
            // The references for the five backgrounds are made with caching off, before the kept
            // frames come into play.
            QImage direct[kBackgrounds];
            setPaintCachingEnabled(false);
            for (int background = 0; background < kBackgrounds; ++background)
                direct[background] = paint(background);
            setPaintCachingEnabled(true);
            // The outer loop is the pass and the inner one the background, so four other grounds
            // are painted before one comes round again. This round is a label for the failure
            // message and hides the integer of the same name.
            for (const char *round : {"first paint", "kept paint"}) {
                for (int background = 0; background < kBackgrounds; ++background) {
                    const QString what = QStringLiteral("ratio %1, format %2, background %3, %4")
                                             .arg(ratio)
                                             .arg(int(format))
                                             .arg(background)
                                             .arg(QLatin1String(round));
                    QVERIFY2(paint(background) == direct[background], qPrintable(what));
                }
            }
        }
    }
}

// Shortened texts are kept by text, font, mode and width: every answer, first and
// kept, is Qt's own for that text, font, mode and width.
void TestStylePainter::keptElisionMatchesQt()
{
    // Includes an empty text, one with a line break, one with spaces at both ends and one mixing
    // scripts, where a home-made shortening would most easily part from Qt's.
    const QStringList texts = {QString(), QStringLiteral("Label 1234"), QStringLiteral("W"),
                               QStringLiteral("two\nlines of text"), QStringLiteral("  spaced  out  "),
                               QStringLiteral("\u4e2d\u6587\u6807\u7b7e\u6587\u5b57 mixed")};
    // Size, weight and slant differ between the fonts. If one of them were left out of the cache
    // key, an answer for another font could come back.
    QFont bold;
    bold.setPixelSize(19);
    bold.setBold(true);
    QFont small;
    small.setPixelSize(10);
    small.setItalic(true);
    const QList<QFont> fonts = {QFont(), bold, small};
    const Qt::TextElideMode modes[] = {Qt::ElideLeft, Qt::ElideRight, Qt::ElideMiddle, Qt::ElideNone};
    // The second pass asks the same 504 questions (6 texts, 3 fonts, 4 modes, 7 widths) without
    // emptying the caches, so kept answers are compared as well.
    for (bool cold : {true, false}) {
        if (cold) {
            setPaintCachingEnabled(false); // empties the caches
            setPaintCachingEnabled(true);
        }
        for (const QString &text : texts) {
            for (const QFont &font : fonts) {
                const int full = QFontMetrics(font).horizontalAdvance(text);
                for (Qt::TextElideMode mode : modes) {
                    // The widths close in on the point where the text just fits: at full - 1 it
                    // must be shortened and at full it need not be. Zero and a negative width
                    // check that such input is answered as Qt does.
                    for (int width : {-5, 0, 8, 30, full - 1, full, full + 40}) {
                        const QString expected = QFontMetrics(font).elidedText(text, mode, width);
                        QCOMPARE(StylePainter::elidedText(text, font, mode, width), expected);
                    }
                }
            }
        }
    }
}

// Creates the application object before the tests run, which fonts and text drawing need. The
// generated file is included below because the class with Q_OBJECT is declared in this source and
// not in a header.
QTEST_MAIN(TestStylePainter)
#include "tst_stylepainter.moc"
