// The range controls: slider fill and thumb states, scroll-bar part states and
// drawing, progress-bar chunk and text, and wrong JSON types.
#include "api/controlfactory.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollbarstyle.h"
#include "skin/skinstore.h"

#include "testutil.h"
#include <QApplication>
#include <QPainter>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// A colour that no style record uses, so a pixel that still has it shows that the control painted
// nothing there.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
// White is also the fill of a record that no style has set. A check for white on a record
// therefore means that nothing was applied to it.
constexpr QRgb kWhite = 0xffffffff;

// The looks that the elements below refer to by name. In an element's "style" rows the first entry
// is such a name and the last is the slot of the control it goes to, as in ["red",0,2].
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"red","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"green","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"blue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"yellow","drawImg":false,"clr":"ffffff00"},
    {"type":2,"name":"blackCentred","clr":"ff000000","size":14,"hor":1,"ver":1}
]})";

// Calls the control's draw() directly on an image filled with kCanvas, so no window and no paint
// event are involved. The painter is ended before the image is returned, because an image must not
// be handed on while it is still being painted.
QImage drawInto(MrvQControlBaseImpl *impl, const QSize &size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    impl->draw(&p, QRect(QPoint(0, 0), size));
    p.end();
    return img;
}

// Each comparison adds 0 or 1. The count says nothing about where the pixels are, so tests that
// care about position also look at single pixels.
int countInRow(const QImage &img, int y, QRgb colour)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += img.pixel(x, y) == colour;
    return n;
}

int countInColumn(const QImage &img, int x, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += img.pixel(x, y) == colour;
    return n;
}

// Eight hex digits with leading zeros, so that a failed comparison prints aarrggbb instead of a
// decimal number.
QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}

// sendEvent delivers at once, so the state can be checked on the next line. `buttons` is what is
// held after the event, as in Qt: a press and a drag pass Qt::LeftButton, a release passes
// nothing.
void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    const Qt::MouseButton button = (type == QEvent::MouseMove) ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// For Enter and Leave. The event carries no position, so a control can only react to the fact that
// the pointer came or went.
void sendPlain(QWidget *w, QEvent::Type type)
{
    QEvent e(type);
    QApplication::sendEvent(w, &e);
}

// A slider whose channel is blue, fill red and thumb not drawn.
void loadFillLooks(MrvQSlider &s, const QByteArray &attr)
{
    // `attr` is pasted in as JSON text, so it must be a complete object. The thumb has to stay
    // invisible, because sliderFill expects the red and blue pixels of a row to add up to the
    // whole width.
    s.d()->load(json(R"({"style":[["blue",0,0],["red",0,2],["empty",0,4]],"attr":)" + attr + "}"));
}

} // namespace

// Each test creates its own controls, while the application style and the parsed style records are
// set up once and shared by all of them.
class TestSlider : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void sliderFill_data();
    void sliderFill();
    void sliderVerticalFillFromBottom();
    void sliderLoad();
    void sliderThumbDrawnInHandleRect();
    void sliderThumbStates();
    void sliderMouseTrackingOnlyInside();

    void scrollBarSetters();
    void scrollBarDrawsParts();
    void scrollBarThumbStaysPressedWhenDragged();
    void scrollBarArrowReleasedWhenLeft();
    void scrollBarLeaveAndRelease();
    void scrollBarLoadIcons();

    void progressChunk_data();
    void progressChunk();
    void progressVerticalHalf();
    void progressText();

    void factoryNames_data();
    void factoryNames();
    void wrongJsonTypes();
};

void TestSlider::initTestCase()
{
    // Installed before any control exists, so that the part rectangles the tests ask for and aim
    // the mouse at come from this style.
    QApplication::setStyle(CScrollBarStyle::instance());
    // The looks are found by name in later load() calls, so they must be parsed first. The result
    // of jsonMember is dereferenced unchecked, which relies on kStyleJson having a "style" member.
    parseStyleDefinitions(*jsonMember(json(kStyleJson), "style"));
}

// ---------------------------------------------------------------------------
// Slider

void TestSlider::sliderFill_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("fill");
    // Value over range; the minimum is not subtracted.
    QTest::newRow("0..100 at 25") << 0 << 100 << 25 << 50;
    // The range is 100, so 60 / 100 * 200 gives 120 pixels. Subtracting the minimum would give
    // 100.
    QTest::newRow("10..110 at 60") << 10 << 110 << 60 << 120;
    QTest::newRow("0..100 at 0") << 0 << 100 << 0 << 0;
    QTest::newRow("0..100 at 100") << 0 << 100 << 100 << 200;
    // Single-precision ratio: double precision truncates these one pixel short.
    QTest::newRow("0..100 at 29") << 0 << 100 << 29 << 58;
    // In single precision 0.57 * 200 rounds to exactly 114, while in double precision it stays
    // just below and truncates to 113.
    QTest::newRow("0..100 at 57") << 0 << 100 << 57 << 114;
    // An empty range divides by 100.
    QTest::newRow("50..50") << 50 << 50 << 50 << 100;
    // Ratios outside 0..1 stay inside the channel.
    QTest::newRow("10..110 at 110") << 10 << 110 << 110 << 200;
    // -50 / 100 is negative, so the fill is held at 0. In the row above, 110 / 100 is held at the
    // full 200 pixels.
    QTest::newRow("-100..0 at -50") << -100 << 0 << -50 << 0;
}

void TestSlider::sliderFill()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, fill);
    MrvQSlider s;
    loadFillLooks(s, QByteArray("{\"min\":") + QByteArray::number(minimum) + ",\"max\":" + QByteArray::number(maximum)
                         + ",\"val\":" + QByteArray::number(value) + "}");
    QCOMPARE(s.minimum(), minimum);
    QCOMPARE(s.maximum(), maximum);
    // A slider clamps its value to its range. A value such as 110 or -50 only arrives here if
    // load() sets "min" and "max" before "val".
    QCOMPARE(s.value(), value);
    s.resize(200, 30);
    const QImage img = drawInto(s.d(), s.size());
    // Channel of 10 rows centred: rows 10..19.
    QCOMPARE(countInRow(img, 15, kRed), fill);
    // The rest of the row must be bare channel. This also proves that no thumb covers part of the
    // fill.
    QCOMPARE(countInRow(img, 15, kBlue), 200 - fill);
    // Rows 9 and 20 are the first ones outside the channel: (30 - 10) / 2 = 10 is its top row.
    QCOMPARE(img.pixel(100, 9), kCanvas);
    QCOMPARE(img.pixel(100, 20), kCanvas);
    QVERIFY(img.pixel(100, 10) != kCanvas);
}

void TestSlider::sliderVerticalFillFromBottom()
{
    MrvQSlider s;
    // The channel starts at (30 - 6) / 2 = 12, and a value of 25 out of 100 fills 50 of the 200
    // rows.
    loadFillLooks(s, R"({"isHor":false,"channelSize":6,"val":25})");
    QCOMPARE(s.orientation(), Qt::Vertical);
    s.resize(30, 200);
    const QImage img = drawInto(s.d(), s.size());
    // Column 15 lies in the 6-pixel channel at x 12..17.
    QCOMPARE(countInColumn(img, 15, kRed), 50);
    // The fill ends at rect.bottom() - f + f - 1 = 198: it starts at 149.
    QCOMPARE(img.pixel(15, 149), kRed);
    QCOMPARE(img.pixel(15, 148), kBlue);
    // The fill covers rows 149 to 198, so the last row of the channel still shows blue.
    QCOMPARE(img.pixel(15, 199), kBlue);
    // Columns 11 and 18 are the direct neighbours of the channel on either side.
    QCOMPARE(img.pixel(11, 100), kCanvas);
    QCOMPARE(img.pixel(18, 100), kCanvas);
}

void TestSlider::sliderLoad()
{
    MrvQSlider s;
    QCOMPARE(s.typeName(), QStringLiteral("qtslider"));
    QCOMPARE(s.orientation(), Qt::Horizontal);
    QVERIFY(!s.hasMouseTracking());
    QCOMPARE(s.d()->channelSize, 10);
    QCOMPARE(s.thumbSize(), QSize(20, 20));

    // "nosuch" names no record and slot 3 is not used by the slider. Both rows must be skipped
    // without making load() fail.
    QVERIFY(s.d()->load(json(
        R"({"style":[["green",0,4],["red",0,6],["nosuch",0,5],["blue",0,3]],
            "attr":{"isHor":false,"thumbW":30,"thumbH":10,"channelSize":4,"min":-5,"max":5,"val":3}})")));
    QCOMPARE(s.orientation(), Qt::Vertical);
    // The length is measured along the slider, so the vertical one takes it from "thumbH".
    QCOMPARE(s.thumbLength(), 10);
    QCOMPARE(s.thumbSize(), QSize(30, 10));
    QCOMPARE(s.d()->channelSize, 4);
    QCOMPARE(s.minimum(), -5);
    QCOMPARE(s.maximum(), 5);
    QCOMPARE(s.sliderPosition(), 3);
    // Slot 4 fills all thumb states, 6 Pressed; unknown names and slot 3 change nothing.
    QCOMPARE(s.d()->thumbStyles[Normal].frame.fill.rgba(), kGreen);
    QCOMPARE(s.d()->thumbStyles[Hover].frame.fill.rgba(), kGreen);
    // Slot 6 comes after slot 4 in the element and replaces only the Pressed record that slot 4
    // had filled.
    QCOMPARE(s.d()->thumbStyles[Pressed].frame.fill.rgba(), kRed);
    QCOMPARE(s.d()->thumbStyles[Disabled].frame.fill.rgba(), kGreen);
    QCOMPARE(s.d()->channel.frame.fill.rgba(), kWhite);

    // Without "val" in a present "attr" the position goes to 0; without "attr" it stays.
    s.d()->load(json(R"({"attr":{}})"));
    QCOMPARE(s.sliderPosition(), 0);
    // "isHor" works like "val" here: when a present "attr" lacks it, the slider that was vertical
    // goes back to horizontal.
    QCOMPARE(s.orientation(), Qt::Horizontal);
    s.setSliderPosition(4);
    s.d()->load(json(R"({})"));
    QCOMPARE(s.sliderPosition(), 4);
}

void TestSlider::sliderThumbDrawnInHandleRect()
{
    MrvQSlider s;
    s.d()->load(json(R"({"style":[["blue",0,0],["empty",0,2],["green",0,4]],"attr":{"thumbW":20,"thumbH":12,"val":50}})"));
    s.resize(100, 30);
    const QRect thumb = s.thumbRect();
    QCOMPARE(thumb.size(), QSize(20, 12));
    // Centred across the slider: (30 - 12) / 2 = 9.
    QCOMPARE(thumb.top(), 9);
    QCOMPARE(thumb.left(), 40); // (100 - 20) * 50 / 100
    const QImage img = drawInto(s.d(), s.size());
    QCOMPARE(img.pixel(thumb.center()), kGreen);
    // This pixel lies where a fill for value 50 would be, so it is blue only because the fill slot
    // was given "empty".
    QCOMPARE(img.pixel(thumb.left() - 1, 15), kBlue);
    // Row 8 is just above the thumb and also above the channel, which starts at row 10.
    QCOMPARE(img.pixel(thumb.center().x(), 8), kCanvas);
}

void TestSlider::sliderThumbStates()
{
    MrvQSlider s;
    s.d()->load(json(R"({"attr":{"thumbW":20,"thumbH":20,"val":0}})"));
    s.resize(200, 30);
    s.setPageStep(10);
    const QPoint onThumb = s.thumbRect().center();
    // With the value at 0 the thumb sits at the left end, so x = 180 is on the bare channel.
    const QPoint farAway(180, 15);
    QVERIFY(!s.thumbRect().contains(farAway));

    sendPlain(&s, QEvent::Enter);
    QCOMPARE(s.d()->state(), int(Normal)); // entering the widget is not entering the thumb
    send(&s, QEvent::MouseMove, farAway);
    QCOMPARE(s.d()->state(), int(Normal));
    send(&s, QEvent::MouseMove, onThumb);
    QCOMPARE(s.d()->state(), int(Hover));
    send(&s, QEvent::MouseMove, farAway);
    QCOMPARE(s.d()->state(), int(Normal));

    // A press on the channel pages the slider but leaves the thumb state alone.
    send(&s, QEvent::MouseButtonPress, farAway, Qt::LeftButton);
    QCOMPARE(s.d()->state(), int(Normal));
    send(&s, QEvent::MouseButtonRelease, farAway);
    QCOMPARE(s.d()->state(), int(Normal));

    // The press on the channel has moved the thumb, so its place must be read again before aiming
    // at it.
    const QPoint thumbNow = s.thumbRect().center();
    send(&s, QEvent::MouseButtonPress, thumbNow, Qt::LeftButton);
    QCOMPARE(s.d()->state(), int(Pressed));
    // y = 200 is far below the 30-pixel slider. The x stays the same, so the drag leaves the thumb
    // without moving it along the channel.
    send(&s, QEvent::MouseMove, QPoint(thumbNow.x(), 200), Qt::LeftButton);
    QCOMPARE(s.d()->state(), int(Pressed)); // held while dragged off
    send(&s, QEvent::MouseButtonRelease, QPoint(thumbNow.x(), 200));
    // Released away from the thumb, the state goes straight to Normal and not to Hover.
    QCOMPARE(s.d()->state(), int(Normal));

    send(&s, QEvent::MouseMove, s.thumbRect().center());
    QCOMPARE(s.d()->state(), int(Hover));
    sendPlain(&s, QEvent::Leave);
    QCOMPARE(s.d()->state(), int(Normal));
}

// Without mouse tracking Qt sends move events only while a button is held, so hovering over the
// thumb depends on Enter switching it on. The scroll bar differs: it tracks from construction, as
// scrollBarSetters checks.
void TestSlider::sliderMouseTrackingOnlyInside()
{
    MrvQSlider s;
    QVERIFY(!s.hasMouseTracking());
    sendPlain(&s, QEvent::Enter);
    QVERIFY(s.hasMouseTracking());
    sendPlain(&s, QEvent::Leave);
    QVERIFY(!s.hasMouseTracking());
}

// ---------------------------------------------------------------------------
// Scroll bar

void TestSlider::scrollBarSetters()
{
    MrvQScrollBar h;
    QCOMPARE(h.orientation(), Qt::Horizontal);
    QVERIFY(h.hasMouseTracking());
    QCOMPARE(h.typeName(), QStringLiteral("qtscrollbar"));
    MrvQScrollBar v(Qt::Vertical);
    QCOMPARE(v.orientation(), Qt::Vertical);
    QVERIFY(v.hasMouseTracking());

    StyleRecord red;
    red.frame.fill = QColor::fromRgba(kRed);
    StyleRecord green;
    green.frame.fill = QColor::fromRgba(kGreen);

    // The call for all states must come first, since it would overwrite a record set earlier for a
    // single state.
    v.setUpButtonStyle(MrvQScrollBar::kAllStates, red);
    v.setUpButtonStyle(Pressed, green);
    v.setDownButtonStyle(Hover, green);
    v.setThumbStyle(MrvQScrollBar::kAllStates, green);
    v.setThumbStyle(Disabled, red);
    // Outside the contract: ignored, nothing overwritten.
    v.setThumbStyle(5, red);
    v.setThumbStyle(-1, red);
    v.setBackgroundStyle(green);
    const MrvQScrollBarImpl *d = v.d();
    QCOMPARE(d->upStyles[Normal].frame.fill.rgba(), kRed);
    QCOMPARE(d->upStyles[Hover].frame.fill.rgba(), kRed);
    QCOMPARE(d->upStyles[Pressed].frame.fill.rgba(), kGreen);
    QCOMPARE(d->upStyles[Disabled].frame.fill.rgba(), kRed);
    // Only Hover was set for the down button, so its other states keep the white default.
    QCOMPARE(d->downStyles[Normal].frame.fill.rgba(), kWhite);
    QCOMPARE(d->downStyles[Hover].frame.fill.rgba(), kGreen);
    QCOMPARE(d->thumbStyles[Normal].frame.fill.rgba(), kGreen);
    QCOMPARE(d->thumbStyles[Pressed].frame.fill.rgba(), kGreen);
    QCOMPARE(d->thumbStyles[Disabled].frame.fill.rgba(), kRed);
    QCOMPARE(d->background.frame.fill.rgba(), kGreen);

    v.setArrowIcon(true, QStringLiteral("up.png"));
    v.setArrowIcon(false, QStringLiteral("down.png"));
    v.setThumbIcon(QStringLiteral("thumb.png"));
    QCOMPARE(d->upIcon, QStringLiteral("up.png"));
    QCOMPARE(d->downIcon, QStringLiteral("down.png"));
    QCOMPARE(d->thumbIcon, QStringLiteral("thumb.png"));
}

void TestSlider::scrollBarDrawsParts()
{
    MrvQScrollBar v(Qt::Vertical);
    // A range much larger than the page step keeps the thumb short, which leaves bare groove
    // between it and the lower arrow for the background check.
    v.setRange(0, 100);
    v.setPageStep(10);
    v.resize(20, 200);
    StyleRecord bg, up, down, thumb, upHover;
    bg.frame.fill = QColor::fromRgba(kBlue);
    up.frame.fill = QColor::fromRgba(kRed);
    down.frame.fill = QColor::fromRgba(kGreen);
    thumb.frame.fill = QColor::fromRgba(kYellow);
    upHover.frame.fill = QColor::fromRgba(kWhite);
    v.setBackgroundStyle(bg);
    v.setUpButtonStyle(MrvQScrollBar::kAllStates, up);
    v.setUpButtonStyle(Hover, upHover);
    v.setDownButtonStyle(MrvQScrollBar::kAllStates, down);
    v.setThumbStyle(MrvQScrollBar::kAllStates, thumb);

    const QRect subLine = v.partRect(QStyle::SC_ScrollBarSubLine);
    const QRect addLine = v.partRect(QStyle::SC_ScrollBarAddLine);
    const QRect slider = v.partRect(QStyle::SC_ScrollBarSlider);
    // QCommonStyle's layout: one arrow at each end, the thumb right below the first.
    QCOMPARE(subLine.top(), 0);
    QCOMPARE(addLine.bottom(), 199);
    QCOMPARE(slider.top(), subLine.bottom() + 1);

    QImage img = drawInto(v.d(), v.size());
    QCOMPARE(hex(img.pixel(subLine.center())), hex(kRed));
    QCOMPARE(hex(img.pixel(addLine.center())), hex(kGreen));
    QCOMPARE(hex(img.pixel(slider.center())), hex(kYellow));
    // Halfway between the thumb's bottom and the lower arrow there is no part, so the background
    // shows.
    QCOMPARE(hex(img.pixel(10, (slider.bottom() + addLine.top()) / 2)), hex(kBlue));

    // Each part paints the record of its own state.
    send(&v, QEvent::MouseMove, subLine.center());
    QCOMPARE(v.d()->upState, int(Hover));
    img = drawInto(v.d(), v.size());
    // Only the upper arrow changes its look. The thumb keeps the record of its own state, which is
    // still Normal.
    QCOMPARE(hex(img.pixel(subLine.center())), hex(kWhite));
    QCOMPARE(hex(img.pixel(slider.center())), hex(kYellow));
}

void TestSlider::scrollBarThumbStaysPressedWhenDragged()
{
    MrvQScrollBar v(Qt::Vertical);
    v.setRange(0, 100);
    v.setPageStep(10);
    v.resize(20, 200);
    const QPoint thumb = v.partRect(QStyle::SC_ScrollBarSlider).center();
    // Beside the 20-pixel bar but at the thumb's height, so the drag leaves the bar without
    // scrolling it.
    const QPoint outside(200, thumb.y());

    send(&v, QEvent::MouseMove, thumb);
    QCOMPARE(v.d()->thumbState, int(Hover));
    send(&v, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
    QCOMPARE(v.d()->thumbState, int(Pressed));
    send(&v, QEvent::MouseMove, outside, Qt::LeftButton);
    QCOMPARE(v.d()->thumbState, int(Pressed));
    sendPlain(&v, QEvent::Leave);
    // Neither a move outside nor a Leave ends the drag; the release does.
    QCOMPARE(v.d()->thumbState, int(Pressed));
    send(&v, QEvent::MouseButtonRelease, outside);
    QCOMPARE(v.d()->thumbState, int(Normal));
}

void TestSlider::scrollBarArrowReleasedWhenLeft()
{
    MrvQScrollBar v(Qt::Vertical);
    v.setRange(0, 100);
    v.resize(20, 200);
    const QPoint down = v.partRect(QStyle::SC_ScrollBarAddLine).center();
    const QPoint groove(10, 120);
    QVERIFY(!v.partRect(QStyle::SC_ScrollBarSlider).contains(groove));

    send(&v, QEvent::MouseMove, down);
    QCOMPARE(v.d()->downState, int(Hover));
    QCOMPARE(v.d()->upState, int(Normal));
    send(&v, QEvent::MouseButtonPress, down, Qt::LeftButton);
    QCOMPARE(v.d()->downState, int(Pressed));
    send(&v, QEvent::MouseMove, down + QPoint(1, 0), Qt::LeftButton);
    QCOMPARE(v.d()->downState, int(Pressed)); // moving inside keeps it held
    send(&v, QEvent::MouseMove, groove, Qt::LeftButton);
    // Unlike the thumb, an arrow loses Pressed as soon as the pointer leaves it, even with the
    // button still held.
    QCOMPARE(v.d()->downState, int(Normal));
    send(&v, QEvent::MouseButtonRelease, groove);
    QCOMPARE(v.d()->downState, int(Normal));
    QCOMPARE(v.d()->thumbState, int(Normal));
}

void TestSlider::scrollBarLeaveAndRelease()
{
    MrvQScrollBar v(Qt::Vertical);
    v.setRange(0, 100);
    v.resize(20, 200);
    const QPoint up = v.partRect(QStyle::SC_ScrollBarSubLine).center();

    send(&v, QEvent::MouseButtonPress, up, Qt::LeftButton);
    QCOMPARE(v.d()->upState, int(Pressed));
    send(&v, QEvent::MouseButtonRelease, up);
    // The pointer is still over the arrow at the release, so the state falls back to Hover. Normal
    // only follows with the Leave.
    QCOMPARE(v.d()->upState, int(Hover));
    sendPlain(&v, QEvent::Leave);
    QCOMPARE(v.d()->upState, int(Normal));

    const QPoint thumb = v.partRect(QStyle::SC_ScrollBarSlider).center();
    send(&v, QEvent::MouseMove, thumb);
    QCOMPARE(v.d()->thumbState, int(Hover));
    sendPlain(&v, QEvent::Leave);
    QCOMPARE(v.d()->thumbState, int(Normal));
}

// The loads run one after another on the same bar, so each check depends on what the earlier loads
// left behind. Keep their order.
void TestSlider::scrollBarLoadIcons()
{
    MrvQScrollBar v(Qt::Vertical);
    QVERIFY(v.d()->load(json(R"({"attr":{"upicon":"u.png","downicon":"d.png","thumbicon":"t.png"}})")));
    QCOMPARE(v.d()->upIcon, QStringLiteral("u.png"));
    QCOMPARE(v.d()->downIcon, QStringLiteral("d.png"));
    QCOMPARE(v.d()->thumbIcon, QStringLiteral("t.png"));
    // An element without "attr" keeps them; a present "attr" clears the absent ones.
    v.d()->load(json(R"({"style":[["red",0,0]]})"));
    QCOMPARE(v.d()->upIcon, QStringLiteral("u.png"));
    QCOMPARE(v.d()->background.frame.fill.rgba(), kWhite); // the bar reads no "style"
    v.d()->load(json(R"({"attr":{"downicon":"d2.png"}})"));
    QCOMPARE(v.d()->upIcon, QString());
    QCOMPARE(v.d()->downIcon, QStringLiteral("d2.png"));
    QCOMPARE(v.d()->thumbIcon, QString());
}

// ---------------------------------------------------------------------------
// Progress bar

namespace {
// Goes through the widget's own painting, unlike drawInto. Passing only DrawChildren leaves out
// the window background, which would otherwise cover the canvas colour.
QImage grabProgress(MrvQProgressBar &bar)
{
    QImage img(bar.size(), QImage::Format_ARGB32);
    img.fill(kCanvas);
    bar.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}
} // namespace

void TestSlider::progressChunk_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("chunk");
    QTest::newRow("0..100 at 42") << 0 << 100 << 42 << 84;
    QTest::newRow("0..100 at 100") << 0 << 100 << 100 << 200;
    QTest::newRow("0..100 at 29") << 0 << 100 << 29 << 58; // single-precision ratio
    // 100 / (150 - 50) fills the whole bar. With the minimum subtracted it would be half, 100
    // pixels.
    QTest::newRow("50..150 at 100") << 50 << 150 << 100 << 200; // minimum not subtracted
    QTest::newRow("min equals max") << 30 << 30 << 30 << 0;     // no chunk, no division by zero
}

void TestSlider::progressChunk()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, chunk);
    MrvQProgressBar bar;
    QCOMPARE(bar.typeName(), QStringLiteral("qtprogressbar"));
    bar.d()->load(json(R"({"style":[["blue",0,0],["red",0,2]]})"));
    // The range goes first, because QProgressBar ignores a value outside its current range.
    bar.setRange(minimum, maximum);
    bar.setValue(value);
    bar.resize(200, 20);
    const QImage img = grabProgress(bar);
    QCOMPARE(countInRow(img, 10, kRed), chunk);
    QCOMPARE(countInRow(img, 10, kBlue), 200 - chunk);
}

void TestSlider::progressVerticalHalf()
{
    MrvQProgressBar bar;
    bar.d()->load(json(R"({"style":[["blue",0,0],["red",0,2]],"attr":{"val":50}})"));
    QCOMPARE(bar.value(), 50);
    bar.setOrientation(Qt::Vertical);
    bar.resize(20, 100);
    const QImage img = grabProgress(bar);
    QCOMPARE(countInColumn(img, 10, kRed), 50);
    // The chunk grows from the bottom and covers rows 50 to 99. It reaches the last row, where the
    // slider's vertical fill leaves one free.
    QCOMPARE(img.pixel(10, 50), kRed);
    QCOMPARE(img.pixel(10, 99), kRed);
    QCOMPARE(img.pixel(10, 49), kBlue);
}

void TestSlider::progressText()
{
    MrvQProgressBar bar;
    // Background and chunk are both yellow, so the edge of the chunk at 7 percent cannot be
    // mistaken for text.
    bar.d()->load(json(R"({"style":[["yellow",0,0],["yellow",0,2],["blackCentred",0,4]],"attr":{"showText":true,"val":7}})"));
    QVERIFY(bar.d()->showText);
    bar.resize(200, 30);
    const QImage img = grabProgress(bar);
    // "7%" centred: dark pixels only around the middle.
    int first = -1, last = -1;
    // Columns are walked from left to right, so `first` is the leftmost dark column and `last` the
    // rightmost. Yellow has a grey value of 215, well above the limit of 100. If nothing dark is
    // found, `first` stays -1 and the check fails.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                last = x;
            }
    QVERIFY2(first > 80 && last < 120, qPrintable(QStringLiteral("text spans %1..%2").arg(first).arg(last)));

    // Without showText nothing dark is drawn.
    bar.d()->showText = false;
    const QImage plain = grabProgress(bar);
    QCOMPARE(plain.pixel(100, 15), kYellow);
}

// ---------------------------------------------------------------------------

void TestSlider::factoryNames_data()
{
    // The names of this family and of the text inputs, switch and menu bar.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typeName");
    // Each pair is the name asked for and the typeName() expected back. Several names lead to one
    // type: "spinbox" and "dnumedit" both give "qtspinbox".
    const char *const rows[][2] = {
        {"qtslider", "qtslider"},       {"slider", "qtslider"},           {"qtscrollbar", "qtscrollbar"},
        {"qtprogressbar", "qtprogressbar"}, {"progressbar", "qtprogressbar"}, {"qtdedit", "qtdedit"},
        {"dedit", "qtdedit"},           {"qttext", "qttext"},             {"qtspinbox", "qtspinbox"},
        {"spinbox", "qtspinbox"},       {"dnumedit", "qtspinbox"},        {"qtlcdnumber", "qtlcdnumber"},
        {"qtswitch", "qtswitch"},       {"switch", "qtswitch"},           {"qtmenubar", "qtmenubar"},
        {"menubar", "qtmenubar"}};
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QByteArray(row[0]) << QString::fromLatin1(row[1]);
}

void TestSlider::factoryNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, typeName);
    // This runs again for every data row, so registering the types repeatedly must do no harm.
    registerBuiltinTypes();
    QWidget parent;
    parent.resize(200, 100);
    // Created, loaded from an empty element, painted and destroyed.
    QWidget *w = createControl(name.constData(), json("{}"), &parent);
    QVERIFY(w);
    IMrvQControlBase *control = controlOf(w);
    QVERIFY(control);
    QCOMPARE(control->typeName(), typeName);
    QCOMPARE(w->parentWidget(), &parent);
    control->finishLoad();
    control->setFixedGeometry(0, 0, 120, 40);
    QVERIFY(!w->grab().isNull());
    // Deleting the control also takes it out of the parent's children. If a check fails earlier,
    // the parent destroys it instead.
    delete w;
}

void TestSlider::wrongJsonTypes()
{
    MrvQSlider s;
    // A maximum of 50 differs from Qt's own default, so the check below shows that the unusable
    // "min" and "max" left the range alone.
    s.setRange(0, 50);
    // Unusable values are skipped one by one and load() still succeeds. The string "2" is not
    // taken for slot 2, and 1e20 and 2.5e20 do not fit an int.
    QVERIFY(s.d()->load(json(
        R"({"style":[["red","x",{}],[5,0,0],"red",["red",0,"2"],["red",0,2.5e20]],
            "attr":{"isHor":"no","thumbW":"big","thumbH":[1],"channelSize":{},"min":1e20,"max":"x","val":[]}})")));
    QCOMPARE(s.orientation(), Qt::Horizontal);
    QCOMPARE(s.thumbSize(), QSize(20, 20));
    QCOMPARE(s.d()->channelSize, 10);
    QCOMPARE(s.minimum(), 0);
    QCOMPARE(s.maximum(), 50);
    // None of the malformed rows may reach the fill, although two of them name "red" with
    // something like a slot number.
    QCOMPARE(s.d()->channelFill.frame.fill.rgba(), kWhite);
    // These elements have the wrong shape as a whole, down to an array at the top level. Nothing
    // is compared afterwards; the loads only have to return.
    s.d()->load(json(R"({"attr":[1,2]})"));
    s.d()->load(json(R"({"style":{"a":1},"attr":"x"})"));
    s.d()->load(json(R"([1,2,3])"));

    MrvQProgressBar bar;
    QVERIFY(bar.d()->load(json(R"({"style":[["red",[],4]],"attr":{"showText":"yes","val":{}}})")));
    // The string "yes" does not count as true.
    QVERIFY(!bar.d()->showText);
    QCOMPARE(bar.value(), 0);

    MrvQScrollBar v;
    // Set directly, so that the check after the load can tell a cleared name from one that was
    // never there.
    v.d()->upIcon = QStringLiteral("keep");
    QVERIFY(v.d()->load(json(R"({"attr":{"upicon":5,"downicon":[],"thumbicon":{}}})")));
    QCOMPARE(v.d()->upIcon, QString()); // a present "attr" clears absent or unusable names
    v.d()->load(json(R"({"attr":"x"})"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
