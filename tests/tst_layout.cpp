// Layout rules: parsing of "layout" / plain x,y,w,h, placement by relayout() and
// the recursion through child controls.
#include "core/control.h"
#include "base/jsonutil.h"
#include "qtversion.h"
#include "testutil.h"

#include <QHash>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace MrvQtLib;

using MrvTest::ProbeControl;

namespace {

using MrvTest::json;

// Given to a widget before a step that must not place it: if the geometry still equals this
// afterwards, nothing moved it.
const QRect kSentinel(1, 2, 3, 4);

// Geometry snapshots of nested pages across window resizes, recorded from the
// layout engine as it was before the children walk was shared with the resize
// handlers. Set MRV_WRITE_LAYOUT_SNAPSHOTS=1 to record them again.
const char *const kSnapshotFile = MRV_TEST_DATA "/layout_snapshots.txt";
const char *const kWriteSnapshotsVar = "MRV_WRITE_LAYOUT_SNAPSHOTS";
// The order matters, because sizes carry over from one resize to the next, so reordering changes
// the recorded geometries. Each size also names its stage in the snapshot lines, so a repeated
// size would give two stages the same keys.
const QSize kResizes[] = {{900, 700}, {640, 480}, {1024, 700}, {401, 399}, {1200, 900}, {333, 777}};

// Leaf controls under every rule; `full` adds the rarer ones.
QByteArray leafElements(const QByteArray &p, bool full)
{
    // The elements are joined by commas with none at either end, so a caller can splice the result
    // into an array and add its own separator. The prefix p keeps names distinct between levels,
    // which the snapshot keys depend on.
    QByteArray out = R"({"type":"qtbutton","name":")" + p + R"(fix","x":3,"y":4,"w":40,"h":20},)"
                     R"({"type":"qtlabel","name":")" + p + R"(str","layout":{"x":5,"y":6,"r":7,"b":8},"attr":{"text":"s"}},)"
                     R"({"type":"qtlabel","name":")" + p + R"(far","w":25,"h":13,"layout":{"hor":2,"ver":2,"x":4,"y":9}})";
    if (!full)
        return out;
    // The leaf ending in "neg" has left and right margins of 300 each, so a parent 333 wide gives
    // it 333 - 300 - 300 = -267. The one ending in "stored" has layout type 2, which relayout()
    // leaves unplaced.
    out += R"(,{"type":"qtbutton","name":")" + p + R"(cen","w":31,"h":17,"layout":{"hor":1,"ver":1,"x":-3,"y":2}})"
           R"(,{"type":"qtbutton","name":")" + p + R"(farstr","layout":{"hor":2,"ver":1,"x":6,"y":3,"r":50,"b":40}})"
           R"(,{"type":"qtlabel","name":")" + p + R"(cenw","w":20,"h":11,"layout":{"hor":1,"ver":2,"x":2,"y":1,"wType":1,"hType":0}})"
           R"(,{"type":"qtbutton","name":")" + p + R"(mar","layout":{"type":1,"x":10,"y":12,"r":14,"b":16}})"
           R"(,{"type":"qtbutton","name":")" + p + R"(hid","visibility":false,"layout":{"x":1,"y":1,"r":1,"b":1}})"
           R"(,{"type":"qtlabel","name":")" + p + R"(neg","layout":{"x":300,"y":250,"r":300,"b":250}})"
           R"(,{"type":"qtbutton","name":")" + p + R"(stored","x":9,"y":9,"w":9,"h":9,"layout":{"type":2}})";
    return out;
}

// The rule of a nested container by kind: m margins, s stretch by r/b, c centred
// fixed size, f far and stretched, x plain fixed.
QByteArray containerRule(char kind, int level)
{
    // The fixed sizes shrink with depth: level 1 gets 670x535 and level 12 gets 340x260. Only
    // kinds c and x use them; the other kinds take their size from the parent.
    const QByteArray w = QByteArray::number(700 - 30 * level);
    const QByteArray h = QByteArray::number(560 - 25 * level);
    switch (kind) {
    case 'm':
        // Each case returns bare JSON members without braces or outer commas, since nestedPage()
        // splices them between the name and "attr".
        return R"("layout":{"type":1,"x":2,"y":3,"r":4,"b":5})";
    case 's':
        return R"("layout":{"x":3,"y":2,"r":6,"b":4})";
    case 'c':
        return R"("w":)" + w + R"(,"h":)" + h + R"(,"layout":{"hor":1,"ver":1,"x":1,"y":-2})";
    case 'f':
        return R"("layout":{"hor":2,"ver":2,"x":1,"y":2,"r":9,"b":7})";
    default:
        return R"("x":4,"y":5,"w":)" + w + R"(,"h":)" + h;
    }
}

// A page of containers `depth` deep; level i (1-based) takes kinds[(i-1) % size]
// as its rule and childLayouts/spaces likewise. Every level holds a few leaves
// before its inner container; the innermost holds them all.
QByteArray nestedPage(int depth, const QByteArray &kinds, const QVector<int> &childLayouts, const QVector<int> &spaces)
{
    QByteArray inner = leafElements("in.", true);
    // The page grows from the inside out: each pass wraps the previous result in one more
    // container, so the loop has to run from the deepest level to level 1.
    for (int level = depth; level >= 1; --level) {
        // The lists repeat independently of each other. With kinds "msfcx", level 7 has i = 6 and
        // 6 % 5 = 1, so it takes rule s, while a spaces list of four entries is read at 6 % 4 = 2.
        const int i = level - 1;
        const QByteArray name = "L" + QByteArray::number(level);
        QByteArray children = leafElements(name + ".", false);
        children += "," + inner;
        inner = R"({"type":"qtcontainer","name":")" + name + R"(",)" + containerRule(kinds.at(i % kinds.size()), level) +
                R"(,"attr":{"childLayout":)" + QByteArray::number(childLayouts.at(i % childLayouts.size())) +
                R"(,"space":)" + QByteArray::number(spaces.at(i % spaces.size())) + R"(},"child":[)" + children +
                "]}";
    }
    // A second top-level element after the nest, stretched over the window.
    return R"({"w":800,"h":600,"elements":[)" + inner +
           R"(,{"type":"qtbutton","name":"top.after","layout":{"x":20,"y":30,"r":40,"b":50}}]})";
}

// Writes one line per named descendant, in the order findChildren() walks the tree, for example
// "margins-d1 shown 900x700 in.fix 3,4 40x20 1". The helpers below count fields from the end of
// such a line, so a change of format must be made in them too, and neither prefix nor name may end
// in extra fields.
QStringList geometrySnapshot(QWidget *window, const QString &prefix)
{
    QStringList lines;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Widgets without an object name could not be told apart by key, so they are left out of
        // the snapshot.
        if (w->objectName().isEmpty())
            continue;
        // The position is relative to the parent widget, so a container that merely moves changes
        // its own line and not those of its children.
        const QRect g = w->geometry();
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                     .arg(prefix, w->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(w->isVisible() ? 1 : 0);
    }
    return lines;
}

// The snapshots are recorded on Qt 5, the reference. A Qt 6 build compares against the
// same lines, except those listed in kQt6SnapshotFile, which states what Qt 6 itself
// does differently:
//  - Qt 6 stores a negative widget size given to setGeometry as 0, where Qt 5 keeps it;
//    children placed against that parent then follow its 0 width or height;
//  - a button left unplaced ("stored only") keeps the size Qt gives it on show, its size
//    hint, which follows the platform's default font: DejaVu LGC Sans 12pt on Qt 5's
//    offscreen platform (55x29), Sans Serif 9pt on Qt 6's (41x22).
const char *const kQt6SnapshotFile = MRV_TEST_DATA "/layout_snapshots_qt6.txt";

// "row mode stage name" of a snapshot line, without the geometry and visibility.
QString snapshotKey(const QString &line)
{
    // Dropping the last three fields turns "margins-d1 shown 900x700 in.fix 3,4 40x20 1" into
    // "margins-d1 shown 900x700 in.fix".
    return line.section(QLatin1Char(' '), 0, -4);
}

// Looks only at the size, the second field from the end: "-267x20" counts, whereas a negative
// position such as "-2,0" does not.
bool hasNegativeSize(const QString &line)
{
    return line.section(QLatin1Char(' '), -2, -2).contains(QLatin1Char('-'));
}

// Returns the lines without blank ones and # comments. A file that can't be opened gives an empty
// list, the same as an empty file, so a caller that needs the data has to check for that itself.
QStringList readSnapshotLines(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

// Qt 6's lines by key; empty on Qt 5.
const QHash<QString, QString> &qt6Overrides()
{
    // Read once per run on first use, so overrides recorded later in the same run don't show up
    // here. If a key occurs twice in the file, the later line wins.
    static const QHash<QString, QString> overrides = [] {
        QHash<QString, QString> byKey;
        for (const QString &line : readSnapshotLines(kQt6SnapshotFile))
            byKey.insert(snapshotKey(line), line);
        return byKey;
    }();
    return overrides;
}

// Collects lines across all data rows of nestedPagesAcrossResizes(); cleanupTestCase() writes them
// out in one go. Returned by reference so that the rows can append.
QStringList &recordedSnapshots()
{
    static QStringList lines;
    return lines;
}

// The counterpart for a Qt 6 recording run, holding just the lines that differ from the reference.
QStringList &recordedQt6Snapshots()
{
    static QStringList lines;
    return lines;
}

// Only the integer value 1 switches recording on. An unset or non-numeric variable reads as 0,
// which means comparing.
bool writingSnapshots()
{
    return qEnvironmentVariableIntValue(kWriteSnapshotsVar) == 1;
}

} // namespace

// QTest runs the private slots in the order declared here, and feeds each test the rows from the
// slot of the same name ending in _data. initTestCase() and cleanupTestCase() run once around them
// all, which is why the recorded snapshots can be written at the end.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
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
    void nestedPagesAcrossResizes_data();
    void nestedPagesAcrossResizes();
};

// Runs once before the first test, so the library is started before any control is created.
void TestLayout::initTestCase()
{
    MrvTest::startLibrary();
}

// Does nothing in a comparing run. When recording, it replaces the whole snapshot file with the
// rows run in this process, so a recording run has to include every row; running a single row
// would drop the lines of the others.
void TestLayout::cleanupTestCase()
{
    if (!writingSnapshots())
        return;
    if (QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)) {
        // Qt 6 records only its lines that differ from the Qt 5 reference.
        QFile file(QString::fromUtf8(kQt6SnapshotFile));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        // The leading # makes readSnapshotLines() skip this heading when the file is read back.
        file.write("# Lines of layout_snapshots.txt that Qt 6 lays out differently (see tst_layout.cpp).\n");
        file.write(recordedQt6Snapshots().join(QLatin1Char('\n')).toUtf8() + '\n');
        return;
    }
    QFile file(QString::fromUtf8(kSnapshotFile));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write(recordedSnapshots().join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Each row gives an element, its parent's size and the geometry expected after relayout(). An
// anchored rule works out the size first and then the position, as the far and centred anchors
// need the final width or height.
void TestLayout::placement_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("expected");

    const QSize p(400, 300);
    // The worked values.
    QTest::newRow("centred both ways") << QByteArray(R"({"w":100,"h":40,"layout":{"type":0,"hor":1,"ver":1,"x":0,"y":0}})")
                                       << p << QRect(150, 130, 100, 40);
    // The far anchor measures x from the right edge: 400 - 10 - 80 = 310.
    QTest::newRow("right edge") << QByteArray(R"({"w":80,"h":30,"layout":{"hor":2,"ver":0,"x":10,"y":20}})") << p
                                << QRect(310, 20, 80, 30);
    // With the near anchor both margins come off the parent: 400 - 10 - 30 = 360.
    QTest::newRow("stretch by r") << QByteArray(R"({"h":50,"layout":{"hor":0,"x":10,"y":7,"r":30}})") << p
                                  << QRect(10, 7, 360, 50);
    // A stretching width under a centred anchor subtracts only w: 400 - 40 = 360, then x = (400 -
    // 360) / 2 + 5 = 25. The translation brings the expected y to 0, as the element has no
    // vertical anchor.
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
    // The offset is added after centring: (300 - 20) / 2 + 3 = 143.
    QTest::newRow("centred with offset") << QByteArray(R"({"w":10,"h":20,"layout":{"ver":1,"y":3}})") << p
                                         << QRect(0, 143, 10, 20);
    // Height 300 - 40 = 260, then y = 300 - 5 - 260 = 35.
    QTest::newRow("bottom stretch") << QByteArray(R"({"w":10,"layout":{"ver":2,"y":5,"b":40}})") << p
                                    << QRect(0, 35, 10, 260);
    // (101 - 50) / 2 is 25.5, cut to 25 by integer division.
    QTest::newRow("odd difference truncates") << QByteArray(R"({"w":50,"h":10,"layout":{"hor":1}})") << QSize(101, 10)
                                              << QRect(25, 0, 50, 10);
    // (45 - 50) / 2 is -2.5 and becomes -2. A shift or a floor would give -3, so the division has
    // to stay a plain int division.
    QTest::newRow("negative odd difference truncates toward zero")
        << QByteArray(R"({"w":50,"h":10,"layout":{"hor":1}})") << QSize(45, 10) << QRect(-2, 0, 50, 10);
    QTest::newRow("other anchors put the edges at 0")
        << QByteArray(R"({"w":20,"h":20,"layout":{"hor":7,"ver":-1,"x":50,"y":40}})") << p << QRect(0, 0, 20, 20);
    QTest::newRow("other size types give 0")
        << QByteArray(R"({"w":20,"h":20,"layout":{"x":3,"y":4,"wType":5,"hType":-1}})") << p << QRect(3, 4, 0, 0);
    // The value of r still replaces w, but a wType of 0 makes it a fixed width, hence 30 and not
    // 400 - 30.
    QTest::newRow("explicit wType wins over r")
        << QByteArray(R"({"w":10,"h":10,"layout":{"r":30,"wType":0}})") << p << QRect(0, 0, 30, 10);
    // With hType 1 the element's h acts as the bottom margin: 300 - 5 - 20 = 275.
    QTest::newRow("explicit hType stretches h")
        << QByteArray(R"({"w":10,"h":20,"layout":{"y":5,"hType":1}})") << p << QRect(0, 5, 10, 275);
    QTest::newRow("layout without type is anchored")
        << QByteArray(R"({"w":10,"h":20,"layout":{}})") << p << QRect(0, 0, 10, 20);
    QTest::newRow("margins default to 0") << QByteArray(R"({"w":5,"h":5,"layout":{"type":1,"r":50}})") << p
                                          << QRect(0, 0, 350, 300);
}

// Loading and placing are separate steps here: loadAttributes() stores the rule, and relayout()
// applies it against the parent's current size. The parent is never shown, so no window events
// take part.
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

// The meaning of the eight numbers depends on the type. Anchored (0) holds hor, ver, wType, hType,
// x, y, then w or r, then h or b; margins (1) holds x, y, r, b; fixed (3) holds x, y, w, h. Unused
// slots are 0.
void TestLayout::parsedNumbers_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("numbers");

    QTest::newRow("anchored: r replaces w, b replaces h")
        << QByteArray(R"({"w":80,"h":30,"layout":{"hor":2,"ver":1,"x":10,"y":20,"r":7,"b":9}})") << 0
        << QVector<int>{2, 1, 1, 1, 10, 20, 7, 9};
    // Once a layout object is present, the element's own x is ignored, so 99 appears nowhere,
    // while w and h still serve as the size.
    QTest::newRow("anchored: w and h from the element")
        << QByteArray(R"({"w":80,"h":30,"x":99,"layout":{"type":0}})") << 0 << QVector<int>{0, 0, 0, 0, 0, 0, 80, 30};
    QTest::newRow("margins") << QByteArray(R"({"w":80,"layout":{"type":1,"x":1,"y":2,"r":3,"b":4,"hor":2}})") << 1
                             << QVector<int>{1, 2, 3, 4, 0, 0, 0, 0};
    QTest::newRow("stored only reads nothing")
        << QByteArray(R"({"w":80,"h":30,"layout":{"type":2,"x":1}})") << 2 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("plain keys without layout") << QByteArray(R"({"x":5,"y":6,"w":70,"h":20})") << 3
                                               << QVector<int>{5, 6, 70, 20, 0, 0, 0, 0};
    // Without a layout object the type is 3 even when there is nothing to read, which differs from
    // an empty layout object, whose type is 0.
    QTest::newRow("no keys at all") << QByteArray(R"({})") << 3 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("unknown type kept") << QByteArray(R"({"w":80,"layout":{"type":7,"x":3}})") << 7
                                       << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
}

void TestLayout::parsedNumbers()
{
    QFETCH(QByteArray, element);
    QFETCH(int, type);
    QFETCH(QVector<int>, numbers);

    // No parent is needed, since this test only parses and never places.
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
    // Slots 2 and 3 staying 0 also shows that an r or b of the wrong type does not switch the size
    // to stretching, as a valid one would.
    QCOMPARE(c.layoutType(), 0);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(c.controlBase()->layout[i], 0);

    ProbeControl d;
    d.loadAttributes(json(R"({"layout":{"type":-1}})"));
    QCOMPARE(d.layoutType(), 0); // a negative type is no unsigned number: read as absent

    // A "layout" of the wrong type is absent: the plain x/y/w/h rule applies.
    for (const char *text : {R"({"w":12,"layout":"margins"})", R"({"w":12,"layout":[1,2]})", R"({"w":12,"layout":7})"}) {
        ProbeControl e;
        e.loadAttributes(json(text));
        QCOMPARE(e.layoutType(), 3);
        // Slot 2 is the width under the fixed rule. Under the anchored rule the same 12 would be
        // in slot 6, as in the null case below.
        QCOMPARE(e.controlBase()->layout[2], 12);
    }
    ProbeControl n; // null reads as an empty layout object, as JsonCpp reads it
    n.loadAttributes(json(R"({"w":12,"layout":null})"));
    QCOMPARE(n.layoutType(), 0);
    QCOMPARE(n.controlBase()->layout[6], 12);

    ProbeControl f;
    f.loadAttributes(json(R"({"x":"5","y":true,"w":[],"h":99999999999})"));
    QCOMPARE(f.layoutType(), 3);
    QCOMPARE(f.controlBase()->layout[0], 0);
    QCOMPARE(f.controlBase()->layout[1], 1); // JsonCpp converts true to 1 without throwing
    QCOMPARE(f.controlBase()->layout[2], 0);
    QCOMPARE(f.controlBase()->layout[3], 0);
}

// A fixed rule that comes from plain keys waits for relayout(), here reached by recursion from the
// outer control. Compare the next test, where type 3 is given inside the layout object.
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
    // The size limits are checked as well, because a fixed rule pins minimum and maximum to its
    // size and loading must not do that early.
    QCOMPARE(inner->minimumSize(), QSize(0, 0));

    outer->controlBase()->relayout();
    QCOMPARE(inner->geometry(), QRect(5, 6, 70, 20));
    QCOMPARE(inner->minimumSize(), QSize(70, 20));
    QCOMPARE(inner->maximumSize(), QSize(70, 20));
}

// Type 3 inside a layout object takes effect during loading, and the element's x, y, w and h are
// not read. All its numbers are therefore 0, and the control collapses to an empty rectangle with
// a maximum size of 0x0.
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

// A rule that places nothing must not stop the walk: the control keeps its 200x100, and its child
// is still laid out inside that, 200 - 5 - 5 = 190 by 100 - 5 - 5 = 90.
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

// Builds top > a > b > grandchild, plus a plain QWidget under a with a control inside it. The walk
// goes through direct child controls and does not look inside plain widgets, so the hidden control
// keeps its geometry although it has a valid rule.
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
    // A parent has to be placed before its children. This value relies on the new size of a, 380 -
    // 100 = 280 and 280 - 50 = 230, and the grandchild relies on b in turn: 100 - 1 - 3 = 96 and
    // 50 - 2 - 4 = 44.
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

// Goes through the setters on one control in sequence, so each expected geometry depends on the
// calls before it.
void TestLayout::interfaceSetters()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *c = new ProbeControl(&parent);
    c->setGeometry(kSentinel);
    IMrvQControlBase *i = controlOf(c);
    QVERIFY(i);
    // A plain widget and a null pointer both give null, so callers can use controlOf() as the test
    // for being a control.
    QCOMPARE(controlOf(&parent), nullptr);
    QCOMPARE(controlOf(nullptr), nullptr);

    // The arguments follow the slot order: hor 1, ver 2, wType 0, hType 1, x 4, y 5, w 60, b 7.
    // After relayout() that gives x = 4 + 170 = 174, height 293 and y = 300 - 5 - 293 = 2.
    i->setAnchorLayout(1, 2, 0, 1, 4, 5, 60, 7);
    QCOMPARE(i->layoutType(), 0);
    QCOMPARE(c->geometry(), kSentinel); // nothing moves now
    i->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(4 + (400 - 60) / 2, 300 - 5 - (300 - 7), 60, 300 - 7));

    i->setMarginLayout(1, 2, 3, 4);
    QCOMPARE(i->layoutType(), 1);
    // Still the rectangle from the anchored rule: setting margins changes the type and numbers but
    // moves nothing until relayout().
    QCOMPARE(c->geometry(), QRect(174, 2, 60, 293));
    i->controlBase()->relayout();
    QCOMPARE(c->geometry(), QRect(1, 2, 396, 294));

    // Type 2 keeps its six numbers for reading back, and the relayout() below leaves the geometry
    // alone.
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

// layoutData() hands out a pointer to the control's own array and not a copy, so writes through it
// change the rule, and the next relayout() uses them: x 50 and r 100 give 400 - 50 - 100 = 250.
// The pointer must not outlive the control.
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

    // Type 5 is kept as the control's type but has no numbers to offer, so layoutData() must leave
    // the caller's pointer as it was.
    c->loadAttributes(json(R"({"layout":{"type":5}})"));
    int sentinel = 0;
    int *out = &sentinel;
    c->layoutData(&out);
    QCOMPARE(out, &sentinel); // only the types 0 to 3 expose their numbers
    c->layoutData(nullptr);   // tolerated
}

// Provides main() with an application object, which the widgets need. It only requires the class
// declaration, so test functions may be defined after it.
QTEST_MAIN(TestLayout)
void TestLayout::nestedPagesAcrossResizes_data()
{
    QTest::addColumn<QByteArray>("page");
    for (int depth : {1, 2, 3, 5, 8, 12})
        QTest::newRow(qPrintable(QStringLiteral("margins-d%1").arg(depth))) << nestedPage(depth, "m", {4}, {0});
    // Covers every childLayout mode from 0 to 4, first used by all levels and then by the
    // innermost level alone.
    for (int mode = 0; mode <= 4; ++mode) {
        for (int depth : {1, 4}) {
            QTest::newRow(qPrintable(QStringLiteral("childLayout%1-d%2").arg(mode).arg(depth)))
                << nestedPage(depth, "s", {mode}, {3});
            // Only the innermost container arranges its children (4: no arrangement).
            QVector<int> innermostOnly(depth + 1, 4);
            // The list now has depth + 2 entries, exactly the nesting depth of the page, so the
            // last entry falls on the innermost level and never repeats. For depth 1 it is {4, 4,
            // mode} over three levels.
            innermostOnly << mode;
            QTest::newRow(qPrintable(QStringLiteral("childLayout%1-inner-d%2").arg(mode).arg(depth + 2)))
                << nestedPage(depth + 2, "mf", innermostOnly, {2, 5});
        }
    }
    // Kinds and childLayouts both have five entries here, so a kind meets the same mode each time:
    // m with 0, s with 1 and so on. The mixed-d7 row pairs every kind with a different mode than
    // this one does.
    QTest::newRow("mixed-d12") << nestedPage(12, "msfcx", {0, 1, 2, 3, 4}, {0, 1, 2, 3});
    QTest::newRow("mixed-d7") << nestedPage(7, "fsmxc", {4, 3, 2, 1, 0}, {5, 0});
    // Lists of 2, 4 and 3 entries repeat together only after 12 levels, so this depth goes through
    // one full cycle of combinations.
    QTest::newRow("arranged-d12") << nestedPage(12, "sf", {1, 3, 2, 4}, {1, 4, 2});
}

// Every descendant's geometry and visibility after each of a series of window
// resizes, for a page built into a shown window and for one built hidden and then
// shown, match the recorded snapshots.
void TestLayout::nestedPagesAcrossResizes()
{
    QFETCH(QByteArray, page);
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    QStringList actual;
    for (bool builtShown : {true, false}) {
        const QString mode = builtShown ? QStringLiteral("shown") : QStringLiteral("hidden");
        std::unique_ptr<MrvQWindow> window;
        if (builtShown) {
            window.reset(new MrvQWindow(nullptr));
            window->show();
            // The window's first show and resize events are handled before the page is built, so
            // the controls are added to a window that is already on screen.
            QCoreApplication::processEvents();
            QVERIFY(MrvTest::buildFromJson(window.get(), page));
        } else {
            MrvTest::Page built = MrvTest::windowFromJson(page);
            QVERIFY(built.last);
            // The window is moved out of the temporary Page so that it outlives this block; the
            // snapshots below still need it.
            window = std::move(built.window);
            window->show();
        }
        // Pending show and resize events must be delivered first, or the snapshot would record
        // geometry from before the handlers ran.
        QCoreApplication::processEvents();
        actual << geometrySnapshot(window.get(), row + QLatin1Char(' ') + mode + QStringLiteral(" start"));
        for (const QSize &size : kResizes) {
            window->resize(size);
            QCoreApplication::processEvents();
            actual << geometrySnapshot(window.get(), QStringLiteral("%1 %2 %3x%4")
                                                         .arg(row, mode)
                                                         .arg(size.width())
                                                         .arg(size.height()));
        }
    }
    // On Qt 5 a recording run collects its lines and skips all comparisons, so it can create the
    // file from nothing.
    if (writingSnapshots() && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)) {
        recordedSnapshots() << actual;
        return;
    }

    static const QStringList expectedAll = readSnapshotLines(kSnapshotFile);
    QVERIFY2(!expectedAll.isEmpty(), kSnapshotFile);
    QStringList expected;
    // The trailing space keeps rows apart whose names begin alike: "margins-d1" alone would also
    // match the lines of "margins-d12".
    const QString prefix = row + QLatin1Char(' ');
    for (const QString &line : expectedAll) {
        if (line.startsWith(prefix))
            expected << line;
    }
    QVERIFY2(!expected.isEmpty(), "no snapshot recorded for this page");
    if (QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)) {
        // Recording on Qt 6 needs an existing Qt 5 reference, as lines are paired with it by
        // position and only the differing ones are kept.
        if (writingSnapshots()) {
            for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
                if (actual.at(i) != expected.at(i))
                    recordedQt6Snapshots() << actual.at(i);
            }
            return;
        }
        // Only the two Qt differences above may change a line: a stage may differ once
        // it or an earlier stage of the same build had a negative size on Qt 5 (the
        // layout carries sizes from one resize to the next), and the unplaced button.
        QSet<QString> negativeSince;
        // This pass must finish before any override is applied, because it looks for negative
        // sizes in the Qt 5 lines and the loop below overwrites them. Marking whole stages also
        // covers lines that come before the negative one within the same stage.
        QString mode;
        bool negativeSeen = false;
        for (const QString &line : expected) {
            const QString stage = line.section(QLatin1Char(' '), 0, -5);
            // The shown and hidden builds use separate windows, so a negative size in one explains
            // nothing in the other and the flag starts afresh.
            if (line.section(QLatin1Char(' '), 1, 1) != mode) {
                mode = line.section(QLatin1Char(' '), 1, 1);
                negativeSeen = false;
            }
            negativeSeen = negativeSeen || hasNegativeSize(line);
            if (negativeSeen)
                negativeSince.insert(stage);
        }
        for (QString &line : expected) {
            const auto qt6 = qt6Overrides().constFind(snapshotKey(line));
            if (qt6 == qt6Overrides().cend())
                continue;
            // Matches the exact Qt 5 reference for the unplaced button, position, size and
            // visibility included. Recording the reference with another default font means
            // updating this text.
            const bool unplacedButton = line.endsWith(QStringLiteral(".stored 0,0 55x29 1"));
            const bool afterNegative = negativeSince.contains(line.section(QLatin1Char(' '), 0, -5));
            // An override counts only if one of the two known differences explains it, and it may
            // not have a negative size itself, as Qt 6 stores 0 there. Anything else in the
            // override file fails the test instead of hiding a layout change.
            QVERIFY2((unplacedButton || afterNegative) && !hasNegativeSize(*qt6),
                     qPrintable(QStringLiteral("unexplained Qt 6 line: ") + *qt6));
            line = *qt6;
        }
    }
    // Lines are compared before the counts, so a failure names the first widget and stage that
    // differ. The count check after it catches missing or extra widgets at the end.
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

#include "tst_layout.moc"
