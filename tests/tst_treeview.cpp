// The tree view: construction, row heights, row looks per state (selected over
// hover), font slots, the background behind the rows and in the corner, the header
// that paints nothing, "scrollbar" children, expanding on double-click, wrong JSON
// types and the design-preview sample.
#include "api/controlfactory.h"
#include "base/designpreview.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "base/platform.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"
#include "testutil.h"
#include "views/treeview.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// A colour no style entry below uses, so a pixel that still holds it after a paint call was not
// painted. Like the other colours it is fully opaque, so exact pixel comparison works without
// blending.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kCyan = 0xff00ffff;

// The ARGB texts must stay equal to the constants above, since the tests compare pixels painted
// from these entries with those constants. The four font sizes differ from one another and from
// 12, the size the font tests expect in a slot that was not set, so the size alone tells which
// font a slot received.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"tvRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"tvGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"tvBlue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"tvYellow","drawImg":false,"clr":"ffffff00"},
    {"type":1,"name":"tvCyan","drawImg":false,"clr":"ff00ffff"},
    {"type":2,"name":"tvSmall","clr":"ff000000","size":11},
    {"type":2,"name":"tvMid","clr":"ff000000","size":13},
    {"type":2,"name":"tvLarge","clr":"ff000000","size":17},
    {"type":2,"name":"tvHuge","clr":"ff000000","size":60}
]})";

// Cyan background, red plain rows, green hovered, blue selected.
const char kLooks[] = R"({"style":[["tvCyan",0,0],["tvRed",0,2],["tvGreen",0,3],["tvBlue",0,4]]})";

// Calls the delegate directly, with only a rectangle and a state set in the option, so the look
// depends on the given state and not on focus, the real mouse or a shown view.
QImage renderRow(const MrvQTreeViewItemDelegate &delegate, const QModelIndex &index, QStyle::State state)
{
    QImage img(100, 20, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 20);
    option.state = state;
    delegate.paint(&p, option, index);
    p.end();
    return img;
}

// A model of `count` top-level rows "row i", each with one child "child i".
QStandardItemModel *makeModel(QObject *parent, int count)
{
    // The parent owns the model: the tests pass the tree, so the model goes when the tree does.
    // appendRow() hands each item to the row or model above it, which is why nothing is deleted
    // here.
    auto *model = new QStandardItemModel(parent);
    for (int i = 0; i < count; ++i) {
        auto *top = new QStandardItem(QStringLiteral("row %1").arg(i));
        top->appendRow(new QStandardItem(QStringLiteral("child %1").arg(i)));
        model->appendRow(top);
    }
    return model;
}

} // namespace

class TestTreeView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void registeredNames();
    void rowHeight_data();
    void rowHeight();
    void rowLooks_data();
    void rowLooks();
    void fontSlots();
    void backgroundBehindRows();
    void rowsSpanTheWidth();
    void headerPaintsNothing();
    void scrollBarChildren();
    void ownSheetSparesTheScrollBars();
    void expandOnDoubleClick();
    void wrongTypesKeepDefaults();

    void designPreviewSample();
    void designPreviewSampleInTool();

private:
    MrvTest::SkinDir m_skin;
};

void TestTreeView::initTestCase()
{
    QVERIFY(m_skin.isValid());
    // The style text has to be in place before load() reads the skin. A failure here makes Qt Test
    // skip the remaining tests rather than run them without the styles.
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
}

void TestTreeView::constructed()
{
    MrvQTreeView t;
    QCOMPARE(t.typeName(), QStringLiteral("qttree"));
    QVERIFY(t.qt_metacast("IMrvQControlBase"));
    // qt_metacast() returns a bare void pointer, so the address must already be that of the
    // interface part; with several base classes this can differ from the address of the widget
    // itself.
    QCOMPARE(static_cast<IMrvQControlBase *>(t.qt_metacast("IMrvQControlBase")), controlOf(&t));
    QCOMPARE(t.d()->itemHeight, 0);
    QCOMPARE(t.d()->scrollBarThickness, 23);
    QCOMPARE(t.d()->scrollBarArrowSize, 23);
    QCOMPARE(t.header(), static_cast<QHeaderView *>(t.treeHeader()));
    QVERIFY(t.isHeaderHidden());
    QCOMPARE(t.viewport(), static_cast<QWidget *>(t.treeViewport()));
    QCOMPARE(t.cornerWidget(), static_cast<QWidget *>(t.treeCorner()));
    QCOMPARE(t.treeCorner()->state(), t.d());
    QCOMPARE(t.treeViewport()->state(), t.d());
    QCOMPARE(t.horizontalScrollBar(), static_cast<QScrollBar *>(t.horizontalBar()));
    QCOMPARE(t.verticalScrollBar(), static_cast<QScrollBar *>(t.verticalBar()));
    QCOMPARE(t.horizontalBar()->orientation(), Qt::Horizontal);
    QCOMPARE(t.verticalBar()->orientation(), Qt::Vertical);
    QCOMPARE(t.itemDelegate(), static_cast<QAbstractItemDelegate *>(t.treeDelegate()));
    QCOMPARE(t.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(t.expandsOnDoubleClick());
    QVERIFY(t.hasMouseTracking());
    QCOMPARE(t.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(t.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QTreeView plain;
    QCOMPARE(t.frameStyle(), plain.frameStyle()); // the tree keeps QFrame's frame
    QCOMPARE(t.styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    QCOMPARE(t.model(), nullptr); // outside design-preview mode no sample
    t.finishLoad();
    QCOMPARE(t.model(), nullptr);
}

void TestTreeView::registeredNames()
{
    registerBuiltinTypes();
    for (const char *name : {"qttree", "tree"}) {
        std::unique_ptr<QWidget> w(createControl(name, json("{}"), nullptr));
        QVERIFY2(qobject_cast<MrvQTreeView *>(w.get()), name);
    }
}

void TestTreeView::rowHeight_data()
{
    // An absent height and an explicit 0 both mean the default of 20 pixels, not a row without
    // height.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("height");
    QTest::newRow("absent") << QByteArray("{}") << 20;
    QTest::newRow("zero") << QByteArray(R"({"attr":{"itemHeight":0}})") << 20;
    QTest::newRow("32") << QByteArray(R"({"attr":{"itemHeight":32}})") << 32;
    // The height does not follow the font.
    QTest::newRow("huge font, 32") << QByteArray(R"({"style":[["tvHuge",0,6]],"attr":{"itemHeight":32}})") << 32;
    // A font of size 60 does not fit in 20 pixels, so a height taken from the font would show here
    // as a larger row.
    QTest::newRow("huge font, absent") << QByteArray(R"({"style":[["tvHuge",0,6]]})") << 20;
}

void TestTreeView::rowHeight()
{
    QFETCH(QByteArray, element);
    QFETCH(int, height);
    MrvQTreeView t;
    QVERIFY(t.loadAttributes(json(element)));
    t.setModel(makeModel(&t, 5));
    t.resize(200, 300);
    t.show();
    // Row rectangles are asked for only once the window is up and laid out. Five rows of 32 take
    // 160 of the 300 pixels, so both rows measured are in view.
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const QModelIndex first = t.model()->index(0, 0);
    const QModelIndex second = t.model()->index(1, 0);
    QCOMPARE(t.visualRect(first).height(), height);
    QCOMPARE(t.visualRect(second).top() - t.visualRect(first).top(), height);
    QStyleOptionViewItem option;
    QCOMPARE(t.treeDelegate()->sizeHint(option, first).height(), height);
}

void TestTreeView::rowLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("plain") << int(QStyle::State_None) << kRed;
    QTest::newRow("hover") << int(QStyle::State_MouseOver) << kGreen;
    QTest::newRow("selected") << int(QStyle::State_Selected) << kBlue;
    QTest::newRow("selected under the mouse") << int(QStyle::State_Selected | QStyle::State_MouseOver) << kBlue;
}

void TestTreeView::rowLooks()
{
    QFETCH(int, state);
    QFETCH(QRgb, fill);
    MrvQTreeView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    QStandardItemModel *model = makeModel(&t, 1);
    model->item(0)->setCheckable(true);
    model->item(0)->setCheckState(Qt::Checked);
    t.setModel(model);
    const QImage img = renderRow(*t.treeDelegate(), model->index(0, 0), QStyle::State(state));
    // Near the right end and close to the top, clear of the short text that starts on the left, so
    // the pixel holds the fill alone.
    QCOMPARE(MrvTest::argbText(img.pixel(95, 2)), MrvTest::argbText(fill));
    // No check mark and no text in the first pixels: the text starts at the rectangle's left.
    bool dark = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark = dark || qGray(img.pixel(x, y)) < 40;
    QVERIFY2(dark, "the row text is drawn");
    // An invalid index paints nothing.
    const QImage none = renderRow(*t.treeDelegate(), QModelIndex(), QStyle::State(state));
    QCOMPARE(MrvTest::argbText(none.pixel(50, 10)), MrvTest::argbText(kCanvas));
}

void TestTreeView::fontSlots()
{
    {
        MrvQTreeView t;
        QVERIFY(t.loadAttributes(json(R"({"style":[["tvLarge",0,8]]})")));
        // The third number of a style entry picks the slot: 8 is the selected row's font. Setting
        // it alone leaves the plain and hovered rows at size 12.
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::SelectedRow].size, 17);
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::PlainRow].size, 12);
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::HoverRow].size, 12);
    }
    {
        MrvQTreeView t;
        // Entries apply in the order listed, and 6 reaches more than the plain row. Here 8 sets
        // the selected font to 17, then 6 overwrites it with 11, and 7 and 9 afterwards give the
        // hovered and the fourth row 13 and 60. With 6 listed first, 17 would have stayed.
        QVERIFY(t.loadAttributes(json(R"({"style":[["tvLarge",0,8],["tvSmall",0,6],["tvMid",0,7],["tvHuge",0,9]]})")));
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::PlainRow].size, 11);
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::HoverRow].size, 13);
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::SelectedRow].size, 11);
        QCOMPARE(t.d()->itemFont[MrvQTreeViewImpl::FourthRow].size, 60);
    }
    {
        // Style slot 2 fills all four; 5 sets only the fourth; unknown names change nothing.
        MrvQTreeView t;
        // Slot 3 would colour the hovered row, but its name is unknown, so index 1 keeps the red
        // spread by slot 2. Slot 0 is the background; the green entry uses slot 1, which leaves
        // the background white.
        QVERIFY(t.loadAttributes(json(R"({"style":[["tvRed",0,2],["tvYellow",0,5],["nope",0,3],["tvGreen",0,1]]})")));
        QCOMPARE(t.d()->itemStyle[0].frame.fill, QColor(kRed));
        QCOMPARE(t.d()->itemStyle[1].frame.fill, QColor(kRed));
        QCOMPARE(t.d()->itemStyle[2].frame.fill, QColor(kRed));
        QCOMPARE(t.d()->itemStyle[3].frame.fill, QColor(kYellow));
        QCOMPARE(t.d()->backgroundStyle.frame.fill, QColor(Qt::white));
    }
}

void TestTreeView::backgroundBehindRows()
{
    MrvQTreeView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.setModel(makeModel(&t, 2));
    t.resize(200, 150);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const QImage img = MrvTest::grabImage(t.viewport());
    const QRect row = t.visualRect(t.model()->index(0, 0));
    QCOMPARE(MrvTest::argbText(img.pixel(row.right() - 2, row.top() + 2)), MrvTest::argbText(kRed));
    QCOMPARE(MrvTest::argbText(img.pixel(100, 120)), MrvTest::argbText(kCyan)); // below the rows

    // The corner square and draw() paint the same background record.
    QImage corner(10, 10, QImage::Format_ARGB32);
    corner.fill(kCanvas);
    t.treeCorner()->resize(10, 10);
    // Rendered by itself, so both scroll bars need not be showing. Passing only DrawChildren
    // leaves out DrawWindowBackground, so the cyan must come from the corner's own painting and
    // not from Qt's background fill.
    t.treeCorner()->render(&corner, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(MrvTest::argbText(corner.pixel(5, 5)), MrvTest::argbText(kCyan));
    QImage drawn(10, 10, QImage::Format_ARGB32);
    drawn.fill(kCanvas);
    QPainter p(&drawn);
    // The rectangle covers pixels 2 to 5 in both directions: (3, 3) is inside and gets the
    // background, (8, 8) is outside and must keep the canvas colour.
    t.d()->draw(&p, QRect(2, 2, 4, 4));
    p.end();
    QCOMPARE(MrvTest::argbText(drawn.pixel(3, 3)), MrvTest::argbText(kCyan));
    QCOMPARE(MrvTest::argbText(drawn.pixel(8, 8)), MrvTest::argbText(kCanvas));
}

void TestTreeView::rowsSpanTheWidth()
{
    // One column as wide as the viewport; a selected child row is skinned from its cell
    // to the right edge and its branch area keeps the background, not Qt's highlight.
    MrvQTreeView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    QStandardItemModel *model = makeModel(&t, 3);
    t.setModel(model);
    t.resize(300, 200);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.expand(model->index(0, 0));
    const QModelIndex child = model->index(0, 0, model->index(0, 0));
    t.setCurrentIndex(child);
    QVERIFY(t.selectionModel()->isSelected(child));
    const QImage img = MrvTest::grabImage(t.viewport());
    const int right = t.viewport()->width() - 2;
    const QRect cell = t.visualRect(child);
    QVERIFY2(cell.right() >= right, qPrintable(QStringLiteral("cell ends at %1").arg(cell.right())));
    QCOMPARE(MrvTest::argbText(img.pixel(right, cell.center().y())), MrvTest::argbText(kBlue));
    // Four pixels left of the cell lies in the child's indentation, outside the rectangle handed
    // to the delegate, so the selection colour must not reach it.
    QCOMPARE(MrvTest::argbText(img.pixel(cell.left() - 4, cell.center().y())), MrvTest::argbText(kCyan));
    const QRect plain = t.visualRect(model->index(1, 0));
    QCOMPARE(MrvTest::argbText(img.pixel(right, plain.center().y())), MrvTest::argbText(kRed));
}

void TestTreeView::headerPaintsNothing()
{
    MrvQTreeView t;
    auto *model = makeModel(&t, 2);
    model->setHorizontalHeaderLabels({QStringLiteral("HEADER")});
    t.setModel(model);
    t.resize(200, 150);
    t.setHeaderHidden(false); // as a host might
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    MrvQTreeHeader *h = t.treeHeader();
    QVERIFY(h->isVisible() && h->height() > 0);
    // Nothing but Qt's background fill: no section, no label, no lines.
    const QImage img = MrvTest::grabImage(h);
    // Comparing with the first pixel instead of a fixed colour keeps the check independent of the
    // palette. An empty image would pass unnoticed, which is why the height is verified first.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(MrvTest::argbText(img.pixel(x, y)), MrvTest::argbText(img.pixel(0, 0)));
    // A plain header with the same section does draw something there.
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(model);
    plain.resize(h->size());
    const QImage drawn = MrvTest::grabImage(&plain);
    bool differs = false;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differs = differs || drawn.pixel(x, y) != drawn.pixel(0, 0);
    QVERIFY(differs);
}

void TestTreeView::scrollBarChildren()
{
    MrvQTreeView t;
    // Without "hor" the child describes the vertical bar. Its "w" of 8 becomes the shared
    // thickness and "size" the arrow size, while the container is passed over, so its 99 must not
    // replace the 8.
    QVERIFY(t.loadAttributes(json(R"({"child":[
        {"type":"qtscrollbar","w":8,"attr":{"size":12,"thumbicon":"thumb.png"},"style":[["tvRed",0,10]]},
        {"type":"qtcontainer","w":99}
    ]})")));
    QCOMPARE(t.d()->scrollBarThickness, 8);
    QCOMPARE(t.d()->scrollBarArrowSize, 12);
    QCOMPARE(t.verticalBar()->styleSheet(), scrollBarThicknessSheet3(8, 8));
    QCOMPARE(t.horizontalBar()->styleSheet(), scrollBarThicknessSheet3(8, 8));
    QCOMPARE(t.verticalBar()->d()->thumbIcon, QStringLiteral("thumb.png"));
    QCOMPARE(t.verticalBar()->d()->thumbStyles[0].frame.fill, QColor(kRed));
    QVERIFY(t.horizontalBar()->d()->thumbIcon.isEmpty());

    // A horizontal child without "h": thickness 0, the arrow size stays.
    MrvQTreeView h;
    QVERIFY(h.loadAttributes(json(R"({"child":[{"type":"scrollbar","attr":{"hor":true}}]})")));
    QCOMPARE(h.d()->scrollBarThickness, 0);
    QCOMPARE(h.d()->scrollBarArrowSize, 23);
    QCOMPARE(h.verticalBar()->styleSheet(), scrollBarThicknessSheet3(0, 0));
}

void TestTreeView::ownSheetSparesTheScrollBars()
{
    // The tree's transparent sheet reaches its bars; they must still lay out their
    // arrows and thumb as a bar without it does.
    MrvQTreeView t;
    t.setModel(makeModel(&t, 200));
    t.resize(150, 200);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    MrvQScrollBar *bar = t.verticalBar();
    QVERIFY(bar->isVisible());
    MrvQScrollBar alone(Qt::Vertical);
    // Range, page step and size decide where the thumb lies and how long it is, so they are copied
    // from the tree's bar. The value needs no copy: neither bar was moved, so both are at 0.
    alone.setRange(bar->minimum(), bar->maximum());
    alone.setPageStep(bar->pageStep());
    alone.resize(bar->size());
    for (QStyle::SubControl part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                    QStyle::SC_ScrollBarSlider}) {
        QCOMPARE(bar->partRect(part), alone.partRect(part));
    }
}

void TestTreeView::expandOnDoubleClick()
{

    MrvQTreeView t;
    t.setModel(makeModel(&t, 3));
    t.resize(200, 200);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const QModelIndex row = t.model()->index(1, 0);
    QVERIFY(!t.isExpanded(row));
    // The point is taken once and still fits for the second double-click: expanding row 1 adds its
    // child below it, so row 1 itself does not move.
    const QPoint at = t.visualRect(row).center();
    auto doubleClick = [&] {
        const QPoint global = t.viewport()->mapToGlobal(at);
        // Qt delivers a double-click as press, release, double-click in place of the second press,
        // and release; the sequence is sent in full so the view sees what a real mouse gives.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
            MrvTest::sendMouse(t.viewport(), type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton);
        }
    };
    doubleClick();
    // The row must toggle exactly once per double-click: had two of the four events each toggled
    // it, it would be back where it started.
    QVERIFY(t.isExpanded(row));
    doubleClick();
    QVERIFY(!t.isExpanded(row));
    QCOMPARE(t.d()->state(), int(Normal)); // the tree keeps no visual state
}

void TestTreeView::wrongTypesKeepDefaults()
{
    // The first four give itemHeight as a string, as 2 to the power 32, which is too big for a
    // 32-bit integer, as an array and as an object. Then whole sections have the wrong type, a
    // list mixes bad entries of several kinds, and the last two are not objects at all.
    const char *const elements[] = {
        R"({"attr":{"itemHeight":"32"}})",
        R"({"attr":{"itemHeight":4294967296}})",
        R"({"attr":{"itemHeight":[32]}})",
        R"({"attr":{"itemHeight":{"v":1}}})",
        R"({"attr":[1], "style":{"x":1}, "child":{"type":"scrollbar"}})",
        R"({"style":[["tvRed",0,"2"],[1,0,2],"tvRed",[]], "child":[1,"scrollbar",{"type":7},{"type":"scrollbar","w":"8","attr":[]}]})",
        R"([1, 2])",
        R"("tree")",
    };
    for (const char *text : elements) {
        MrvQTreeView t;
        // json() and both load steps run inside the try, so an exception thrown while reading a
        // value becomes a failure that names the element's text.
        try {
            QVERIFY(t.loadAttributes(json(text)));
            t.finishLoad();
        } catch (...) {
            QFAIL(text);
        }
        QCOMPARE(t.d()->itemHeight, 0);
        QCOMPARE(t.d()->scrollBarArrowSize, 23);
        for (const StyleRecord &s : t.d()->itemStyle)
            QCOMPARE(s.frame.fill, QColor(Qt::white));
    }
}

// Runs only in the copy started by designPreviewSampleInTool.
void TestTreeView::designPreviewSample()
{
    if (!pathNamesDesignTool(QCoreApplication::applicationFilePath()))
        QSKIP("runs from a copy under a design-tool directory");
    // Detection comes before the tree is made and loaded, so the preview mode is already on when
    // finishLoad() decides about the sample.
    detectDesignPreview(executablePath());
    QVERIFY(isDesignPreview());

    MrvQTreeView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.finishLoad();
    QAbstractItemModel *model = t.model();
    QVERIFY(model);
    QCOMPARE(model->parent(), &t);
    QCOMPARE(model->rowCount(), 100);
    // columnCount() without an index counts the top level, which has one column, while each child
    // row has a second cell. The view takes its columns from the top level, so the header count
    // below is 1 as well.
    QCOMPARE(model->columnCount(), 1);
    for (int i = 0; i < 100; ++i) {
        const QModelIndex top = model->index(i, 0);
        QCOMPARE(top.data().toString(), QStringLiteral("item1"));
        QVERIFY(top.flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(model->rowCount(top), 1);
        QCOMPARE(model->index(0, 0, top).data().toString(), QStringLiteral("item2"));
        QCOMPARE(model->index(0, 1, top).data().toString(), QStringLiteral("item3"));
    }
    // Shown: "item2" appears when a row is expanded; "item3" sits in a column the tree hides.
    t.resize(200, 200);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const QModelIndex top = model->index(0, 0);
    t.expand(top);
    QCOMPARE(t.indexAt(t.visualRect(model->index(0, 0, top)).center()).data().toString(), QStringLiteral("item2"));
    QCOMPARE(t.header()->count(), 1);
}

void TestTreeView::designPreviewSampleInTool()
{
    QString output;
    QVERIFY2(MrvTest::runFromDesignTool(this, "designPreviewSample", output), qPrintable(output));
}

// The test class is declared in this .cpp file, so moc's output has to be included after it;
// without it the link lacks the class's meta-object, through which Qt Test finds the slots.
QTEST_MAIN(TestTreeView)
#include "tst_treeview.moc"
