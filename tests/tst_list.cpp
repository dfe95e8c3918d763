// The list: construction, item height, item looks per state (hover over selected),
// the background behind the items, real hover through the viewport, selection
// modes, "scrollbar" children, wrong types and the design-preview sample.
#include "base/designpreview.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "base/platform.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"
#include "views/list.h"

#include <QPainter>
#include <QProcess>
#include <QtTest>

#include "testutil.h"

using namespace MrvQtLib;
using MrvTest::runFromDesignTool;
using MrvTest::json;
using MrvTest::hasDarkPixel;

namespace {


// Fills the test image before an item is painted, so finding this colour afterwards means that
// nothing was drawn there.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kCyan = 0xff00ffff;

// lsHuge is far larger than any item height used here, so it would show at once if a font
// influenced the layout. lsBlack gives the dark text that hasDarkPixel() looks for.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"lsRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"lsGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"lsBlue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"lsYellow","drawImg":false,"clr":"ffffff00"},
    {"type":1,"name":"lsCyan","drawImg":false,"clr":"ff00ffff"},
    {"type":2,"name":"lsBlack","clr":"ff000000","size":14},
    {"type":2,"name":"lsHuge","clr":"ff000000","size":60}
]})";

// Cyan background, red plain items, green hovered, blue selected, black text.
const char kLooks[] = R"({"style":[["lsCyan",0,0],["lsRed",0,2],["lsGreen",0,3],["lsBlue",0,4],["lsBlack",0,6]]})";

// Calls the delegate directly, without a view, so a test can choose the item state freely. An item
// is 100 by 20 pixels here, the default item height.
QImage renderItem(const MrvQListItemDelegate &delegate, const QModelIndex &index, QStyle::State state)
{
    QImage img(100, 20, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 20);
    option.state = state;
    delegate.paint(&p, option, index);
    // The painter has to let go of the image before it is returned; otherwise the result would be
    // handed over while still being painted on.
    p.end();
    return img;
}

QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}



void fill(QListWidget &list, int count)
{
    for (int i = 0; i < count; ++i)
        list.addItem(QStringLiteral("row %1").arg(i));
}

} // namespace

class TestList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void itemHeight_data();
    void itemHeight();
    void itemLooks_data();
    void itemLooks();
    void unusedSlots();
    void backgroundBehindItems();
    void hoverThroughTheViewport();
    void selectionModes_data();
    void selectionModes();
    void scrollBarChildren();
    void wrongTypesKeepDefaults();

    void designPreviewSample();
    void designPreviewSampleInTool();

private:
    // A member and not a local of initTestCase(), so that the skin directory stays in place while
    // the tests run.
    MrvTest::SkinDir m_skin;
};

void TestList::initTestCase()
{
    QVERIFY(m_skin.isValid());
    // The styles are written first and loaded second: the controls find them by name after load().
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
}

void TestList::constructed()
{
    MrvQList l;
    QCOMPARE(l.typeName(), QStringLiteral("qtlist"));
    // qt_metacast() returns null for a name the class does not know, so this shows that the
    // interface can be reached by its string name.
    QVERIFY(l.qt_metacast("IMrvQControlBase"));
    QCOMPARE(l.d()->itemHeight, 20);
    QVERIFY(l.horizontalBar() && l.verticalBar());
    QCOMPARE(l.horizontalScrollBar(), static_cast<QScrollBar *>(l.horizontalBar()));
    QCOMPARE(l.verticalScrollBar(), static_cast<QScrollBar *>(l.verticalBar()));
    QCOMPARE(l.horizontalBar()->orientation(), Qt::Horizontal);
    QCOMPARE(l.verticalBar()->orientation(), Qt::Vertical);
    // The view must paint through the very delegate that listDelegate() returns, since other tests
    // call that one directly.
    QCOMPARE(l.itemDelegate(), static_cast<QAbstractItemDelegate *>(l.listDelegate()));
    QCOMPARE(l.frameStyle(), 0);
    QCOMPARE(l.viewport()->styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    // Without tracking Qt reports mouse moves only while a button is held, and the hovered look
    // would not follow the pointer.
    QVERIFY(l.hasMouseTracking());
    QCOMPARE(l.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(l.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(l.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(l.loadAttributes(json("{}")));
    l.finishLoad();
    QCOMPARE(l.count(), 0); // no sample outside design-preview mode
}

void TestList::itemHeight_data()
{
    // A height of 0 counts as not given and yields the default 20. A given height wins over the
    // font: the 60 pixel font does not stretch the 32 pixel row.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("height");
    QTest::newRow("absent") << QByteArray("{}") << 20;
    QTest::newRow("zero") << QByteArray(R"({"attr":{"itemHeight":0}})") << 20;
    QTest::newRow("32 with a huge font") << QByteArray(R"({"style":[["lsHuge",0,6]],"attr":{"itemHeight":32}})") << 32;
    QTest::newRow("8") << QByteArray(R"({"attr":{"itemHeight":8}})") << 8;
}

void TestList::itemHeight()
{
    QFETCH(QByteArray, element);
    QFETCH(int, height);
    MrvQList l;
    l.resize(150, 200);
    QVERIFY(l.loadAttributes(json(element)));
    fill(l, 3);
    QStyleOptionViewItem option;
    // The width of the hint comes from this rectangle, the height from the loaded value; the 1
    // passed here must not show up in the result.
    option.rect = QRect(0, 0, 150, 1);
    QCOMPARE(l.listDelegate()->sizeHint(option, l.model()->index(0, 0)), QSize(150, height));
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QCOMPARE(l.visualItemRect(l.item(1)).height(), height);
    // Checks the real layout, not just the hint: rows follow each other without a gap, so with a
    // height of 32 the third one starts at 64.
    QCOMPARE(l.visualItemRect(l.item(2)).top(), 2 * height);
}

void TestList::itemLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("plain") << int(QStyle::State_None) << kRed;
    QTest::newRow("hovered") << int(QStyle::State_MouseOver) << kGreen;
    QTest::newRow("selected") << int(QStyle::State_Selected) << kBlue;
    // With both flags set the hovered look wins over the selected one.
    QTest::newRow("hovered and selected") << int(QStyle::State_MouseOver | QStyle::State_Selected) << kGreen;
}

void TestList::itemLooks()
{
    QFETCH(int, state);
    QFETCH(QRgb, fill);
    MrvQList l;
    QVERIFY(l.loadAttributes(json(kLooks)));
    l.addItem(QStringLiteral("Entry"));
    const QImage img = renderItem(*l.listDelegate(), l.model()->index(0, 0), QStyle::State(state));
    // Column 99 is the last one, clear of the short text. Reading the top and bottom rows shows
    // that the fill covers the item's full height.
    QCOMPARE(hex(img.pixel(99, 0)), hex(fill));
    QCOMPARE(hex(img.pixel(99, 19)), hex(fill));
    QVERIFY(hasDarkPixel(img, QRect(0, 0, 60, 20))); // the text

    // An invalid index paints nothing at all, in whichever state, and the canvas colour survives.
    QCOMPARE(hex(renderItem(*l.listDelegate(), QModelIndex(), QStyle::State(state)).pixel(50, 10)), hex(kCanvas));
}

void TestList::unusedSlots()
{
    MrvQList l;
    // Slot 2 is the base look: loaded alone, it also serves the hovered and selected states. Slots
    // 1, 5 and 9 are given striking styles to show that the list ignores them.
    QVERIFY(l.loadAttributes(json(R"({"style":[["lsRed",0,2],["lsYellow",0,1],["lsYellow",0,5],["lsHuge",0,9]]})")));
    l.addItem(QStringLiteral("x"));
    for (int state : {int(QStyle::State_None), int(QStyle::State_MouseOver), int(QStyle::State_Selected)})
        QCOMPARE(hex(renderItem(*l.listDelegate(), l.model()->index(0, 0), QStyle::State(state)).pixel(99, 0)),
                 hex(kRed));
    // Yellow in slot 1 must not reach the background, which keeps its default white as slot 0 was
    // not given.
    QCOMPARE(l.d()->backgroundStyle.frame.fill, QColor(Qt::white));
    for (const FontRecord &f : l.d()->itemFont)
        QCOMPARE(f.size, 12);
}

void TestList::backgroundBehindItems()
{
    MrvQList l;
    l.resize(120, 100);
    QVERIFY(l.loadAttributes(json(kLooks)));
    fill(l, 2);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    // The viewport is grabbed, so y counts from the first item: with the default height the two
    // rows fill 0 to 39, and the background begins at 40.
    const QImage img = l.viewport()->grab().toImage();
    QCOMPARE(hex(img.pixel(115, 5)), hex(kRed));   // first item
    QCOMPARE(hex(img.pixel(115, 25)), hex(kRed));  // second item
    QCOMPARE(hex(img.pixel(60, 45)), hex(kCyan));  // below the last item
    QCOMPARE(hex(img.pixel(60, 95)), hex(kCyan));
}

void TestList::hoverThroughTheViewport()
{
    MrvQList l;
    l.resize(120, 100);
    QVERIFY(l.loadAttributes(json(kLooks)));
    fill(l, 3);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    // The default mode is single selection, so making row 0 current also selects it and gives it
    // the blue look.
    l.setCurrentRow(0);
    QTest::mouseMove(l.viewport(), QPoint(50, 30)); // over the second item
    // Retried until it matches, because the hover change reaches the view through the event loop
    // and may not be there straight after the move.
    QTRY_COMPARE(hex(l.viewport()->grab().toImage().pixel(115, 30)), hex(kGreen));
    QImage img = l.viewport()->grab().toImage();
    QCOMPARE(hex(img.pixel(115, 5)), hex(kBlue)); // selected, not hovered
    QCOMPARE(hex(img.pixel(115, 45)), hex(kRed));

    QTest::mouseMove(l.viewport(), QPoint(50, 5)); // over the selected item: hover wins
    QTRY_COMPARE(hex(l.viewport()->grab().toImage().pixel(115, 5)), hex(kGreen));
    // The second item must fall back to red once the pointer has left it; a stale hover would
    // still be green here.
    QCOMPARE(hex(l.viewport()->grab().toImage().pixel(115, 30)), hex(kRed));
}

void TestList::selectionModes_data()
{
    QTest::addColumn<QByteArray>("element");
    // The number of selected rows after a plain click on row 0 and a Ctrl+click on row 2. With
    // multiselect both stay selected; otherwise the selection moves to row 2 and the count remains
    // 1.
    QTest::addColumn<int>("afterCtrlClick");
    QTest::newRow("multiselect true") << QByteArray(R"({"attr":{"multiselect":true}})") << 2;
    QTest::newRow("multiselect false") << QByteArray(R"({"attr":{"multiselect":false}})") << 1;
    QTest::newRow("absent") << QByteArray("{}") << 1;
}

void TestList::selectionModes()
{
    QFETCH(QByteArray, element);
    QFETCH(int, afterCtrlClick);
    MrvQList l;
    l.resize(120, 100);
    QVERIFY(l.loadAttributes(json(element)));
    fill(l, 4);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QTest::mouseClick(l.viewport(), Qt::LeftButton, Qt::NoModifier, l.visualItemRect(l.item(0)).center());
    QCOMPARE(l.selectedItems().size(), 1);
    QTest::mouseClick(l.viewport(), Qt::LeftButton, Qt::ControlModifier, l.visualItemRect(l.item(2)).center());
    QCOMPARE(l.selectedItems().size(), afterCtrlClick);
    QVERIFY(l.item(2)->isSelected());
    // A plain click replaces the selection in either mode.
    QTest::mouseClick(l.viewport(), Qt::LeftButton, Qt::NoModifier, l.visualItemRect(l.item(3)).center());
    QCOMPARE(l.selectedItems().size(), 1);
}

void TestList::scrollBarChildren()
{
    MrvQList l;
    // The button child is there to be ignored: its width of 99 must not replace the 8 of the
    // scroll bar child.
    QVERIFY(l.loadAttributes(json(R"({"child":[
        {"type":"qtscrollbar","w":8,"style":[["lsRed",0,0],["lsGreen",0,10]],
         "attr":{"size":30,"upicon":"up.png"}},
        {"type":"qtbutton","w":99}]})")));
    const QString sheet = scrollBarThicknessSheet2(8, 8, 8);
    QCOMPARE(l.verticalBar()->styleSheet(), sheet);
    QCOMPARE(l.horizontalBar()->styleSheet(), sheet); // "size" has no effect on the list
    // Without "hor" the looks go to the vertical bar alone; the horizontal one keeps its white
    // default, though both take the thickness.
    QCOMPARE(l.verticalBar()->d()->background.frame.fill, QColor(Qt::red));
    QCOMPARE(l.verticalBar()->d()->thumbStyles[Hover].frame.fill, QColor(Qt::green));
    QCOMPARE(l.verticalBar()->d()->upIcon, QStringLiteral("up.png"));
    QCOMPARE(l.horizontalBar()->d()->background.frame.fill, QColor(Qt::white));

    MrvQList h;
    // The other spelling of the type, with "h" for the thickness. "hor" sends the looks to the
    // horizontal bar, while the sheet made from 6 still reaches the vertical one.
    QVERIFY(h.loadAttributes(json(R"({"child":[{"type":"scrollbar","h":6,"attr":{"hor":true},
        "style":[["lsBlue",0,0]]}]})")));
    QCOMPARE(h.verticalBar()->styleSheet(), scrollBarThicknessSheet2(6, 6, 6));
    QCOMPARE(h.horizontalBar()->d()->background.frame.fill, QColor(Qt::blue));
}

void TestList::wrongTypesKeepDefaults()
{
    // Wrong types at every level: values, containers, list entries and the root itself. 4294967296
    // is 2 to the power of 32, one more than 32 bits can hold, and 1e300 is far beyond any integer
    // type.
    const char *const elements[] = {
        R"({"attr":{"multiselect":"yes","itemHeight":"32"}})",
        R"({"attr":{"multiselect":[true],"itemHeight":4294967296}})",
        R"({"attr":{"multiselect":{},"itemHeight":1e300}})",
        R"({"attr":[1], "style":{"x":1}, "child":{"type":"scrollbar"}})",
        R"({"style":[["lsRed",0,"2"],[1,0,2],"lsRed"], "child":[1,"scrollbar",{"type":7},{"type":"scrollbar","w":"8","attr":[]}]})",
        R"([1, 2])",
    };
    for (const char *text : elements) {
        MrvQList l;
        // An exception is turned into a failure that prints the JSON text which caused it;
        // uncaught, it would not say which element was at fault.
        try {
            QVERIFY(l.loadAttributes(json(text)));
        } catch (...) {
            QFAIL(text);
        }
        QCOMPARE(l.d()->itemHeight, 20);
        QCOMPARE(l.selectionMode(), QAbstractItemView::SingleSelection);
        for (const StyleRecord &s : l.d()->itemStyle)
            QCOMPARE(s.frame.fill, QColor(Qt::white));
    }
    // A negative height is passed on; a shown list with it does not hang or crash.
    MrvQList neg;
    neg.resize(100, 100);
    QVERIFY(neg.loadAttributes(json(R"({"attr":{"itemHeight":-5}})")));
    fill(neg, 5);
    QStyleOptionViewItem option;
    QCOMPARE(neg.listDelegate()->sizeHint(option, neg.model()->index(0, 0)).height(), -5);
    neg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&neg));
    neg.grab();
}

// Runs only in the copy started by designPreviewSampleInTool.
void TestList::designPreviewSample()
{
    // An ordinary run has no design tool in its path and skips this test, so a skip reported here
    // is the normal result.
    if (!pathNamesDesignTool(QCoreApplication::applicationFilePath()))
        QSKIP("runs from a copy under a design-tool directory");
    // The mode has to be switched on before the list loads, because finishLoad() adds the 20
    // sample rows in this mode only.
    detectDesignPreview(executablePath());
    QVERIFY(isDesignPreview());

    MrvQList l;
    QVERIFY(l.loadAttributes(json(kLooks)));
    l.finishLoad();
    QCOMPARE(l.count(), 20);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(l.item(i)->text(), QStringLiteral("item %1").arg(i));
    QCOMPARE(l.item(0)->text(), QStringLiteral("item 0"));
    QCOMPARE(l.item(19)->text(), QStringLiteral("item 19"));
}

void TestList::designPreviewSampleInTool()
{
    QString output;
    // The output of the other process is the failure message, so a failed check inside the copy
    // can be read in this run's log.
    QVERIFY2(runFromDesignTool(this, "designPreviewSample", output), qPrintable(output));
}

QTEST_MAIN(TestList)
#include "tst_list.moc"
