// The tab strip: cells, looks per tab (current wins over hover), presses and the
// currentChanged signal, hover kept until leave, keys and their wrong types, the
// meta-object a host sees, and the design-preview sample.
#include "qtversion.h"
#include "base/designpreview.h"
#include "base/jsonutil.h"
#include "base/platform.h"
#include "skin/skinstore.h"
#include "views/tabwidget.h"

#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "testutil.h"

using namespace MrvQtLib;
using MrvTest::runFromDesignTool;
using MrvTest::json;
using MrvTest::hasDarkPixel;

namespace {


// No style in the skin uses this colour, so a pixel the strip failed to paint cannot pass for a
// background or a tab.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kGrey = 0xff808080;

// Control styles refer to these entries by name. The clr values repeat the colour constants above
// as alpha, red, green, blue digits, so a change to one side has to be made on the other too.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"tabRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"tabGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"tabBlue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"tabYellow","drawImg":false,"clr":"ffffff00"},
    {"type":1,"name":"tabGrey","drawImg":false,"clr":"ff808080"},
    {"type":2,"name":"tabBlack","clr":"ff000000","size":20,"hor":1}
]})";

// A strip with red plain tabs, green hover, blue current, a grey background and black text.
const char kLooks[] = R"({"style":[["tabGrey",0,0],["tabRed",0,1],["tabGreen",0,2],["tabBlue",0,3],
    ["tabBlack",0,5]], "attr":{"itemSize":40,"itemSpace":10}})";

// Draws through the implementation straight into an image, so no window has to be shown and a
// hoverTab or currentTab set by hand is seen by the next call. The painter is ended before the
// image is handed back.
QImage render(MrvQTabWidget &t)
{
    QImage img(t.size(), QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    t.d()->draw(&p, QRect(QPoint(0, 0), t.size()));
    p.end();
    return img;
}

// Pads to eight digits so that a failed comparison prints a readable colour: kBlue becomes
// "ff0000ff" instead of a decimal number.
QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}


// sendEvent delivers the event before it returns, so hoverTab can be checked right after, and it
// leaves ownership with the caller, which is why a stack object will do. No button is held, as in
// plain mouse tracking.
void move(QWidget &w, const QPoint &pos)
{
    QMouseEvent e = MrvTest::mouseEvent(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(&w, &e);
}

// Runs this test executable again from a copy under a directory named after the
// design tool, with only `function` selected. True when that run passed the function.

} // namespace

// QtTest finds the tests through the private slots: initTestCase runs first, and a slot ending in
// _data supplies the rows for the test it is named after.
class TestTabWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void metaObjectForHosts();

    void cells_data();
    void cells();
    void looksPerTab();
    void styleSlots_data();
    void styleSlots();
    void showTextKey_data();
    void showTextKey();
    void withoutTabsOnlyBackground();
    void wrongTypesKeepDefaults();

    void pressEmitsEveryTime();
    void hoverKeptUntilLeave();
    void stateStaysNormal();

    void designPreviewSample();
    void designPreviewSampleInTool();

private:
    MrvTest::SkinDir m_skin;
};

// The style JSON has to be written before load reads it. A failure here stops QtTest from running
// any of the tests, which would otherwise look up style names that do not exist.
void TestTabWidget::initTestCase()
{
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
}

void TestTabWidget::constructed()
{
    MrvQTabWidget t;
    const MrvQTabWidgetImpl *d = t.d();
    QCOMPARE(t.typeName(), QStringLiteral("qttab"));
    QVERIFY(t.hasMouseTracking());
    QVERIFY(d->showText);
    QCOMPARE(d->currentTab, 0);
    // -1 means no tab is hovered, whereas currentTab starts at 0 even though the strip is still
    // empty.
    QCOMPARE(d->hoverTab, -1);
    QCOMPARE(d->itemSpace, 0);
    QVERIFY(!d->vertical);
    QCOMPARE(d->itemSize, 50);
    QVERIFY(d->tabs.isEmpty());
    QVERIFY(t.loadAttributes(json("{}")));
    t.finishLoad();
    QVERIFY(d->tabs.isEmpty()); // no sample outside design-preview mode
}

void TestTabWidget::metaObjectForHosts()
{
    MrvQTabWidget t;
    QObject *o = &t;
    QVERIFY(o->qt_metacast("IMrvQControlBase"));
    // qt_metacast returns a void pointer, which is only valid when cast back to the very type that
    // was asked for. Comparing it with the compiler's own conversion catches an interface pointer
    // with the wrong offset inside the object.
    QCOMPARE(static_cast<IMrvQControlBase *>(o->qt_metacast("IMrvQControlBase")), static_cast<IMrvQControlBase *>(&t));
    QCOMPARE(o->qt_metacast("MrvQtLib::MrvQTabWidget"), static_cast<void *>(&t));
    QCOMPARE(QString::fromUtf8(t.metaObject()->className()), QStringLiteral("MrvQtLib::MrvQTabWidget"));

    // A script host connects by signature and fills the strip through the meta-object.
    QVERIFY(t.metaObject()->indexOfSignal("currentChanged(int)") >= 0);
    // The call is resolved by name and argument type at run time, so renaming addTab or changing
    // its parameter still compiles and fails only here.
    QVERIFY(QMetaObject::invokeMethod(&t, "addTab", Q_ARG(QString, QStringLiteral("first"))));
    QVERIFY(QMetaObject::invokeMethod(&t, "addTab", Q_ARG(QString, QStringLiteral("second"))));
    QCOMPARE(t.d()->tabs, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
}

// A cell starts at index * (itemSize + itemSpace). For "spaced" that is 2 * (40 + 10) = 100 with a
// width of 40, and for "vertical" 2 * (30 + 5) = 70 down, across the full width of 200.
void TestTabWidget::cells_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("cell");
    QTest::newRow("default first") << QByteArray("{}") << 0 << QRect(0, 0, 50, 30);
    QTest::newRow("default third") << QByteArray("{}") << 2 << QRect(100, 0, 50, 30);
    QTest::newRow("spaced") << QByteArray(R"({"itemSize":40,"itemSpace":10})") << 2 << QRect(100, 0, 40, 30);
    QTest::newRow("vertical") << QByteArray(R"({"isHor":false,"itemSize":30,"itemSpace":5})") << 2
                              << QRect(0, 70, 200, 30);
    // The cell runs from 120 to 239 in a strip 200 wide: cells are not clipped to the widget.
    QTest::newRow("past the edge") << QByteArray(R"({"itemSize":120})") << 1 << QRect(120, 0, 120, 30);
}

void TestTabWidget::cells()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, index);
    QFETCH(QRect, cell);
    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json("{\"attr\":" + attr + "}")));
    for (int i = 0; i < 3; ++i)
        t.addTab(QStringLiteral("t%1").arg(i));
    QCOMPARE(t.d()->tabRect(index, t.size()), cell);
    // The way back: the middle of a cell must lead to its own index. In the vertical row that
    // point lies below the 30 pixel high widget and must still be found.
    QCOMPARE(t.d()->tabAt(cell.center(), t.size()), index);
}

// With itemSize 40 and itemSpace 10 the cells cover x 0 to 39, 50 to 89 and 100 to 139. Samples at
// 2, 52 and 102 sit near each cell's top left corner, 45 lies in a gap and 160 after the last
// cell.
void TestTabWidget::looksPerTab()
{
    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.addTab(QStringLiteral("a"));
    t.addTab(QStringLiteral("b"));
    t.addTab(QStringLiteral("c"));

    // Tab 0 current (blue), tab 1 hovered (green), tab 2 plain (red); gaps and the
    // rest show the background.
    t.d()->hoverTab = 1;
    QImage img = render(t);
    QCOMPARE(hex(img.pixel(2, 2)), hex(kBlue));
    QCOMPARE(hex(img.pixel(52, 2)), hex(kGreen));
    QCOMPARE(hex(img.pixel(102, 2)), hex(kRed));
    QCOMPARE(hex(img.pixel(45, 2)), hex(kGrey));
    QCOMPARE(hex(img.pixel(160, 2)), hex(kGrey));
    QVERIFY(hasDarkPixel(img, QRect(0, 0, 40, 30)));

    // The current tab keeps its look under the mouse.
    t.d()->hoverTab = 0;
    img = render(t);
    QCOMPARE(hex(img.pixel(2, 2)), hex(kBlue));
    QCOMPARE(hex(img.pixel(52, 2)), hex(kRed));
}

// Entries are applied in the order listed. Slot 1 sets the plain, hover and current looks
// together, while slot 2 replaces only the hover look, so a special look has to come after slot 1
// to survive.
void TestTabWidget::styleSlots_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QRgb>("plain");
    QTest::addColumn<QRgb>("hover");
    QTest::addColumn<QRgb>("current");
    QTest::newRow("slot 1 fills all") << QByteArray(R"([["tabRed",0,1]])") << kRed << kRed << kRed;
    QTest::newRow("slot 2 after slot 1") << QByteArray(R"([["tabRed",0,1],["tabGreen",0,2]])") << kRed << kGreen
                                         << kRed;
    // The blue current look is set first and then lost, because slot 1 writes over all three
    // looks.
    QTest::newRow("slot 1 after slot 3 overwrites") << QByteArray(R"([["tabBlue",0,3],["tabRed",0,1]])") << kRed
                                                    << kRed << kRed;
    QTest::newRow("fourth slot never painted") << QByteArray(R"([["tabRed",0,1],["tabYellow",0,4]])") << kRed
                                               << kRed << kRed;
    // An unknown style name and slots outside the range, 9 and -1, are skipped without failing the
    // load, so the tabs keep their default white.
    QTest::newRow("unknown name and slot") << QByteArray(R"([["nope",0,1],["tabRed",0,9],["tabRed",0,-1]])")
                                           << kWhite << kWhite << kWhite;
}

void TestTabWidget::styleSlots()
{
    QFETCH(QByteArray, style);
    QFETCH(QRgb, plain);
    QFETCH(QRgb, hover);
    QFETCH(QRgb, current);
    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json("{\"style\":" + style + "}")));
    t.addTab(QStringLiteral("a"));
    t.addTab(QStringLiteral("b"));
    t.addTab(QStringLiteral("c"));
    // One tab is put in each condition, 0 plain, 1 hovered and 2 current, so a single rendering
    // shows all three looks. The default cells are 50 wide without gaps, hence the samples at 2,
    // 52 and 102.
    t.d()->currentTab = 2;
    t.d()->hoverTab = 1;
    const QImage img = render(t);
    QCOMPARE(hex(img.pixel(2, 2)), hex(plain));
    QCOMPARE(hex(img.pixel(52, 2)), hex(hover));
    QCOMPARE(hex(img.pixel(102, 2)), hex(current));
}

// Numbers count as true unless zero, and booleans are taken as they are. A string is not
// converted: "0" in quotes leaves the default, true.
void TestTabWidget::showTextKey_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("shown");
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("string keeps default") << QByteArray("\"0\"") << true;
}

void TestTabWidget::showTextKey()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, shown);
    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json(R"({"style":[["tabRed",0,1],["tabBlack",0,5]],"attr":{"showText":)" + value + "}}")));
    t.addTab(QStringLiteral("Tab"));
    QCOMPARE(t.d()->showText, shown);
    const QImage img = render(t);
    // The only dark colour in this style is the black text, so a dark pixel in the first cell
    // means the text was drawn.
    QCOMPARE(hasDarkPixel(img, QRect(0, 0, 50, 30)), shown);
    QCOMPARE(hex(img.pixel(1, 1)), hex(kRed)); // the background is there either way
}

void TestTabWidget::withoutTabsOnlyBackground()
{
    MrvQTabWidget t;
    t.resize(120, 30);
    QVERIFY(t.loadAttributes(json(kLooks)));
    const QImage img = render(t);
    // The first pixel, one inside and the last pixel of the 120 by 30 strip: the background has to
    // reach every edge.
    for (const QPoint &pt : {QPoint(0, 0), QPoint(20, 15), QPoint(119, 29)})
        QCOMPARE(hex(img.pixel(pt)), hex(kGrey));
    // currentTab is 0 here, yet a click where tab 0 would be must not report a tab that does not
    // exist.
    QSignalSpy spy(&t, &MrvQTabWidget::currentChanged);
    QTest::mouseClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(spy.count(), 0);
}

// A value of the wrong type must leave its default in place, and loadAttributes must still return
// true, even when the whole element is an array or a string.
void TestTabWidget::wrongTypesKeepDefaults()
{
    const char *const elements[] = {
        R"({"attr":{"itemSize":"40","isHor":"no","itemSpace":[1],"showText":{}}})",
        R"({"attr":{"itemSize":4294967296,"itemSpace":1e300,"showText":"1","isHor":[]}})",
        R"({"attr":[1,2], "style":{"a":1}})",
        R"({"attr":"x", "style":[1, "a", [2], [3, 0, 1], ["tabRed", 0, "1"], ["tabRed"]]})",
        R"([1, 2])",
        R"("text")",
    };
    for (const char *text : elements) {
        MrvQTabWidget t;
        t.resize(200, 30);
        // An exception thrown by the JSON access is turned into a failure that names the offending
        // text.
        try {
            QVERIFY(t.loadAttributes(json(text)));
        } catch (...) {
            QFAIL(text);
        }
        const MrvQTabWidgetImpl *d = t.d();
        QCOMPARE(d->itemSize, 50);
        QCOMPARE(d->itemSpace, 0);
        QVERIFY(d->showText);
        QVERIFY(!d->vertical);
        QCOMPARE(d->tabStyle[0].frame.fill, QColor(Qt::white));
    }
    // A slot-less entry reads as slot 0, the background.
    MrvQTabWidget t;
    QVERIFY(t.loadAttributes(json(R"({"style":[["tabRed"]]})")));
    QCOMPARE(t.d()->backgroundStyle.frame.fill, QColor(Qt::red));
}

void TestTabWidget::pressEmitsEveryTime()
{
    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.addTab(QStringLiteral("a"));
    t.addTab(QStringLiteral("b"));
    QSignalSpy spy(&t, &MrvQTabWidget::currentChanged);

    // x 60 falls in tab 1, which covers 50 to 89. The signal is expected on the press itself, and
    // the release further down must not add a second one.
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toInt(), 1);
    QCOMPARE(t.d()->currentTab, 1);
    // The press alone moves the current look: tab 1 turns blue and tab 0 goes back to plain red.
    QCOMPARE(hex(render(t).pixel(52, 2)), hex(kBlue));
    QCOMPARE(hex(render(t).pixel(2, 2)), hex(kRed));
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(spy.count(), 1);

    // Pressing the current tab again reports it again.
    QTest::mouseClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toInt(), 1);

    // The gap between tabs and the space after the last tab change nothing.
    QTest::mouseClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(45, 10));
    QTest::mouseClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(t.d()->currentTab, 1);

    QTest::mouseClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().at(0).toInt(), 0);
}

// Only a move that lands on a tab changes hoverTab. Gaps and the empty end of the strip leave the
// old value, and the Leave event is what resets it to -1.
void TestTabWidget::hoverKeptUntilLeave()
{
    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.addTab(QStringLiteral("a"));
    t.addTab(QStringLiteral("b"));
    t.addTab(QStringLiteral("c"));

    move(t, QPoint(110, 10));
    QCOMPARE(t.d()->hoverTab, 2);
    QCOMPARE(hex(render(t).pixel(102, 2)), hex(kGreen));
    // The last cell ends at 139, so 170 hits no tab and tab 2 stays hovered.
    move(t, QPoint(170, 10)); // past the last tab
    QCOMPARE(t.d()->hoverTab, 2);
    move(t, QPoint(45, 10)); // in a gap
    QCOMPARE(t.d()->hoverTab, 2);
    move(t, QPoint(60, 10));
    QCOMPARE(t.d()->hoverTab, 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&t, &leave);
    QCOMPARE(t.d()->hoverTab, -1);
    QCOMPARE(hex(render(t).pixel(52, 2)), hex(kRed));
}

// The strip picks its looks from currentTab and hoverTab, so the control's general state must not
// move on enter, press or release.
void TestTabWidget::stateStaysNormal()
{
    MrvQTabWidget t;
    t.resize(200, 30);
    t.addTab(QStringLiteral("a"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&t, &enter);
    QCOMPARE(t.d()->state(), int(Normal));
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(t.d()->state(), int(Normal));
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(t.d()->state(), int(Normal));
}

// Runs only in the copy started by designPreviewSampleInTool.
void TestTabWidget::designPreviewSample()
{
    // In an ordinary run the executable path does not name the design tool, so this reports a skip
    // instead of a failure.
    if (!pathNamesDesignTool(QCoreApplication::applicationFilePath()))
        QSKIP("runs from a copy under a design-tool directory");
    // Must come before finishLoad, after which the sample tabs are expected. Running in a separate
    // process keeps the detected mode away from the other tests, such as constructed, which
    // expects no sample.
    detectDesignPreview(executablePath()); // what start-up does
    QVERIFY(isDesignPreview());

    MrvQTabWidget t;
    t.resize(200, 30);
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.finishLoad();
    QCOMPARE(t.d()->tabs, QStringList({QStringLiteral("item1"), QStringLiteral("item2"), QStringLiteral("item3")}));
    QCOMPARE(t.d()->currentTab, 0);
    const QImage img = render(t);
    QCOMPARE(hex(img.pixel(2, 2)), hex(kBlue)); // "item1" current
    QCOMPARE(hex(img.pixel(52, 2)), hex(kRed));

    // With the default cells: 50 pixels each, no gaps.
    MrvQTabWidget plain;
    plain.resize(200, 30);
    QVERIFY(plain.loadAttributes(json("{}")));
    plain.finishLoad();
    QCOMPARE(plain.d()->tabs.size(), 3);
    QCOMPARE(plain.d()->tabRect(2, plain.size()), QRect(100, 0, 50, 30));
}

// Starts the copy with only designPreviewSample selected and passes on its verdict, with the
// collected output as the failure message.
void TestTabWidget::designPreviewSampleInTool()
{
    QString output;
    QVERIFY2(runFromDesignTool(this, "designPreviewSample", output), qPrintable(output));
}

// QTEST_MAIN sets up the application object that widgets need before any is created. The moc file
// is included below because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_MAIN(TestTabWidget)
#include "tst_tabwidget.moc"
