// The page builder and the control factory: lookup order and suffix rule, page
// keys, the build order of every control, the last-element rule, and malformed
// pages failing cleanly.
#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "api/window.h"
#include "skin/skinstore.h"
#include "testutil.h"
#include "testutil_zip.h"

#include "base/jsonutil.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <json/json.h>
#include <QtTest>

using namespace MrvQtLib;
using MrvTest::probeLog;

namespace {
// A creator whose widget is no control: controlOf() finds nothing for it. Used to see how the
// builder treats a registered type that yields an ordinary widget.
QWidget *plainWidget()
{
    return new QWidget(nullptr);
}
// A creator that is registered but produces no widget.
QWidget *nothing()
{
    return nullptr;
}

// A page of one probe named `name`.
QByteArray probePage(const char *name)
{
    // The name goes into the JSON as it is, so it must not contain quotes or backslashes. Tests
    // put different names into files of the same path and learn from the name which file was
    // built.
    return QByteArray(R"({"elements": [{"type": "tstprobe", "name": ")") + name + R"("}]})";
}

// Object names of the direct child controls of `w`, in child order.
QStringList childControls(QWidget *w)
{
    // Looks at direct children only and skips those without a control, so a test sees what the
    // page put at its top level. Names may repeat.
    QStringList names;
    for (QObject *o : w->children()) {
        if (controlOf(qobject_cast<QWidget *>(o)))
            names << o->objectName();
    }
    return names;
}
} // namespace

// The control registry and the skin store are shared by the whole process, so types registered in
// one test are still there in the next. init() resets just the probe log and the working
// directory; a test that replaces a registration others rely on has to restore it itself.
class TestPageBuilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void suffixRule_data();
    void suffixRule();
    void lookupOrder();
    void fileContents_data();
    void fileContents();

    void pageKeys_data();
    void pageKeys();
    void pageKeysIgnoredOnOtherTargets();

    void buildOrder();
    void lastElementDecides_data();
    void lastElementDecides();
    void scrollBarElementsNeverCreated();
    void childValueNotAnArray();
    void sameNameTwiceAndFailedLoadKept();
    void malformedPagesFail_data();
    void malformedPagesFail();

    void deepChildChainWithinReaderLimit();
    void largePageAsFromOnePiece();
    void factoryRegistration();
    void typeTable_data();
    void typeTable();
    void typeTableHasNoOtherNames();

private:
    // A folder outside the skin, used for files found through the working directory or an absolute
    // path.
    QTemporaryDir m_tmp;
    // The skin directory that initTestCase() loads; pages are added to it by the tests that need
    // them.
    MrvTest::SkinDir m_skin;
    // The working directory at the start, restored by init().
    QString m_cwd;
};

void TestPageBuilder::initTestCase()
{
    QVERIFY(m_tmp.isValid() && m_skin.isValid());
    MrvTest::registerProbeType();
    // These two types stand for the ways a creator can miss: a widget that is no control, and no
    // widget at all.
    registerControlType("tstplain", &plainWidget);
    registerControlType("tstnull", &nothing);
    // Registered, but the builder must still never create it.
    MrvTest::registerProbeType("qtscrollbar");
    // A directory skin without style.json still sets the directory.
    m_skin.load();
    // The lookup tests rely on this directory being set, so a wrong one is caught here and not as
    // a puzzling failure later.
    QCOMPARE(QDir::cleanPath(SkinStore::instance().skinDirectory()), QDir::cleanPath(m_skin.path()));
    m_cwd = QDir::currentPath();
}

// Runs before every test function and every data row. lookupOrder() changes the working directory
// and does not change it back, and buildOrder() compares the complete probe log, so both are reset
// here.
void TestPageBuilder::init()
{
    probeLog().clear();
    QDir::setCurrent(m_cwd);
}

// The rows fix the rule that ".json" is appended unless the name already contains it, in lower
// case, at any position. So "a.json.bak" is used unchanged, while "main.JSON" becomes
// "main.JSON.json". Backslashes count as folder separators.
void TestPageBuilder::suffixRule_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("onDisk");
    QTest::newRow("suffix appended") << "main" << "main.json";
    QTest::newRow("suffix kept") << "other.json" << "other.json";
    QTest::newRow("capitals are no suffix") << "main.JSON" << "main.JSON.json";
    QTest::newRow("suffix in the middle") << "a.json.bak" << "a.json.bak";
    QTest::newRow("backslash folder") << "pages\\inner" << "pages/inner.json";
}

void TestPageBuilder::suffixRule()
{
    QFETCH(QString, asked);
    QFETCH(QString, onDisk);
    QVERIFY(!m_skin.addFile(onDisk, probePage("found")).isEmpty());
    QWidget target;
    QVERIFY2(buildPage(&target, asked), qPrintable(asked));
    QCOMPARE(childControls(&target), QStringList{QStringLiteral("found")});
    // With the file removed the same request has to fail. This shows that the page came from that
    // file, and that an earlier result is not reused.
    QFile::remove(m_skin.path() + onDisk);
    QVERIFY(!buildPage(&target, asked));
}

// Archive first, then skin directory + name, then the name as given.
void TestPageBuilder::lookupOrder()
{
    MrvTest::ZipBuilder zip;
    zip.add("style.json", R"({"style": []})");
    // Stored with capitals, while the cases below ask for it in lower case and with a backslash.
    zip.add("Order/Both.json", probePage("fromArchive").constData());
    const QByteArray bytes = zip.build();
    QVERIFY(SkinStore::instance().loadSkinArchiveFromMemory(bytes.constData(), bytes.size()));

    // The same page in the skin directory. It must lose to the archive entry, so "fromSkinDir" for
    // "order/both" would mean a wrong order.
    m_skin.addFile(QStringLiteral("order/both.json"), probePage("fromSkinDir"));
    m_skin.addFile(QStringLiteral("order/dironly.json"), probePage("fromSkinDir"));
    // Also exists in the skin directory, which has to win over the working directory.
    MrvTest::writeFile(m_tmp.path(), QStringLiteral("order/dironly.json"), probePage("fromCwd"));
    MrvTest::writeFile(m_tmp.path(), QStringLiteral("order/cwdonly.json"), probePage("fromCwd"));
    const QString absolute = MrvTest::writeFile(m_tmp.path(), QStringLiteral("abs.json"), probePage("absolute"));
    // Makes relative names resolve in m_tmp for the last lookup step; init() sets the directory
    // back.
    QDir::setCurrent(m_tmp.path());

    // A requested page and the name of the probe that tells which of the places it was taken from.
    struct Case { const char *name; const char *expected; };
    const Case cases[] = {
        {"order/both", "fromArchive"},
        {"order\\BOTH", "fromArchive"}, // the archive lookup folds case and slashes
        {"order/dironly", "fromSkinDir"},
        {"order/cwdonly", "fromCwd"},
    };
    for (const Case &c : cases) {
        // A new target for each case, so that it holds the controls of one page.
        QWidget target;
        QVERIFY2(buildPage(&target, QString::fromUtf8(c.name)), c.name);
        QCOMPARE(childControls(&target), QStringList{QString::fromUtf8(c.expected)});
    }
    QWidget target;
    // An absolute path is found by the last step, which takes the name as given.
    QVERIFY(buildPage(&target, absolute));
    QCOMPARE(childControls(&target), QStringList{QStringLiteral("absolute")});
    QVERIFY(!buildPage(&target, QStringLiteral("order/nowhere")));
    // The file exists and was built above, so the null target is the one reason for the failure.
    QVERIFY(!buildPage(nullptr, QStringLiteral("order/cwdonly")));
}

// Covers what the reader accepts as text. The second column says whether a page comes out of it.
void TestPageBuilder::fileContents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("built");
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("not json") << QByteArray("{elements: nope") << false;
    QTest::newRow("comments accepted") << QByteArray("// page\n/* c */" + probePage("p")) << true;
    // The length is passed explicitly because the literal starts with a NUL and would otherwise be
    // taken as empty. The 20 bytes are the NUL and the 19 characters after it, which would break
    // the JSON if they were read.
    QTest::newRow("text ends at NUL") << QByteArray(probePage("p") + QByteArray("\0 trailing garbage {", 20)) << true;
    // The text ends before its first character, so this behaves like the empty file although a
    // valid page follows.
    QTest::newRow("NUL first") << QByteArray("\0", 1) + probePage("p") << false;
    // Goes past the nesting limit of the JSON reader; the result has to be a failed page, not a
    // crash.
    QTest::newRow("too deeply nested") << QByteArray(2000, '[') << false;
}

// Builds the same bytes twice, from a file and from an archive, since the two paths may end their
// text differently.
void TestPageBuilder::fileContents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, built);
    const QString path = MrvTest::writeFile(m_tmp.path(), QStringLiteral("contents.json"), bytes);
    QVERIFY(!path.isEmpty());
    QWidget target;
    QCOMPARE(buildPage(&target, path) != nullptr, built);
    // The same bytes from an archive entry (not NUL-terminated there).
    QCOMPARE(MrvTest::buildFromJson(&target, bytes) != nullptr, built);
}

// Each row holds a piece of JSON that is pasted in front of "elements", so every non-empty piece
// ends with a comma. The remaining columns give the window's state afterwards. Without keys that
// is an unchanged size, dragging on, resizing off and a minimum of 400 x 400.
void TestPageBuilder::pageKeys_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<bool>("drag");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<int>("minW");
    QTest::addColumn<int>("minH");
    QTest::addColumn<bool>("onlyCaption");
    // The window starts at 300 x 200.
    QTest::newRow("none: defaults") << QByteArray() << QSize(300, 200) << false << true << false << 400 << 400 << false;
    // The minimum size does not enlarge the window: the height stays 200 although minH is 400.
    QTest::newRow("w only") << QByteArray(R"("w": 800,)") << QSize(800, 200) << false << true << false << 400 << 400
                            << false;
    QTest::newRow("h only") << QByteArray(R"("h": 90,)") << QSize(300, 90) << false << true << false << 400 << 400
                            << false;
    QTest::newRow("all") << QByteArray(R"("w": 500, "h": 450, "trans": true, "drag": false, "resize": true,
                                          "minW": 120, "minH": 130, "onlyDragCaption": true,)")
                         << QSize(500, 450) << true << false << true << 120 << 130 << true;
    QTest::newRow("trans false changes nothing") << QByteArray(R"("trans": false,)") << QSize(300, 200) << false
                                                 << true << false << 400 << 400 << false;
    // Numbers are accepted where they can be converted: 640.9 is cut to 640, and 1 and 0 serve as
    // true and false.
    QTest::newRow("numbers convert") << QByteArray(R"("w": 640.9, "resize": 1, "drag": 0,)") << QSize(640, 200)
                                     << false << false << true << 400 << 400 << false;
    // A string, array or object in place of a number or flag is ignored. The same goes for numbers
    // that do not fit an int, such as 1e300 and 4294967296, which is 2 to the power of 32; cut to
    // 32 bits the latter would be 0, not the default 400.
    QTest::newRow("wrong types keep defaults")
        << QByteArray(R"("w": "800", "h": [1], "trans": "yes", "drag": {}, "resize": "true",
                         "minW": 1e300, "minH": 4294967296, "onlyDragCaption": [true],)")
        << QSize(300, 200) << false << true << false << 400 << 400 << false;
}

void TestPageBuilder::pageKeys()
{
    QFETCH(QByteArray, keys);
    QFETCH(QSize, size);
    QFETCH(bool, frameless);
    QFETCH(bool, drag);
    QFETCH(bool, resize);
    QFETCH(int, minW);
    QFETCH(int, minH);
    QFETCH(bool, onlyCaption);

    MrvQWindow window;
    // The position differs from the origin so that the check below can tell whether setting the
    // size moved the window.
    window.setGeometry(30, 40, 300, 200);
    const QByteArray page = "{" + keys + R"("elements": [{"type": "tstprobe"}]})";
    QVERIFY(MrvTest::buildFromJson(&window, page));
    QCOMPARE(window.size(), size);
    QCOMPARE(window.geometry().topLeft(), QPoint(30, 40));
    // "trans" controls two things at once, the missing frame and the translucent background, so
    // both are compared with the same column.
    QCOMPARE(bool(window.windowFlags() & Qt::FramelessWindowHint), frameless);
    QCOMPARE(window.testAttribute(Qt::WA_TranslucentBackground), frameless);
    QCOMPARE(window.windowImpl()->dragEnabled, drag);
    QCOMPARE(window.windowImpl()->resizeEnabled, resize);
    // Mouse tracking goes with "resize": it is on exactly when the page allows resizing.
    QCOMPARE(window.testAttribute(Qt::WA_MouseTracking), resize);
    QCOMPARE(window.windowImpl()->minWidth, minW);
    QCOMPARE(window.windowImpl()->minHeight, minH);
    QCOMPARE(window.windowImpl()->onlyDragCaption, onlyCaption);
}

// Page keys act on a MrvQWindow. On a plain QWidget the same page still builds its elements, but
// size, frame and mouse tracking stay as they were.
void TestPageBuilder::pageKeysIgnoredOnOtherTargets()
{
    QWidget target;
    target.resize(300, 200);
    QVERIFY(MrvTest::buildFromJson(&target, R"({"w": 800, "h": 90, "trans": true, "resize": true,
                                               "elements": [{"type": "tstprobe"}]})"));
    QCOMPARE(target.size(), QSize(300, 200));
    QVERIFY(!(target.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!target.testAttribute(Qt::WA_MouseTracking));
}

// Created without parent -> parented -> loaded -> children -> finished -> the
// subtree placed before the next top-level element is created.
void TestPageBuilder::buildOrder()
{
    MrvQWindow window;
    window.setObjectName(QStringLiteral("page"));
    window.resize(400, 300);
    // The "peek" attribute makes a probe log the geometry that another named widget has while the
    // probe is being loaded. That makes the time of placement visible: "a2" looks at its sibling
    // "a1", and "b" looks at "a11" deep in the finished first subtree.
    QWidget *last = MrvTest::buildFromJson(&window, R"({"elements": [
        {"type": "tstprobe", "name": "a", "x": 1, "y": 2, "w": 30, "h": 40, "child": [
            {"type": "tstprobe", "name": "a1", "x": 5, "y": 6, "w": 7, "h": 8,
             "child": [{"type": "tstprobe", "name": "a11", "x": 1, "y": 1, "w": 2, "h": 2}]},
            {"type": "tstprobe", "name": "a2", "attr": {"peek": "a1"}}]},
        {"type": "tstprobe", "name": "b", "attr": {"peek": "a11"}}]})");
    QVERIFY(last);
    // The return value is the last top-level control, not the last one created in some subtree.
    QCOMPARE(last->objectName(), QStringLiteral("b"));
    // For each probe the log holds its creation, its load with the parent's name, and its finish
    // with the number of children. A finish comes after those of the children, so the innermost
    // "a11" finishes before "a1", and "a1" before "a".
    const QStringList expected = {
        QStringLiteral("new:parent=0"), QStringLiteral("load:a in page"),
        QStringLiteral("new:parent=0"), QStringLiteral("load:a1 in a"),
        QStringLiteral("new:parent=0"), QStringLiteral("load:a11 in a1"),
        QStringLiteral("finish:a11 children=0"), QStringLiteral("finish:a1 children=1"),
        // children are not placed while their ancestors are still being built
        // (a1 still has the size Qt gives a parentless widget)
        QStringLiteral("new:parent=0"), QStringLiteral("load:a2 in a peek a1=0,0 640x480"),
        QStringLiteral("finish:a2 children=0"), QStringLiteral("finish:a children=2"),
        // the whole first subtree is placed before "b" exists
        QStringLiteral("new:parent=0"), QStringLiteral("load:b in page peek a11=1,1 2x2"),
        QStringLiteral("finish:b children=0"),
    };
    // Compares the whole log, so an additional or repeated step fails as well as one out of order.
    QCOMPARE(probeLog(), expected);
    // After the build the sizes from the page are in force, including that of "a1", which was
    // still unplaced when "a2" looked at it.
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("a"))->geometry(), QRect(1, 2, 30, 40));
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("a1"))->geometry(), QRect(5, 6, 7, 8));
    QCOMPARE(childControls(window.findChild<QWidget *>(QStringLiteral("a"))),
             (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
}

// Success depends on the last top-level entry alone. The column "created" counts the probes left
// in the target, which shows that a failed entry neither stops the ones after it nor removes the
// ones before it.
void TestPageBuilder::lastElementDecides_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("created");
    QTest::newRow("unknown type last") << QByteArray(R"([{"type": "tstprobe"}, {"type": "tstprobe"}, {"type": "nosuch"}])")
                                       << false << 2;
    QTest::newRow("unknown type first") << QByteArray(R"([{"type": "nosuch"}, {"type": "tstprobe"}])") << true << 1;
    // This row and the next one show that type names are compared exactly: neither case nor a
    // trailing space is forgiven.
    QTest::newRow("capitalised type") << QByteArray(R"([{"type": "tstprobe"}, {"type": "Tstprobe"}])") << false << 1;
    QTest::newRow("padded type") << QByteArray(R"([{"type": "tstprobe"}, {"type": "tstprobe "}])") << false << 1;
    QTest::newRow("no type") << QByteArray(R"([{"type": "tstprobe"}, {"name": "x"}])") << false << 1;
    QTest::newRow("type not a string") << QByteArray(R"([{"type": "tstprobe"}, {"type": 5}])") << false << 1;
    QTest::newRow("entry not an object") << QByteArray(R"([{"type": "tstprobe"}, 7])") << false << 1;
    // "qtscrollbar" is registered as a probe in this suite, so a scroll bar that did get created
    // would raise the count to 2.
    QTest::newRow("scroll bar last") << QByteArray(R"([{"type": "tstprobe"}, {"type": "qtscrollbar"}])") << false << 1;
    QTest::newRow("creator gives null") << QByteArray(R"([{"type": "tstprobe"}, {"type": "tstnull"}])") << false << 1;
    // The creator does return a widget here, but as it has no control, the entry counts as failed.
    QTest::newRow("not a control") << QByteArray(R"([{"type": "tstprobe"}, {"type": "tstplain"}])") << false << 1;
    // The probe inside the unknown element is not created, so the count is 1 and not 2.
    QTest::newRow("unknown type skips its children")
        << QByteArray(R"([{"type": "nosuch", "child": [{"type": "tstprobe"}]}, {"type": "tstprobe"}])") << true << 1;
}

void TestPageBuilder::lastElementDecides()
{
    QFETCH(QByteArray, elements);
    QFETCH(bool, succeeds);
    QFETCH(int, created);
    QWidget target;
    QCOMPARE(MrvTest::buildFromJson(&target, R"({"elements": )" + elements + "}") != nullptr, succeeds);
    // Controls built for earlier entries stay even when the page fails.
    QCOMPARE(target.findChildren<MrvTest::ProbeControl *>().size(), created);
}

// Scroll bar elements are passed over at the top level and inside a parent, together with
// everything below them. The neighbours of a skipped element are still built.
void TestPageBuilder::scrollBarElementsNeverCreated()
{
    QWidget target;
    QVERIFY(MrvTest::buildFromJson(&target, R"({"elements": [
        {"type": "qtscrollbar", "name": "top"},
        {"type": "tstprobe", "name": "p", "child": [
            {"type": "qtscrollbar", "name": "inner", "child": [{"type": "tstprobe", "name": "deep"}]},
            {"type": "tstprobe", "name": "kept"}]}]})"));
    // "p" and "kept". As the type creates probes here, "top", "inner" or "deep" would add to this
    // number.
    QCOMPARE(target.findChildren<MrvTest::ProbeControl *>().size(), 2);
    QVERIFY(target.findChild<QWidget *>(QStringLiteral("kept")));
    QVERIFY(!target.findChild<QWidget *>(QStringLiteral("top")));
    QVERIFY(!target.findChild<QWidget *>(QStringLiteral("inner")));
    QVERIFY(!target.findChild<QWidget *>(QStringLiteral("deep")));
}

// A "child" that is an object, a string, a number or null is treated as if there were none: the
// parent is built and the page succeeds.
void TestPageBuilder::childValueNotAnArray()
{
    for (const char *child : {R"({"type": "tstprobe"})", R"("tstprobe")", "3", "null"}) {
        QWidget target;
        const QByteArray page = QByteArray(R"({"elements": [{"type": "tstprobe", "name": "p", "child": )") + child
            + "}]}";
        QVERIFY2(MrvTest::buildFromJson(&target, page), child);
        QCOMPARE(target.findChildren<MrvTest::ProbeControl *>().size(), 1);
    }
}

// Names need not be unique, and a control whose load reports failure stays in the page. It is even
// the last element here, so the page's success does not depend on the load result.
void TestPageBuilder::sameNameTwiceAndFailedLoadKept()
{
    QWidget target;
    QWidget *last = MrvTest::buildFromJson(&target, R"({"elements": [
        {"type": "tstprobe", "name": "twin"},
        {"type": "tstprobe", "name": "twin", "attr": {"loadResult": false}}]})");
    QVERIFY(last);
    QCOMPARE(childControls(&target), (QStringList{QStringLiteral("twin"), QStringLiteral("twin")}));
    // Both were finished, including the one whose load failed.
    QCOMPARE(probeLog().filter(QStringLiteral("finish:twin")).size(), 2);
}

// Pages with a wrong root, without usable "elements", or nested too deeply. In contrast to the
// rows of lastElementDecides_data(), nothing at all may be created.
void TestPageBuilder::malformedPagesFail_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("root array") << QByteArray(R"([{"elements": [{"type": "tstprobe"}]}])");
    QTest::newRow("root string") << QByteArray(R"("elements")");
    QTest::newRow("root number") << QByteArray("12");
    QTest::newRow("no elements") << QByteArray(R"({"w": 100})");
    QTest::newRow("elements null") << QByteArray(R"({"elements": null})");
    QTest::newRow("empty elements") << QByteArray(R"({"elements": []})");
    QTest::newRow("elements object") << QByteArray(R"({"elements": {"type": "tstprobe"}})");
    QTest::newRow("elements string") << QByteArray(R"({"elements": "tstprobe"})");
    // The array is not empty, but none of its entries is an object.
    QTest::newRow("elements of wrong kinds") << QByteArray(R"({"elements": [[1], "x", null, true]})");
    // The brackets are balanced, so the depth alone makes this page fail: 1200 arrays against the
    // reader's limit of 1000.
    QTest::newRow("deep child nesting beyond the reader's limit")
        << QByteArray(R"({"elements": [)") + QByteArray(1200, '[') + QByteArray(1200, ']') + "]}";
}

void TestPageBuilder::malformedPagesFail()
{
    QFETCH(QByteArray, page);
    MrvQWindow window;
    // A value that is neither null nor a widget, so that the null checked below must have come
    // from the builder. It is never dereferenced.
    QWidget *result = reinterpret_cast<QWidget *>(1);
    try {
        result = MrvTest::buildFromJson(&window, page);
    } catch (...) {
        // Malformed input has to be reported by a null result; an exception from the JSON code
        // must not reach the caller.
        QFAIL("the builder threw");
    }
    QVERIFY(!result);
    QVERIFY(window.findChildren<MrvTest::ProbeControl *>().isEmpty());
}

// As deep as the JSON reader lets a page go: built, placed and painted without
// running out of stack.
void TestPageBuilder::deepChildChainWithinReaderLimit()
{
    // 480 controls take 960 levels, an object and a "child" array each. With the root object and
    // the "elements" array that makes 962, just inside the limit.
    constexpr int depth = 480; // two JSON levels per control; the reader stops at 1000
    QByteArray page = R"({"elements": [)";
    for (int i = 0; i < depth; ++i)
        page += R"({"type": "tstprobe", "x": 1, "y": 1, "w": 2000, "h": 2000, "child": [)";
    // Closes what the loop above opened, a "child" array and an object per control; the last
    // append closes "elements" and the root.
    for (int i = 0; i < depth; ++i)
        page += "]}";
    page += "]}";
    MrvQWindow window;
    window.resize(100, 100);
    QVERIFY(MrvTest::buildFromJson(&window, page));
    QCOMPARE(window.findChildren<MrvTest::ProbeControl *>().size(), depth);
    window.show();
    // Grabbing the shown window makes the nested controls paint, which is where recursion could go
    // deep once more.
    QVERIFY(!MrvTest::grabImage(&window).isNull());
}

void TestPageBuilder::factoryRegistration()
{
    // An element without any keys: the factory needs just the type name to create a control.
    const Json::Value element(Json::objectValue);
    QWidget parent;

    // Null arguments are ignored.
    registerControlType(nullptr, &plainWidget);
    registerControlType("tstreplaced", nullptr);
    // The null creator was not stored, so the name is still unknown at this point.
    QVERIFY(!createControl("tstreplaced", element, &parent));
    QVERIFY(!createControl(nullptr, element, &parent));

    // A second registration replaces the first.
    registerControlType("tstreplaced", &plainWidget);
    QWidget *w = createControl("tstreplaced", element, &parent);
    // The factory itself hands out a widget that is no control. Turning such a widget down is left
    // to the page builder, as the "not a control" row shows.
    QVERIFY(w && !controlOf(w));
    // Creators take no parent, so createControl() has to set it.
    QCOMPARE(w->parentWidget(), &parent);
    MrvTest::registerProbeType("tstreplaced");
    w = createControl("tstreplaced", element, &parent);
    // The same name now gives a probe, so the later registration has taken effect.
    QVERIFY(controlOf(w));
    QCOMPARE(w->parentWidget(), &parent);

    QVERIFY(registeredControlTypes().contains(QStringLiteral("tstprobe")));
    QVERIFY(registeredControlTypes().contains(QStringLiteral("tstreplaced")));
    QVERIFY(!buildElements(Json::Value(Json::objectValue), nullptr));
}

// Every element type name of the library, its class and the class's own type name.
struct TypeRow {
    // Without the namespace, which typeTable() puts in front.
    const char *className;
    // What typeName() returns, no matter by which of the names the control was created.
    const char *typeName;
    // All spellings a page may use for this class; the first one equals typeName in each row.
    QVector<const char *> names;
};
// The single table behind both checks: typeTable() proves that each name works,
// typeTableHasNoOtherNames() that there are no more. A type or alias added to the library needs an
// entry here. The inner static is built on the first call and then shared.
static const QVector<TypeRow> &typeRows()
{
    static const QVector<TypeRow> rows = {
        {"MrvQContainer", "qtcontainer", {"qtcontainer", "container"}},
        {"MrvQImage", "qtpicture", {"qtpicture", "picture", "image"}},
        {"MrvQCanvas", "canvas", {"canvas"}},
        {"MrvQPushButton", "qtbutton", {"qtbutton", "button"}},
        {"MrvQMenuBar", "qtmenubar", {"qtmenubar", "menubar"}},
        {"MrvQLabel", "qtlabel", {"qtlabel", "label"}},
        {"MrvQLabelEx", "qtlabelex", {"qtlabelex"}},
        {"MrvQCheckBox", "qtcheckbox", {"qtcheckbox", "checkbox"}},
        {"MrvQRadioButton", "qtradiobox", {"qtradiobox", "radio", "radiobox"}},
        {"MrvQProgressBar", "qtprogressbar", {"qtprogressbar", "progressbar"}},
        {"MrvQSlider", "qtslider", {"qtslider", "slider"}},
        {"MrvQScrollBar", "qtscrollbar", {"qtscrollbar"}},
        {"MrvQLineEdit", "qtdedit", {"qtdedit", "dedit"}},
        {"MrvQTextEdit", "qttext", {"qttext"}},
        {"MrvQSpinBox", "qtspinbox", {"qtspinbox", "spinbox", "dnumedit"}},
        {"MrvQLCDNumber", "qtlcdnumber", {"qtlcdnumber"}},
        {"MrvQSwitch", "qtswitch", {"qtswitch", "switch"}},
        {"MrvQGroupBox", "qtgroupbox", {"qtgroupbox", "groupbox"}},
        {"MrvQSplitter", "qtsplitter", {"qtsplitter", "splitter"}},
        {"MrvQListView", "qtlistview", {"qtlistview", "listview", "templateList"}},
        {"MrvQList", "qtlist", {"qtlist", "list"}},
        {"MrvQTableView", "qtdatagrid", {"qtdatagrid", "datagrid"}},
        {"MrvQTreeView", "qttree", {"qttree", "tree"}},
        {"MrvQComboBox", "qtcombobox", {"qtcombobox", "combobox"}},
        {"MrvQTabWidget", "qttab", {"qttab", "tab"}},
        {"MrvQScrollView", "qtscrollview", {"qtscrollview", "scrollview"}},
    };
    return rows;
}

// Makes one row per spelling, not per class. MrvQImage gives three rows, for "qtpicture",
// "picture" and "image", and all of them expect the type name "qtpicture".
void TestPageBuilder::typeTable_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("typeName");
    for (const TypeRow &row : typeRows()) {
        for (const char *name : row.names)
            QTest::newRow(name) << QByteArray(name) << QString::fromLatin1(row.className)
                                << QString::fromLatin1(row.typeName);
    }
}

void TestPageBuilder::typeTable()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, className);
    QFETCH(QString, typeName);
    // Also replaces the probe that initTestCase() registered as "qtscrollbar", so that the row of
    // that name meets the real class.
    registerBuiltinTypes();
    QWidget parent;
    QWidget *w = createControl(type.constData(), Json::Value(Json::objectValue), &parent);
    // Done before the first check, because a failing check returns at once and would leave later
    // tests without their probe.
    MrvTest::registerProbeType("qtscrollbar"); // what the builder's other tests expect
    QVERIFY2(w, type.constData());
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("MrvQtLib::") + className);
    QVERIFY(controlOf(w));
    // The type name comes from the control's class, so an alias such as "image" is not reported
    // back.
    QCOMPARE(controlOf(w)->typeName(), typeName);
    QCOMPARE(w->parentWidget(), &parent);
}

// Names are exact: no alias beyond the table (the "tst" names are this suite's).
void TestPageBuilder::typeTableHasNoOtherNames()
{
    // Makes sure that the built-in names are registered even when this test is run alone.
    registerBuiltinTypes();
    MrvTest::registerProbeType("qtscrollbar");
    QStringList expected;
    for (const TypeRow &row : typeRows()) {
        for (const char *name : row.names)
            expected << QString::fromLatin1(name);
    }
    QStringList registered;
    for (const QString &name : registeredControlTypes()) {
        // Leaves out the suite's own types, for example "tstprobe" and "tstreplaced", which may or
        // may not be registered depending on the tests run before.
        if (!name.startsWith(QLatin1String("tst")))
            registered << name;
    }
    // Both lists are sorted because the table is ordered by class. Comparing them whole finds a
    // name missing from the library as well as one missing from the table.
    expected.sort();
    registered.sort();
    QCOMPARE(registered, expected);
}

namespace {
// What a build made: class, name, geometry, visibility and text of every widget.
QStringList built(QWidget *window)
{
    QStringList out;
    // Searches all levels below the window but does not include the window itself, so its own size
    // is not part of the comparison.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        const QRect g = w->geometry();
        // isVisibleTo() tells whether a widget would show if the window did, so it works for
        // windows that are never shown, as here. The text is filled in last; a percent sign in it
        // can then not be taken for a placeholder.
        out << QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8")
                   .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                   .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                   .arg(w->isVisibleTo(window)).arg(text);
    }
    return out;
}
} // namespace

// A page large enough to be parsed on several threads builds exactly what the
// one-piece parse of the same text builds; a large page with a bad last element
// still fails whole.
void TestPageBuilder::largePageAsFromOnePiece()
{
    // The comment between the keys is deliberate: a reader that divides the text into pieces has
    // to step over it.
    QByteArray page = "{\"w\": 900, \"h\": 700, /* a large page */ \"elements\": [\n";
    for (int g = 0; g < 60; ++g) {
        // Lays the groups out in six columns: group 7 gets x 140 (7 % 6 = 1) and y 60 (7 / 6 = 1).
        page += "{\"type\": \"tstprobe\", \"name\": \"p" + QByteArray::number(g) + "\", \"x\": "
                + QByteArray::number(g % 6 * 140) + ", \"y\": " + QByteArray::number(g / 6 * 60)
                + ", \"w\": 130, \"h\": 55, \"child\": [\n";
        for (int c = 0; c < 6; ++c) {
            // Alternates plain widgets and probes, so the comparison covers children with and
            // without a control.
            page += c % 2 ? "{\"type\": \"tstprobe\"" : "{\"type\": \"tstplain\"";
            // The text holds braces, brackets, escaped quotes and a comment mark inside a string.
            // Taking any of them for structure would divide the page in the wrong place.
            page += ", \"name\": \"c" + QByteArray::number(g) + "_" + QByteArray::number(c) + "\", \"layout\": {\"type\": 0, \"x\": "
                    + QByteArray::number(c * 20) + ", \"y\": 5}, \"w\": 40, \"h\": 20, \"attr\": {\"text\": \"t{" + QByteArray::number(c)
                    + "} \\\"q\\\" // [x]\"}}";
            page += c < 5 ? ",\n" : "\n";
        }
        // A comment follows the comma between groups; the last group has neither, as a trailing
        // comma could change what is being tested.
        page += g < 59 ? "]}, // next\n" : "]}\n";
    }
    // A key after the long array, so the text does not end with the elements.
    page += "], \"title\": \"Large\"}\n";
    // Keeps the page from being shortened until it no longer is the large one this test needs.
    QVERIFY(page.size() > 40 * 1024);

    MrvQWindow split;
    // Takes the way under test, from text to controls in one call. The second window gets the same
    // text parsed as a whole and then built from the finished value.
    QVERIFY(buildPageFromText(&split, page.constData(), page.constData() + page.size()));
    MrvQWindow whole;
    Json::Value root;
    QVERIFY(parseJson(page.constData(), page.constData() + page.size(), root));
    QVERIFY(buildElements(root, &whole));
    const QStringList made = built(&split);
    // Sixty groups of one parent and six children, 420 widgets. Without this check two equally
    // incomplete builds would compare as equal.
    QCOMPARE(made.size(), 60 * 7);
    QCOMPARE(made, built(&whole));

    QByteArray bad = page;
    // The last "]}" closes the children of the final group, so the entry without a value lands
    // behind everything else. The groups before it are valid, and a build that started on them
    // early would leave widgets behind.
    bad.insert(bad.lastIndexOf("]}"), ", {\"type\": }");
    MrvQWindow failed;
    QVERIFY(!buildPageFromText(&failed, bad.constData(), bad.constData() + bad.size()));
    // A syntax error leaves no widget at all, unlike an unknown type at the end of a page, where
    // the earlier controls stay.
    QVERIFY(failed.findChildren<QWidget *>().isEmpty());
}

QTEST_MAIN(TestPageBuilder)
#include "tst_pagebuilder.moc"
