// The application proxy style (slider handles, QCommonStyle rectangles for skinned
// and unskinned controls) and the "scrollbar" child reader (icons, style slots and
// the style sheets of each host variant).
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollbarreader.h"
#include "core/scrollbarstyle.h"
#include "skin/skinstore.h"
#include "controls/lineedit.h"
#include "views/list.h"
#include "views/listview.h"
#include "views/scrollview.h"
#include "views/tableview.h"
#include "views/treeview.h"

#include "testutil.h"
#include <QApplication>
#include <QCommonStyle>
#include <QStyleOptionSlider>
#include <QtTest>
#include <QPointer>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// These are 0xAARRGGBB values, so 0xffff0000 is the same colour as the "ffff0000" text in
// kStyleJson. kWhite stands in no definition: it is the fill of a record that no style entry has
// reached.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kWhite = 0xffffffff;

// Style entries in the tests refer to these records by name, so a rename here has to be carried
// into the JSON of styleSlots and iconsAndChoiceOfBar. "nosuch" must stay undefined, because
// styleSlots relies on that lookup finding nothing.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"red","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"green","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"blue","drawImg":false,"clr":"ff0000ff"}
]})";

// Access to the protected style options.
struct SkinnedSlider : MrvQSlider {
    using MrvQSlider::initStyleOption;
};
// The constructors are inherited too, since the tests choose an orientation. As this is a QSlider
// but not an MrvQSlider, it exercises the branch of the style meant for a host's own sliders.
struct PlainSlider : QSlider {
    using QSlider::QSlider;
    using QSlider::initStyleOption;
};
struct PlainScrollBar : QScrollBar {
    using QScrollBar::QScrollBar;
    using QScrollBar::initStyleOption;
};

// Reduces the record's QColor to a QRgb, so that comparisons work on plain numbers and do not
// depend on how the QColor was built.
QRgb fill(const StyleRecord &r)
{
    return r.frame.fill.rgba();
}

} // namespace

// QTest::addColumn and QFETCH store the host rules in a QVariant, which needs this declaration. It
// has to stand at global scope and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(MrvQtLib::ScrollBarRules)

class TestScrollBarStyle : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots. A slot with the suffix _data runs before its
    // namesake, which is then called once for each row.
    void initTestCase();

    void skinnedHandle_data();
    void skinnedHandle();
    void plainSliderHandle_data();
    void plainSliderHandle();
    void plainSliderIsDrawn();
    void plainScrollBarRects();
    void otherAnswersDeferred();

    void sheets_data();
    void sheets();
    void sizeSheetTexts();
    void tableAndTreeNumbers();
    void styleSlots();
    void iconsAndChoiceOfBar();
    void whichChildrenCount();
    void wrongJsonTypes();
    // Slots run in the order of declaration. This one replaces the application style, so it stays
    // behind the tests that count on the style installed by initTestCase.
    void instanceSurvivesHostStyleChange();
};

// Sets up the two pieces of global state the rest needs: the application style, which widgets
// without a style of their own return from style(), and the named style records.
void TestScrollBarStyle::initTestCase()
{
    QApplication::setStyle(CScrollBarStyle::instance());
    QCOMPARE(QApplication::style(), static_cast<QStyle *>(CScrollBarStyle::instance()));
    // The parser is handed the array itself, not the object around it. The dereference needs the
    // "style" member to exist, which the fixed text of kStyleJson ensures.
    parseStyleDefinitions(*jsonMember(json(kStyleJson), "style"));
}

// ---------------------------------------------------------------------------
// Proxy style

void TestScrollBarStyle::skinnedHandle_data()
{
    // "length" is the handle's extent along the groove: thumbW for a horizontal slider, thumbH for
    // a vertical one. "handle" is the whole rectangle in widget coordinates.
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("length");
    QTest::addColumn<QRect>("handle");
    // Across the groove the handle is centred: (30 - 12) / 2 = 9. Without "val" it sits at the low
    // end, x = 0.
    QTest::newRow("horizontal 20x12 in 100x30") << QByteArray(R"({"thumbW":20,"thumbH":12})") << QSize(100, 30) << 20
                                                << QRect(0, 9, 20, 12);
    // At the maximum the handle's right edge meets the widget's edge, so x = 100 - 20 = 80.
    QTest::newRow("horizontal at the end") << QByteArray(R"({"thumbW":20,"thumbH":12,"val":100})") << QSize(100, 30)
                                           << 20 << QRect(80, 9, 20, 12);
    // A vertical slider has its low end at the bottom: y = 200 - 10 = 190. Across the groove it is
    // centred, x = (50 - 30) / 2 = 10.
    QTest::newRow("vertical 30x10 in 50x200") << QByteArray(R"({"isHor":false,"thumbW":30,"thumbH":10})")
                                              << QSize(50, 200) << 10 << QRect(10, 190, 30, 10);
}

// Asks for the handle in three ways, through the length metric, through the sub-control rectangle
// and through the slider's own thumbRect(). They have to agree, or the handle the style reports
// would differ from the one the slider works with.
void TestScrollBarStyle::skinnedHandle()
{
    QFETCH(QByteArray, attr);
    QFETCH(QSize, size);
    QFETCH(int, length);
    QFETCH(QRect, handle);
    SkinnedSlider s;
    s.d()->load(json("{\"attr\":" + attr + "}"));
    s.resize(size);
    QStyleOptionSlider opt;
    // The option is a snapshot of geometry, range and position, so it is filled after load() and
    // resize(). Taken earlier, it would describe the slider's old size and value.
    s.initStyleOption(&opt);
    // The widget goes along with the option because the style can recognise an MrvQSlider only by
    // the widget; without it the base style's length comes back.
    QCOMPARE(s.style()->pixelMetric(QStyle::PM_SliderLength, &opt, &s), length);
    QCOMPARE(s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s), handle);
    QCOMPARE(s.thumbRect(), handle);
}

void TestScrollBarStyle::plainSliderHandle_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("value");
    // The default QSlider range is 0 to 99, so both values lie off the middle and a reversed
    // direction would move the handle visibly.
    QTest::newRow("horizontal") << int(Qt::Horizontal) << 30;
    QTest::newRow("vertical") << int(Qt::Vertical) << 70;
}

// Compares the handle with QCommonStyle along the groove only. Across the groove it asks just for
// a non-empty rectangle inside the widget, which leaves the style free to choose the thickness
// there.
void TestScrollBarStyle::plainSliderHandle()
{
    QFETCH(int, orientation);
    QFETCH(int, value);
    const bool horizontal = orientation == Qt::Horizontal;
    PlainSlider s(static_cast<Qt::Orientation>(orientation));
    s.setValue(value);
    // The length is fixed at 200, while the thickness comes from the size hint, so the check
    // across the groove runs at the slider's natural thickness.
    s.resize(horizontal ? QSize(200, s.sizeHint().height()) : QSize(s.sizeHint().width(), 200));
    QStyleOptionSlider opt;
    s.initStyleOption(&opt);
    QStyle *style = s.style();
    auto *proxy = CScrollBarStyle::instance();

    // The slider-length metric is the platform style's for a host's own slider.
    const int len = style->pixelMetric(QStyle::PM_SliderLength, &opt, &s);
    // Calling baseStyle() directly goes round the proxy's override and gives the reference value.
    // Both calls get the same option and widget, since a platform style may use either.
    QCOMPARE(len, proxy->baseStyle()->pixelMetric(QStyle::PM_SliderLength, &opt, &s));

    // Along the groove: QCommonStyle's rectangle.
    const QRect handle = style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s);
    // The qualified call skips virtual dispatch, so QCommonStyle's own code runs on the proxy
    // object and not the override under test.
    const QRect common = proxy->QCommonStyle::subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s);
    // The handle's travel is the widget's length less the handle's. If the length metric were 11,
    // span would be 189 and value 30 would land at 57.
    const int span = (horizontal ? s.width() : s.height()) - len;
    // upsideDown is set for a normal vertical slider, which measures the value from the maximum.
    // With the same span of 189, value 70 counts as 99 - 70 = 29 steps and lands at 55 from the
    // top.
    const int pos = QStyle::sliderPositionFromValue(s.minimum(), s.maximum(), value, span, opt.upsideDown);
    if (horizontal) {
        QCOMPARE(handle.left(), common.left());
        QCOMPARE(handle.width(), common.width());
        QCOMPARE(handle.left(), pos);
        QCOMPARE(handle.width(), len);
    } else {
        QCOMPARE(handle.top(), common.top());
        QCOMPARE(handle.height(), common.height());
        QCOMPARE(handle.top(), pos);
        QCOMPARE(handle.height(), len);
    }
    // Across it the handle and groove keep a real thickness inside the widget.
    QVERIFY2(!handle.isEmpty(), qPrintable(QStringLiteral("handle %1x%2").arg(handle.width()).arg(handle.height())));
    // contains() holds only when the whole rectangle fits, so a handle that sticks out by one
    // pixel fails here.
    QVERIFY(s.rect().contains(handle));
    const QRect groove = style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, &s);
    QVERIFY(!groove.isEmpty());
    QVERIFY(s.rect().contains(groove));
}

// Complements the rectangle checks: a handle can have a valid rectangle and still not be painted,
// so this test looks at a rendered pixel.
void TestScrollBarStyle::plainSliderIsDrawn()
{
    PlainSlider s(Qt::Horizontal);
    s.setValue(50);
    s.resize(200, s.sizeHint().height());
    QStyleOptionSlider opt;
    s.initStyleOption(&opt);
    const QRect handle = s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s);
    QImage img(s.size(), QImage::Format_ARGB32);
    // Any opaque colour the style does not use for the handle will do as a marker. The final check
    // only asks whether the marker has gone.
    img.fill(0xff123456);
    // Leaving out DrawWindowBackground matters: with it the widget's background would cover the
    // marker, and the check would pass even if no handle were drawn.
    s.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // Something of the handle is painted at its centre.
    QVERIFY(img.pixel(handle.center()) != 0xff123456);
}

void TestScrollBarStyle::plainScrollBarRects()
{
    PlainScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    // The page step sizes the scroll bar's slider in relation to the range, so the slider
    // rectangle compared below is shorter than the groove.
    bar.setPageStep(20);
    bar.resize(16, 200);
    QStyleOptionSlider opt;
    bar.initStyleOption(&opt);
    auto *proxy = CScrollBarStyle::instance();
    // Each part is requested through the installed style and again through QCommonStyle's own
    // code. An override that changed the parts of a host's plain scroll bar would show up as a
    // difference.
    for (QStyle::SubControl sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider,
                                  QStyle::SC_ScrollBarGroove, QStyle::SC_ScrollBarAddPage}) {
        const QRect r = bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, &bar);
        QCOMPARE(r, proxy->QCommonStyle::subControlRect(QStyle::CC_ScrollBar, &opt, sc, &bar));
    }
    // The loop only proves that two answers match. These two checks fix absolute positions as
    // well: the sub-line button starts at row 0, and the add-line button ends at row 199, since
    // QRect::bottom() is top + height - 1.
    QCOMPARE(bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, &bar).top(), 0);
    QCOMPARE(bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, &bar).bottom(), 199);
}

// Shows where unhandled questions go: sub-element rectangles match QCommonStyle's, while the
// metrics match those of the base style.
void TestScrollBarStyle::otherAnswersDeferred()
{
    auto *proxy = CScrollBarStyle::instance();
    QStyleOption opt;
    opt.rect = QRect(0, 0, 100, 20);
    QCOMPARE(proxy->subElementRect(QStyle::SE_ProgressBarContents, &opt, nullptr),
             proxy->QCommonStyle::subElementRect(QStyle::SE_ProgressBarContents, &opt, nullptr));
    // No option and no widget are passed, so the override has to cope with null for both before it
    // forwards the question.
    QCOMPARE(proxy->pixelMetric(QStyle::PM_ScrollBarExtent), proxy->baseStyle()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The slider-length answer for an MrvQSlider needs the widget.
    QCOMPARE(proxy->pixelMetric(QStyle::PM_SliderLength), proxy->baseStyle()->pixelMetric(QStyle::PM_SliderLength));
}

// ---------------------------------------------------------------------------
// "scrollbar" children: style sheets

void TestScrollBarStyle::sheets_data()
{
    QTest::addColumn<ScrollBarRules>("host");
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QString>("horSheet");
    QTest::addColumn<QString>("verSheet");

    // The reader's text is compared character by character, so spaces and missing units count. The
    // thickness has no "px" here, unlike the arrow sizes below.
    const QString sheet1w8 = QStringLiteral("QScrollBar::vertical{ width:8; } QScrollBar::horizontal{ height:8; }");
    // a is the vertical bar's width, b the horizontal bar's height and c the arrow size.
    // QString::arg replaces every occurrence of the lowest marker, so the third call fills all
    // four %3 places.
    const auto sheet2 = [](int a, int b, int c) {
        return QStringLiteral("QScrollBar::vertical{ width:%1; } QScrollBar::horizontal{ height:%2; } "
                              "QScrollBar::add-line:vertical{ width:%3px;width:%3px; subcontrol-origin: margin;} "
                              "QScrollBar::sub-line:vertical{ width:%3px;width:%3px;subcontrol-origin: margin; }")
            .arg(a)
            .arg(b)
            .arg(c);
    };
    // The arrow sheet of a horizontal child. It appears as an end result only for the list view,
    // where no thickness sheet follows a horizontal child.
    const QString horSize12 = QStringLiteral(
        "QScrollBar::add-line{ width:12px;width:12px; }QScrollBar::sub-line{ width:12px;width:12px; }");

    // One vertical child sets the sheet of both bars, and its "w" of 8 serves as the vertical
    // width and the horizontal height alike.
    QTest::newRow("list view, vertical w 8") << kListViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":8}])")
                                             << sheet1w8 << sheet1w8;
    // "h" of 30 leaves no trace here, and the vertical bar keeps its empty sheet.
    QTest::newRow("list view, horizontal size 12")
        << kListViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","h":30,"attr":{"hor":true,"size":12}}])")
        << horSize12 << QString();
    // The arrow size of 12 is gone from the result, because the thickness sheet replaces the whole
    // sheet of the bar and does not add to it.
    QTest::newRow("list view, vertical size 12 then thickness")
        << kListViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":8,"attr":{"size":12}}])") << sheet1w8
        << sheet1w8;
    // A missing "w" counts as 0 and still writes a thickness sheet.
    QTest::newRow("list view, vertical size 12 without w")
        << kListViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","attr":{"size":12}}])")
        << QStringLiteral("QScrollBar::vertical{ width:0; } QScrollBar::horizontal{ height:0; }")
        << QStringLiteral("QScrollBar::vertical{ width:0; } QScrollBar::horizontal{ height:0; }");
    QTest::newRow("scroll view, no w") << kScrollViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar"}])")
                                       << sheet2(0, 0, 0) << sheet2(0, 0, 0);
    // A horizontal child takes its thickness from "h". Neither "w" of 99 nor "size" of 12 reaches
    // the sheet, and the arrows get the thickness of 7 too.
    QTest::newRow("scroll view, horizontal h 7 size 12")
        << kScrollViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","h":7,"w":99,"attr":{"hor":true,"size":12}}])")
        << sheet2(7, 7, 7) << sheet2(7, 7, 7);
    QTest::newRow("text edit, size ignored")
        << kTextEditScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":6,"attr":{"size":10}}])")
        << sheet2(6, 6, 6) << sheet2(6, 6, 6);
    QTest::newRow("list") << kListScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":9}])") << sheet2(9, 9, 9)
                          << sheet2(9, 9, 9);
    // Table views keep arrow size and thickness apart: 10 comes from "size" and 6 from "w".
    QTest::newRow("table, size 10 w 6")
        << kTableViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":6,"attr":{"size":10}}])")
        << sheet2(6, 6, 10) << sheet2(6, 6, 10);
    // Without "size" the arrows use the 23 that a new ScrollBarNumbers starts with.
    QTest::newRow("table, w 6 without size")
        << kTableViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":6}])") << sheet2(6, 6, 23)
        << sheet2(6, 6, 23);
    // The tree's sheet has no arrow rules, so "size" does not show. It differs from the list
    // view's sheet by the space at its end, which the exact comparison needs.
    QTest::newRow("tree, size 10 w 6")
        << kTreeViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":6,"attr":{"size":10}}])")
        << QStringLiteral("QScrollBar::vertical{ width:6; } QScrollBar::horizontal{ height:6; } ")
        << QStringLiteral("QScrollBar::vertical{ width:6; } QScrollBar::horizontal{ height:6; } ");
    // The last child decides the sheets of both bars.
    QTest::newRow("scroll view, two children")
        << kScrollViewScrollBarRules
        << QByteArray(R"([{"type":"qtscrollbar","w":4},{"type":"qtscrollbar","h":5,"attr":{"hor":true}}])")
        << sheet2(5, 5, 5) << sheet2(5, 5, 5);
    // The first child puts an arrow sheet on the horizontal bar. The second child's thickness of 3
    // then replaces it on both bars.
    QTest::newRow("list view, two children") << kListViewScrollBarRules
                                                 << QByteArray(R"([{"type":"qtscrollbar","attr":{"hor":true,"size":12}},
                                                                   {"type":"qtscrollbar","attr":{"size":12},"w":3}])")
                                                 << QStringLiteral("QScrollBar::vertical{ width:3; } QScrollBar::horizontal{ height:3; }")
                                                 << QStringLiteral("QScrollBar::vertical{ width:3; } QScrollBar::horizontal{ height:3; }");
    QTest::newRow("scroll view, vertical size only, sheet follows")
        << kScrollViewScrollBarRules << QByteArray(R"([{"type":"qtscrollbar","w":2,"attr":{"size":12}}])")
        << sheet2(2, 2, 2) << sheet2(2, 2, 2);
}

// Bars and numbers are new for each row, so a sheet or an arrow size left by one row cannot reach
// the next.
void TestScrollBarStyle::sheets()
{
    QFETCH(ScrollBarRules, host);
    QFETCH(QByteArray, children);
    QFETCH(QString, horSheet);
    QFETCH(QString, verSheet);
    MrvQScrollBar h(Qt::Horizontal);
    MrvQScrollBar v(Qt::Vertical);
    ScrollBarNumbers numbers;
    readScrollBarChildren(json("{\"child\":" + children + "}"), &h, &v, host, &numbers);
    QCOMPARE(h.styleSheet(), horSheet);
    QCOMPARE(v.styleSheet(), verSheet);
}

void TestScrollBarStyle::sizeSheetTexts()
{
    // A vertical size sheet never survives a reader call (a thickness sheet follows it).
    QCOMPARE(scrollBarSizeSheet(Qt::Vertical, 12),
             QStringLiteral("QScrollBar::add-line:vertical{ height:12px;width:12px; }"
                            "QScrollBar::sub-line:vertical{ height:12px;width:12px; }"));
    // The horizontal form has no orientation in its selectors and gives the width twice, while the
    // vertical form gives a height and a width.
    QCOMPARE(scrollBarSizeSheet(Qt::Horizontal, 7),
             QStringLiteral("QScrollBar::add-line{ width:7px;width:7px; }QScrollBar::sub-line{ width:7px;width:7px; }"));
}

// Follows the ScrollBarNumbers object through several loads. It belongs to the caller, so what one
// call writes into it is the starting point of the next call that gets the same object.
void TestScrollBarStyle::tableAndTreeNumbers()
{
    MrvQScrollBar h(Qt::Horizontal);
    MrvQScrollBar v(Qt::Vertical);
    ScrollBarNumbers table;
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","w":6,"attr":{"size":10}}]})"), &h, &v,
                          kTableViewScrollBarRules, &table);
    QCOMPARE(table.arrowSize, 10);
    QCOMPARE(table.thickness, 6);
    // A later load keeps the remembered arrow size.
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","h":4,"attr":{"hor":true}}]})"), &h, &v,
                          kTableViewScrollBarRules, &table);
    QCOMPARE(table.arrowSize, 10);
    // The thickness, unlike the arrow size, is replaced by each of these loads: 6 from "w" first,
    // then 4 from the horizontal child's "h".
    QCOMPARE(table.thickness, 4);
    // The second child was horizontal and had no "size", yet the vertical bar's sheet still
    // carries the remembered 10.
    QVERIFY(v.styleSheet().contains(QStringLiteral("width:10px;width:10px;")));

    ScrollBarNumbers tree;
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","w":6,"attr":{"size":10}}]})"), &h, &v,
                          kTreeViewScrollBarRules, &tree);
    // The tree records the arrow size even though its sheet has no place for it.
    QCOMPARE(tree.arrowSize, 10);
    QCOMPARE(tree.thickness, 6);

    // Other hosts leave the numbers alone; a null pointer is fine.
    ScrollBarNumbers list;
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","w":6,"attr":{"size":10}}]})"), &h, &v,
                          kListScrollBarRules, &list);
    // 23 is the initial value of both numbers, so finding it here shows that the list rules wrote
    // neither the 10 nor the 6.
    QCOMPARE(list.arrowSize, 23);
    QCOMPARE(list.thickness, 23);
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","w":6,"attr":{"size":10}}]})"), &h, &v,
                          kTableViewScrollBarRules);
    // Without a numbers object the call must still finish and give both bars the same sheet; the
    // text itself is checked in sheets().
    QCOMPARE(v.styleSheet(), h.styleSheet());
}

// ---------------------------------------------------------------------------
// "scrollbar" children: records and icons

void TestScrollBarStyle::styleSlots()
{
    // In these entries the first item names the record and the third is the slot. They apply in
    // order: slot 10 fills the whole thumb group with green, then 11 and 12 change Hover and
    // Pressed.
    MrvQScrollBar h(Qt::Horizontal);
    MrvQScrollBar v(Qt::Vertical);
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","style":[
        ["blue",0,0],["red",0,1],["green",0,2],["red",0,4],
        ["red",0,6],["green",0,9],
        ["green",0,10],["blue",0,11],["red",0,12],["nosuch",0,13],
        ["red",0,14],["red",0,-1]]}]})"),
                          &h, &v, kListViewScrollBarRules);
    const MrvQScrollBarImpl *d = v.d();
    // The background stays blue, so neither slot 14 nor slot -1, both red, has spilled over into
    // slot 0's record.
    QCOMPARE(fill(d->background), kBlue);
    // Slot 2 then slot 4: the slot-2 record everywhere except Pressed.
    QCOMPARE(fill(d->upStyles[Normal]), kGreen);
    QCOMPARE(fill(d->upStyles[Hover]), kGreen);
    QCOMPARE(fill(d->upStyles[Pressed]), kRed);
    QCOMPARE(fill(d->upStyles[Disabled]), kGreen);
    QCOMPARE(fill(d->downStyles[Normal]), kRed);
    QCOMPARE(fill(d->downStyles[Pressed]), kRed);
    // Slot 6 gave the down group its red; slot 9 then changed Disabled alone to green.
    QCOMPARE(fill(d->downStyles[Disabled]), kGreen);
    QCOMPARE(fill(d->thumbStyles[Normal]), kGreen);
    QCOMPARE(fill(d->thumbStyles[Hover]), kBlue);
    QCOMPARE(fill(d->thumbStyles[Pressed]), kRed);
    // "nosuch" matches no record, so Disabled keeps the green it received from slot 10.
    QCOMPARE(fill(d->thumbStyles[Disabled]), kGreen);
    // The horizontal bar was not chosen.
    QCOMPARE(fill(h.d()->background), kWhite);
    QCOMPARE(fill(h.d()->thumbStyles[Normal]), kWhite);

    // "empty" gives a record that paints nothing.
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","style":[["empty",0,0]]}]})"), &h, &v,
                          kListViewScrollBarRules);
    // This is a second load into the same bar, so "empty" has to replace the blue from before; an
    // ignored entry would leave the record valid.
    QVERIFY(!v.d()->background.valid);
}

// "hor" decides which bar gets a child's icons and style entries. This is narrower than the
// sheets, which a single child can set on both bars.
void TestScrollBarStyle::iconsAndChoiceOfBar()
{
    MrvQScrollBar h(Qt::Horizontal);
    MrvQScrollBar v(Qt::Vertical);
    readScrollBarChildren(json(R"({"child":[
        {"type":"qtscrollbar","attr":{"hor":true,"upicon":"left.png","downicon":"right.png","thumbicon":"grip.png"},
         "style":[["red",0,0]]},
        {"type":"qtscrollbar","attr":{"upicon":"up.png"}}]})"),
                          &h, &v, kScrollViewScrollBarRules);
    QCOMPARE(h.d()->upIcon, QStringLiteral("left.png"));
    QCOMPARE(h.d()->downIcon, QStringLiteral("right.png"));
    QCOMPARE(h.d()->thumbIcon, QStringLiteral("grip.png"));
    // Red on this bar and white on the vertical one show that the first child's style entry stayed
    // with its own bar.
    QCOMPARE(fill(h.d()->background), kRed);
    QCOMPARE(v.d()->upIcon, QStringLiteral("up.png"));
    QCOMPARE(v.d()->downIcon, QString()); // absent keys change nothing
    QCOMPARE(fill(v.d()->background), kWhite);

    // A null bar is skipped; the other still gets its sheet.
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","w":3,"attr":{"upicon":"x.png"}}]})"), &h, nullptr,
                          kListScrollBarRules);
    // Only the start is compared, as the arrow rules follow the thickness in a list's sheet. The
    // child was vertical, so its icon had no bar to go to.
    QVERIFY(h.styleSheet().startsWith(QStringLiteral("QScrollBar::vertical{ width:3; }")));
}

void TestScrollBarStyle::whichChildrenCount()
{
    MrvQScrollBar h(Qt::Horizontal);
    MrvQScrollBar v(Qt::Vertical);
    // Any type containing "scrollbar" marks the child; others, and non-objects, are skipped.
    readScrollBarChildren(json(R"({"child":[
        {"type":"qtbutton","w":1,"attr":{"upicon":"no.png"}},
        5, "qtscrollbar", [1],
        {"w":2},
        {"type":"Scrollbar","w":3},
        {"type":"myscrollbar2","w":4,"attr":{"upicon":"yes.png"}}]})"),
                          &h, &v, kListScrollBarRules);
    QCOMPARE(v.d()->upIcon, QStringLiteral("yes.png"));
    // Thickness 4 belongs to the last child alone; the entries before it carry 1, 2 and 3.
    QVERIFY(v.styleSheet().startsWith(QStringLiteral("QScrollBar::vertical{ width:4; }")));

    // "child" must be an array, and the key must be exactly "child". Neither call finds any
    // children, so one check after both is enough: the sheet was never set.
    MrvQScrollBar h2(Qt::Horizontal);
    readScrollBarChildren(json(R"({"child":{"type":"qtscrollbar","w":4}})"), &h2, nullptr, kListScrollBarRules);
    readScrollBarChildren(json(R"({"children":[{"type":"qtscrollbar","w":4}]})"), &h2, nullptr, kListScrollBarRules);
    QCOMPARE(h2.styleSheet(), QString());
}

// Unusable values must neither throw nor stop the load. Depending on the field they count as
// absent, as zero or as the previous value.
void TestScrollBarStyle::wrongJsonTypes()
{
    MrvQScrollBar h(Qt::Horizontal);
    MrvQScrollBar v(Qt::Vertical);
    ScrollBarNumbers numbers;
    readScrollBarChildren(json(R"({"child":[{"type":"qtscrollbar","w":"8","h":[],
        "attr":{"hor":"yes","size":"12","upicon":3,"downicon":{},"thumbicon":[]},
        "style":{"a":1}}]})"),
                          &h, &v, kTableViewScrollBarRules, &numbers);
    // "hor" unreadable: the vertical bar; "size" unreadable: kept; "w" unreadable: 0.
    QCOMPARE(numbers.arrowSize, 23);
    // The number started at 23, so 0 proves that the unreadable "w" was written as zero and not
    // skipped like "size".
    QCOMPARE(numbers.thickness, 0);
    QCOMPARE(v.d()->upIcon, QString());
    readScrollBarChildren(json(R"({"child":[{"type":5},{"type":"qtscrollbar","attr":[1],"style":[[1,2,3],"x",[]],
        "w":1e30}]})"),
                          &h, &v, kTreeViewScrollBarRules, &numbers);
    // 1e30 does not fit an int and counts as 0, like text. The child with type 5 and the malformed
    // style entries before it must not end the load.
    QCOMPARE(numbers.thickness, 0);
    // The next three calls have nothing to compare. They pass by returning, for a root that is an
    // array, a string or null, the last with null bars as well.
    readScrollBarChildren(json(R"([1,2])"), &h, &v, kListViewScrollBarRules);
    readScrollBarChildren(json(R"("text")"), &h, &v, kListViewScrollBarRules);
    readScrollBarChildren(Json::Value(), nullptr, nullptr, kListViewScrollBarRules);
}

// A host that installs its own style makes Qt delete ours; the next use must
// get a live style, not a dangling pointer.
void TestScrollBarStyle::instanceSurvivesHostStyleChange()
{
    // QPointer turns null when its object is destroyed, so the deletion can be observed without
    // touching freed memory.
    QPointer<CScrollBarStyle> first = CScrollBarStyle::instance();
    QApplication::setStyle(first.data());
    // QApplication owns the style it was given and deletes it when another one is set, so first is
    // dead after this call.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QVERIFY2(first.isNull(), "Qt deletes the replaced application style");
    CScrollBarStyle *second = CScrollBarStyle::instance();
    QVERIFY(second);
    // Also puts the library's style back, so the application is left as initTestCase set it up.
    QApplication::setStyle(second);
    QCOMPARE(QApplication::style(), static_cast<QStyle *>(second));
    QSlider plain(Qt::Horizontal);
    plain.resize(100, 30);
    // Grabbing paints a real widget through the new style, which exercises the style beyond a
    // pointer comparison.
    QVERIFY(!plain.grab().isNull());
}

// Creates the QApplication that the style and widgets need and runs the slots. The moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestScrollBarStyle)
#include "tst_scrollbarstyle.moc"
