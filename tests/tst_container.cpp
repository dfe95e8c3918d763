// Container, group box and splitter: default and per-state looks, style slots,
// the four child arrangements with their wrap rule, re-arrangement on resize, the
// group box frame line and its keys, and the splitter keeping the mouse to itself.
#include "api/controlfactory.h"
#include "basiccontrols_test.h"
#include "controls/container.h"
#include "controls/image.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"
#include "testutil.h"

#include <QPainter>
#include <QtTest>

using namespace MrvQtLib;
using namespace BasicTest;

namespace {

// A fill colour that no style in this test uses. render() gets it as the background, so a pixel
// that still reads kCanvas means the control painted nothing there.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

// The styles and fonts that the "style" blocks below refer to by name. The type 1 entries serve as
// fills and the type 2 entry as a font. "clr" puts alpha first, so "ffff0000" is the same colour
// as kRed; the two must be changed together.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"red","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"blue","drawImg":false,"clr":"ff0000ff"},
    {"type":2,"name":"f20","size":20,"clr":"ff0000ff"}
]})";

// Renders the whole widget again on each call, so a change of state or style between two calls
// shows in the second. The point has to lie inside the widget's current size, so callers resize
// first.
QRgb pixelOf(QWidget *w, int x, int y)
{
    return render(w, kCanvas).pixel(x, y);
}

// A kid of the arrangement table: "a20x10" anchored, "f30x12" fixed, "n20x10@5,60"
// a control without layout at 5,60, "p90x20@0,50" a plain widget at 0,50.
QWidget *addKid(MrvQContainer *parent, const QString &shape)
{
    // "p90x20@0,50" splits into kind 'p', size "90x20" and position "0,50", giving w = 90, h = 20
    // and at = (0, 50). Without an '@' part the position stays (0, 0).
    const QChar kind = shape.at(0);
    const QStringList parts = shape.mid(1).split(QLatin1Char('@'));
    const QStringList size = parts.at(0).split(QLatin1Char('x'));
    const int w = size.at(0).toInt();
    const int h = size.at(1).toInt();
    QPoint at;
    if (parts.size() > 1) {
        const QStringList xy = parts.at(1).split(QLatin1Char(','));
        at = QPoint(xy.at(0).toInt(), xy.at(1).toInt());
    }
    // A bare QWidget is not one of the library's controls. It lets the table show what the
    // container does with children it cannot place itself.
    if (kind == QLatin1Char('p')) {
        auto *plain = new QWidget(parent);
        plain->setGeometry(QRect(at, QSize(w, h)));
        return plain;
    }
    // Anchored and fixed kids get a size but offsets of zero, so any other position they end up at
    // comes from the container. Every other kind letter takes the last branch, which sets a plain
    // geometry and no layout.
    auto *kid = new MrvQCanvas(parent);
    if (kind == QLatin1Char('a'))
        kid->setAnchorLayout(0, 0, 0, 0, 0, 0, w, h);
    else if (kind == QLatin1Char('f'))
        kid->setFixedGeometry(0, 0, w, h);
    else
        kid->setGeometry(QRect(at, QSize(w, h)));
    return kid;
}

// Joins raw bytes instead of going through QString, because a title may be GBK encoded and those
// bytes must reach the JSON parser unchanged. The default style "[]" names no slot, so the control
// keeps its constructed look.
QByteArray groupBox(const QByteArray &attr, const QByteArray &style = "[]")
{
    return "{\"style\":" + style + ",\"attr\":" + attr + "}";
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the test of the
// same name. The tests share only the loaded skin and build their own controls.
class TestContainer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void containerLooks_data();
    void containerLooks();
    void setNormalStyleChangesTheEnabledLook();
    void containerHasNoHoverState();

    void arrangements_data();
    void arrangements();
    void childLayoutKeys_data();
    void childLayoutKeys();
    void pageResizeRearranges();

    void groupBoxFrame();
    void groupBoxTitle();
    void groupBoxShowTextFalse();
    void groupBoxSize_data();
    void groupBoxSize();
    void groupBoxColor_data();
    void groupBoxColor();

    void splitterLooks();
    void splitterEatsTheMouse();

    void wrongJsonTypesKeepDefaults_data();
    void wrongJsonTypesKeepDefaults();
    void registeredTypeNames_data();
    void registeredTypeNames();

private:
    // A member rather than a local of initTestCase(), so that it lives as long as the test object
    // and the skin directory object outlasts every test that looks up a style.
    MrvTest::SkinDir m_skin;
};

// Qt Test runs this before the other slots and skips them all if a check here fails. The order
// matters: the library is started first, then the style text is written, and only then can the
// skin be loaded.
void TestContainer::initTestCase()
{
    MrvTest::startLibrary();
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
}

// A style entry is [name, unused here, slot]. Slot 0 sets both looks and slot 1 only the disabled
// one, applied in the order written. So "slot 0 then 1" ends red and blue, while "slot 1 then 0"
// ends red for both because the later slot 0 overwrites the blue.
void TestContainer::containerLooks_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QRgb>("enabled");
    QTest::addColumn<QRgb>("disabled");
    QTest::newRow("no style: grey") << QByteArray("[]") << kGrey << kGrey;
    QTest::newRow("slot 0 only") << QByteArray(R"([["red",0,0]])") << kRed << kRed;
    QTest::newRow("slot 0 then 1") << QByteArray(R"([["red",0,0],["blue",0,1]])") << kRed << kBlue;
    QTest::newRow("slot 1 only") << QByteArray(R"([["blue",0,1]])") << kGrey << kBlue;
    QTest::newRow("slot 1 then 0") << QByteArray(R"([["blue",0,1],["red",0,0]])") << kRed << kRed;
    // "empty" is not defined in the skin above, yet it differs from an unknown name: it removes
    // the fill so the canvas shows through, whereas "nope" in the next row leaves the grey default
    // in place.
    QTest::newRow("empty paints nothing") << QByteArray(R"([["empty",0,0]])") << kCanvas << kCanvas;
    QTest::newRow("unknown name") << QByteArray(R"([["nope",0,0]])") << kGrey << kGrey;
    QTest::newRow("slot 2 ignored") << QByteArray(R"([["red",0,2]])") << kGrey << kGrey;
}

void TestContainer::containerLooks()
{
    QFETCH(QByteArray, style);
    QFETCH(QRgb, enabled);
    QFETCH(QRgb, disabled);
    MrvQContainer c;
    // Checked before anything is loaded, so tracking has to be switched on by construction and not
    // by an attribute.
    QVERIFY(c.testAttribute(Qt::WA_MouseTracking));
    c.loadAttributes(json("{\"style\":" + style + "}"));
    c.resize(40, 30);
    // In a 40 by 30 widget, (0, 0) and (39, 29) are opposite corners, so the two checks together
    // show that the fill reaches the edges.
    QCOMPARE(hex(pixelOf(&c, 0, 0)), hex(enabled));
    QCOMPARE(hex(pixelOf(&c, 39, 29)), hex(enabled));
    c.setEnabled(false);
    // The pixel is rendered before the state is read, and this order should stay. In
    // tst_controlbase.cpp the state does not change on setEnabled() itself but when the control is
    // next painted.
    QCOMPARE(hex(pixelOf(&c, 20, 15)), hex(disabled));
    QCOMPARE(c.d()->state(), int(Disabled));
    c.setEnabled(true);
    QCOMPARE(hex(pixelOf(&c, 20, 15)), hex(enabled));
    QCOMPARE(c.d()->state(), int(Normal));
}

void TestContainer::setNormalStyleChangesTheEnabledLook()
{
    MrvQContainer c;
    c.resize(10, 10);
    StyleRecord red;
    red.frame.fill = QColor(kRed);
    // Replaces the enabled look only. A slot 0 entry in a style block would have changed the
    // disabled look as well; here that one stays grey.
    c.setNormalStyle(red);
    QCOMPARE(hex(pixelOf(&c, 5, 5)), hex(kRed));
    c.setEnabled(false);
    QCOMPARE(hex(pixelOf(&c, 5, 5)), hex(kGrey));
}

void TestContainer::containerHasNoHoverState()
{
    // Presses on a container go on to its parent; its state never leaves Normal.
    struct Parent : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } parent;
    // The container belongs to the parent on the stack, which deletes it, so it needs no cleanup
    // of its own.
    auto *c = new MrvQContainer(&parent);
    c->resize(20, 20);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(c, &enter);
    MrvTest::sendMouse(c, QEvent::MouseButtonPress, QPoint(5, 5), QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(c->d()->state(), int(Normal));
    // Qt hands a mouse press on to the parent widget only when the child ignores it. A count of 1
    // therefore shows that the container did not accept the press.
    QCOMPARE(parent.presses, 1);
}

// The modes are 0 for a row, 1 for a column, 2 for rows that wrap and 3 for columns that wrap.
// "expected" lists one position for each kid, in the order in which the kids are created.
void TestContainer::arrangements_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("space");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("kids");
    QTest::addColumn<QVector<QPoint>>("expected");

    const QStringList three{QStringLiteral("a20x10"), QStringLiteral("f30x12"), QStringLiteral("a40x14")};
    // The gap also comes before the first kid: x is 4, then 4 + 20 + 4 = 28, then 28 + 30 + 4 =
    // 62. A plain row leaves y at 0 and does not apply the gap there.
    QTest::newRow("row") << 0 << 4 << QSize(200, 100) << three
                         << QVector<QPoint>{{4, 0}, {28, 0}, {62, 0}};
    // The same sum over heights: y is 4, then 4 + 10 + 4 = 18, then 18 + 12 + 4 = 34, with x
    // staying at 0.
    QTest::newRow("column") << 1 << 4 << QSize(200, 100) << three
                            << QVector<QPoint>{{0, 4}, {0, 18}, {0, 34}};
    // The third does not fit: 40 + 4 + 62 > 70; the new row is 4 + 14 + 4 down.
    QTest::newRow("wrapping rows") << 2 << 4 << QSize(70, 100) << three
                                   << QVector<QPoint>{{4, 4}, {28, 4}, {4, 22}};
    // The limit itself still fits: 40 + 4 + 62 = 106 equals the width, and a kid wraps only when
    // the sum is larger than the width.
    QTest::newRow("wrapping rows, all fit") << 2 << 4 << QSize(106, 100) << three
                                            << QVector<QPoint>{{4, 4}, {28, 4}, {62, 4}};
    // 14 + 4 + 34 > 40: a new column, as far right as the third is wide.
    QTest::newRow("wrapping columns") << 3 << 4 << QSize(200, 40) << three
                                      << QVector<QPoint>{{4, 4}, {4, 18}, {48, 4}};
    // The row step is the height of the child that does not fit, not the tallest.
    QTest::newRow("wrap steps by the child that does not fit")
        << 2 << 0 << QSize(50, 100) << QStringList{QStringLiteral("a30x40"), QStringLiteral("a30x10")}
        << QVector<QPoint>{{0, 0}, {0, 10}};
    // After the first kid x is 20. The plain widget gives 90 + 0 + 20 = 110 > 100, so a new row
    // starts its height of 20 further down. It is neither moved nor counted in x, so the third kid
    // lands at (0, 20).
    QTest::newRow("plain widget: wrap test only")
        << 2 << 0 << QSize(100, 100)
        << QStringList{QStringLiteral("a20x10"), QStringLiteral("p90x20@0,50"), QStringLiteral("a30x10")}
        << QVector<QPoint>{{0, 0}, {0, 50}, {0, 20}};
    // Without wrapping a plain widget has no effect at all: the third kid follows the first
    // directly, at x = 20.
    QTest::newRow("row skips plain widgets")
        << 0 << 0 << QSize(100, 100)
        << QStringList{QStringLiteral("a20x10"), QStringLiteral("p90x20@0,50"), QStringLiteral("a30x10")}
        << QVector<QPoint>{{0, 0}, {0, 50}, {20, 0}};
    // The kid without a layout stays at (5, 60), but its width still counts: 2 + 20 + 2 = 24 is
    // the x of the next one.
    QTest::newRow("control without layout advances, stays put")
        << 0 << 2 << QSize(100, 100) << QStringList{QStringLiteral("n20x10@5,60"), QStringLiteral("a30x10")}
        << QVector<QPoint>{{5, 60}, {24, 0}};
    // The plain widget's height of 20 is left out: 1 + 10 + 1 = 12 is the y of the last kid.
    QTest::newRow("column skips plain widgets")
        << 1 << 1 << QSize(100, 100)
        << QStringList{QStringLiteral("f20x10"), QStringLiteral("p90x20@0,50"), QStringLiteral("f30x10")}
        << QVector<QPoint>{{0, 1}, {0, 50}, {0, 12}};
}

void TestContainer::arrangements()
{
    QFETCH(int, mode);
    QFETCH(int, space);
    QFETCH(QSize, size);
    QFETCH(QStringList, kids);
    QFETCH(QVector<QPoint>, expected);

    QWidget host;
    host.resize(400, 300);
    host.show();
    // Mode and gap are written straight into the implementation object, which skips the JSON keys.
    // They must be set before the resize below, since that is what triggers the arrangement.
    auto *c = new MrvQContainer(&host);
    c->d()->childLayout = mode;
    c->d()->space = space;
    QVector<QWidget *> widgets;
    for (const QString &k : kids)
        widgets << addKid(c, k);
    // The kids were added while the container was hidden, so this call shows them too. It must
    // come before setGeometry(): Qt holds back the resize event of a hidden widget until it is
    // shown, and the positions are checked right after.
    c->show();
    c->setGeometry(QRect(QPoint(0, 0), size)); // a resize: relayout, arrange, relayout
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets[i]->pos(), expected[i]);

    // Nothing is cached: a second resize gives the same result.
    c->resize(size + QSize(0, 1));
    // The detour over a height one pixel larger is needed because Qt sends no resize event when
    // the size does not change.
    c->resize(size);
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets[i]->pos(), expected[i]);
}

// 4 is the value a container has when nothing valid was given. Numbers outside the known modes,
// such as 7 and -1, fall back to it. Text is not converted, so "2" and "5" count as absent, and
// numbers too large for an int leave the defaults.
void TestContainer::childLayoutKeys_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("childLayout");
    QTest::addColumn<int>("space");
    QTest::newRow("no attr") << QByteArray() << 4 << 0;
    QTest::newRow("attr without childLayout") << QByteArray(R"({"space":3})") << 4 << 3;
    QTest::newRow("wrap rows") << QByteArray(R"({"childLayout":2,"space":6})") << 2 << 6;
    QTest::newRow("out of range") << QByteArray(R"({"childLayout":7})") << 4 << 0;
    QTest::newRow("negative") << QByteArray(R"({"childLayout":-1})") << 4 << 0;
    QTest::newRow("string") << QByteArray(R"({"childLayout":"2","space":"5"})") << 4 << 0;
    QTest::newRow("huge") << QByteArray(R"({"childLayout":1e30,"space":4294967296})") << 4 << 0;
}

void TestContainer::childLayoutKeys()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, childLayout);
    QFETCH(int, space);
    MrvQContainer c;
    // An empty row leaves out the "attr" key altogether, which is a different case from an "attr"
    // object that lacks the keys.
    QVERIFY(loadsWithoutThrow(&c, json(attr.isEmpty() ? QByteArray("{}") : "{\"attr\":" + attr + "}")));
    QCOMPARE(c.d()->childLayout, childLayout);
    QCOMPARE(c.d()->space, space);
}

void TestContainer::pageResizeRearranges()
{
    // A flowing container stretched over the page: narrowing the page re-flows it.
    auto page = MrvTest::windowFromJson(R"({"w":200,"h":120,"elements":[
        {"type":"container","name":"flow","layout":{"type":1,"x":0,"y":0,"r":0,"b":0},
         "attr":{"childLayout":2,"space":5},"child":[
            {"type":"canvas","name":"t0","layout":{"type":0},"w":60,"h":20},
            {"type":"canvas","name":"t1","layout":{"type":0},"w":60,"h":20},
            {"type":"canvas","name":"t2","w":60,"h":20}]}]})");
    QVERIFY(page.last);
    page.window->resize(200, 120);
    page.window->show();
    QWidget *w = page.window.get();
    auto *t2 = w->findChild<QWidget *>(QStringLiteral("t2"));
    QVERIFY(t2);
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("t0"))->pos(), QPoint(5, 5));
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("t1"))->pos(), QPoint(70, 5));
    // At width 200 the kids start at 5, 5 + 60 + 5 = 70 and 70 + 60 + 5 = 135. The last one fits
    // exactly, as 60 + 5 + 135 = 200 is not larger than the width. It has no "layout" key and is
    // still placed by the container.
    QCOMPARE(t2->pos(), QPoint(135, 5));
    // The window is already visible, so the resize reaches the container before this call returns
    // and the positions can be checked without running the event loop.
    page.window->resize(150, 120);
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("flow"))->width(), 150);
    // 200 > 150 now, so the third kid starts a new row at y = 5 + 20 + 5 = 30.
    QCOMPARE(t2->pos(), QPoint(5, 30));
    page.window->resize(200, 120);
    QCOMPARE(t2->pos(), QPoint(135, 5));
}

void TestContainer::groupBoxFrame()
{
    MrvQGroupBox g;
    g.loadAttributes(json("{}"));
    g.resize(100, 50);
    const QImage img = render(&g, kCanvas);
    // The top line runs at half the title's height. An empty string still has the height of its
    // font, so the line is not at row 0; the check for a positive value also keeps the read at my
    // - 1 below inside the image.
    const int my = StylePainter::textSize(FontRecord(), QString()).height() / 2;
    QVERIFY(my > 0);
    // Top line with a gap from 5 to 9 (empty title), left, bottom and right lines.
    QCOMPARE(hex(img.pixel(0, my)), hex(kBlack));
    QCOMPARE(hex(img.pixel(5, my)), hex(kBlack));
    QCOMPARE(hex(img.pixel(6, my)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(8, my)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(9, my)), hex(kBlack));
    QCOMPARE(hex(img.pixel(98, my)), hex(kBlack));
    QCOMPARE(hex(img.pixel(0, 30)), hex(kBlack));
    // Row 49 is the last of 50: the bottom line sits one pixel above the height, which is the
    // default inset tested in groupBoxSize().
    QCOMPARE(hex(img.pixel(50, 49)), hex(kBlack));
    QCOMPARE(hex(img.pixel(98, 30)), hex(kBlack));
    QCOMPARE(hex(img.pixel(99, 30)), hex(kCanvas)); // the right line is at right() - 1
    QCOMPARE(hex(img.pixel(50, 25)), hex(kCanvas)); // no fill
    QCOMPARE(hex(img.pixel(50, my - 1)), hex(kCanvas));
    QCOMPARE(g.d()->state(), int(Normal));
}

void TestContainer::groupBoxTitle()
{
    MrvQGroupBox g;
    const QString title = QString::fromUtf8("设置");
    // The title goes in as GBK bytes and has to come out as the same QString. For a group box it
    // is slot 2 that names the font.
    g.loadAttributes(json(groupBox("{\"text\":\"" + gbk(title) + "\"}", R"([["f20",0,2]])")));
    QCOMPARE(g.d()->title, title);
    QCOMPARE(g.d()->font.size, 20);
    g.resize(150, 60);
    FontRecord f20;
    // Looks up the same record that the group box should be using, so the expected positions
    // follow from the measured text and hold whatever font the machine has.
    QVERIFY(SkinStore::instance().findFont(QStringLiteral("f20"), f20));
    const QSize t = StylePainter::textSize(f20, title);
    const int my = t.height() / 2;
    const QImage img = render(&g, kCanvas);
    QCOMPARE(hex(img.pixel(5, my)), hex(kBlack));
    QCOMPARE(hex(img.pixel(6, my)), hex(kCanvas));
    // The gap runs from 5 to the title width + 9. With an empty title the width is 0, which gives
    // the gap from 5 to 9 in groupBoxFrame().
    QCOMPARE(hex(img.pixel(t.width() + 8, my)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(t.width() + 9, my)), hex(kBlack));
    // The title in its font colour, inside its rectangle.
    QVERIFY(inkIn(img, QRect(7, 0, t.width() + 5, t.height()), kCanvas) > 0);
    // The area starts right of the left line and below the title, and ends at row 57, above the
    // bottom line at row 59. Any ink in it would be a fill or stray text.
    QCOMPARE(inkIn(img, QRect(1, t.height(), 140, 60 - t.height() - 2), kCanvas), 0);

    // Slot 0 does not name the group box font.
    MrvQGroupBox other;
    other.loadAttributes(json(groupBox("{}", R"([["f20",0,0]])")));
    // 12 is the size of a constructed font record, so f20 was not taken over.
    QCOMPARE(other.d()->font.size, 12);
}

void TestContainer::groupBoxShowTextFalse()
{
    MrvQGroupBox g;
    g.loadAttributes(json(groupBox(R"({"text":"Title","showText":false})", R"([["f20",0,2]])")));
    g.resize(150, 60);
    FontRecord f20;
    QVERIFY(SkinStore::instance().findFont(QStringLiteral("f20"), f20));
    // The top line stays at half the title height; the gap is 4 pixels.
    const int my = StylePainter::textSize(f20, QStringLiteral("Title")).height() / 2;
    const QImage img = render(&g, kCanvas);
    QCOMPARE(hex(img.pixel(5, my)), hex(kBlack));
    QCOMPARE(hex(img.pixel(6, my)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(8, my)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(9, my)), hex(kBlack));
    // The area covers the rows above the top line only, so the frame itself does not count as ink.
    QCOMPARE(inkIn(img, QRect(1, 0, 148, my), kCanvas), 0); // no title above the line
}

// "size" acts as a flag, not as a length: 5 gives the same inset as true, and 0 the same as false.
// Text and arrays are not converted, so even "false" in quotes keeps the default of 1.
void TestContainer::groupBoxSize_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("inset");
    QTest::newRow("absent") << QByteArray("{}") << 1;
    QTest::newRow("true") << QByteArray(R"({"size":true})") << 1;
    QTest::newRow("5") << QByteArray(R"({"size":5})") << 1;
    QTest::newRow("false") << QByteArray(R"({"size":false})") << 0;
    QTest::newRow("0") << QByteArray(R"({"size":0})") << 0;
    QTest::newRow("string") << QByteArray(R"({"size":"false"})") << 1;
    QTest::newRow("array") << QByteArray(R"({"size":[0]})") << 1;
}

void TestContainer::groupBoxSize()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, inset);
    MrvQGroupBox g;
    QVERIFY(loadsWithoutThrow(&g, json(groupBox(attr))));
    QCOMPARE(g.d()->bottomInset, inset);
    g.resize(60, 40);
    // Inset 0 puts the bottom line one row below the widget: none is visible.
    QCOMPARE(hex(render(&g, kCanvas).pixel(30, 39)), hex(inset ? kBlack : kCanvas));
}

// The line colour is always opaque: alpha in "80ff0000" is dropped, and 16711680, which is
// 0xff0000, comes out as kRed. Values of another JSON type, text that is not hex and numbers that
// are too large leave the default black.
void TestContainer::groupBoxColor_data()
{
    QTest::addColumn<QByteArray>("color");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("hex text") << QByteArray(R"("ff0000")") << kRed;
    QTest::newRow("hex text with alpha") << QByteArray(R"("80ff0000")") << kRed;
    QTest::newRow("0x prefix") << QByteArray(R"("0x0000ff")") << kBlue;
    QTest::newRow("number") << QByteArray("16711680") << kRed;
    // 4294901760 is 0xffff0000, which does not fit a signed 32 bit int. The next row, -65536, has
    // the same 32 bits when read as signed, so both must give red.
    QTest::newRow("number above 2^31") << QByteArray("4294901760") << kRed;
    QTest::newRow("negative number") << QByteArray("-65536") << kRed;
    QTest::newRow("not hex") << QByteArray(R"("zz")") << kBlack;
    QTest::newRow("bool") << QByteArray("true") << kBlack;
    QTest::newRow("array") << QByteArray("[255]") << kBlack;
    QTest::newRow("object") << QByteArray(R"({"r":255})") << kBlack;
    QTest::newRow("too large") << QByteArray("1e40") << kBlack;
}

void TestContainer::groupBoxColor()
{
    QFETCH(QByteArray, color);
    QFETCH(QRgb, expected);
    MrvQGroupBox g;
    QVERIFY(loadsWithoutThrow(&g, json(groupBox("{\"color\":" + color + "}"))));
    QCOMPARE(hex(g.d()->lineColor.rgba()), hex(expected));
    g.resize(60, 40);
    // Column 0 at row 30 lies on the left line, away from the title gap, so this checks that the
    // stored colour is also the painted one.
    QCOMPARE(hex(render(&g, kCanvas).pixel(0, 30)), hex(expected));
}

void TestContainer::splitterLooks()
{
    MrvQSplitter s;
    s.resize(10, 40);
    s.loadAttributes(json("{}"));
    QCOMPARE(hex(pixelOf(&s, 5, 20)), hex(kWhite)); // a constructed record: plain white
    MrvQSplitter blue;
    blue.resize(10, 40);
    // Slot 0 names the splitter's background. The red entry for slot 1 does not show.
    blue.loadAttributes(json(R"({"style":[["red",0,1],["blue",0,0]]})"));
    QCOMPARE(hex(pixelOf(&blue, 5, 20)), hex(kBlue));
    // Unlike a container, a splitter leaves tracking off, so Qt sends it mouse moves only while a
    // button is held down.
    QVERIFY(!blue.testAttribute(Qt::WA_MouseTracking));
}

// Both controls lie in the top 30 pixels of a window that can be dragged, so the same press can be
// tried on each. The splitter has to go first, because the press on the panel leaves the window
// dragging.
void TestContainer::splitterEatsTheMouse()
{
    auto page = MrvTest::windowFromJson(R"({"w":300,"h":200,"drag":true,"elements":[
        {"type":"splitter","name":"split","x":0,"y":0,"w":100,"h":30},
        {"type":"container","name":"panel","x":150,"y":0,"w":100,"h":30}]})");
    QVERIFY(page.last);
    page.window->show();
    MrvQWindowImpl *wd = page.window->windowImpl();
    auto *split = page.window->findChild<QWidget *>(QStringLiteral("split"));
    auto *panel = page.window->findChild<QWidget *>(QStringLiteral("panel"));
    QVERIFY(split && panel);

    const QPoint p(10, 10);
    MrvTest::sendMouse(split, QEvent::MouseButtonPress, p, split->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton);
    QVERIFY2(!wd->dragging, "a press on the splitter started a window drag");
    // A move carries no button of its own, only the set of buttons held, hence NoButton followed
    // by LeftButton. The release below is the reverse: LeftButton changed and none is held any
    // more.
    MrvTest::sendMouse(split, QEvent::MouseMove, QPoint(40, 10), split->mapToGlobal(QPoint(40, 10)), Qt::NoButton,
                       Qt::LeftButton);
    MrvTest::sendMouse(split, QEvent::MouseButtonRelease, QPoint(40, 10), split->mapToGlobal(QPoint(40, 10)),
                       Qt::LeftButton, Qt::NoButton);
    QVERIFY(!wd->dragging);

    // The same press on a container in the caption strip reaches the window.
    MrvTest::sendMouse(panel, QEvent::MouseButtonPress, p, panel->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton);
    // The counter check: it shows that a press in this strip does start a drag, so the earlier
    // results come from the splitter and not from a window that never drags.
    QVERIFY(wd->dragging);
}

void TestContainer::wrongJsonTypesKeepDefaults_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("style an object") << QByteArray(R"({"style":{"a":1}})");
    // Three ways for an entry to fail: a slot given as text, a name that is null, and a slot
    // number too large for 32 bits.
    QTest::newRow("style entries wrong") << QByteArray(R"({"style":[["red",0,"0"],[null,0,0],["red",0,99999999999]]})");
    QTest::newRow("attr an array") << QByteArray(R"({"attr":[1]})");
    QTest::newRow("attr values wrong") << QByteArray(
        R"({"attr":{"childLayout":[2],"space":{"x":1},"text":12,"size":"no","color":[1],"showText":"yes"}})");
    QTest::newRow("attr values huge") << QByteArray(
        R"({"attr":{"childLayout":9223372036854775807,"space":-9223372036854775808,"text":1e300,"color":1e300}})");
}

void TestContainer::wrongJsonTypesKeepDefaults()
{
    QFETCH(QByteArray, element);
    // One parsed element is loaded into all three controls. Keys that a control does not use, such
    // as "childLayout" for a group box, must do no harm either.
    const Json::Value v = json(element);

    MrvQContainer c;
    QVERIFY(loadsWithoutThrow(&c, v));
    QCOMPARE(c.d()->childLayout, 4);
    QCOMPARE(c.d()->space, 0);
    QCOMPARE(hex(c.d()->normalStyle.frame.fill.rgba()), hex(kGrey));
    QCOMPARE(hex(c.d()->disabledStyle.frame.fill.rgba()), hex(kGrey));

    MrvQGroupBox g;
    QVERIFY(loadsWithoutThrow(&g, v));
    QVERIFY(g.d()->showText);
    QVERIFY(g.d()->title.isEmpty());
    QCOMPARE(g.d()->bottomInset, 1);
    QCOMPARE(hex(g.d()->lineColor.rgba()), hex(kBlack));
    QCOMPARE(g.d()->font.size, 12);

    MrvQSplitter s;
    QVERIFY(loadsWithoutThrow(&s, v));
    QCOMPARE(hex(s.d()->background.frame.fill.rgba()), hex(kWhite));
}

// The short name and the "qt" name create the same control, and both report the "qt" name as their
// type.
void TestContainer::registeredTypeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("qtcontainer") << QByteArray("qtcontainer") << QStringLiteral("qtcontainer");
    QTest::newRow("container") << QByteArray("container") << QStringLiteral("qtcontainer");
    QTest::newRow("qtgroupbox") << QByteArray("qtgroupbox") << QStringLiteral("qtgroupbox");
    QTest::newRow("groupbox") << QByteArray("groupbox") << QStringLiteral("qtgroupbox");
    QTest::newRow("qtsplitter") << QByteArray("qtsplitter") << QStringLiteral("qtsplitter");
    QTest::newRow("splitter") << QByteArray("splitter") << QStringLiteral("qtsplitter");
}

void TestContainer::registeredTypeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, typeName);
    QWidget parent;
    // The control is created as a child of the local widget, which deletes it at the end of the
    // test. Both it and its control interface are checked before typeName() is called through
    // them.
    QWidget *w = createControl(name.constData(), json("{}"), &parent);
    QVERIFY(w);
    QVERIFY(controlOf(w));
    QCOMPARE(controlOf(w)->typeName(), typeName);
}

// Supplies main() with an application object, which widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestContainer)
#include "tst_container.moc"
