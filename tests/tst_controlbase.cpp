// Common element keys, the state base (visual states, paint dispatch, hooks) and
// the rules of an element's "style" block, shown on the push button.
#include "controls/pushbutton.h"
#include "core/control.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QPainter>
#include <QTextCodec>
#include <QtTest>

#include "testutil.h"

using namespace MrvQtLib;

namespace {

using MrvTest::ProbeControl;
using MrvTest::ProbeImpl;

using MrvTest::json;

using MrvTest::gbk;

constexpr QRgb kInvalid = 0; // marks a record whose valid flag is false
// These two match the "clr" values of styles A and B below and have to be changed along with them.
constexpr QRgb kA = 0xffff0000;
constexpr QRgb kB = 0xff0000ff;
// The fills of a push button without a style block. There is no constant for Pressed because it
// starts with the Normal fill.
constexpr QRgb kDefNormal = 0xfff5f5f5;
constexpr QRgb kDefHover = 0xffedfbff;
constexpr QRgb kDefDisabled = 0xffffffff;

// The font sizes 20 and 30 differ from each other and from the constructed size of 12, so a size
// alone tells which entry was applied.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"A","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"B","drawImg":false,"clr":"ff0000ff"},
    {"type":2,"name":"F1","size":20},
    {"type":2,"name":"F2","size":30}
]})";

} // namespace

// The first tests use a probe control that records its draws; the style tests use a real push
// button and read its records directly. The skin is the only thing the tests share.
class TestControlBase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void freshControl();
    void commonKeys_data();
    void commonKeys();
    void gbkTooltipAndUtf8Name();
    void wrongTypesKeepDefaults();
    void nullElementDoesNothing();
    void loadAttributesReturnsOwnLoad();

    void visualStateTransitions();
    void disabledPaintsDisabled();
    void nullOwnerIsHarmless();

    void styleBlock_data();
    void styleBlock();
    void fontSlots_data();
    void fontSlots();

private:
    MrvTest::SkinDir m_skin;
};

void TestControlBase::initTestCase()
{
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    // Every test below draws from this skin: a fixture that does not load fails here.
    QVERIFY2(m_skin.load(), "the fixture skin did not load");
}

void TestControlBase::freshControl()
{
    ProbeControl c;
    QCOMPARE(c.layoutType(), -1);
    int sentinel = 0;
    // layoutData() takes the address of a pointer that it may redirect. Starting from a known
    // address shows that a control without a layout leaves the pointer alone.
    int *out = &sentinel;
    c.layoutData(&out);
    QCOMPARE(out, &sentinel);
    for (int n : c.controlBase()->layout)
        QCOMPARE(n, 0);
    QCOMPARE(c.controlBase()->owner, static_cast<QWidget *>(&c));
    QVERIFY(c.impl());
    QCOMPARE(c.impl()->state(), int(Normal));
    QCOMPARE(c.impl()->owner(), static_cast<QWidget *>(&c));
    QCOMPARE(c.impl()->parent(), nullptr); // owned by the widget, not a Qt child
    // The implementation reports the base's class name, which means the probe's own class adds no
    // meta object.
    QCOMPARE(QString::fromLatin1(c.impl()->metaObject()->className()),
             QStringLiteral("MrvQtLib::MrvQControlBaseImpl"));
    // The interface has to be reachable both through Qt's cast and through controlOf(), and both
    // must give the same pointer.
    QCOMPARE(qobject_cast<IMrvQControlBase *>(&c), controlOf(&c));
}

// Rows that expect a shown control start hidden, so the load has to do something to pass. This
// includes the first row: an element without "visibility" shows a hidden control.
void TestControlBase::commonKeys_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("startHidden");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("no keys: shown and enabled") << QByteArray("{}") << true << false << true;
    QTest::newRow("visibility false hides") << QByteArray(R"({"visibility":false})") << false << true << true;
    QTest::newRow("visibility true") << QByteArray(R"({"visibility":true})") << true << false << true;
    QTest::newRow("enable false") << QByteArray(R"({"enable":false})") << false << false << false;
    QTest::newRow("enable true") << QByteArray(R"({"enable":true,"visibility":false})") << false << true << true;
    // Numbers are accepted as flags: 0 disables and 1 shows.
    QTest::newRow("numbers convert") << QByteArray(R"({"enable":0,"visibility":1})") << true << false << false;
}

void TestControlBase::commonKeys()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, startHidden);
    QFETCH(bool, hidden);
    QFETCH(bool, enabled);

    QWidget parent;
    // The parent is never shown, so isVisible() would be false in every row. isHidden() tells only
    // whether the control itself was hidden, which is what the key controls. As a child it also
    // opens no window of its own.
    auto *c = new ProbeControl(&parent);
    if (startHidden)
        c->hide();
    QVERIFY(c->loadAttributes(json(element)));
    QCOMPARE(c->isHidden(), hidden);
    QCOMPARE(c->isEnabled(), enabled);
}

void TestControlBase::gbkTooltipAndUtf8Name()
{
    const QString name = QStringLiteral("确定按钮");
    const QString tip = QStringLiteral("点击这里保存");
    // One element mixes two encodings, UTF-8 for the name and GBK for the tooltip. It is therefore
    // built from bytes, as a single conversion from QString could not produce it.
    const QByteArray element = "{\"name\":\"" + name.toUtf8() + "\",\"tooltip\":\"" + gbk(tip) + "\"}";
    ProbeControl c;
    c.loadAttributes(json(element));
    QCOMPARE(c.objectName(), name);
    QCOMPARE(c.toolTip(), tip);
}

void TestControlBase::wrongTypesKeepDefaults()
{
    QWidget parent;
    auto *c = new ProbeControl(&parent);
    // A name set beforehand shows the difference between a key that was skipped and one that was
    // read as an empty string.
    c->setObjectName(QStringLiteral("kept"));
    QVERIFY(c->loadAttributes(
        json(R"({"name":5,"tooltip":["x"],"visibility":"no","enable":{"a":1},"x":"1","w":1e40,"h":[2]})")));
    QCOMPARE(c->objectName(), QStringLiteral("kept"));
    QVERIFY(c->toolTip().isEmpty());
    QVERIFY(!c->isHidden());
    QVERIFY(c->isEnabled());
    // Loading an object without a "layout" key still gives the control layout type 3. Its numbers
    // stay 0 because "x" is text, "w" is too large and "h" is an array.
    QCOMPARE(c->layoutType(), 3);
    for (int n : c->controlBase()->layout)
        QCOMPARE(n, 0);

    // Structure that is not an object at all.
    ProbeControl d;
    d.loadAttributes(json("[1,2,3]"));
    d.loadAttributes(json("\"text\""));
    QVERIFY(d.objectName().isEmpty());
}

void TestControlBase::nullElementDoesNothing()
{
    QWidget parent;
    auto *c = new ProbeControl(&parent);
    c->hide();
    // A null element is not the same as an empty object. "{}" would show the control and set a
    // layout type; null leaves it hidden and its type at -1.
    c->controlBase()->loadCommonAttributes(Json::Value());
    QVERIFY(c->isHidden());
    QCOMPARE(c->layoutType(), -1);
}

void TestControlBase::loadAttributesReturnsOwnLoad()
{
    ProbeControl c;
    // The probe's own load step returns this value, which loadAttributes() must pass on without
    // skipping the common keys.
    c.d()->loadResult = false;
    QVERIFY(!c.loadAttributes(json(R"({"name":"n"})")));
    QCOMPARE(c.objectName(), QStringLiteral("n")); // the common keys were read first
    c.d()->loadResult = true;
    QVERIFY(c.loadAttributes(json("{}")));
}

void TestControlBase::visualStateTransitions()
{
    QWidget top;
    top.resize(200, 100);
    auto *c = new ProbeControl(&top);
    c->setGeometry(10, 10, 80, 30);
    top.show();
    // A repaint draws only once the window is on screen. Waiting for it and then emptying the
    // event queue gets the first paints out of the way, so the draw counts below include only
    // those caused by a step.
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QCoreApplication::processEvents();
    ProbeImpl *d = c->d();

    // Each hook repaints at once: the draw has happened when the event returns.
    struct Step {
        const char *what;
        std::function<void()> send;
        int state;
    };
    // Sent again in several steps. sendEvent() does not take ownership, so objects on the stack
    // are fine.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // Each step depends on the state left by the one before. A release ends in Normal even inside
    // the control, and only another Enter brings Hover back. The point (150, 80) is relative to
    // the control, which is 80 by 30, so it lies outside.
    const Step steps[] = {
        {"enter", [&] { QApplication::sendEvent(c, &enter); }, Hover},
        {"press", [&] { QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5)); }, Pressed},
        {"release inside", [&] { QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5)); }, Normal},
        {"enter again", [&] { QApplication::sendEvent(c, &enter); }, Hover},
        {"leave", [&] { QApplication::sendEvent(c, &leave); }, Normal},
        {"press", [&] { QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5)); }, Pressed},
        {"release outside", [&] { QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(150, 80)); }, Normal},
    };
    for (const Step &step : steps) {
        const int before = d->draws;
        step.send();
        QVERIFY2(d->state() == step.state, step.what);
        // Exactly one draw for each event: none would mean the change is not yet visible, two that
        // something repaints needlessly.
        QVERIFY2(d->draws == before + 1, step.what);
        QVERIFY2(d->drawnState == step.state, step.what);
    }

    // Leaving a disabled control gives Disabled.
    QApplication::sendEvent(c, &enter);
    c->setEnabled(false);
    QCOMPARE(d->state(), int(Hover)); // nothing changes on the switch itself
    // The leave hook looks at the enabled flag itself and gives Disabled at once, without waiting
    // for a paint.
    QApplication::sendEvent(c, &leave);
    QCOMPARE(d->state(), int(Disabled));
}

void TestControlBase::disabledPaintsDisabled()
{
    ProbeControl c;
    c.resize(40, 20);
    ProbeImpl *d = c.d();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&c, &enter);
    QCOMPARE(d->state(), int(Hover));

    c.setEnabled(false);
    // grab() paints before it returns, even for a control that was never shown, so the draw it
    // causes can be checked on the next line.
    c.grab();
    QCOMPARE(d->drawnState, int(Disabled));
    QCOMPARE(d->state(), int(Disabled));
    QCOMPARE(d->drawnRect, QRect(0, 0, 40, 20));
    QVERIFY(d->painterActive);

    // Hooks cannot override the rule: a disabled control still paints Disabled.
    QApplication::sendEvent(&c, &enter);
    // The Enter hook runs on a disabled control too, but the paint puts the state back to Disabled
    // before drawing.
    c.grab();
    QCOMPARE(d->drawnState, int(Disabled));

    c.setEnabled(true);
    c.grab();
    // Enabling gives Normal, not the Hover from before the control was disabled, as that state was
    // overwritten by the paint.
    QCOMPARE(d->drawnState, int(Normal));

    // An enabled control keeps the state its hooks set.
    d->setState(Pressed);
    c.grab();
    QCOMPARE(d->drawnState, int(Pressed));
}

// Covers an implementation without a widget, and hooks called with null arguments. The state still
// follows the hooks; there is just nothing to repaint.
void TestControlBase::nullOwnerIsHarmless()
{
    MrvQControlBaseImpl impl(nullptr);
    QEvent enter(QEvent::Enter);
    impl.paint(nullptr, nullptr);
    impl.onEnter(&enter);
    QCOMPARE(impl.state(), int(Hover));
    // onLeave() receives an Enter event here and still gives Normal: the hook that is called
    // decides the state, not the type of the event.
    impl.onLeave(&enter);
    QCOMPARE(impl.state(), int(Normal));
    impl.onPress(nullptr);
    impl.onRelease(nullptr);
    impl.finish();
}

// Slot 0 sets all four states and slots 1 to 3 set Hover, Pressed and Disabled. Entries apply in
// the order written, so a slot 0 entry wipes out what came before it: A in slot 1 followed by B in
// slot 0 leaves B everywhere.
void TestControlBase::styleBlock_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QVector<QRgb>>("fills"); // Normal, Hover, Pressed, Disabled

    const QVector<QRgb> defaults{kDefNormal, kDefHover, kDefNormal, kDefDisabled};
    QTest::newRow("no entries") << QByteArray("[]") << defaults;
    QTest::newRow("slot 0 fills all states") << QByteArray(R"([["A",0,0]])") << QVector<QRgb>{kA, kA, kA, kA};
    QTest::newRow("slot 1 then slot 0") << QByteArray(R"([["A",0,1],["B",0,0]])") << QVector<QRgb>{kB, kB, kB, kB};
    QTest::newRow("slot 0 then slot 1") << QByteArray(R"([["B",0,0],["A",0,1]])") << QVector<QRgb>{kB, kA, kB, kB};
    QTest::newRow("only slot 1") << QByteArray(R"([["A",0,1]])")
                                 << QVector<QRgb>{kDefNormal, kA, kDefNormal, kDefDisabled};
    QTest::newRow("slots 2 and 3") << QByteArray(R"([["A",0,2],["B",0,3]])")
                                   << QVector<QRgb>{kDefNormal, kDefHover, kA, kB};
    QTest::newRow("later entry for the same slot wins") << QByteArray(R"([["A",0,2],["B",0,2]])")
                                                        << QVector<QRgb>{kDefNormal, kDefHover, kB, kDefDisabled};
    // "a" is not found although the skin has "A", so names are case sensitive. A name that is not
    // found leaves the slot as it was.
    QTest::newRow("unknown name") << QByteArray(R"([["nope",0,0],["a",0,1]])") << defaults;
    QTest::newRow("unknown name keeps earlier") << QByteArray(R"([["A",0,0],["nope",0,0]])")
                                                << QVector<QRgb>{kA, kA, kA, kA};
    QTest::newRow("slots outside the numbering") << QByteArray(R"([["A",0,8],["A",0,-1],["A",0,1000]])") << defaults;
    // Fonts and styles are looked up separately: F1 exists, but not as a style.
    QTest::newRow("font name in a style slot") << QByteArray(R"([["F1",0,0]])") << defaults;
    // "empty" marks the record as invalid instead of giving it a colour, and only in the slot it
    // names.
    QTest::newRow("empty") << QByteArray(R"([["empty",0,2]])")
                           << QVector<QRgb>{kDefNormal, kDefHover, kInvalid, kDefDisabled};
    QTest::newRow("emptyRect for all") << QByteArray(R"([["emptyRect",0,0]])")
                                       << QVector<QRgb>{kInvalid, kInvalid, kInvalid, kInvalid};
    QTest::newRow("found record after empty is valid again") << QByteArray(R"([["empty",0,0],["A",0,3]])")
                                                             << QVector<QRgb>{kInvalid, kInvalid, kInvalid, kA};
    // The entries fail in turn for a slot given as text, not being an array, a name that is a
    // number, being an object, and a slot that is an array. The last one, ["A"], has no slot; it
    // reads as 0 and fills all four states.
    QTest::newRow("malformed entries skipped; absent slot reads 0")
        << QByteArray(R"([["B",0,"1"],"B",[5,0,0],{"a":1},["B",0,[1]],["A"]])") << QVector<QRgb>{kA, kA, kA, kA};
    QTest::newRow("ignored second member of any type") << QByteArray(R"([["A","x",1]])")
                                                       << QVector<QRgb>{kDefNormal, kA, kDefNormal, kDefDisabled};
    QTest::newRow("style not an array") << QByteArray(R"({"0":["A",0,0]})") << defaults;
}

void TestControlBase::styleBlock()
{
    QFETCH(QByteArray, style);
    QFETCH(QVector<QRgb>, fills);

    MrvQPushButton b;
    QVERIFY(b.loadAttributes(json("{\"style\":" + style + "}")));
    for (int s = 0; s < 4; ++s) {
        const StyleRecord &rec = b.d()->backgrounds[s];
        // The fill of an invalid record means nothing, so it is mapped to kInvalid before the
        // comparison. Every expected colour is opaque, so none of them can be mistaken for 0.
        const QRgb got = rec.valid ? rec.frame.fill.rgba() : kInvalid;
        QVERIFY2(got == fills[s], qPrintable(QStringLiteral("state %1: %2, expected %3")
                                                 .arg(s)
                                                 .arg(got, 8, 16, QLatin1Char('0'))
                                                 .arg(fills[s], 8, 16, QLatin1Char('0'))));
    }
}

// Slots 4 to 7 work for fonts as 0 to 3 do for fills: 4 sets all four states, 5 to 7 one each. F2
// in slot 6 therefore changes index 6 - 4 = 2. In the last row "empty" does not clear a font; the
// size stays 12.
void TestControlBase::fontSlots_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QVector<int>>("sizes");

    QTest::newRow("constructed") << QByteArray("[]") << QVector<int>{12, 12, 12, 12};
    QTest::newRow("slot 4 fills all") << QByteArray(R"([["F1",0,4]])") << QVector<int>{20, 20, 20, 20};
    QTest::newRow("slot 4 then 6") << QByteArray(R"([["F1",0,4],["F2",0,6]])") << QVector<int>{20, 20, 30, 20};
    QTest::newRow("slot 5 then 4") << QByteArray(R"([["F2",0,5],["F1",0,4]])") << QVector<int>{20, 20, 20, 20};
    QTest::newRow("slot 7") << QByteArray(R"([["F2",0,7]])") << QVector<int>{12, 12, 12, 30};
    QTest::newRow("style name in a font slot") << QByteArray(R"([["A",0,4],["empty",0,5]])")
                                               << QVector<int>{12, 12, 12, 12};
}

void TestControlBase::fontSlots()
{
    QFETCH(QByteArray, style);
    QFETCH(QVector<int>, sizes);

    MrvQPushButton b;
    b.loadAttributes(json("{\"style\":" + style + "}"));
    // The message names the state that failed, since a single row checks four of them in one loop.
    for (int s = 0; s < 4; ++s)
        QVERIFY2(b.d()->fonts[s].size == sizes[s],
                 qPrintable(QStringLiteral("state %1: %2, expected %3").arg(s).arg(b.d()->fonts[s].size).arg(sizes[s])));
}

QTEST_MAIN(TestControlBase)
#include "tst_controlbase.moc"
