// The switch: thumb position, the slide driven through the animation's time, the
// caption side, one slide at a time, "attr" keys and wrong JSON types.
#include "qtversion.h"
#include "controls/switch.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include "testutil.h"
#include <QApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// Draws each switch into an off-screen image and reads pixels back, so the thumb and the caption
// side are checked as they appear as well as through the stored numbers. A test loads a JSON look,
// sizes the widget, renders it and sends mouse events straight to it; no window is shown. Slides
// are advanced by setting the animation's clock, so nothing waits for real time. The named styles
// come from initTestCase, which has to run before a look can refer to them.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kLight = 0xffe0e0e0;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kRed = 0xffff0000;

const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"light","drawImg":false,"clr":"ffe0e0e0"},
    {"type":1,"name":"green","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"red","drawImg":false,"clr":"ffff0000"},
    {"type":2,"name":"black","clr":"ff000000","size":12,"hor":1}
]})";

// Light grey background, green thumb (red while pressed), black captions.
const char kLooks[] = R"("style":[["light",0,0],["green",0,2],["red",0,4],["black",0,6],["black",0,7]])";

// Calls the implementation's draw directly. The canvas fill goes first, so a pixel the switch
// leaves alone keeps a recognisable colour.
QImage render(MrvQSwitch &s)
{
    QImage img(s.size(), QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    s.d()->draw(&p, QRect(QPoint(0, 0), s.size()));
    p.end();
    return img;
}

// Left edge of the thumb on row y: the first green or red pixel.
int thumbLeft(const QImage &img, int y)
{
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == kGreen || img.pixel(x, y) == kRed)
            return x;
    return -1;
}

// Searches columns x0 up to but not including x1, over the full height. The limit of 60 separates
// black text from light grey (224), green (127) and red (87). The canvas has grey 45 and would
// count as dark, so the searched columns must be covered by the background.
bool darkIn(const QImage &img, int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 60)
                return true;
    return false;
}

// sendEvent returns after the handler has run, so a test can read the animation on the next line.
// The point (5, 5) lies left of an "on" thumb: a press beside the thumb starts the slide too.
void press(QWidget *w)
{
    QMouseEvent e = MrvTest::mouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(w, &e);
}

// The button is already absent from the held buttons, as in a real release. It ends the pressed
// look and leaves a running slide alone.
void release(QWidget *w)
{
    QMouseEvent e = MrvTest::mouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);
    QApplication::sendEvent(w, &e);
}

// Loads the looks and an optional "attr" body.
void load(MrvQSwitch &s, const QByteArray &attr = QByteArray())
{
    // The body is spliced in as raw text, so it must be a complete JSON value. A null array leaves
    // "attr" out, which differs from an empty object: missing captions keep "On" and "Off" in the
    // first case only.
    QByteArray text = QByteArray("{") + kLooks;
    if (!attr.isNull())
        text += ",\"attr\":" + attr;
    text += "}";
    QVERIFY(s.d()->load(json(text)));
}

} // namespace

class TestSwitch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void slideOffAndBack();
    void oneSlideAtATime();
    void startsOffWithOnZero();
    void captionsFromAttr();
    void resizeKeepsIdleThumb();
    void thumbLooksFollowVisualState();
    void wrongJsonTypes();
};

void TestSwitch::initTestCase()
{
    // The member is dereferenced unchecked, so kStyleJson must keep its "style" key.
    parseStyleDefinitions(*jsonMember(json(kStyleJson), "style"));
}

void TestSwitch::constructed()
{
    MrvQSwitch s;
    QCOMPARE(s.typeName(), QStringLiteral("qtswitch"));
    QVERIFY(!s.hasMouseTracking());
    MrvQSwitchImpl *d = s.d();
    // Real offsets run from 0 to the travel, so -1 cannot be mistaken for a position.
    QCOMPARE(d->thumbX, -1);
    QVERIFY(!d->animating);
    QVERIFY(!d->off);
    QCOMPARE(d->margin, 2);
    QCOMPARE(d->speed, 300);
    QCOMPARE(d->onText, QStringLiteral("On"));
    QCOMPARE(d->offText, QStringLiteral("Off"));
    QCOMPARE(d->thumbExtent, QSize(25, 25));
    QVERIFY(d->animation);
    QCOMPARE(d->animation->parent(), static_cast<QObject *>(&s));
    QCOMPARE(QString::fromLatin1(d->metaObject()->className()), QStringLiteral("MrvQtLib::MrvQSwitchImpl"));
}

void TestSwitch::slideOffAndBack()
{
    MrvQSwitch s;
    load(s);
    s.resize(80, 29);
    // On: the thumb at 2 + (80 - 4 - 25) = 53, the caption "On" at the left.
    QImage img = render(s);
    // thumbX is counted from the margin: travel is 80 - 2 * 2 - 25 = 51, and the painted edge is 2
    // + 51 = 53.
    QCOMPARE(s.d()->thumbX, 51);
    QCOMPARE(thumbLeft(img, 14), 53);
    QVERIFY(darkIn(img, 2, 27));
    QVERIFY(!darkIn(img, 55, 80));

    press(&s);
    QVERIFY(s.d()->animating);
    QVariantAnimation *anim = s.d()->animation;
    QCOMPARE(anim->duration(), 300);
    QCOMPARE(anim->startValue().toInt(), 51);
    QCOMPARE(anim->endValue().toInt(), 0);
    release(&s);

    // Half-way: the thumb moves, `off` and the caption stay until the end.
    anim->setCurrentTime(150);
    // Strict bounds only, so the check does not depend on the exact easing.
    QVERIFY(s.d()->thumbX > 0 && s.d()->thumbX < 51);
    QVERIFY(!s.d()->off);
    img = render(s);
    QVERIFY(darkIn(img, 2, 27) || thumbLeft(img, 14) < 27); // still the "On" caption side
    QVERIFY(!darkIn(img, 55, 80));

    anim->setCurrentTime(300);
    // Reaching the full duration stops the animation, and only then do `off` and `animating`
    // change.
    QCOMPARE(anim->state(), QAbstractAnimation::Stopped);
    QVERIFY(!s.d()->animating);
    QVERIFY(s.d()->off);
    QCOMPARE(s.d()->thumbX, 0);
    img = render(s);
    QCOMPARE(thumbLeft(img, 14), 2);
    // "Off" in the box at 80 - 25 = 55.
    QVERIFY(darkIn(img, 55, 80));
    QVERIFY(!darkIn(img, 27, 55));

    // And back: 0 -> T.
    press(&s);
    // The same animation object serves both directions with its ends swapped, so the pointer taken
    // earlier still applies.
    QCOMPARE(anim->startValue().toInt(), 0);
    QCOMPARE(anim->endValue().toInt(), 51);
    anim->setCurrentTime(300);
    QVERIFY(!s.d()->off);
    QCOMPARE(s.d()->thumbX, 51);
    QCOMPARE(thumbLeft(render(s), 14), 53);
}

void TestSwitch::oneSlideAtATime()
{
    MrvQSwitch s;
    load(s);
    s.resize(80, 29);
    render(s);
    press(&s);
    QVariantAnimation *anim = s.d()->animation;
    anim->setCurrentTime(100);
    const int midway = s.d()->thumbX;
    press(&s); // ignored while sliding
    // A restarted slide would begin at `midway` with its clock at 0. The old start and the 100 ms
    // show that the second press changed nothing.
    QCOMPARE(anim->startValue().toInt(), 51);
    QCOMPARE(anim->currentTime(), 100);
    QCOMPARE(s.d()->thumbX, midway);
    anim->setCurrentTime(300);
    QVERIFY(s.d()->off); // flipped once
    QVERIFY(!s.d()->animating);
}

void TestSwitch::startsOffWithOnZero()
{
    MrvQSwitch s;
    load(s, R"({"on":0})");
    // Already off after loading, before any size, drawing or slide.
    QVERIFY(s.d()->off);
    s.resize(80, 29);
    const QImage img = render(s);
    QCOMPARE(s.d()->thumbX, 0);
    QCOMPARE(thumbLeft(img, 14), 2);

    MrvQSwitch on;
    load(on, R"({"on":5})");
    QVERIFY(!on.d()->off);
    // Without "on" the constructed state (on) stays.
    MrvQSwitch keep;
    load(keep, R"({"speed":100})");
    QVERIFY(!keep.d()->off);
    QCOMPARE(keep.d()->speed, 100);
}

void TestSwitch::captionsFromAttr()
{
    MrvQSwitch noAttr;
    load(noAttr);
    QCOMPARE(noAttr.d()->onText, QStringLiteral("On"));
    QCOMPARE(noAttr.d()->offText, QStringLiteral("Off"));

    MrvQSwitch s;
    load(s, R"({"leftText":"Yes","thumbW":30,"thumbH":20,"margin":4})");
    QCOMPARE(s.d()->onText, QStringLiteral("Yes"));
    QCOMPARE(s.d()->offText, QString()); // absent from a present "attr": empty
    QCOMPARE(s.d()->thumbExtent, QSize(30, 20));
    QCOMPARE(s.d()->margin, 4);
    s.resize(100, 28);
    // The margin counts on both sides: 100 - 2 * 4 - 30 = 62.
    QCOMPARE(s.d()->travel(), 100 - 8 - 30);
    QCOMPARE(thumbLeft(render(s), 10), 4 + 62);

    // "thumbW"/"thumbH" absent from a present "attr" are 25.
    s.d()->load(json(R"({"attr":{}})"));
    QCOMPARE(s.d()->thumbExtent, QSize(25, 25));
}

void TestSwitch::resizeKeepsIdleThumb()
{
    MrvQSwitch s;
    load(s);
    s.resize(80, 29);
    render(s);
    s.resize(120, 29);
    // The travel is now 120 - 4 - 25 = 91, yet the idle thumb stays at offset 51, column 53.
    QCOMPARE(thumbLeft(render(s), 14), 53);
    // The next slide uses the new width.
    press(&s);
    QCOMPARE(s.d()->animation->startValue().toInt(), 120 - 4 - 25);
}

void TestSwitch::thumbLooksFollowVisualState()
{
    MrvQSwitch s;
    load(s);
    s.resize(80, 29);
    QImage img = render(s);
    QCOMPARE(img.pixel(60, 14), kGreen);
    QCOMPARE(img.pixel(40, 14), kLight);
    press(&s);
    // No release has been sent, so the pressed look lasts through the whole slide.
    QCOMPARE(s.d()->state(), int(Pressed));
    s.d()->animation->setCurrentTime(300);
    img = render(s);
    QCOMPARE(img.pixel(10, 14), kRed); // pressed thumb, now at the left
    release(&s);
    QCOMPARE(s.d()->state(), int(Normal));
    QCOMPARE(render(s).pixel(10, 14), kGreen);
}

void TestSwitch::wrongJsonTypes()
{
    MrvQSwitch s;
    QVERIFY(s.d()->load(json(R"({"style":[["light","x","0"],[1,2,3],["green",{},[]]],
        "attr":{"leftText":5,"rightText":[],"thumbW":"30","thumbH":1e20,"speed":"fast","on":"yes","margin":{}}})")));
    // 1e20 does not fit an int and falls back to 25, just like the string given for the width.
    QCOMPARE(s.d()->thumbExtent, QSize(25, 25));
    QCOMPARE(s.d()->speed, 300);
    QCOMPARE(s.d()->margin, 2);
    QVERIFY(!s.d()->off);
    // "attr" is present, so a caption of the wrong type becomes empty instead of keeping "On".
    QCOMPARE(s.d()->onText, QString());
    QCOMPARE(s.d()->background.frame.fill.rgba(), 0xffffffffu);
    s.d()->load(json(R"({"attr":"x","style":{}})"));
    s.d()->load(json(R"([])"));

    // A negative speed slides at once instead of being refused.
    MrvQSwitch fast;
    fast.d()->load(json(R"({"attr":{"speed":-50}})"));
    fast.resize(80, 29);
    press(&fast);
    // Qt's setDuration rejects negative values, so 0 shows that -50 was limited before it got
    // there.
    QCOMPARE(fast.d()->animation->duration(), 0);
}

QTEST_MAIN(TestSwitch)
#include "tst_switch.moc"
