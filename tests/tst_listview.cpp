// The template list: construction, the first container as the hidden item template
// and the collection walk, row sizes in list and icon mode, row looks, stamping the
// template per row, presses reported as pressCtrl (later controls win, the root never),
// hit areas only for rows painted since the last resize, hovering, the I-beam over
// selectable label-ex controls, long lists, "scrollbar" children and wrong JSON types.
#include "api/controlfactory.h"
#include "controls/container.h"
#include "controls/label.h"
#include "controls/pushbutton.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"
#include "testutil.h"
#include "views/listview.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// Opaque colours in 0xAARRGGBB order. kCanvas is not among the skin's styles, so a pixel that
// still holds it after painting proves nothing was drawn there.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kCyan = 0xff00ffff;
constexpr QRgb kMagenta = 0xffff00ff;
constexpr QRgb kGrey = 0xff808080;

// The looks that the pages refer to by name in their "style" triples. The clr values equal the
// constants above, so a sampled pixel tells which look was used. The table has to be loaded before
// a view reads its attributes, because a name it doesn't hold leaves the look unchanged.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"lvRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"lvGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"lvBlue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"lvYellow","drawImg":false,"clr":"ffffff00"},
    {"type":1,"name":"lvCyan","drawImg":false,"clr":"ff00ffff"},
    {"type":1,"name":"lvMagenta","drawImg":false,"clr":"ffff00ff"},
    {"type":1,"name":"lvGrey","drawImg":false,"clr":"ff808080"}
]})";

// A 220 x 300 list view with 40-pixel rows and no spacing: magenta background, grey
// plain rows, yellow hovered rows, blue selected rows. Its children: a label, the
// template (a label and a red button that turns green under the mouse) and a second
// container.
const char kPage[] = R"({"w":400,"h":400,"elements":[
  {"type":"templateList","name":"lv","x":0,"y":0,"w":220,"h":300,
   "style":[["lvMagenta",0,0],["lvGrey",0,2],["lvYellow",0,3],["lvBlue",0,4]],
   "attr":{"itemHeight":40,"spacing":0},
   "child":[
    {"type":"qtlabel","name":"stray","x":0,"y":0,"w":10,"h":10},
    {"type":"qtcontainer","name":"row","x":0,"y":0,"w":10,"h":10,"child":[
      {"type":"qtlabel","name":"title","x":5,"y":5,"w":80,"h":20,"attr":{"text":"Name"}},
      {"type":"qtbutton","name":"btn","layout":{"type":0,"hor":2,"x":10,"y":5},"w":60,"h":30,
       "style":[["lvRed",0,0],["lvGreen",0,1]],"attr":{"text":""}}
    ]},
    {"type":"qtcontainer","name":"other","x":0,"y":0,"w":10,"h":10}
  ]}
]})";

// Two overlapping buttons: "a" over x 10..69, "b" over x 40..99 of the row.
const char kOverlapPage[] = R"({"w":300,"h":300,"elements":[
  {"type":"qtlistview","name":"lv","x":0,"y":0,"w":200,"h":200,"attr":{"itemHeight":30,"spacing":0},
   "child":[
    {"type":"qtcontainer","name":"row","child":[
      {"type":"qtbutton","name":"a","x":10,"y":0,"w":60,"h":30},
      {"type":"qtbutton","name":"b","x":40,"y":0,"w":60,"h":30}
    ]}
  ]}
]})";

// The view is the model's parent and deletes it, since setModel takes no ownership. A second call
// on the same view replaces the model, but the earlier one stays alive until the view goes.
QStringListModel *fillRows(QListView *view, int count)
{
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("row %1").arg(i);
    auto *model = new QStringListModel(rows, view);
    view->setModel(model);
    return model;
}

// Builds the window from JSON, looks up the view named "lv" and gives it rows. The view stays null
// if the lookup fails, so tests check it first: row() and press() use it unchecked. The view
// belongs to the page's window and lives no longer than the fixture.
struct Fixture {
    MrvTest::Page page;
    MrvQListView *view = nullptr;

    explicit Fixture(const QByteArray &json, int rows = 10)
    {
        page = MrvTest::windowFromJson(json);
        view = page.window->findChild<MrvQListView *>(QStringLiteral("lv"));
        if (view)
            fillRows(view, rows);
    }
    // Waits until the window is exposed. Tests that press or compare pixels need a laid out view,
    // and hit areas exist only after a paint.
    bool show()
    {
        page.window->show();
        return QTest::qWaitForWindowExposed(page.window.get());
    }
    QWidget *child(const char *name) const { return page.window->findChild<QWidget *>(QString::fromUtf8(name)); }
    // Viewport coordinates, the same system that press() and images grabbed from the viewport use,
    // so the values need no mapping.
    QRect row(int r) const { return view->visualRect(view->model()->index(r, 0)); }
    // Goes to the viewport, because an item view gets its mouse events there and not on its outer
    // widget. A click is a press plus a release, so the tests that expect one signal per click
    // also show that the release reports nothing.
    void press(const QPoint &at)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

// Compares colours as text, so that a failed check prints something more readable than two decimal
// numbers.
QString hex(QRgb c)
{
    return MrvTest::argbText(c);
}

// Counts what the view asks of its delegate.
class CountingDelegate : public MrvQListViewItemDelegate {
public:
    using MrvQListViewItemDelegate::MrvQListViewItemDelegate;
    // The base call must stay: it draws the row and records its hit areas, which the long list
    // test inspects as well.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++paints;
        MrvQListViewItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++sizeHints;
        return MrvQListViewItemDelegate::sizeHint(option, index);
    }
    // Mutable because the paint and size callbacks are const in Qt's delegate interface.
    mutable int paints = 0;
    mutable int sizeHints = 0;
};

} // namespace

// Qt Test runs initTestCase once before the other slots and calls a test once per row of its
// matching _data slot. The tests share the loaded skin and the global mouse pointer but build
// their own views, so they don't depend on each other's widgets.
class TestListView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void registeredNames();
    void templateAndCollectionWalk();
    void rowSizes_data();
    void rowSizes();
    void rowLooks_data();
    void rowLooks();
    void stampsTheTemplate();
    void pressReportsTemplateControl();
    void overlappedControls_data();
    void overlappedControls();
    void noHitAreasBeforePaint();
    void hoverDrawsOneControlInOneRow();
    void hoverTracking();
    void ibeamOverSelectableLabel();
    void longListWorksOnVisibleRowsOnly();
    void withoutTemplate();
    void scrollBarChildren();
    void wrongTypesKeepDefaults();

private:
    // A member rather than a local in initTestCase, so it lives on while the tests run.
    MrvTest::SkinDir m_skin;
};

// The order matters: the library is started first, then the style file is written, then the skin
// is loaded from it. A failed check here makes Qt Test skip the test functions.
void TestListView::initTestCase()
{
    MrvTest::startLibrary();
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
    QCursor::setPos(QPoint(5000, 5000)); // away from every test window
}

// Pins the state before any JSON is read. The tests for zero sizes and wrong types expect these
// same defaults to survive.
void TestListView::constructed()
{
    MrvQListView v;
    QCOMPARE(v.typeName(), QStringLiteral("qtlistview"));
    QCOMPARE(QString::fromUtf8(v.metaObject()->className()), QStringLiteral("MrvQtLib::MrvQListView"));
    QCOMPARE(v.qt_metacast("MrvQtLib::MrvQListView"), static_cast<void *>(&v));
    // The interface is a separate base class, so its address inside the object may differ from the
    // view's own. The cast from void* is right only if qt_metacast returns the interface's
    // address, which the comparison with controlOf() proves.
    QCOMPARE(static_cast<IMrvQControlBase *>(v.qt_metacast("IMrvQControlBase")), controlOf(&v));
    QVERIFY(v.qt_metacast("QListView"));
    QVERIFY(v.metaObject()->indexOfSignal("pressCtrl(QWidget*,int)") >= 0);
    // The typed accessors must return the very bars the scroll area uses. With separate objects,
    // settings made through horizontalBar() or verticalBar() would not show on screen.
    QCOMPARE(v.horizontalScrollBar(), static_cast<QScrollBar *>(v.horizontalBar()));
    QCOMPARE(v.verticalScrollBar(), static_cast<QScrollBar *>(v.verticalBar()));
    QCOMPARE(v.horizontalBar()->orientation(), Qt::Horizontal);
    QCOMPARE(v.verticalBar()->orientation(), Qt::Vertical);
    QCOMPARE(v.itemDelegate(), static_cast<QAbstractItemDelegate *>(v.listDelegate()));
    QCOMPARE(v.frameStyle(), 0);
    QCOMPARE(v.styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    QCOMPARE(v.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(v.spacing(), 1);
    QVERIFY(v.hasMouseTracking());
    QCOMPARE(v.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(v.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(v.viewMode(), QListView::ListMode);
    QCOMPARE(v.d()->itemHeight, 20);
    QCOMPARE(v.d()->itemWidth, 20);
    QVERIFY(!v.d()->templateRoot);
    QCOMPARE(v.d()->backgroundStyle.frame.fill, QColor(Qt::white));
    for (const StyleRecord &s : v.d()->itemStyle)
        QVERIFY(!s.valid);
}

// Three type names lead to the same class. The controls get no parent, so the unique_ptr is their
// sole owner, and the name is passed as the message to show which one failed.
void TestListView::registeredNames()
{
    for (const char *name : {"qtlistview", "listview", "templateList"}) {
        std::unique_ptr<QWidget> w(createControl(name, json("{}"), nullptr));
        QVERIFY2(qobject_cast<MrvQListView *>(w.get()), name);
    }
}

// Checks which child becomes the template and the order in which its controls are collected. The
// order matters beyond this test: where controls overlap, the later one in the list gets the
// press.
void TestListView::templateAndCollectionWalk()
{
    Fixture f(kPage);
    QVERIFY(f.view);
    auto *root = qobject_cast<MrvQContainer *>(f.child("row"));
    QVERIFY(root);
    QCOMPARE(f.view->d()->templateRoot.data(), root);
    // The window isn't shown here, yet isHidden() tells the cases apart: it is true for a child
    // hidden explicitly and false for one that merely waits for its parent to appear.
    QVERIFY(root->isHidden());
    QVERIFY(!f.child("other")->isHidden()); // later containers stay ordinary children
    const QList<MrvQControlBaseImpl *> &impls = f.view->listDelegate()->templateImpls();
    // The root counts too and comes first: root, label, button. The tests below rely on index 1
    // being the label and index 2 the button.
    QCOMPARE(impls.size(), 3);
    QCOMPARE(impls.at(0)->owner(), static_cast<QWidget *>(root));
    QCOMPARE(impls.at(1)->owner(), f.child("title"));
    QCOMPARE(impls.at(2)->owner(), f.child("btn"));

    // Nested controls follow their parent; a plain widget ends its branch.
    MrvQContainer top;
    auto *inner = new MrvQContainer(&top);
    auto *deep = new MrvQPushButton(inner);
    auto *plain = new QWidget(&top);
    new MrvQPushButton(plain); // behind a non-control: not collected
    auto *last = new MrvQLabel(&top);
    // Declared after the tree it points into, so it is destroyed before top and its children. The
    // expected walk is depth first: top, inner, deep, then last. The plain widget ends its own
    // branch but not the walk, since last, its later sibling, is still found.
    MrvQListViewItemDelegate delegate(nullptr);
    delegate.setTemplate(&top);
    const QList<MrvQControlBaseImpl *> walked = delegate.templateImpls();
    QCOMPARE(walked.size(), 4);
    QCOMPARE(walked.at(0)->owner(), static_cast<QWidget *>(&top));
    QCOMPARE(walked.at(1)->owner(), static_cast<QWidget *>(inner));
    QCOMPARE(walked.at(2)->owner(), static_cast<QWidget *>(deep));
    QCOMPARE(walked.at(3)->owner(), static_cast<QWidget *>(last));
}

// Both non-zero modes give icon mode, and a zero size falls back to 20. In list mode itemWidth has
// no effect: the last row asks for 80 and still expects the viewport's width.
void TestListView::rowSizes_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QSize>("size"); // width -1: the viewport's width in list mode
    QTest::newRow("icons 80 x 60") << QByteArray(R"({"itemMode":1,"itemWidth":80,"itemHeight":60})") << QSize(80, 60);
    QTest::newRow("icons, zeros") << QByteArray(R"({"itemMode":2,"itemWidth":0,"itemHeight":0})") << QSize(20, 20);
    QTest::newRow("icons, defaults") << QByteArray(R"({"itemMode":1})") << QSize(20, 20);
    QTest::newRow("list, height 0") << QByteArray(R"({"itemMode":0,"itemHeight":0})") << QSize(-1, 20);
    QTest::newRow("list, height 33") << QByteArray(R"({"itemHeight":33,"itemWidth":80})") << QSize(-1, 33);
}

// A negative expected width doubles as the mark for list mode, so it selects both the view mode to
// expect and the set of geometry checks.
void TestListView::rowSizes()
{
    QFETCH(QByteArray, attr);
    QFETCH(QSize, size);
    Fixture f(R"({"w":400,"h":400,"elements":[{"type":"qtlistview","name":"lv","x":0,"y":0,"w":300,"h":300,
        "attr":)" + attr + R"(,"child":[{"type":"qtcontainer"}]}]})");
    QVERIFY(f.view);
    QCOMPARE(f.view->viewMode(), size.width() < 0 ? QListView::ListMode : QListView::IconMode);
    QVERIFY(f.show());
    const QRect first = f.row(0);
    const QRect second = f.row(1);
    QCOMPARE(first.height(), size.height());
    if (size.width() < 0) {
        // Spacing surrounds a row on both sides, so with the default of 1 the row may be 2 pixels
        // narrower than the viewport.
        QVERIFY2(first.width() >= f.view->viewport()->width() - 2 * f.view->spacing(), qPrintable(QString::number(first.width())));
        // QRect::bottom() is the last row of pixels inside, hence the + 1. Two spacings lie
        // between neighbours, one from each. With height 33 and spacing 1, a first row at y 1..33
        // puts the second at 33 + 1 + 2 = 36.
        QCOMPARE(second.top(), first.bottom() + 1 + 2 * f.view->spacing());
    } else {
        QCOMPARE(first.size(), size);
        QCOMPARE(second.top(), first.top()); // icons flow left to right
        QVERIFY(second.left() > first.right());
    }
}

// The colours come from style slots 2, 3 and 4 of kPage. The last case sets both flags to pin the
// priority: selection wins over hovering.
void TestListView::rowLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("plain") << int(QStyle::State_None) << kGrey;
    QTest::newRow("hover") << int(QStyle::State_MouseOver) << kYellow;
    QTest::newRow("selected") << int(QStyle::State_Selected) << kBlue;
    QTest::newRow("selected under the mouse") << int(QStyle::State_Selected | QStyle::State_MouseOver) << kBlue;
}

// Calls the delegate directly on an image, so the row state comes from the option alone and
// neither the pointer nor a shown window is involved.
void TestListView::rowLooks()
{
    QFETCH(int, state);
    QFETCH(QRgb, fill);
    Fixture f(kPage);
    QVERIFY(f.view);
    QImage img(220, 100, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    QStyleOptionViewItem option;
    // Covers x 0..199 and y 50..89 and leaves canvas around it on three sides. The samples at y
    // 45, y 95 and x 210 fall outside and must keep the canvas colour. The sample at (100, 52)
    // lies right of the label and above the button, so it shows the bare row.
    option.rect = QRect(0, 50, 200, 40);
    option.state = QStyle::State(state);
    f.view->listDelegate()->paint(&p, option, f.view->model()->index(4, 0));
    p.end();
    QCOMPARE(hex(img.pixel(100, 52)), hex(fill));     // the row background, through the root
    QCOMPARE(hex(img.pixel(150, 70)), hex(kRed));     // the button: x 200 - 10 - 60 = 130..189, y 55..84
    QCOMPARE(hex(img.pixel(100, 45)), hex(kCanvas));  // clipped to the row
    QCOMPARE(hex(img.pixel(210, 60)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(100, 95)), hex(kCanvas));

    // Slot 2 fills the plain, hover and selected looks, not the fourth.
    MrvQListView v;
    QVERIFY(v.loadAttributes(json(R"({"style":[["lvCyan",0,2]]})")));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(v.d()->itemStyle[i].frame.fill, QColor(kCyan));
    QVERIFY(!v.d()->itemStyle[3].valid);
    // Loads add up on the same view. Slot 4 lands in itemStyle[2] and slot 3 in itemStyle[1],
    // while itemStyle[0] keeps cyan from the first load. Slot 1 changes neither the row looks
    // checked here nor the background, and the unknown name leaves slot 4 red.
    QVERIFY(v.loadAttributes(json(R"({"style":[["lvRed",0,4],["lvGreen",0,3],["lvBlue",0,1],["nope",0,4]]})")));
    QCOMPARE(v.d()->itemStyle[0].frame.fill, QColor(kCyan));
    QCOMPARE(v.d()->itemStyle[1].frame.fill, QColor(kGreen));
    QCOMPARE(v.d()->itemStyle[2].frame.fill, QColor(kRed));
    QCOMPARE(v.d()->backgroundStyle.frame.fill, QColor(Qt::white));
}

// Compares what the shown view paints with the rectangles it records, using five rows of 40 pixels
// in a height of 300 so that background remains visible below them.
void TestListView::stampsTheTemplate()
{
    Fixture f(kPage, 5);
    QVERIFY(f.view);
    QVERIFY(f.show());
    const QImage img = MrvTest::grabImage(f.view->viewport());
    const int width = f.view->viewport()->width();
    for (int r = 0; r < 3; ++r) {
        const QRect row = f.row(r);
        QCOMPARE(row.height(), 40);
        // Two pixels into the row is above both controls, which start at y 5, so this samples the
        // row's own background.
        QCOMPARE(hex(img.pixel(100, row.top() + 2)), hex(kGrey));
        // The button sits 10 pixels from the row's right edge in every row.
        QCOMPARE(hex(img.pixel(width - 10 - 30, row.top() + 20)), hex(kRed));
        QCOMPARE(hex(img.pixel(width - 5, row.top() + 20)), hex(kGrey));
        // The label's text is drawn in every row.
        bool dark = false;
        // The grey behind the label has a qGray of 128, so a value below 64 inside the label's
        // area can only come from its text.
        for (int y = row.top() + 5; y < row.top() + 25; ++y)
            for (int x = 5; x < 85; ++x)
                dark = dark || qGray(img.pixel(x, y)) < 64;
        QVERIFY2(dark, qPrintable(QStringLiteral("label text in row %1").arg(r)));
    }
    QCOMPARE(hex(img.pixel(100, f.row(4).bottom() + 5)), hex(kMagenta)); // background below the rows
    // Each painted row recorded where the label and the button went.
    const MrvQListViewImpl::ControlRects rects = f.view->d()->rowRects.value(2);
    const QList<MrvQControlBaseImpl *> &impls = f.view->listDelegate()->templateImpls();
    // Hit areas are kept in viewport coordinates: the template position plus the row's offset.
    // With rows of 40 and no spacing, row 2 starts at y 80, so the label is at (5, 85). The button
    // is 60 wide and 10 from the right edge, so its left is width - 70.
    QCOMPARE(rects.value(impls.at(1)), QRect(5, f.row(2).top() + 5, 80, 20));
    QCOMPARE(rects.value(impls.at(2)), QRect(width - 70, f.row(2).top() + 5, 60, 30));
    // The root covers the whole row. Leaving it out of the record is what lets a press between the
    // controls report nothing.
    QVERIFY(!rects.contains(impls.at(0)));
}

void TestListView::pressReportsTemplateControl()
{
    Fixture f(kPage);
    QVERIFY(f.view);
    QVERIFY(f.show());
    // The text form of the signal is deliberate coverage of the signature: the spy is valid only
    // if the normalized name and argument types match exactly.
    QSignalSpy spy(f.view, SIGNAL(pressCtrl(QWidget*,int)));
    QVERIFY(spy.isValid());
    // The button is placed from the right edge, and ten rows of 40 exceed the height of 300. The
    // width is therefore read from the viewport, which a vertical scroll bar can make narrower
    // than 220.
    const int width = f.view->viewport()->width();
    const QRect row3 = f.row(3);
    f.press(QPoint(width - 40, row3.top() + 20));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QWidget *>(), f.child("btn"));
    QCOMPARE(spy.at(0).at(1).toInt(), 3);
    // Reporting a control must not swallow the press: the view still makes the row current.
    QCOMPARE(f.view->currentIndex().row(), 3);

    // The label in row 0.
    f.press(QPoint(20, f.row(0).top() + 10));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<QWidget *>(), f.child("title"));
    QCOMPARE(spy.at(1).at(1).toInt(), 0);

    // Outside every template control: nothing is reported, the row is still selected.
    f.press(QPoint(100, f.row(5).top() + 35));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(f.view->currentIndex().row(), 5);
    QVERIFY(f.view->selectionModel()->isRowSelected(5, QModelIndex()));

    // Below the last row: no row, nothing reported.
    f.press(QPoint(width - 40, f.row(9).bottom() + 10));
    QCOMPARE(spy.count(), 2);
}

// Button "a" covers x 10..69 and "b" x 40..99, so 50 lies in both and goes to "b", the later one.
// 150 lies in the row but in neither button, where only the root could match.
void TestListView::overlappedControls_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("control"); // empty: nothing reported
    QTest::newRow("only a") << 20 << QStringLiteral("a");
    QTest::newRow("overlap: the later") << 50 << QStringLiteral("b");
    QTest::newRow("only b") << 90 << QStringLiteral("b");
    QTest::newRow("none, root excluded") << 150 << QString();
}

void TestListView::overlappedControls()
{
    QFETCH(int, x);
    QFETCH(QString, control);
    Fixture f(kOverlapPage);
    QVERIFY(f.view);
    QVERIFY(f.show());
    QSignalSpy spy(f.view, &MrvQListView::pressCtrl);
    f.press(QPoint(x, f.row(2).top() + 15));
    if (control.isEmpty()) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QWidget *>()->objectName(), control);
        QCOMPARE(spy.at(0).at(1).toInt(), 2);
    }
    // Checked for all the data rows, including the one without a signal: the press selects row 2
    // whether or not a control was hit.
    QCOMPARE(f.view->currentIndex().row(), 2);
}

void TestListView::noHitAreasBeforePaint()
{
    // A view that is never shown: only the rows its delegate painted have hit areas,
    // and a resize forgets them all.
    Fixture f(kOverlapPage);
    QVERIFY(f.view);
    f.view->resize(200, 200);
    MrvQListViewItemDelegate *delegate = f.view->listDelegate();
    QSignalSpy spy(f.view, &MrvQListView::pressCtrl);
    QStyleOptionViewItem option;
    // Where row 3 lies with rows of 30 and no spacing: 3 * 30 = 90. The press at (20, 100) is thus
    // 10 pixels down in that row and inside button "a".
    option.rect = QRect(0, 90, 200, 30);
    const QModelIndex row3 = f.view->model()->index(3, 0);
    // Hands the press straight to the delegate. Going through the view could bring in layout or
    // painting, which would blur the point that hit areas come from a paint.
    auto pressAt = [&](const QPoint &pos) {
        QMouseEvent press(QEvent::MouseButtonPress, pos, f.view->viewport()->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        delegate->editorEvent(&press, f.view->model(), option, row3);
    };
    pressAt(QPoint(20, 100));
    QCOMPARE(spy.count(), 0);
    QVERIFY(f.view->d()->rowRects.isEmpty());

    // The picture isn't looked at. The paint matters here for its side effect, the hit areas
    // recorded for row 3.
    QImage img(200, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    delegate->paint(&p, option, row3);
    p.end();
    pressAt(QPoint(20, 100));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 3);

    // The view's resizeEvent receives its viewport's resizes.
    QResizeEvent resize(QSize(210, 200), QSize(200, 200));
    // Sent by hand, so the viewport keeps its real size and it is the handling of the event that
    // clears the record. The same press that worked above then finds nothing, and the count stays
    // at 1.
    QApplication::sendEvent(f.view->viewport(), &resize);
    QVERIFY(f.view->d()->rowRects.isEmpty());
    pressAt(QPoint(20, 100));
    QCOMPARE(spy.count(), 1);

    // On a shown view a resize empties the record at once; the next paint refills it.
    QVERIFY(f.show());
    // Waits with a timeout because the paint may come some time after the window is exposed.
    QTRY_VERIFY(!f.view->d()->rowRects.isEmpty());
    f.view->setFixedSize(190, 180); // the page fixed its size
    // Must come right after the resize, before control returns to the event loop, since the next
    // paint would fill the record again.
    QVERIFY(f.view->d()->rowRects.isEmpty());
    QTRY_VERIFY(f.view->d()->rowRects.contains(0));
}

void TestListView::hoverDrawsOneControlInOneRow()
{
    Fixture f(kPage);
    QVERIFY(f.view);
    QVERIFY(f.show());
    const int width = f.view->viewport()->width();
    const int buttonX = width - 40;
    // Places the real pointer and sends no move event, unlike hoverTracking, so this covers a
    // repaint that finds the pointer already over a button.
    QCursor::setPos(f.view->viewport()->mapToGlobal(QPoint(buttonX, f.row(2).top() + 20)));
    f.view->viewport()->repaint();
    const QImage img = MrvTest::grabImage(f.view->viewport());
    // One template control is drawn in every row, so a hover look that leaked from row 2 would
    // turn the other buttons green too.
    for (int r = 0; r < 5; ++r)
        QCOMPARE(hex(img.pixel(buttonX, f.row(r).top() + 20)), hex(r == 2 ? kGreen : kRed));
    // Drawn hovered, then set back: the template control itself stays Normal.
    QCOMPARE(f.view->listDelegate()->templateImpls().at(2)->state(), int(Normal));
    // The pointer is global to the process, so it is moved off the view before the next test
    // paints rows.
    QCursor::setPos(QPoint(5000, 5000));
}

void TestListView::hoverTracking()
{
    Fixture f(kPage);
    QVERIFY(f.view);
    QVERIFY(f.show());
    const int width = f.view->viewport()->width();
    MrvQListViewItemDelegate *delegate = f.view->listDelegate();
    QWidget *viewport = f.view->viewport();
    // Moves the real pointer and sends the event as well, so that the position in the event and
    // the one a paint can ask for agree.
    auto move = [&](const QPoint &at) {
        QCursor::setPos(viewport->mapToGlobal(at));
        MrvTest::sendMouse(viewport, QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton);
    };
    move(QPoint(width - 40, f.row(1).top() + 20));
    QCOMPARE(delegate->hoverControl(), f.child("btn"));
    QCOMPARE(hex(MrvTest::grabImage(viewport).pixel(width - 40, f.row(1).top() + 20)), hex(kGreen));
    move(QPoint(20, f.row(1).top() + 10));
    QCOMPARE(delegate->hoverControl(), f.child("title"));
    move(QPoint(100, f.row(1).top() + 35)); // the row, but no control
    QCOMPARE(delegate->hoverControl(), nullptr);
    QCOMPARE(hex(MrvTest::grabImage(viewport).pixel(width - 40, f.row(1).top() + 20)), hex(kRed));
    // Moving over the rows changes the hovered template control, while the view itself stays in
    // its normal state.
    QCOMPARE(f.view->d()->state(), int(Normal));
    QCursor::setPos(QPoint(5000, 5000));
}

// The label covers x 0..99 and the button x 120..179 of a row, so x 50 and x 150 hit one control
// each.
void TestListView::ibeamOverSelectableLabel()
{
    Fixture f(R"({"w":300,"h":300,"elements":[
      {"type":"qtlistview","name":"lv","x":0,"y":0,"w":200,"h":200,"attr":{"itemHeight":30,"spacing":0},
       "child":[{"type":"qtcontainer","child":[
          {"type":"qtlabelex","name":"text","x":0,"y":0,"w":100,"h":30,"attr":{"text":"select me"}},
          {"type":"qtbutton","name":"b","x":120,"y":0,"w":60,"h":30}]}]}]})");
    QVERIFY(f.view);
    QVERIFY(f.show());
    auto *label = qobject_cast<QLabel *>(f.child("text"));
    QVERIFY(label);
    QWidget *viewport = f.view->viewport();
    // Sends just the event, since the checks read the cursor shape and no pixels.
    auto move = [&](const QPoint &at) {
        MrvTest::sendMouse(viewport, QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton);
    };
    const int y = f.row(1).top() + 15;

    // QLabel's default interaction (links) is not exactly "selectable by mouse".
    move(QPoint(50, y));
    QCOMPARE(f.view->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!f.view->listDelegate()->ibeamShown());

    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    move(QPoint(50, y));
    QCOMPARE(f.view->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(f.view->listDelegate()->ibeamShown());
    // Leaving the label has to restore the arrow, because the cursor is set on the view as a whole
    // and would otherwise stay an I-beam over the other controls.
    move(QPoint(150, y)); // over the button
    QCOMPARE(f.view->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!f.view->listDelegate()->ibeamShown());

    // The interaction flags are compared for equality, not tested for one bit. Adding keyboard
    // selection therefore turns the I-beam off, although the text can still be selected with the
    // mouse.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    move(QPoint(50, y));
    QCOMPARE(f.view->cursor().shape(), Qt::ArrowCursor);
}

void TestListView::longListWorksOnVisibleRowsOnly()
{
    // Starts without rows, so the counting delegate is in place before there is anything to
    // measure or paint.
    Fixture f(kPage, 0);
    QVERIFY(f.view);
    auto *counting = new CountingDelegate(f.view->d());
    f.view->setItemDelegate(counting);
    f.view->finishLoad(); // the template goes to the view's current delegate
    QCOMPARE(counting->templateImpls().size(), 3);
    fillRows(f.view, 10000);
    QVERIFY(f.show());
    QTRY_VERIFY(counting->paints > 0);
    // Full rows that fit plus one cut off at either end. With a height of 300 that is 300 / 40 + 2
    // = 9, so the limit of twice this is 18 calls. Work done per model row would come to 10000.
    const int visible = f.view->viewport()->height() / 40 + 2;
    QVERIFY2(counting->paints <= 2 * visible, qPrintable(QString::number(counting->paints)));
    QVERIFY2(counting->sizeHints <= 2 * visible, qPrintable(QString::number(counting->sizeHints)));
    QVERIFY(f.view->d()->rowRects.size() <= visible);

    // Cleared so that the scroll to the end is measured apart from the first layout and paint.
    counting->paints = 0;
    counting->sizeHints = 0;
    f.view->scrollToBottom();
    f.view->viewport()->repaint();
    QVERIFY2(counting->paints <= 2 * visible, qPrintable(QString::number(counting->paints)));
    QVERIFY2(counting->sizeHints <= 2 * visible, qPrintable(QString::number(counting->sizeHints)));
    QVERIFY(f.view->d()->rowRects.contains(9999));

    // The view doesn't own its delegate, so its original one goes back before the counting one is
    // deleted. Otherwise the view would keep a dangling pointer.
    f.view->setItemDelegate(f.view->listDelegate());
    delete counting;
}

// The child is a button, not a container, so no template is set. The rows then show the magenta
// background instead of their grey look, and a press reports no control but still makes the row
// current.
void TestListView::withoutTemplate()
{
    Fixture f(R"({"w":300,"h":300,"elements":[
      {"type":"qtlistview","name":"lv","x":0,"y":0,"w":200,"h":200,"style":[["lvMagenta",0,0],["lvGrey",0,2]],
       "attr":{"itemHeight":30},"child":[{"type":"qtbutton","name":"b","x":0,"y":0,"w":60,"h":30}]}]})");
    QVERIFY(f.view);
    QVERIFY(f.view->listDelegate()->templateImpls().isEmpty());
    QVERIFY(f.show());
    QSignalSpy spy(f.view, &MrvQListView::pressCtrl);
    QCOMPARE(hex(MrvTest::grabImage(f.view->viewport()).pixel(100, f.row(1).top() + 10)), hex(kMagenta));
    f.press(QPoint(100, f.row(1).top() + 10));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.view->currentIndex().row(), 1);
}

void TestListView::scrollBarChildren()
{
    {
        MrvQListView v;
        // Without "hor" the element applies to both bars, and the width of 8 counts, not the
        // "size" of 12.
        QVERIFY(v.loadAttributes(json(R"({"child":[{"type":"qtscrollbar","w":8,"attr":{"size":12}}]})")));
        QCOMPARE(v.verticalBar()->styleSheet(), scrollBarThicknessSheet1(8, 8));
        QCOMPARE(v.horizontalBar()->styleSheet(), scrollBarThicknessSheet1(8, 8));
    }
    {
        MrvQListView v;
        // With "hor" true the horizontal bar takes the "size" of 12 and the icon, the "h" of 9
        // doesn't show in its sheet, and the vertical bar stays unstyled.
        QVERIFY(v.loadAttributes(json(R"({"child":[{"type":"scrollbar","h":9,"attr":{"hor":true,"size":12,"thumbicon":"t.png"}}]})")));
        QCOMPARE(v.horizontalBar()->styleSheet(), scrollBarSizeSheet(Qt::Horizontal, 12));
        QVERIFY(v.verticalBar()->styleSheet().isEmpty());
        QCOMPARE(v.horizontalBar()->d()->thumbIcon, QStringLiteral("t.png"));
    }
}

void TestListView::wrongTypesKeepDefaults()
{
    // Covers numbers given as strings, 4294967296 (2 to the 32nd) and 1e300, which don't fit an
    // int, arrays and objects swapped, broken list entries, and documents whose root isn't an
    // object. Loading must succeed regardless and leave the defaults in place.
    const char *const elements[] = {
        R"({"attr":{"itemHeight":"32","itemWidth":"40","spacing":"3","itemMode":"1"}})",
        R"({"attr":{"itemHeight":4294967296,"itemWidth":[1],"spacing":{},"itemMode":1e300}})",
        R"({"attr":[1], "style":{"x":1}, "child":{"type":"qtcontainer"}})",
        R"({"style":[["lvRed",0,"2"],[1,0,2],"lvRed",[]], "child":[1,"scrollbar",{"type":7},{"type":"scrollbar","w":"8","attr":[]}]})",
        R"([1, 2])",
        R"("templateList")",
    };
    for (const char *text : elements) {
        MrvQListView v;
        // Turns an exception into a failure that names the offending JSON, instead of letting it
        // escape from the test function.
        try {
            QVERIFY(v.loadAttributes(json(text)));
            v.finishLoad();
        } catch (...) {
            QFAIL(text);
        }
        QCOMPARE(v.d()->itemHeight, 20);
        QCOMPARE(v.d()->itemWidth, 20);
        QCOMPARE(v.spacing(), 1);
        QCOMPARE(v.viewMode(), QListView::ListMode);
        for (const StyleRecord &s : v.d()->itemStyle)
            QVERIFY(!s.valid);
    }
    // Negative sizes are passed on; painting such rows does not crash.
    Fixture f(R"({"w":300,"h":300,"elements":[{"type":"qtlistview","name":"lv","x":0,"y":0,"w":200,"h":200,
        "attr":{"itemHeight":-5,"itemWidth":-7,"spacing":-2},"child":[{"type":"qtcontainer","child":[
        {"type":"qtbutton","x":0,"y":0,"w":10,"h":10}]}]}]})");
    QVERIFY(f.view);
    QVERIFY(f.show());
    // No pixels are compared: repaint() paints at once, so getting past this line is the check.
    f.view->viewport()->repaint();
}

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
