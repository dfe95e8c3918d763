// The push button: constructed looks, style slots, "attr" keys, drawing order,
// hover icon, text offsets, and Qt's own click behaviour.
#include "api/controlfactory.h"
#include "controls/pushbutton.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QSignalSpy>
#include <QPainter>
#include <QTextCodec>
#include <QtTest>

#include "testutil.h"

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// Colours are 0xAARRGGBB. This one matches none of the colours the tests expect to be painted, so
// a pixel that still has it was left alone by the button.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kNormalFill = 0xfff5f5f5;
constexpr QRgb kHoverFill = 0xffedfbff;
constexpr QRgb kBorder = 0xffcccccc;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kGreen = 0xff00ff00;

// The tests look up type 1 entries as styles and type 2 entries as fonts. The colour strings have
// the same digit order as the constants above: "ff00ff00" is kGreen.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"plain","drawImg":false,"clr":"ffffffff"},
    {"type":1,"name":"green","drawImg":false,"clr":"ff00ff00"},
    {"type":2,"name":"black","clr":"ff000000","size":20,"hor":1},
    {"type":2,"name":"blackLeft5","clr":"ff000000","size":20,"hor":0,"x":5}
]})";

// The button drawn by its state object into an image of a known colour.
QImage render(MrvQPushButton &b, int state)
{
    // Drawing goes through the state object, without a paint event or a shown window. A new QImage
    // has undefined pixels, so it must be filled first. The state set here stays on the button
    // after the call.
    QImage img(b.size(), QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    b.d()->setState(state);
    b.d()->draw(&p, QRect(QPoint(0, 0), b.size()));
    p.end();
    return img;
}

// Half grey is the limit, so the faint rim of smoothed glyphs does not count. kCanvas does: its
// grey is (18*11 + 52*16 + 86*5) / 32 = 45. A test that looks for dark text therefore needs a
// light background style painted over the canvas first.
bool isDark(QRgb c)
{
    return qAlpha(c) == 255 && qGray(c) < 128;
}

// Columns [x0, x1) holding at least one dark pixel.
int firstDarkColumn(const QImage &img)
{
    // Columns form the outer loop, so the first hit is the leftmost dark pixel at any height. An
    // image without one gives -1.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (isDark(img.pixel(x, y)))
                return x;
    return -1;
}

// Pads to eight digits, so a transparent blue reads 000000ff in a failure message.
QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}

} // namespace

// Each slot ending in _data supplies the rows for the test of the same name. The skin is a member
// because the tests draw with the styles and images that initTestCase() puts there.
class TestPushButton : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void defaultPixels_data();
    void defaultPixels();
    void hoverAndDisabledThroughEvents();
    void emptyStylePaintsNothing();

    void attrKeys();
    void attrWithoutTextEmptiesText();
    void attrWrongTypesKeepDefaults();

    void showTextFalseKeepsTextButDrawsNone();
    void drawingOrder();
    void hotIconOnlyWhileHovered_data();
    void hotIconOnlyWhileHovered();
    void textOffsetsAdd();
    void drawsIntoTheGivenRectangle();
    void registeredTypeNames_data();
    void registeredTypeNames();

    void qtClickBehaviourKept();

private:
    MrvTest::SkinDir m_skin;
};

void TestPushButton::initTestCase()
{
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    // QImage::save() creates no directories, so the folder has to exist before the icons are
    // written.
    QVERIFY(QDir(m_skin.path()).mkpath(QStringLiteral("images")));
    for (const auto &icon : {qMakePair(QStringLiteral("red.png"), kRed), qMakePair(QStringLiteral("blue.png"), kBlue)}) {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(icon.second);
        // "images/" is appended straight to path(), which must therefore end in a separator.
        QVERIFY(img.save(m_skin.path() + QStringLiteral("images/") + icon.first));
    }
    // Every test below draws from this skin: a fixture that does not load fails here.
    QVERIFY2(m_skin.load(), "the fixture skin did not load");
}

// Pins the state of a new button before anything is loaded. Later tests rely on it, since keys
// that are absent or of the wrong type must leave these values.
void TestPushButton::constructed()
{
    MrvQPushButton b;
    const MrvQPushButtonImpl *d = b.d();
    QCOMPARE(b.typeName(), QStringLiteral("qtbutton"));
    QVERIFY(b.hasMouseTracking());
    QVERIFY(!b.isCheckable());
    QVERIFY(d->hasIcon);
    QVERIFY(d->showText);
    QVERIFY(d->iconPath.isEmpty());
    QVERIFY(d->hotIconPath.isEmpty());
    QCOMPARE(d->iconPlacement.x, 0);
    QCOMPARE(d->iconPlacement.y, 0);
    // 1 and 1 centre the icon both ways, as drawingOrder() shows in pixels.
    QCOMPARE(d->iconPlacement.hor, 1);
    QCOMPARE(d->iconPlacement.ver, 1);
    QCOMPARE(d->txtX, 0);
    QCOMPARE(d->txtY, 0);
    for (const FontRecord &f : d->fonts) {
        QCOMPARE(f.hor, 1);
        QCOMPARE(f.ver, 1);
        QCOMPARE(f.size, 12);
        QCOMPARE(f.family, defaultFontFamily());
    }
    // Without a border the disabled button has one colour throughout, which is why its row in
    // defaultPixels_data() has the same fill and edge.
    QCOMPARE(d->backgrounds[Disabled].frame.borderSize, 0);
    QVERIFY(d->backgrounds[Pressed].colorOnly);
}

void TestPushButton::defaultPixels_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("fill");
    QTest::addColumn<QRgb>("edge");
    QTest::newRow("Normal") << int(Normal) << kNormalFill << kBorder;
    QTest::newRow("Hover") << int(Hover) << kHoverFill << kBorder;
    QTest::newRow("Pressed") << int(Pressed) << kNormalFill << kBorder;
    QTest::newRow("Disabled") << int(Disabled) << kWhite << kWhite;
}

void TestPushButton::defaultPixels()
{
    QFETCH(int, state);
    QFETCH(QRgb, fill);
    QFETCH(QRgb, edge);

    MrvQPushButton b;
    b.resize(60, 30);
    // An element with neither "style" nor "attr" must leave the built-in look as it was.
    b.loadAttributes(json("{}"));
    const QImage img = render(b, state);
    // The four corners and the middle of each side; in a 60 x 30 button the last column is 59 and
    // the last row 29. With (1,1) and (58,28) checked as fill below, the border is shown to be
    // exactly one pixel wide.
    const QPoint edges[] = {{0, 0}, {59, 0}, {0, 29}, {59, 29}, {30, 0}, {0, 15}, {59, 15}, {30, 29}};
    for (const QPoint &pt : edges)
        QVERIFY2(img.pixel(pt) == edge, qPrintable(QStringLiteral("(%1,%2) is %3").arg(pt.x()).arg(pt.y()).arg(hex(img.pixel(pt)))));
    const QPoint inside[] = {{1, 1}, {58, 28}, {30, 15}};
    for (const QPoint &pt : inside)
        QVERIFY2(img.pixel(pt) == fill, qPrintable(QStringLiteral("(%1,%2) is %3").arg(pt.x()).arg(pt.y()).arg(hex(img.pixel(pt)))));
}

void TestPushButton::hoverAndDisabledThroughEvents()
{
    MrvQPushButton b;
    b.resize(60, 30);
    // grab() goes through the widget's own painting, so unlike render() this covers the state that
    // events leave behind.
    QCOMPARE(b.grab().toImage().pixel(30, 15), kNormalFill);

    // Sent straight to the button, so the result does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&b, &enter);
    QImage img = b.grab().toImage();
    QCOMPARE(img.pixel(30, 15), kHoverFill);
    QCOMPARE(img.pixel(0, 0), kBorder);

    b.setEnabled(false); // disabled while hovered
    img = b.grab().toImage();
    QCOMPARE(img.pixel(30, 15), kWhite);
    QCOMPARE(img.pixel(0, 0), kWhite);

    // Enabling leads to Normal rather than back to Hover, although no Leave event was sent in
    // between.
    b.setEnabled(true);
    QCOMPARE(b.grab().toImage().pixel(30, 15), kNormalFill);
}

void TestPushButton::emptyStylePaintsNothing()
{
    MrvQPushButton b;
    b.resize(40, 20);
    // The third number picks the slot: 0 is the Normal background and 1 the Hover one. "empty" is
    // not among the styles of kStyleJson, and the slot it is given to must paint nothing, not even
    // the default fill or border.
    b.loadAttributes(json(R"({"style":[["green",0,0],["empty",0,1]]})"));
    // Shows that the element was loaded, so the bare canvas under Hover is not just the result of
    // a failed load.
    QCOMPARE(render(b, Normal).pixel(20, 10), kGreen);
    const QImage hover = render(b, Hover);
    QCOMPARE(hover.pixel(20, 10), kCanvas);
    QCOMPARE(hover.pixel(0, 0), kCanvas);
}

void TestPushButton::attrKeys()
{
    MrvQPushButton b;
    // Every value differs from the constructed one, so a key that is ignored fails its check. The
    // negative iconX shows that offsets may point left.
    QVERIFY(b.loadAttributes(json(R"({"attr":{"hasIcon":false,"iconPath":"icons/ok.png","text":"OK",
        "hotIconPath":"icons/ok_hot.png","showText":false,"iconHor":2,"iconVer":0,"iconX":-3,"iconY":4,
        "txtX":7,"txtY":8}})")));
    const MrvQPushButtonImpl *d = b.d();
    QVERIFY(!d->hasIcon);
    QCOMPARE(d->iconPath, QStringLiteral("icons/ok.png"));
    QCOMPARE(b.text(), QStringLiteral("OK"));
    QCOMPARE(d->hotIconPath, QStringLiteral("icons/ok_hot.png"));
    QVERIFY(!d->showText);
    QCOMPARE(d->iconPlacement.hor, 2);
    QCOMPARE(d->iconPlacement.ver, 0);
    QCOMPARE(d->iconPlacement.x, -3);
    QCOMPARE(d->iconPlacement.y, 4);
    QCOMPARE(d->txtX, 7);
    QCOMPARE(d->txtY, 8);

    // GBK text, UTF-8 image names.
    const QString text = QStringLiteral("保存");
    const QString icon = QStringLiteral("图标.png");
    MrvQPushButton c;
    // The document holds two encodings at once, so it is joined from byte arrays; encoding the
    // whole text in one go would spoil either the caption or the image name.
    c.loadAttributes(json("{\"attr\":{\"text\":\"" + QTextCodec::codecForName("GBK")->fromUnicode(text) +
                          "\",\"iconPath\":\"" + icon.toUtf8() + "\"}}"));
    QCOMPARE(c.text(), text);
    QCOMPARE(c.d()->iconPath, icon);

    QVERIFY(!c.loadAttributes(Json::Value())); // a null element loads nothing
}

void TestPushButton::attrWithoutTextEmptiesText()
{
    MrvQPushButton b;
    // The three loads below run on this one button, so each check also depends on what the load
    // before it left.
    b.setText(QStringLiteral("before"));
    b.loadAttributes(json(R"({"name":"x"})"));
    QCOMPARE(b.text(), QStringLiteral("before")); // no "attr": untouched
    b.loadAttributes(json(R"({"attr":"not an object"})"));
    QCOMPARE(b.text(), QStringLiteral("before")); // wrong type counts as absent
    // Once "attr" is an object, a missing "text" clears the caption, even if only an offset was
    // meant to be set.
    b.loadAttributes(json(R"({"attr":{"txtX":3}})"));
    QVERIFY(b.text().isEmpty());
}

void TestPushButton::attrWrongTypesKeepDefaults()
{
    MrvQPushButton b;
    b.setText(QStringLiteral("before"));
    // The bad values are picked so that a loose conversion would show: "2" read as a number would
    // give iconHor 2, and 4294967296 is 2^32, which cut to 32 bits would give iconVer 0 instead of
    // the default 1. Bad values do not make the load fail as a whole.
    QVERIFY(b.loadAttributes(json(R"({"attr":{"hasIcon":"no","iconPath":5,"text":["t"],"hotIconPath":{},
        "showText":[],"iconHor":"2","iconVer":4294967296,"iconX":1e20,"iconY":{},"txtX":"7","txtY":[8]}})")));
    const MrvQPushButtonImpl *d = b.d();
    QVERIFY(d->hasIcon);
    QVERIFY(d->showText);
    QVERIFY(d->iconPath.isEmpty());
    QVERIFY(d->hotIconPath.isEmpty());
    QVERIFY(b.text().isEmpty()); // a "text" that is no string is absent, and absent empties
    QCOMPARE(d->iconPlacement.hor, 1);
    QCOMPARE(d->iconPlacement.ver, 1);
    QCOMPARE(d->iconPlacement.x, 0);
    QCOMPARE(d->iconPlacement.y, 0);
    QCOMPARE(d->txtX, 0);
    QCOMPARE(d->txtY, 0);
}

void TestPushButton::showTextFalseKeepsTextButDrawsNone()
{
    // The white "plain" background hides the dark canvas, and "black" in slot 4 is the font that
    // Normal text is drawn with.
    const QByteArray style = R"("style":[["plain",0,0],["black",0,4]])";
    MrvQPushButton shown;
    shown.resize(120, 40);
    shown.loadAttributes(json("{" + style + R"(,"attr":{"text":"WWWW"}})"));
    // The counterpart for the hidden button: the same caption and font do leave dark pixels, so
    // the -1 below is due to showText alone.
    QVERIFY(firstDarkColumn(render(shown, Normal)) >= 0);

    MrvQPushButton hidden;
    hidden.resize(120, 40);
    hidden.loadAttributes(json("{" + style + R"(,"attr":{"text":"WWWW","showText":false}})"));
    QCOMPARE(hidden.text(), QStringLiteral("WWWW"));
    QCOMPARE(firstDarkColumn(render(hidden, Normal)), -1);
}

void TestPushButton::drawingOrder()
{
    MrvQPushButton b;
    b.resize(120, 40);
    b.loadAttributes(json(R"({"style":[["plain",0,0],["black",0,4]],"attr":{"text":"WWWWWW","iconPath":"red.png"}})"));
    const QImage img = render(b, Normal);
    QCOMPARE(img.pixel(60, 20), kRed);          // the icon lies over the text
    QCOMPARE(img.pixel(1, 1), kWhite);          // background
    QVERIFY(firstDarkColumn(img) >= 0);         // text over the background
    // The corners follow from centring: (120 - 16) / 2 = 52 and (40 - 16) / 2 = 12, and the last
    // pixels are 52 + 15 = 67 and 12 + 15 = 27. The two checks after them look one pixel further
    // out on the diagonal, so a scaled or shifted icon fails.
    QCOMPARE(img.pixel(52, 12), kRed);          // whole 16 x 16 icon, centred: (52,12) .. (67,27)
    QCOMPARE(img.pixel(67, 27), kRed);
    QVERIFY(img.pixel(51, 11) != kRed);
    QVERIFY(img.pixel(68, 28) != kRed);
}

void TestPushButton::hotIconOnlyWhileHovered_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QVector<QRgb>>("centre"); // Normal, Hover, Pressed, Disabled

    QTest::newRow("icon and hot icon") << QByteArray(R"({"iconPath":"blue.png","hotIconPath":"red.png"})")
                                       << QVector<QRgb>{kBlue, kRed, kBlue, kBlue};
    QTest::newRow("icon only") << QByteArray(R"({"iconPath":"blue.png"})") << QVector<QRgb>{kBlue, kBlue, kBlue, kBlue};
    // Without a normal icon the other states show the white background; the hot icon does not
    // stand in for it.
    QTest::newRow("hot icon only") << QByteArray(R"({"hotIconPath":"red.png"})")
                                   << QVector<QRgb>{kWhite, kRed, kWhite, kWhite};
    // hasIcon false switches off both icons, whatever paths are set.
    QTest::newRow("hasIcon false") << QByteArray(R"({"iconPath":"blue.png","hotIconPath":"red.png","hasIcon":false})")
                                   << QVector<QRgb>{kWhite, kWhite, kWhite, kWhite};
    // An image that cannot be found draws nothing and leaves the background intact.
    QTest::newRow("missing image") << QByteArray(R"({"iconPath":"nothere.png"})")
                                   << QVector<QRgb>{kWhite, kWhite, kWhite, kWhite};
}

void TestPushButton::hotIconOnlyWhileHovered()
{
    QFETCH(QByteArray, attr);
    QFETCH(QVector<QRgb>, centre);

    // In a 40 x 40 button the centred 16 x 16 icon covers 12 to 27 both ways, so the pixel read at
    // (20,20) lies well inside it.
    MrvQPushButton b;
    b.resize(40, 40);
    b.loadAttributes(json(R"({"style":[["plain",0,0]],"attr":)" + attr + "}"));
    // The state number is also the index into the expected colours. One button passes through all
    // four states, so Pressed, coming after Hover, also shows that the hot icon is dropped again.
    for (int s = 0; s < 4; ++s) {
        const QRgb got = render(b, s).pixel(20, 20);
        QVERIFY2(got == centre[s], qPrintable(QStringLiteral("state %1: %2").arg(s).arg(hex(got))));
    }
}

void TestPushButton::textOffsetsAdd()
{
    const QByteArray style = R"("style":[["plain",0,0],["blackLeft5",0,4]])";
    MrvQPushButton plain;
    plain.resize(200, 40);
    plain.loadAttributes(json("{" + style + R"(,"attr":{"text":"H"}})"));
    // Measured rather than fixed, because the gap before the H depends on the font in use. The
    // check below allows that gap up to 6 pixels on top of the font's x of 5.
    const int base = firstDarkColumn(render(plain, Normal));
    QVERIFY2(base >= 5 && base < 12, qPrintable(QString::number(base))); // font x alone

    MrvQPushButton shifted;
    shifted.resize(200, 40);
    shifted.loadAttributes(json("{" + style + R"(,"attr":{"text":"H","txtX":10}})"));
    // Both captions start from the left (hor 0), so the offset must move the first dark column by
    // exactly 10.
    QCOMPARE(firstDarkColumn(render(shifted, Normal)), base + 10); // txtX adds to the font's x
}

void TestPushButton::drawsIntoTheGivenRectangle()
{
    // A delegate draws the button into a cell of its own painter: everything goes to
    // the target's origin, text area (txtX, txtY) in, width W - txtX, height H - txtY.
    const QString text = QStringLiteral("A fairly long caption that will not fit");
    MrvQPushButton b;
    b.resize(120, 30);
    b.loadAttributes(json(R"({"style":[["plain",0,0],["blackLeft5",0,4]],"attr":{"text":")" + text.toUtf8() +
                          R"(","txtX":10,"txtY":3,"iconPath":"red.png","iconX":2}})"));
    // The same size as the button but away from the origin, so drawing that ignores the target's
    // position fails the comparison.
    const QRect cell(20, 10, 120, 30);

    QImage got(200, 60, QImage::Format_ARGB32);
    got.fill(kCanvas);
    {
        // The inner block ends the painter before the image is read. No state is set, so the
        // button draws in the Normal state it was constructed with.
        QPainter p(&got);
        b.d()->draw(&p, cell);
    }

    StyleRecord plain;
    FontRecord font;
    QVERIFY(SkinStore::instance().findStyle(QStringLiteral("plain"), plain));
    QVERIFY(SkinStore::instance().findFont(QStringLiteral("blackLeft5"), font));
    // Same as the button's own placement: the default centring plus the iconX of 2 from the
    // element.
    IconPlacement place;
    place.hor = 1;
    place.ver = 1;
    place.x = 2;
    QImage expected(200, 60, QImage::Format_ARGB32);
    expected.fill(kCanvas);
    {
        QPainter p(&expected);
        // The expected picture is made by calling the painter's parts directly, in the order
        // background, text, icon. A button that draws them in another order differs wherever they
        // overlap.
        StylePainter::drawStyle(&p, plain, cell);
        // The text area is the cell moved in by the offsets: 20 + 10 = 30, 10 + 3 = 13, 120 - 10 =
        // 110 and 30 - 3 = 27.
        StylePainter::drawText(&p, text, font, 30, 13, 110, 27, true);
        StylePainter::drawIcon(&p, QStringLiteral("red.png"), place, 20, 10, 120, 30);
    }
    QVERIFY(got == expected);
    QCOMPARE(got.pixel(19, 9), kCanvas); // nothing outside the cell
}

void TestPushButton::registeredTypeNames_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("qtbutton") << QByteArray("qtbutton");
    QTest::newRow("button") << QByteArray("button");
}

void TestPushButton::registeredTypeNames()
{
    QFETCH(QByteArray, type);
    // Runs once for each row, so registering the types again in the same process must do no harm.
    registerBuiltinTypes();
    QWidget parent;
    // The control is created as a child of the parent on the stack, which deletes it at the end of
    // the test.
    QWidget *w = createControl(type.constData(), json(R"({"name":"ok","attr":{"text":"OK"}})"), &parent);
    auto *b = qobject_cast<MrvQPushButton *>(w);
    QVERIFY(b);
    QCOMPARE(b->parentWidget(), &parent);
    // Both names make the same class, and the button reports "qtbutton" even when it was created
    // as "button".
    QCOMPARE(b->typeName(), QStringLiteral("qtbutton"));
    QCOMPARE(b->objectName(), QStringLiteral("ok"));
    QCOMPARE(b->text(), QStringLiteral("OK"));
}

void TestPushButton::qtClickBehaviourKept()
{
    QWidget top;
    top.resize(200, 100);
    auto *b = new MrvQPushButton(&top);
    b->setGeometry(10, 10, 80, 30);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // The count runs on through the whole test: 1 after the first click, still 1 after the drag, 2
    // after the key.
    QSignalSpy clicked(b, &QAbstractButton::clicked);

    // Positions are in the button's own coordinates, and (40,15) is the middle of its 80 x 30
    // area.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40, 15));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(b->d()->state(), int(Normal)); // released: Normal although the pointer is still over it

    // Press, drag off, release outside: no click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 15));
    QCOMPARE(b->d()->state(), int(Pressed));
    // (150,80) lies outside the button. The Leave event is sent by hand, so the test does not rely
    // on the simulated move to cause one.
    QTest::mouseMove(b, QPoint(150, 80));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    // Leaving resets the look at once, while the mouse button is still held down.
    QCOMPARE(b->d()->state(), int(Normal));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 80));
    QCOMPARE(clicked.count(), 1);

    // Keyboard activation is Qt's too.
    b->setFocus();
    // Press and release of the space bar together make exactly one click.
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(clicked.count(), 2);
}

QTEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
