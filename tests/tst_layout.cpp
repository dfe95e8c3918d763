// Layout rules: parsing of "layout" / plain x,y,w,h, placement by relayout() and
// the recursion through child controls.
#include "core/control.h"
#include "core/jsonutil.h"

#include <QtTest>
#include <memory>

using namespace MrvQtLib;

namespace {

class ProbeImpl : public MrvQControlBaseImpl {
public:
    using MrvQControlBaseImpl::MrvQControlBaseImpl;
    bool load(const Json::Value &) { return true; }
};

} // namespace

class ProbeControl : public MrvQControl<QWidget, ProbeImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit ProbeControl(QWidget *parent = nullptr) : MrvQControl<QWidget, ProbeImpl>(parent) {}
    QString typeName() override { return QStringLiteral("probe"); }
};

namespace {

Json::Value json(const char *text)
{
    Json::Value v;
    const QByteArray bytes(text);
    if (!parseJson(bytes.constData(), bytes.constData() + bytes.size(), v))
        qFatal("bad test JSON: %s", text);
    return v;
}

const QRect kSentinel(1, 2, 3, 4);

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void parsedNumbers_data();
    void parsedNumbers();
    void wrongTypesReadAsAbsent();
    void fixedFromPlainKeysAppliedOnlyAtRelayout();
    void fixedTypeInLayoutAppliedAtLoad();
    void storedOnlyAndUnknownTypesStayButRecurse_data();
    void storedOnlyAndUnknownTypesStayButRecurse();
    void recursionOnlyThroughControls();
    void noParentMeansNothingMoves();
    void interfaceSetters();
    void layoutDataChangesInPlace();
};

void TestLayout::placement_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("expected");

    const QSize p(400, 300);
    // The worked values.
    QTest::newRow("centred both ways") << QByteArray(R"({"w":100,"h":40,"layout":{"type":0,"hor":1,"ver":1,"x":0,"y":0}})")
                                       << p << QRect(150, 130, 100, 40);
    QTest::newRow("right edge") << QByteArray(R"({"w":80,"h":30,"layout":{"hor":2,"ver":0,"x":10,"y":20}})") << p
                                << QRect(310, 20, 80, 30);
    QTest::newRow("stretch by r") << QByteArray(R"({"h":50,"layout":{"hor":0,"x":10,"y":7,"r":30}})") << p
                                  << QRect(10, 7, 360, 50);
    QTest::newRow("centred stretch") << QByteArray(R"({"w":40,"h":10,"layout":{"hor":1,"x":5,"wType":1}})") << p
                                     << QRect(25, 145, 360, 10).translated(0, -145);
    QTest::newRow("margins") << QByteArray(R"({"layout":{"type":1,"x":10,"y":10,"r":20,"b":30}})") << p
                             << QRect(10, 10, 370, 260);
    // Further rules.
    QTest::newRow("right edge stretch") << QByteArray(R"({"h":10,"layout":{"hor":2,"x":10,"r":30}})") << p
                                        << QRect(20, 0, 370, 10);
    QTest::newRow("stretch by b") << QByteArray(R"({"w":10,"layout":{"y":5,"b":15}})") << p << QRect(0, 5, 10, 280);
    QTest::newRow("bottom edge") << QByteArray(R"({"w":10,"h":20,"layout":{"ver":2,"y":30}})") << p
                                 << QRect(0, 250, 10, 20);
    QTest::newRow("centred with offset") << QByteArray(R"({"w":10,"h":20,"layout":{"ver":1,"y":3}})") << p
                                         << QRect(0, 143, 10, 20);
    QTest::newRow("bottom stretch") << QByteArray(R"({"w":10,"layout":{"ver":2,"y":5,"b":40}})") << p
                                    << QRect(0, 35, 10, 260);
    QTest::newRow("odd difference truncates") << QByteArray(R"({"w":50,"h":10,"layout":{"hor":1}})") << QSize(101, 10)
                                              << QRect(25, 0, 50, 10);
    QTest::newRow("negative odd difference truncates toward zero")
        << QByteArray(R"({"w":50,"h":10,"layout":{"hor":1}})") << QSize(45, 10) << QRect(-2, 0, 50, 10);
    QTest::newRow("other anchors put the edges at 0")
        << QByteArray(R"({"w":20,"h":20,"layout":{"hor":7,"ver":-1,"x":50,"y":40}})") << p << QRect(0, 0, 20, 20);
    QTest::newRow("other size types give 0")
        << QByteArray(R"({"w":20,"h":20,"layout":{"x":3,"y":4,"wType":5,"hType":-1}})") << p << QRect(3, 4, 0, 0);
    QTest::newRow("explicit wType wins over r")
        << QByteArray(R"({"w":10,"h":10,"layout":{"r":30,"wType":0}})") << p << QRect(0, 0, 30, 10);
    QTest::newRow("explicit hType stretches h")
        << QByteArray(R"({"w":10,"h":20,"layout":{"y":5,"hType":1}})") << p << QRect(0, 5, 10, 275);
    QTest::newRow("layout without type is anchored")
        << QByteArray(R"({"w":10,"h":20,"layout":{}})") << p << QRect(0, 0, 10, 20);
    QTest::newRow("margins default to 0") << QByteArray(R"({"w":5,"h":5,"layout":{"type":1,"r":50}})") << p
                                          << QRect(0, 0, 350, 300);
}

void TestLayout::placement()
{
    QFETCH(QByteArray, element);
    QFETCH(QSize, parentSize);
    QFETCH(QRect, expected);

    QWidget parent;
    parent.resize(parentSize);
    auto *c = new ProbeControl(&parent);
    QVERIFY(c->loadAttributes(json(element.constData())));
    c->controlBase()->relayout();
    QCOMPARE(c->geometry(), expected);
}

void TestLayout::parsedNumbers_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("numbers");

    QTest::newRow("anchored: r replaces w, b replaces h")
        << QByteArray(R"({"w":80,"h":30,"layout":{"hor":2,"ver":1,"x":10,"y":20,"r":7,"b":9}})") << 0
        << QVector<int>{2, 1, 1, 1, 10, 20, 7, 9};
    QTest::newRow("anchored: w and h from the element")
        << QByteArray(R"({"w":80,"h":30,"x":99,"layout":{"type":0}})") << 0 << QVector<int>{0, 0, 0, 0, 0, 0, 80, 30};
    QTest::newRow("margins") << QByteArray(R"({"w":80,"layout":{"type":1,"x":1,"y":2,"r":3,"b":4,"hor":2}})") << 1
                             << QVector<int>{1, 2, 3, 4, 0, 0, 0, 0};
    QTest::newRow("stored only reads nothing")
        << QByteArray(R"({"w":80,"h":30,"layout":{"type":2,"x":1}})") << 2 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("plain keys without layout") << QByteArray(R"({"x":5,"y":6,"w":70,"h":20})") << 3
                                               << QVector<int>{5, 6, 70, 20, 0, 0, 0, 0};
    QTest::newRow("no keys at all") << QByteArray(R"({})") << 3 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("unknown type kept") << QByteArray(R"({"w":80,"layout":{"type":7,"x":3}})") << 7
                                       << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
}

void TestLayout::parsedNumbers()
{
    QFETCH(QByteArray, element);
    QFETCH(int, type);
    QFETCH(QVector<int>, numbers);

    ProbeControl c;
    c.loadAttributes(json(element.constData()));
    QCOMPARE(c.layoutType(), type);
    const MrvQControlBase *base = c.controlBase();
    for (int i = 0; i < 8; ++i)
        QVERIFY2(base->layout[i] == numbers[i],
                 qPrintable(QStringLiteral("L%1 is %2, expected %3").arg(i + 1).arg(base->layout[i]).arg(numbers[i])));
}

void TestLayout::wrongTypesReadAsAbsent()
{
    ProbeControl c;
    // A number too large for int, strings, arrays and objects where ints are read.
    c.loadAttributes(json(R"({"w":"wide","h":4294967296,
        "layout":{"type":"0","x":"5","y":[1],"r":{},"b":1e30,"hor":"2","ver":[],"wType":"1","hType":{}}})"));
    QCOMPARE(c.layoutType(), 0);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(c.controlBase()->layout[i], 0);

    ProbeControl d;
    d.loadAttributes(json(R"({"layout":{"type":-1}})"));
    QCOMPARE(d.layoutType(), 0); // a negative type is no unsigned number: read as absent

    ProbeControl e;
    e.loadAttributes(json(R"({"w":12,"layout":"margins"})"));
    QCOMPARE(e.layoutType(), 0);
    QCOMPARE(e.controlBase()->layout[6], 12);

    ProbeControl f;
    f.loadAttributes(json(R"({"x":"5","y":true,"w":[],"h":99999999999})"));
    QCOMPARE(f.layoutType(), 3);
    QCOMPARE(f.controlBase()->layout[0], 0);
    QCOMPARE(f.controlBase()->layout[1], 1); // JsonCpp converts true to 1 without throwing
    QCOMPARE(f.controlBase()->layout[2], 0);
    QCOMPARE(f.controlBase()->layout[3], 0);
}

void TestLayout::fixedFromPlainKeysAppliedOnlyAtRelayout()
{
    QWidget top;
    top.resize(400, 300);
    auto *outer = new ProbeControl(&top);
    auto *inner = new ProbeControl(outer);
    inner->setGeometry(kSentinel);
    outer->loadAttributes(json(R"({"layout":{"type":1}})"));
    inner->loadAttributes(json(R"({"x":5,"y":6,"w":70,"h":20})"));
    QCOMPARE(inner->geometry(), kSentinel);
    QCOMPARE(inner->minimumSize(), QSize(0, 0));

    outer->controlBase()->relayout();
    QCOMPARE(inner->geometry(), QRect(5, 6, 70, 20));
    QCOMPARE(inner->minimumSize(), QSize(70, 20));
    QCOMPARE(inner->maximumSize(), QSize(70, 20));
}

void TestLayout::fixedTypeInLayoutAppliedAtLoad()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *c = new ProbeControl(&parent);
    c->setGeometry(kSentinel);
    c->loadAttributes(json(R"({"x":5,"y":6,"w":70,"h":20,"layout":{"type":3}})"));
    QCOMPARE(c->layoutType(), 3);
    QCOMPARE(c->geometry(), QRect(0, 0, 0, 0));
    QCOMPARE(c->maximumSize(), QSize(0, 0));
}

void TestLayout::storedOnlyAndUnknownTypesStayButRecurse_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("stored only") << QByteArray(R"({"w":80,"h":30,"layout":{"type":2}})");
    QTest::newRow("unknown type") << QByteArray(R"({"w":80,"h":30,"layout":{"type":9}})");
}

void TestLayout::storedOnlyAndUnknownTypesStayButRecurse()
{
    QFETCH(QByteArray, element);
    QWidget top;
    top.resize(400, 300);
    auto *c = new ProbeControl(&top);
    c->setGeometry(QRect(10, 10, 200, 100));
    auto *child = new ProbeControl(c);
    c->loadAttributes(json(element.constData()));
    child->loadAttributes(json(R"({"layout":{"type":1,"x":5,"y":5,"r":5,"b":5}})"));

    c->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(10, 10, 200, 100));
    QCOMPARE(child->geometry(), QRect(5, 5, 190, 90));
}

void TestLayout::recursionOnlyThroughControls()
{
    QWidget top;
    top.resize(400, 300);
    auto *a = new ProbeControl(&top);
    auto *b = new ProbeControl(a);
    auto *grandchild = new ProbeControl(b);
    auto *plain = new QWidget(a);
    auto *hidden = new ProbeControl(plain);
    plain->setGeometry(kSentinel);
    hidden->setGeometry(kSentinel);

    a->loadAttributes(json(R"({"layout":{"type":1,"x":10,"y":10,"r":10,"b":10}})"));
    b->loadAttributes(json(R"({"w":100,"h":50,"layout":{"hor":2,"ver":2}})"));
    grandchild->loadAttributes(json(R"({"layout":{"type":1,"x":1,"y":2,"r":3,"b":4}})"));
    hidden->loadAttributes(json(R"({"x":7,"y":8,"w":9,"h":10})"));

    a->controlBase()->relayout();
    QCOMPARE(a->geometry(), QRect(10, 10, 380, 280));
    QCOMPARE(b->geometry(), QRect(280, 230, 100, 50));
    QCOMPARE(grandchild->geometry(), QRect(1, 2, 96, 44));
    QCOMPARE(plain->geometry(), kSentinel);
    QCOMPARE(hidden->geometry(), kSentinel);

    // Rules are evaluated again only when relayout runs.
    top.resize(500, 400);
    QCOMPARE(a->geometry(), QRect(10, 10, 380, 280));
    a->controlBase()->relayout();
    QCOMPARE(a->geometry(), QRect(10, 10, 480, 380));
    QCOMPARE(b->geometry(), QRect(380, 330, 100, 50));
}

void TestLayout::noParentMeansNothingMoves()
{
    ProbeControl orphan;
    orphan.setGeometry(kSentinel);
    auto *child = new ProbeControl(&orphan);
    child->setGeometry(kSentinel);
    orphan.loadAttributes(json(R"({"x":5,"y":6,"w":7,"h":8})"));
    child->loadAttributes(json(R"({"x":5,"y":6,"w":7,"h":8})"));
    orphan.controlBase()->relayout();
    QCOMPARE(orphan.geometry(), kSentinel);
    QCOMPARE(child->geometry(), kSentinel); // children are not visited either
}

void TestLayout::interfaceSetters()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *c = new ProbeControl(&parent);
    c->setGeometry(kSentinel);
    IMrvQControlBase *i = controlOf(c);
    QVERIFY(i);
    QCOMPARE(controlOf(&parent), nullptr);
    QCOMPARE(controlOf(nullptr), nullptr);

    i->setAnchorLayout(1, 2, 0, 1, 4, 5, 60, 7);
    QCOMPARE(i->layoutType(), 0);
    QCOMPARE(c->geometry(), kSentinel); // nothing moves now
    i->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(4 + (400 - 60) / 2, 300 - 5 - (300 - 7), 60, 300 - 7));

    i->setMarginLayout(1, 2, 3, 4);
    QCOMPARE(i->layoutType(), 1);
    QCOMPARE(c->geometry(), QRect(174, 2, 60, 293));
    i->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(1, 2, 396, 294));

    i->setLayout2(1, 2, 3, 4, 5, 6);
    QCOMPARE(i->layoutType(), 2);
    const int expected2[6] = {1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 6; ++k)
        QCOMPARE(i->controlBase()->layout[k], expected2[k]);
    i->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(1, 2, 396, 294));

    i->setFixedGeometry(11, 12, 13, 14); // applied at once
    QCOMPARE(i->layoutType(), 3);
    QCOMPARE(c->geometry(), QRect(11, 12, 13, 14));
    QCOMPARE(c->minimumSize(), QSize(13, 14));
    QCOMPARE(c->maximumSize(), QSize(13, 14));
}

void TestLayout::layoutDataChangesInPlace()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *c = new ProbeControl(&parent);
    c->setMarginLayout(0, 0, 0, 0);
    int *numbers = nullptr;
    c->layoutData(&numbers);
    QCOMPARE(numbers, c->controlBase()->layout);
    numbers[0] = 50;
    numbers[2] = 100;
    c->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(50, 0, 250, 300));

    c->loadAttributes(json(R"({"layout":{"type":5}})"));
    int sentinel = 0;
    int *out = &sentinel;
    c->layoutData(&out);
    QCOMPARE(out, &sentinel); // only the types 0 to 3 expose their numbers
    c->layoutData(nullptr);   // tolerated
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
