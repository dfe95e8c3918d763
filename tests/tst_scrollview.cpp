// The scroll view: construction, the first container as the scrolled content (later
// containers and other children stay put), scrollPosChanged after every scroll step,
// the background behind the content, "scrollbar" children and wrong JSON types.
#include "api/controlfactory.h"
#include "controls/container.h"
#include "controls/label.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"
#include "testutil.h"
#include "views/scrollview.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// Same 0xAARRGGBB order as the "clr" texts below, so expected pixels can be compared with the
// defined fills directly.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;

// Flat fills without an image, so that a sampled pixel equals the defined colour exactly.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"svRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"svGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"svBlue","drawImg":false,"clr":"ff0000ff"}
]})";

// A page with a 200 x 150 scroll view (green background) whose children are a label,
// a red 300 x 1000 container and a blue 50 x 50 container.
const char kPage[] = R"({"w":400,"h":300,"elements":[
  {"type":"qtscrollview","name":"sv","x":10,"y":10,"w":200,"h":150,"style":[["svGreen",0,0]],"child":[
    {"type":"qtlabel","name":"caption","x":0,"y":0,"w":60,"h":20},
    {"type":"qtcontainer","name":"content","x":0,"y":0,"w":150,"h":1000,"style":[["svRed",0,0]]},
    {"type":"qtcontainer","name":"second","x":5,"y":100,"w":50,"h":50,"style":[["svBlue",0,0]]}
  ]}
]})";

// Collects painter warnings: a painter opened on the scroll area itself (instead of its
// viewport) during a paint event is refused with one.
QStringList g_painterWarnings;
// A Qt message handler is a plain function pointer and cannot carry state, hence the global list.
// Messages are not passed on, so other output is silent while it is installed.
void collectPainterWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && text.contains(QStringLiteral("QPainter")))
        g_painterWarnings << text;
}

} // namespace

class TestScrollView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void registeredNames();
    void firstContainerScrolls();
    void withoutContainer();
    void transparentContentShowsBackground();
    void scrollPosChanged_data();
    void scrollPosChanged();
    void background_data();
    void background();
    void scrollBarChildren();
    void wrongTypesKeepDefaults();

private:
    // A member and not a local of initTestCase, so the skin directory object lives on through all
    // test slots.
    MrvTest::SkinDir m_skin;
};

// The styles must be loaded before a test builds a page, since the pages refer to svRed, svGreen
// and svBlue by name. If a check fails here, Qt Test skips the remaining slots.
void TestScrollView::initTestCase()
{
    MrvTest::startLibrary();
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
}

void TestScrollView::constructed()
{
    MrvQScrollView v;
    QCOMPARE(v.typeName(), QStringLiteral("qtscrollview"));
    QCOMPARE(QString::fromUtf8(v.metaObject()->className()), QStringLiteral("MrvQtLib::MrvQScrollView"));
    // The string-based cast must find the class under its full name. The next check does the same
    // for the control interface, whose pointer has to equal the one controlOf() returns.
    QCOMPARE(v.qt_metacast("MrvQtLib::MrvQScrollView"), static_cast<void *>(&v));
    QCOMPARE(static_cast<IMrvQControlBase *>(v.qt_metacast("IMrvQControlBase")), controlOf(&v));
    QVERIFY(v.qt_metacast("QScrollArea"));
    // indexOfSignal() expects the normalized signature, without spaces or parameter names. Hosts
    // connect by this text, so changing the signal's parameters would break them at run time.
    QVERIFY(v.metaObject()->indexOfSignal("scrollPosChanged(int,int)") >= 0);
    // The library's own bars must be the ones installed in the scroll area; otherwise "scrollbar"
    // children would style bars that nobody sees.
    QCOMPARE(v.horizontalScrollBar(), static_cast<QScrollBar *>(v.horizontalBar()));
    QCOMPARE(v.verticalScrollBar(), static_cast<QScrollBar *>(v.verticalBar()));
    QCOMPARE(v.horizontalBar()->orientation(), Qt::Horizontal);
    QCOMPARE(v.verticalBar()->orientation(), Qt::Vertical);
    QCOMPARE(v.frameStyle(), 0);
    // The sheet makes the viewport's own fill transparent. transparentContentShowsBackground
    // depends on it.
    QCOMPARE(v.viewport()->styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    QVERIFY(!v.hasMouseTracking());
    QCOMPARE(v.d()->contentWidget.data(), nullptr);
    QCOMPARE(v.d()->backgroundStyle.frame.fill, QColor(Qt::white));
}

void TestScrollView::registeredNames()
{
    for (const char *name : {"qtscrollview", "scrollview"}) {
        // No parent is passed, so the test owns the control and the unique_ptr deletes it.
        std::unique_ptr<QWidget> w(createControl(name, json("{}"), nullptr));
        QVERIFY2(qobject_cast<MrvQScrollView *>(w.get()), name);
    }
}

void TestScrollView::firstContainerScrolls()
{
    MrvTest::Page page = MrvTest::windowFromJson(kPage);
    QVERIFY(page.last);
    auto *view = page.window->findChild<MrvQScrollView *>(QStringLiteral("sv"));
    QVERIFY(view);
    auto *content = page.window->findChild<MrvQContainer *>(QStringLiteral("content"));
    auto *second = page.window->findChild<MrvQContainer *>(QStringLiteral("second"));
    auto *caption = page.window->findChild<QLabel *>(QStringLiteral("caption"));
    QVERIFY(content && second && caption);
    // The container counts as first although the label precedes it in the JSON: the choice goes by
    // type, not by position among the children.
    QCOMPARE(view->widget(), static_cast<QWidget *>(content));
    QCOMPARE(view->d()->contentWidget.data(), static_cast<QWidget *>(content));
    QCOMPARE(content->parentWidget(), view->viewport());
    // The second container and the label stay children of the view itself, outside the viewport,
    // which is why scrolling does not move them.
    QCOMPARE(second->parentWidget(), static_cast<QWidget *>(view));
    QCOMPARE(caption->parentWidget(), static_cast<QWidget *>(view));

    // Layout runs as part of showing the window, so sizes and scroll ranges are read after it is
    // exposed.
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    // The content keeps the size of its own layout; the scroll range follows it.
    QCOMPARE(content->size(), QSize(150, 1000));
    // The range is the part of the content that does not fit: with a viewport 150 high the maximum
    // is 1000 - 150 = 850.
    QCOMPARE(view->verticalBar()->maximum(), 1000 - view->viewport()->height());
    const QRect secondBefore = second->geometry();
    const QRect captionBefore = caption->geometry();
    view->verticalBar()->setValue(300);
    // Scrolling down by 300 moves the content up inside the viewport, hence the negative y.
    QCOMPARE(content->y(), -300);
    QCOMPARE(second->geometry(), secondBefore);
    QCOMPARE(caption->geometry(), captionBefore);

    // Painting goes to the viewport only: green where no content is, red content.
    g_painterWarnings.clear();
    // The handler covers just the grab and is restored before the next check. A failing check
    // returns from the function at once and would otherwise leave it installed.
    QtMessageHandler previous = qInstallMessageHandler(collectPainterWarnings);
    const QImage img = MrvTest::grabImage(view);
    qInstallMessageHandler(previous);
    QVERIFY2(g_painterWarnings.isEmpty(), qPrintable(g_painterWarnings.join(QLatin1Char('\n'))));
    // The points are chosen in viewport coordinates and mapped to the view, which is what was
    // grabbed. x = 100 is within the content's width of 150, and y = 20 lies just below the label.
    const QPoint inContent = view->viewport()->mapTo(view, QPoint(100, 20));
    QCOMPARE(MrvTest::argbText(img.pixel(inContent)), MrvTest::argbText(kRed));
    const QPoint besideContent = view->viewport()->mapTo(view, QPoint(170, 20));
    // x = 170 is past the content's right edge. This check makes sure that it is still viewport
    // and not the vertical scroll bar.
    QVERIFY(view->viewport()->width() > 171);
    QCOMPARE(MrvTest::argbText(img.pixel(besideContent)), MrvTest::argbText(kGreen));
    QCOMPARE(view->d()->state(), int(Normal));
}

// Without a container there is nothing to scroll, but the background must still be painted. The
// sampled point (150, 100) is well clear of the 60 x 20 label.
void TestScrollView::withoutContainer()
{
    MrvTest::Page page = MrvTest::windowFromJson(R"({"w":300,"h":200,"elements":[
      {"type":"qtscrollview","name":"sv","x":0,"y":0,"w":200,"h":150,"style":[["svBlue",0,0]],"child":[
        {"type":"qtlabel","name":"caption","x":0,"y":0,"w":60,"h":20}]}]})");
    QVERIFY(page.last);
    auto *view = page.window->findChild<MrvQScrollView *>(QStringLiteral("sv"));
    QVERIFY(view);
    QCOMPARE(view->widget(), nullptr);
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    const QImage img = MrvTest::grabImage(view);
    QCOMPARE(MrvTest::argbText(img.pixel(150, 100)), MrvTest::argbText(kBlue));
}

void TestScrollView::transparentContentShowsBackground()
{
    // The scroll area fills its content widget's background; the viewport's sheet keeps
    // that fill transparent, so an "empty" content shows the scroll view's background.
    MrvTest::Page page = MrvTest::windowFromJson(R"({"w":300,"h":300,"elements":[
      {"type":"qtscrollview","name":"sv","x":0,"y":0,"w":200,"h":150,"style":[["svGreen",0,0]],"child":[
        {"type":"qtcontainer","name":"content","x":0,"y":0,"w":150,"h":400,"style":[["empty",0,0]],"child":[
          {"type":"qtcontainer","name":"box","x":10,"y":10,"w":20,"h":20,"style":[["svBlue",0,0]]}]}]}]})");
    QVERIFY(page.last);
    auto *view = page.window->findChild<MrvQScrollView *>(QStringLiteral("sv"));
    QVERIFY(view && view->widget());
    QVERIFY(view->widget()->autoFillBackground()); // QScrollArea's doing
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    const QImage img = MrvTest::grabImage(view->viewport());
    // Here the viewport itself is grabbed, so no mapping is needed. (100, 100) is content outside
    // the box; (20, 20) is inside the box, which covers 10 to 29 both ways.
    QCOMPARE(MrvTest::argbText(img.pixel(100, 100)), MrvTest::argbText(kGreen));
    QCOMPARE(MrvTest::argbText(img.pixel(20, 20)), MrvTest::argbText(kBlue));
}

void TestScrollView::scrollPosChanged_data()
{
    // "first" and "second" are scroll bar values, set one after the other. The other four columns
    // are the signal's arguments for each step.
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("dx1");
    QTest::addColumn<int>("dy1");
    QTest::addColumn<int>("dx2");
    QTest::addColumn<int>("dy2");
    // The signal reports how far the content moved, not where it is. Going to 10 moves it up,
    // giving -10; going from 10 back to 6 moves it down by 4, giving 4.
    QTest::newRow("down 10, back 4") << true << 10 << 6 << 0 << -10 << 0 << 4;
    QTest::newRow("right 25, back 25") << false << 25 << 0 << -25 << 0 << 25 << 0;
}

void TestScrollView::scrollPosChanged()
{
    QFETCH(bool, vertical);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, dx1);
    QFETCH(int, dy1);
    QFETCH(int, dx2);
    QFETCH(int, dy2);
    // The content is 600 x 900 in a 200 x 150 view, so both bars have range enough for the values
    // 10 and 25.
    MrvTest::Page page = MrvTest::windowFromJson(R"({"w":400,"h":300,"elements":[
      {"type":"qtscrollview","name":"sv","x":0,"y":0,"w":200,"h":150,"child":[
        {"type":"qtcontainer","name":"content","x":0,"y":0,"w":600,"h":900}]}]})");
    QVERIFY(page.last);
    auto *view = page.window->findChild<MrvQScrollView *>(QStringLiteral("sv"));
    QVERIFY(view);
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    // Connected by name, as hosts do.
    QSignalSpy spy(view, SIGNAL(scrollPosChanged(int,int)));
    // A signature that does not match makes the spy invalid and it would record nothing; this
    // check gives a clearer failure than a wrong count.
    QVERIFY(spy.isValid());
    QScrollBar *bar = vertical ? static_cast<QScrollBar *>(view->verticalBar())
                               : static_cast<QScrollBar *>(view->horizontalBar());
    bar->setValue(first);
    bar->setValue(second);
    // A scroll bar's setValue() scrolls at once, so no event loop is needed before counting. The
    // spy was created after the window was exposed, which keeps earlier scrolling out of the
    // count.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), dx1);
    QCOMPARE(spy.at(0).at(1).toInt(), dy1);
    QCOMPARE(spy.at(1).at(0).toInt(), dx2);
    QCOMPARE(spy.at(1).at(1).toInt(), dy2);
}

void TestScrollView::background_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QRgb>("fill");
    // Slots 0, 3 and 7 all set the same background record here, so the order in the array decides
    // and not the slot number.
    QTest::newRow("slot 3 then 0: the later") << QByteArray(R"([["svRed",0,3],["svBlue",0,0]])") << kBlue;
    QTest::newRow("slot 0 then 7: the later") << QByteArray(R"([["svBlue",0,0],["svRed",0,7]])") << kRed;
    QTest::newRow("negative slot ignored") << QByteArray(R"([["svBlue",0,0],["svRed",0,-1]])") << kBlue;
    QTest::newRow("unknown name keeps") << QByteArray(R"([["svGreen",0,0],["nope",0,0]])") << kGreen;
}

// Checks the stored record and then its painting, on a bare view without page or window.
void TestScrollView::background()
{
    QFETCH(QByteArray, style);
    QFETCH(QRgb, fill);
    MrvQScrollView v;
    QVERIFY(v.loadAttributes(json("{\"style\":" + style + "}")));
    QCOMPARE(MrvTest::argbText(v.d()->backgroundStyle.frame.fill.rgba()), MrvTest::argbText(fill));
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // Draws into the middle of a black image. (10, 10) lies in the rectangle, which covers 5 to
    // 14, while (2, 2) must stay black, so the fill keeps to the rectangle it is given.
    v.d()->draw(&p, QRect(5, 5, 10, 10));
    p.end();
    QCOMPARE(MrvTest::argbText(img.pixel(10, 10)), MrvTest::argbText(fill));
    QCOMPARE(MrvTest::argbText(img.pixel(2, 2)), MrvTest::argbText(0xff000000));
}

void TestScrollView::scrollBarChildren()
{
    {
        // "size" puts the arrow sheet on the bar of its orientation, and the thickness
        // sheet that follows replaces it on both bars.
        MrvQScrollView v;
        QVERIFY(v.loadAttributes(json(R"({"child":[
            {"type":"qtscrollbar","w":9,"attr":{"size":12,"upicon":"up.png"},"style":[["svRed",0,10]]}]})")));
        // All three numbers are 9: for a scroll view the arrows follow the thickness, and "size"
        // of 12 does not survive.
        QCOMPARE(v.verticalBar()->styleSheet(), scrollBarThicknessSheet2(9, 9, 9));
        QCOMPARE(v.horizontalBar()->styleSheet(), scrollBarThicknessSheet2(9, 9, 9));
        QCOMPARE(v.verticalBar()->d()->upIcon, QStringLiteral("up.png"));
        // Slot 10 alone is enough to colour entry 2 of the thumb styles, as it fills the group.
        QCOMPARE(v.verticalBar()->d()->thumbStyles[2].frame.fill, QColor(kRed));
    }
    {
        // A horizontal child without "h": thickness 0 on both bars.
        MrvQScrollView v;
        QVERIFY(v.loadAttributes(json(R"({"child":[{"type":"scrollbar","attr":{"hor":true,"downicon":"d.png"}}]})")));
        QCOMPARE(v.verticalBar()->styleSheet(), scrollBarThicknessSheet2(0, 0, 0));
        QCOMPARE(v.horizontalBar()->styleSheet(), scrollBarThicknessSheet2(0, 0, 0));
        // The icon goes to the horizontal bar only, while the sheet went to both.
        QCOMPARE(v.horizontalBar()->d()->downIcon, QStringLiteral("d.png"));
        QVERIFY(v.verticalBar()->d()->downIcon.isEmpty());
    }
}

void TestScrollView::wrongTypesKeepDefaults()
{
    // Each text breaks another rule: wrong containers, style entries with a bad name or slot, bad
    // children, and roots that are not objects. The slot 4294967296 is 2 to the power of 32; cut
    // down to 32 bits it would be 0, a usable slot, and the background would turn red.
    const char *const elements[] = {
        R"({"attr":{"x":"1"}, "style":{"x":1}, "child":{"type":"scrollbar"}})",
        R"({"style":[["svRed",0,"2"],[1,0,2],"svRed",[],[["svRed"]],["svRed",0,4294967296]]})",
        R"({"child":[1,"scrollbar",{"type":7},{"type":"scrollbar","w":"8","attr":[]},{"type":"scrollbar","attr":{"hor":"yes","size":[1]}}]})",
        R"([1, 2])",
        R"("scrollview")",
    };
    for (const char *text : elements) {
        MrvQScrollView v;
        // JsonCpp may throw when a value is read as the wrong type. Catching it here lets QFAIL
        // print the JSON text that caused it.
        try {
            // Loading must report success even for these inputs, so a bad attribute does not cost
            // the whole control.
            QVERIFY(v.loadAttributes(json(text)));
            v.finishLoad();
        } catch (...) {
            QFAIL(text);
        }
        // White and no content widget are the constructed values, so nothing from the broken JSON
        // was taken over.
        QCOMPARE(v.d()->backgroundStyle.frame.fill, QColor(Qt::white));
        QCOMPARE(v.widget(), nullptr);
    }
}

QTEST_MAIN(TestScrollView)
#include "tst_scrollview.moc"
