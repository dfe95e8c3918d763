// The menu bar: hover and pressed indexes from the pointer, painting of each action
// in its look, nothing drawn without actions, and the element keys it ignores.
#include "controls/menubar.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include "testutil.h"
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// Opaque colours as QColor::fromRgba and QImage::pixel use them. kCanvas fills images before
// painting and belongs to no look, so finding it means the bar left that pixel alone.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;

// Runs the bar's drawing code directly on an image of the same size, so widget coordinates are
// also image coordinates and whatever isn't drawn keeps the canvas colour.
QImage render(MrvQMenuBar &bar)
{
    QImage img(bar.size(), QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    bar.d()->draw(&p, QRect(QPoint(0, 0), bar.size()));
    p.end();
    return img;
}

// A move has no button that caused it, so that field is empty for moves and left for presses and
// releases. The separate buttons argument says what is held during the event: callers pass the
// left button for a press and nothing for a release.
void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// A bar with three plain actions and distinct looks: red normal, green hovered, blue pressed.
struct Fixture {
    MrvQMenuBar bar;
    Fixture()
    {
        // With a native menu bar the platform may show the actions outside the widget, leaving no
        // geometry to aim at or paint.
        bar.setNativeMenuBar(false);
        bar.addAction(QStringLiteral("File"));
        bar.addAction(QStringLiteral("Edit"));
        bar.addAction(QStringLiteral("View"));
        // The array index is the look: 0 normal, 1 hovered, 2 pressed. The text is black in all
        // three, so it stands out from the red fill when the test searches for dark pixels.
        const QRgb looks[3] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            bar.d()->itemStyles[i].frame.fill = QColor::fromRgba(looks[i]);
            bar.d()->itemFonts[i].color = QColor(Qt::black);
        }
        // Wide enough to leave free space to the right of the three actions. The tests use the
        // point (390, 15) as a place without an action.
        bar.resize(400, 30);
    }
    QRect geometry(int i) const { return bar.actionGeometry(bar.actions().at(i)); }
    // A pixel of action i away from its text.
    QPoint spot(int i) const { return geometry(i).topLeft() + QPoint(1, 1); }
};

} // namespace

class TestMenuBar : public QObject {
    Q_OBJECT
private slots:
    void constructed();
    void noActionsDrawsNothing();
    void hoverFollowsPointer();
    void pressAndRelease();
    void drawsEachActionInItsLook();
    void mnemonicsAreNotDrawn();
    void readsNoKeysOfItsOwn();
};

void TestMenuBar::constructed()
{
    MrvQMenuBar bar;
    QCOMPARE(bar.typeName(), QStringLiteral("qtmenubar"));
    QVERIFY(bar.hasMouseTracking());
    QCOMPARE(bar.d()->hoverIndex, -1);
    QCOMPARE(bar.d()->pressedIndex, -1);
    QCOMPARE(bar.d()->itemStyles[0].frame.fill, QColor(Qt::white));
}

void TestMenuBar::noActionsDrawsNothing()
{
    MrvQMenuBar bar;
    bar.resize(200, 30);
    const QImage img = render(bar);
    // Samples a grid of points, which is enough here because a background fill would cover them.
    for (int x = 0; x < img.width(); x += 7)
        for (int y = 0; y < img.height(); y += 3)
            QCOMPARE(img.pixel(x, y), kCanvas);
}

void TestMenuBar::hoverFollowsPointer()
{
    Fixture f;
    MrvQMenuBarImpl *d = f.bar.d();
    // An empty rectangle would make its centre meaningless, so the layout is confirmed before it
    // is used for aiming.
    QVERIFY(!f.geometry(1).isEmpty());
    mouse(&f.bar, QEvent::MouseMove, f.geometry(1).center());
    QCOMPARE(d->hoverIndex, 1);
    mouse(&f.bar, QEvent::MouseMove, f.geometry(0).center());
    QCOMPARE(d->hoverIndex, 0);
    // Over no action the last one stays hovered until the pointer leaves the bar.
    const QPoint empty(390, 15);
    QCOMPARE(f.bar.actionIndexAt(empty), -1);
    mouse(&f.bar, QEvent::MouseMove, empty);
    QCOMPARE(d->hoverIndex, 0);
    leave(&f.bar);
    QCOMPARE(d->hoverIndex, -1);
}

void TestMenuBar::pressAndRelease()
{
    Fixture f;
    MrvQMenuBarImpl *d = f.bar.d();
    // A press outside every action leaves the index as it was.
    mouse(&f.bar, QEvent::MouseButtonPress, QPoint(390, 15), Qt::LeftButton);
    QCOMPARE(d->pressedIndex, -1);
    mouse(&f.bar, QEvent::MouseButtonRelease, QPoint(390, 15));

    // The press is followed by another one outside the actions with no release between them. The
    // index must stay 2, since a press that hits nothing changes nothing, and it is the release
    // that sets it back to -1.
    mouse(&f.bar, QEvent::MouseButtonPress, f.geometry(2).center(), Qt::LeftButton);
    QCOMPARE(d->pressedIndex, 2);
    mouse(&f.bar, QEvent::MouseButtonPress, QPoint(390, 15), Qt::LeftButton);
    QCOMPARE(d->pressedIndex, 2);
    mouse(&f.bar, QEvent::MouseButtonRelease, f.geometry(2).center());
    QCOMPARE(d->pressedIndex, -1);
}

void TestMenuBar::drawsEachActionInItsLook()
{
    Fixture f;
    QImage img = render(f.bar);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(img.pixel(f.spot(i)), kRed);
    // Nothing outside the actions.
    QCOMPARE(img.pixel(390, 15), kCanvas);

    // Sets the indexes directly, so that painting is checked apart from the mouse handling.
    f.bar.d()->hoverIndex = 1;
    img = render(f.bar);
    QCOMPARE(img.pixel(f.spot(0)), kRed);
    QCOMPARE(img.pixel(f.spot(1)), kGreen);
    QCOMPARE(img.pixel(f.spot(2)), kRed);

    // Pressed wins over hovered.
    f.bar.d()->pressedIndex = 1;
    img = render(f.bar);
    QCOMPARE(img.pixel(f.spot(1)), kBlue);
    // Hovered and pressed now sit on different actions, and both looks must appear in the same
    // picture.
    f.bar.d()->pressedIndex = 2;
    img = render(f.bar);
    QCOMPARE(img.pixel(f.spot(1)), kGreen);
    QCOMPARE(img.pixel(f.spot(2)), kBlue);

    // The text is drawn inside the action.
    bool dark = false;
    // Action 0 is neither hovered nor pressed and so has the red fill, whose qGray is 87. Values
    // below 60 must then come from the text. The blue fill, at 39, would pass without any text.
    const QRect r = f.geometry(0);
    for (int x = r.left(); x <= r.right() && !dark; ++x)
        for (int y = r.top(); y <= r.bottom() && !dark; ++y)
            dark = qGray(img.pixel(x, y)) < 60;
    QVERIFY(dark);

    // Through the widget's own paint as well.
    f.bar.d()->pressedIndex = -1;
    mouse(&f.bar, QEvent::MouseMove, f.geometry(2).center());
    // The pixmap's image may come in another format, so it is converted to the one the other
    // pictures use.
    const QImage grabbed = f.bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(grabbed.pixel(f.spot(2)), kGreen);
    QCOMPARE(grabbed.pixel(f.spot(0)), kRed);
}

void TestMenuBar::mnemonicsAreNotDrawn()
{
    // "&File" is drawn as "File", as Qt shows it; "&&" as "&".
    for (const auto &pair : {qMakePair(QStringLiteral("&File"), QStringLiteral("File")),
                             qMakePair(QStringLiteral("Save && Quit"), QStringLiteral("Save & Quit"))}) {
        MrvQMenuBar bar;
        bar.setNativeMenuBar(false);
        bar.addAction(pair.first);
        bar.resize(300, 30);
        const QRect r = bar.actionGeometry(bar.actions().at(0));
        const QImage img = render(bar);

        // Builds the expected picture with the same style and text painter, but with the plain
        // text. Comparing whole images catches a stray "&" or an underline anywhere, without
        // depending on the fonts installed.
        QImage expected(bar.size(), QImage::Format_ARGB32);
        expected.fill(kCanvas);
        QPainter p(&expected);
        StylePainter::drawStyle(&p, bar.d()->itemStyles[0], r);
        StylePainter::drawText(&p, pair.second, bar.d()->itemFonts[0], r);
        p.end();
        QVERIFY2(img == expected, qPrintable(pair.first));
    }
}

void TestMenuBar::readsNoKeysOfItsOwn()
{
    StyleRecord red;
    red.frame.fill = QColor::fromRgba(kRed);
    // The name is registered first, so a bar that read "style" would really turn red. With an
    // unknown name, the white checked below would prove nothing.
    SkinStore::instance().styleTable().insert(QStringLiteral("menuRed"), red);
    MrvQMenuBar bar;
    QVERIFY(bar.d()->load(json(R"({"style":[["menuRed",0,0],["menuRed",0,1]],"attr":{"text":"x"}})")));
    QVERIFY(bar.d()->load(json(R"({"style":"x","attr":[1,2]})")));
    // Loading succeeds even for a root that isn't an object, as for the wrong value types before
    // it.
    QVERIFY(bar.d()->load(json(R"([1])")));
    QCOMPARE(bar.d()->itemStyles[0].frame.fill, QColor(Qt::white));
    QCOMPARE(bar.d()->hoverIndex, -1);
}

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
