// Image and canvas: stretched and centred drawing (cropped evenly when larger),
// target sized from the widget with the origin from the rectangle, missing images,
// the transparent canvas holding laid-out children, keys of the wrong type.
#include "api/controlfactory.h"
#include "basiccontrols_test.h"
#include "controls/container.h"
#include "controls/image.h"
#include "skin/skinstore.h"
#include "testutil.h"

#include <QPainter>
#include <QtTest>

using namespace MrvQtLib;
using namespace BasicTest;

namespace {

// The blue part is 0x56, or 86, while coded images have 200 throughout, so no image pixel can be
// mistaken for background.
constexpr QRgb kCanvas = 0xff123456;

// Every pixel says where it is: red = x, green = y (scaled for the small image).
QImage coded(int size, int scale)
{
    // The scale must keep (size - 1) * scale within 255, or colours would repeat: 15 * 16 = 240
    // for the small image and 99 * 2 = 198 for the large one.
    QImage img(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.setPixel(x, y, qRgb(x * scale, y * scale, 200));
    return img;
}

// The path is put in quotes, but fill is pasted as raw JSON, so "false" becomes a boolean. An
// empty fill leaves the key out, which is how the default is tested.
QByteArray imageElement(const QByteArray &path, const QByteArray &fill = QByteArray())
{
    QByteArray attr = "\"path\":\"" + path + "\"";
    if (!fill.isEmpty())
        attr += ",\"fill\":" + fill;
    return "{\"attr\":{" + attr + "}}";
}

} // namespace

class TestImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void naturalSizeCentred_data();
    void naturalSizeCentred();
    void stretchedByDefault_data();
    void stretchedByDefault();
    void drawTakesOnlyTheOriginFromTheRectangle();
    void missingImagePaintsNothing_data();
    void missingImagePaintsNothing();
    void imageIgnoresTheMouse();

    void canvasIsTransparentAndHoldsChildren();

    void wrongJsonTypesKeepDefaults_data();
    void wrongJsonTypesKeepDefaults();
    void registeredTypeNames_data();
    void registeredTypeNames();

private:
    MrvTest::SkinDir m_skin;
    // These images are both what is written to the skin and what the painted pixels are compared
    // with.
    QImage m_small = coded(16, 16);
    QImage m_large = coded(100, 2);
};

void TestImage::initTestCase()
{
    MrvTest::startLibrary();
    QVERIFY(!m_skin.setStyleJson(R"({"style":[]})").isEmpty());
    QVERIFY(QDir().mkpath(m_skin.path() + QStringLiteral("images")));
    // Image paths in the elements, such as small.png, name files in this folder. PNG is lossless,
    // so exact colour comparison is possible after loading.
    QVERIFY(m_small.save(m_skin.path() + QStringLiteral("images/small.png")));
    QVERIFY(m_large.save(m_skin.path() + QStringLiteral("images/large.png")));
    QVERIFY(m_skin.load());
}

void TestImage::naturalSizeCentred_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QPoint>("origin");
    // (40 - 16) / 2 and (30 - 16) / 2: the background shows on all four sides.
    QTest::newRow("16x16 in 40x30") << QByteArray("small.png") << QPoint(12, 7);
    // (40 - 100) / 2 and (30 - 100) / 2: the centre part shows.
    QTest::newRow("100x100 in 40x30") << QByteArray("large.png") << QPoint(-30, -35);
}

void TestImage::naturalSizeCentred()
{
    QFETCH(QByteArray, path);
    QFETCH(QPoint, origin);
    MrvQImage image;
    image.loadAttributes(json(imageElement(path, "false")));
    QVERIFY(!image.d()->stretch);
    image.resize(40, 30);
    const QImage &source = path == "small.png" ? m_small : m_large;
    const QImage img = render(&image, kCanvas);
    // Every pixel is mapped back into the image by subtracting the origin. For the small image
    // (12,7) maps to (0,0) and (27,22) to (15,15), and beyond that the background must show. For
    // the large one (0,0) maps to (30,35), so no pixel falls outside it.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QPoint s = QPoint(x, y) - origin;
            const QRgb expected = source.rect().contains(s) ? source.pixel(s) : kCanvas;
            if (img.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x).arg(y).arg(hex(img.pixel(x, y)), hex(expected))));
        }
    }
}

void TestImage::stretchedByDefault_data()
{
    QTest::addColumn<QByteArray>("fill");
    QTest::newRow("fill absent") << QByteArray();
    QTest::newRow("fill true") << QByteArray("true");
    // A number counts as a boolean here, unlike the strings, arrays and objects in
    // wrongJsonTypesKeepDefaults_data.
    QTest::newRow("fill 1") << QByteArray("1");
}

void TestImage::stretchedByDefault()
{
    QFETCH(QByteArray, fill);
    MrvQImage image;
    image.loadAttributes(json(imageElement("small.png", fill)));
    image.resize(40, 30);
    const QImage img = render(&image, kCanvas);
    // All 1200 pixels must differ from the background, so the image leaves no gap at any edge.
    QCOMPARE(inkIn(img, img.rect(), kCanvas), 40 * 30);
    QCOMPARE(hex(img.pixel(0, 0)), hex(m_small.pixel(0, 0)));
    // Exact colours, so corners are not blended with their neighbours: 39 * 16 / 40 is 15.6 and 29
    // * 16 / 30 is 15.5, both within source pixel 15.
    QCOMPARE(hex(img.pixel(39, 29)), hex(m_small.pixel(15, 15)));
    QCOMPARE(hex(img.pixel(39, 0)), hex(m_small.pixel(15, 0)));
}

void TestImage::drawTakesOnlyTheOriginFromTheRectangle()
{
    MrvQImage natural;
    natural.loadAttributes(json(imageElement("small.png", "false")));
    natural.resize(40, 30);
    MrvQImage stretched;
    stretched.loadAttributes(json(imageElement("small.png")));
    stretched.resize(40, 30);

    QImage img(200, 100, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    // draw is called directly so that it can be given a rectangle that does not match the widget.
    // If the 5x5 size were used, the positions checked below would all be different.
    natural.d()->draw(&p, QRect(50, 10, 5, 5));
    stretched.d()->draw(&p, QRect(120, 20, 5, 5));
    p.end();
    // The origin 50,10 plus the centring offset 12,7 gives 62,17. The 16 pixels then end at 77,32,
    // and 78,33 is background again.
    QCOMPARE(hex(img.pixel(62, 17)), hex(m_small.pixel(0, 0)));
    QCOMPARE(hex(img.pixel(77, 32)), hex(m_small.pixel(15, 15)));
    QCOMPARE(hex(img.pixel(78, 33)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(120, 20)), hex(m_small.pixel(0, 0)));
    // The stretched image is 40x30 from 120,20, so its last pixel is 159,49. One step right or
    // down is background.
    QCOMPARE(hex(img.pixel(159, 49)), hex(m_small.pixel(15, 15)));
    QCOMPARE(hex(img.pixel(160, 49)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(159, 50)), hex(kCanvas));
}

void TestImage::missingImagePaintsNothing_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("no attr") << QByteArray("{}");
    QTest::newRow("empty path") << imageElement("");
    QTest::newRow("unknown image") << imageElement("nothere.png");
}

void TestImage::missingImagePaintsNothing()
{
    QFETCH(QByteArray, element);
    MrvQImage image;
    image.loadAttributes(json(element));
    image.resize(20, 20);
    // No placeholder or border either: not one pixel may change.
    QCOMPARE(inkIn(render(&image, kCanvas), QRect(0, 0, 20, 20), kCanvas), 0);
}

void TestImage::imageIgnoresTheMouse()
{
    // Counts the presses that reach the parent. Qt passes a mouse press on to the parent only if
    // the child ignored it, so one press here proves that the image did. The parent also deletes
    // the image when it goes out of scope.
    struct Parent : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } parent;
    auto *image = new MrvQImage(&parent);
    image->loadAttributes(json(imageElement("small.png")));
    image->resize(20, 20);
    QVERIFY(!image->testAttribute(Qt::WA_MouseTracking));
    // An enter event must leave the state at Normal, so hovering has no effect on an image.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(image, &enter);
    MrvTest::sendMouse(image, QEvent::MouseButtonPress, QPoint(2, 2), QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(parent.presses, 1);
    QCOMPARE(image->d()->state(), int(Normal));
    // Painting does not refresh the visual state either, disabled or not.
    image->setEnabled(false);
    const QImage img = render(image, kCanvas);
    QCOMPARE(image->d()->state(), int(Normal));
    // The disabled image is drawn in its full colours, not greyed.
    QCOMPARE(hex(img.pixel(0, 0)), hex(m_small.pixel(0, 0)));
}

void TestImage::canvasIsTransparentAndHoldsChildren()
{
    auto page = MrvTest::windowFromJson(R"({"w":200,"h":100,"elements":[
        {"type":"canvas","name":"area","x":10,"y":10,"w":100,"h":60,"child":[
            {"type":"container","name":"inner","layout":{"type":0,"hor":2,"ver":2,"x":5,"y":5},"w":20,"h":10}]}]})");
    QVERIFY(page.last);
    auto *canvas = page.window->findChild<QWidget *>(QStringLiteral("area"));
    auto *inner = page.window->findChild<QWidget *>(QStringLiteral("inner"));
    QVERIFY(canvas && inner);
    QCOMPARE(controlOf(canvas)->typeName(), QStringLiteral("canvas"));
    QCOMPARE(inner->parentWidget(), canvas);
    QCOMPARE(canvas->geometry(), QRect(10, 10, 100, 60));
    // With hor and ver at 2 the child is placed from the right and bottom edges, and x and y
    // become the gap: 100 - 20 - 5 = 75 and 60 - 10 - 5 = 45.
    QCOMPARE(inner->geometry(), QRect(75, 45, 20, 10));

    const QImage img = render(canvas, kCanvas);
    QCOMPARE(hex(img.pixel(0, 0)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(50, 30)), hex(kCanvas));
    // This point lies in the child, which covers 75 to 94 across and 45 to 54 down. The two points
    // before it lie outside, where the background shows through the canvas.
    QCOMPARE(hex(img.pixel(80, 50)), hex(0xff808080)); // the container child
}

void TestImage::wrongJsonTypesKeepDefaults_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("attr an array") << QByteArray(R"({"attr":["small.png"]})");
    // The string "false" must not turn stretching off, and neither may the array, object and "0"
    // in the rows below. JsonCpp throws on many conversions between types, so the value's type has
    // to be checked before it is read.
    QTest::newRow("path a number") << QByteArray(R"({"attr":{"path":5,"fill":"false"}})");
    QTest::newRow("path an array") << QByteArray(R"({"attr":{"path":["small.png"],"fill":[false]}})");
    QTest::newRow("path an object") << QByteArray(R"({"attr":{"path":{"a":"small.png"},"fill":{"b":false}}})");
    QTest::newRow("huge numbers") << QByteArray(R"({"attr":{"path":1e300,"fill":"0"}})");
    QTest::newRow("style present") << QByteArray(R"({"style":[["x",0,0]],"attr":{}})");
}

void TestImage::wrongJsonTypesKeepDefaults()
{
    QFETCH(QByteArray, element);
    MrvQImage image;
    QVERIFY(loadsWithoutThrow(&image, json(element)));
    QVERIFY(image.d()->stretch);
    QVERIFY(image.d()->path.isEmpty());
    MrvQCanvas canvas;
    // The same elements go to a canvas, where only the absence of an exception is checked.
    QVERIFY(loadsWithoutThrow(&canvas, json(element)));
}

void TestImage::registeredTypeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typeName");
    // Three registered names create the same control, which reports qtpicture whichever of them
    // was used.
    QTest::newRow("qtpicture") << QByteArray("qtpicture") << QStringLiteral("qtpicture");
    QTest::newRow("picture") << QByteArray("picture") << QStringLiteral("qtpicture");
    QTest::newRow("image") << QByteArray("image") << QStringLiteral("qtpicture");
    QTest::newRow("canvas") << QByteArray("canvas") << QStringLiteral("canvas");
}

void TestImage::registeredTypeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, typeName);
    QWidget parent;
    QWidget *w = createControl(name.constData(), json("{}"), &parent);
    QVERIFY(w);
    QVERIFY(controlOf(w));
    QCOMPARE(controlOf(w)->typeName(), typeName);
}

QTEST_MAIN(TestImage)
#include "tst_image.moc"
