// The combo box: the closed box (box, arrow square, arrow icon per state, text over
// the full width), the popup list (background, 25-pixel items, hover over selected),
// style slots, "attr" order, wrong types, and the design-preview sample.
#include "qtversion.h"
#include "base/designpreview.h"
#include "base/jsonutil.h"
#include "base/platform.h"
#include "skin/skinstore.h"
#include "views/combobox.h"

#include <QPainter>
#include <QProcess>
#include <QStandardItemModel>
#include <QtTest>

#include "testutil.h"

using namespace MrvQtLib;
using MrvTest::runFromDesignTool;
using MrvTest::json;
using MrvTest::hasDarkPixel;

namespace {


// No style in the test skin has this colour, so a pixel that still holds it after painting shows
// that nothing was drawn there.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kCyan = 0xff00ffff;

// Type 1 entries are plain colour fills and type 2 entries are fonts. Tests refer to them as
// [name, 0, slot], where the last number picks the record that receives the style. The fills are
// pure colours, so one pixel is enough to tell which record was painted.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"cbRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"cbGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"cbBlue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"cbYellow","drawImg":false,"clr":"ffffff00"},
    {"type":1,"name":"cbGrey","drawImg":false,"clr":"ff808080"},
    {"type":1,"name":"cbCyan","drawImg":false,"clr":"ff00ffff"},
    {"type":2,"name":"cbBlack","clr":"ff000000","size":16,"hor":0},
    {"type":2,"name":"cbBlackRight","clr":"ff000000","size":16,"hor":2},
    {"type":2,"name":"cbHuge","clr":"ff000000","size":60}
]})";

// Paints the box through its implementation object in the given state, without a window or a paint
// event. The image takes the size of the box, so callers that read pixels must resize it first.
// The painter is ended before the image is returned, so it is no longer active on it.
QImage render(MrvQComboBox &c, int state)
{
    QImage img(c.size(), QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    c.d()->setState(state);
    c.d()->draw(&p, QRect(QPoint(0, 0), c.size()));
    p.end();
    return img;
}

// Calls the delegate directly with a hand-made option that sets just the rectangle and the state
// flags. This lets a test combine hover and selection freely or pass an invalid index, which a
// real view would not do on request.
QImage renderItem(const MrvQComboItemDelegate &delegate, const QModelIndex &index, QStyle::State state,
                  const QSize &size = QSize(100, 25))
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = state;
    delegate.paint(&p, option, index);
    p.end();
    return img;
}

// Formats a colour as eight zero-padded hex digits, alpha first, so that a failed comparison is
// readable: kBlue gives "ff0000ff".
QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}



} // namespace

// Qt Test runs the private slots in declaration order and feeds a test from the slot of the same
// name ending in _data. The tests build their own boxes, so what they share is the skin loaded by
// initTestCase.
class TestComboBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void arrowSquare();
    void arrowIconPerState_data();
    void arrowIconPerState();
    void textKeyAddsCurrentItem();
    void textOverFullWidth();
    void boxSlots_data();
    void boxSlots();
    void visualStatesFromEvents();
    void wrongTypesKeepDefaults();

    void itemSize();
    void itemLooks_data();
    void itemLooks();
    void unusedItemSlots();
    void popupBackground();

    void designPreviewSample();
    void designPreviewSampleInTool();

private:
    MrvTest::SkinDir m_skin;
};

// If a check fails here, Qt Test runs none of the tests, so they can rely on the styles and both
// icons being present.
void TestComboBox::initTestCase()
{
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    // QImage::save does not create directories, so the folder has to exist before the icons are
    // written.
    QVERIFY(QDir(m_skin.path()).mkpath(QStringLiteral("images")));
    for (const auto &icon : {qMakePair(QStringLiteral("arrowBlue.png"), kBlue),
                             qMakePair(QStringLiteral("arrowYellow.png"), kYellow)}) {
        // Solid 10 x 10 icons make size and position easy to check, because any pixel inside
        // identifies the icon.
        QImage img(10, 10, QImage::Format_ARGB32);
        img.fill(icon.second);
        QVERIFY(img.save(m_skin.path() + QStringLiteral("images/") + icon.first));
    }
    QVERIFY(m_skin.load());
}

void TestComboBox::constructed()
{
    MrvQComboBox c;
    QCOMPARE(c.typeName(), QStringLiteral("qtcombobox"));
    QVERIFY(!c.hasMouseTracking());
    // The cast by name returns null unless the class declares the interface to the meta-object
    // system, so this checks the declaration as well as the inheritance.
    QVERIFY(c.qt_metacast("IMrvQControlBase"));
    QCOMPARE(c.d()->itemHeight, 25);
    for (const QString &icon : c.d()->arrowIcon)
        QVERIFY(icon.isEmpty());

    MrvQComboList *list = c.popupList();
    QVERIFY(list);
    // The custom list must be installed as the view of the box. Otherwise the popup would show a
    // different list and ignore the item styles.
    QCOMPARE(c.view(), static_cast<QAbstractItemView *>(list));
    QVERIFY(qobject_cast<MrvQComboItemDelegate *>(list->itemDelegate()));
    QCOMPARE(list->frameStyle(), 0);
    QCOMPARE(list->viewport()->styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));

    QVERIFY(c.loadAttributes(json("{}")));
    c.finishLoad();
    QCOMPARE(c.count(), 0); // no sample outside design-preview mode
    QVERIFY(c.loadAttributes(json(R"({"attr":{}})")));
    QCOMPARE(c.count(), 0); // "attr" without "text" adds nothing
}

// The square is as wide as the box is high and stops one column short of the right edge: 0 + 100 -
// 30 - 1 = 69, and with an offset 10 + 100 - 20 - 1 = 89.
void TestComboBox::arrowSquare()
{
    QCOMPARE(MrvQComboBoxImpl::arrowRect(QRect(0, 0, 100, 30)), QRect(69, 0, 30, 30));
    QCOMPARE(MrvQComboBoxImpl::arrowRect(QRect(10, 5, 100, 20)), QRect(89, 5, 20, 20));

    MrvQComboBox c;
    c.resize(100, 30);
    // Slot 0 fills the box and slot 4 the arrow square, so the colour change marks the edge of the
    // square.
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbGreen",0,0],["cbRed",0,4]]})")));
    const QImage img = render(c, Normal);
    QCOMPARE(hex(img.pixel(68, 15)), hex(kGreen));
    QCOMPARE(hex(img.pixel(69, 0)), hex(kRed));
    QCOMPARE(hex(img.pixel(98, 29)), hex(kRed));
    QCOMPARE(hex(img.pixel(99, 15)), hex(kGreen)); // the last column is the box's
}

// Each pair of icon keys is given in both orders with the same expected result: "btnIcon" serves
// all states except hover, and must not replace a hover icon that was set before it.
void TestComboBox::arrowIconPerState_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("icon");
    const QByteArray iconFirst = R"({"btnIcon":"arrowBlue.png","btnHotIcon":"arrowYellow.png"})";
    const QByteArray hotFirst = R"({"btnHotIcon":"arrowYellow.png","btnIcon":"arrowBlue.png"})";
    const QPair<const char *, QByteArray> orders[] = {{"icon first", iconFirst}, {"hot first", hotFirst}};
    for (const auto &order : orders) {
        QTest::addRow("%s Normal", order.first) << order.second << int(Normal) << kBlue;
        QTest::addRow("%s Hover", order.first) << order.second << int(Hover) << kYellow;
        QTest::addRow("%s Pressed", order.first) << order.second << int(Pressed) << kBlue;
        QTest::addRow("%s Disabled", order.first) << order.second << int(Disabled) << kBlue;
    }
    // An image that cannot be found leaves the red fill of the arrow square visible.
    QTest::newRow("missing image") << QByteArray(R"({"btnIcon":"nope.png"})") << int(Normal) << kRed;
}

void TestComboBox::arrowIconPerState()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, state);
    QFETCH(QRgb, icon);
    MrvQComboBox c;
    c.resize(100, 30);
    // The raw string ends right after "attr": so that the row's object can be appended, and the
    // final brace closes the whole element.
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbGreen",0,0],["cbRed",0,4]],"attr":)" + attr + "}")));
    const QImage img = render(c, state);
    // A 10 x 10 icon centred in the square 69..98 x 0..29: columns 79..88, rows 10..19.
    QCOMPARE(hex(img.pixel(79, 10)), hex(icon));
    // Opposite corners of the icon together with the pixels just left of and above it fix both its
    // size and its place.
    QCOMPARE(hex(img.pixel(88, 19)), hex(icon));
    QCOMPARE(hex(img.pixel(78, 10)), hex(kRed));
    QCOMPARE(hex(img.pixel(79, 9)), hex(kRed));
}

void TestComboBox::textKeyAddsCurrentItem()
{
    MrvQComboBox c;
    c.resize(100, 30);
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbGreen",0,0],["cbBlack",0,8]],"attr":{"text":"word"}})")));
    QCOMPARE(c.count(), 1);
    QCOMPARE(c.itemText(0), QStringLiteral("word"));
    QCOMPARE(c.currentIndex(), 0);
    QCOMPARE(c.currentText(), QStringLiteral("word"));
    QVERIFY(hasDarkPixel(render(c, Normal), QRect(0, 0, 60, 30)));

    // GBK text from the skin.
    MrvQComboBox g;
    // The bytes d6 d0 ce c4 are two GBK characters. An ordinary literal is needed here because a
    // raw string would not process the escapes.
    QVERIFY(g.loadAttributes(json("{\"attr\":{\"text\":\"\xd6\xd0\xce\xc4\"}}")));
    QCOMPARE(g.currentText(), QString::fromUtf8("中文"));

    // Without items the records still paint, with no text.
    MrvQComboBox empty;
    empty.resize(100, 30);
    QVERIFY(empty.loadAttributes(json(R"({"style":[["cbGreen",0,0],["cbBlack",0,8]]})")));
    const QImage img = render(empty, Normal);
    // The font record is set but there is no current text, so a dark pixel would mean that
    // something was written anyway.
    QVERIFY(!hasDarkPixel(img, QRect(0, 0, 100, 30)));
    QCOMPARE(hex(img.pixel(5, 5)), hex(kGreen));
}

void TestComboBox::textOverFullWidth()
{
    // A right-aligned font reaches into the arrow square: the text rectangle is the whole box.
    MrvQComboBox c;
    c.resize(100, 30);
    QVERIFY(c.loadAttributes(
        json(R"({"style":[["cbGreen",0,0],["cbRed",0,4],["cbBlackRight",0,8]],"attr":{"text":"WWW"}})")));
    const QImage img = render(c, Normal);
    // The arrow square starts at column 69, so dark pixels from column 80 on also show that the
    // text is painted after the square's fill.
    QVERIFY(hasDarkPixel(img, QRect(80, 0, 20, 30)));
    // An empty left part shows that the text is aligned right, not merely wide enough to reach the
    // arrow.
    QVERIFY(!hasDarkPixel(img, QRect(0, 0, 30, 30)));
}

// Slot 0 sets the fill for all four states, slots 1 to 3 set hover, pressed and disabled alone.
// Records apply in the order listed, so a later slot 0 overwrites an earlier slot 1, while the
// reverse order keeps both.
void TestComboBox::boxSlots_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QRgb>("normal");
    QTest::addColumn<QRgb>("hover");
    QTest::addColumn<QRgb>("pressed");
    QTest::addColumn<QRgb>("disabled");
    QTest::newRow("slot 1 then slot 0") << QByteArray(R"([["cbRed",0,1],["cbGreen",0,0]])") << kGreen << kGreen
                                        << kGreen << kGreen;
    QTest::newRow("slot 0 then per state")
        << QByteArray(R"([["cbGreen",0,0],["cbRed",0,1],["cbBlue",0,2],["cbYellow",0,3]])") << kGreen << kRed
        << kBlue << kYellow;
    // A name that is not in the skin leaves the white default in place, and loading still reports
    // success.
    QTest::newRow("unknown name keeps default") << QByteArray(R"([["cbNope",0,0]])") << kWhite << kWhite << kWhite
                                                << kWhite;
    QTest::newRow("font slot takes no style") << QByteArray(R"([["cbRed",0,8]])") << kWhite << kWhite << kWhite
                                              << kWhite;
}

void TestComboBox::boxSlots()
{
    QFETCH(QByteArray, style);
    QFETCH(QRgb, normal);
    QFETCH(QRgb, hover);
    QFETCH(QRgb, pressed);
    QFETCH(QRgb, disabled);
    MrvQComboBox c;
    c.resize(100, 30);
    QVERIFY(c.loadAttributes(json("{\"style\":" + style + "}")));
    const QRgb expected[] = {normal, hover, pressed, disabled};
    // The expected array is indexed by the state number, so its order has to match the states 0 to
    // 3. Pixel (10, 10) lies well left of the arrow square.
    for (int s = 0; s < 4; ++s)
        QCOMPARE(hex(render(c, s).pixel(10, 10)), hex(expected[s]));
}

void TestComboBox::visualStatesFromEvents()
{
    MrvQComboBox c;
    c.resize(100, 30);
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbGreen",0,0],["cbRed",0,1]]})")));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&c, &enter);
    QCOMPARE(c.d()->state(), int(Hover));
    // Grabbing the widget goes through its real paint event, unlike render(), so this also checks
    // that painting uses the state set by the Enter event.
    QCOMPARE(hex(c.grab().toImage().pixel(10, 10)), hex(kRed));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c, &leave);
    QCOMPARE(c.d()->state(), int(Normal));
    c.setEnabled(false);
    // The state is read after a paint, so the check holds whether it is updated on the enabled
    // change or while painting.
    c.grab();
    QCOMPARE(c.d()->state(), int(Disabled));
}

// Values of the wrong type or out of range must be ignored without failing the load or throwing.
// 4294967296 is 2^32, which would become slot 0 if cut to 32 bits and turn the box red; 1e300 does
// not fit an integer at all.
void TestComboBox::wrongTypesKeepDefaults()
{
    const char *const elements[] = {
        R"({"attr":{"text":12,"btnIcon":true,"btnHotIcon":[1]}})",
        R"({"attr":{"text":{},"btnIcon":4294967296,"btnHotIcon":null}})",
        R"({"attr":[1], "style":{"x":1}})",
        R"({"style":[["cbRed",0,"0"],[1,0,0],"cbRed",["cbRed",0,1e300],["cbRed",0,4294967296]]})",
        R"([1, 2])",
    };
    for (const char *text : elements) {
        MrvQComboBox c;
        // Exceptions are caught so that the failure message names the input that caused them.
        try {
            QVERIFY(c.loadAttributes(json(text)));
        } catch (...) {
            QFAIL(text);
        }
        QCOMPARE(c.count(), 0);
        for (const QString &icon : c.d()->arrowIcon)
            QVERIFY(icon.isEmpty());
        for (const StyleRecord &s : c.d()->boxStyle)
            QCOMPARE(s.frame.fill, QColor(Qt::white));
    }
}

// The height of an item is fixed: neither the size 60 font in slot 17 nor the 3-pixel rectangle
// changes the 25. The width is taken from the rectangle, here 140.
void TestComboBox::itemSize()
{
    MrvQComboBox c;
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbHuge",0,17]]})")));
    c.addItem(QStringLiteral("big text"));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 140, 3);
    const QSize hint = c.popupList()->comboDelegate()->sizeHint(option, c.model()->index(0, 0));
    QCOMPARE(hint, QSize(140, 25));
    // The view lays its items out by the same height.
    c.popupList()->resize(140, 200);
    QCOMPARE(c.popupList()->sizeHintForRow(0), 25);
}

void TestComboBox::itemLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("plain") << int(QStyle::State_None) << kRed;
    QTest::newRow("hovered") << int(QStyle::State_MouseOver) << kGreen;
    QTest::newRow("selected") << int(QStyle::State_Selected) << kBlue;
    // With both flags set, hover wins over selection.
    QTest::newRow("hovered and selected") << int(QStyle::State_MouseOver | QStyle::State_Selected) << kGreen;
}

// Slots 13, 14 and 15 hold the plain, hovered and selected looks, and slot 17 the font.
void TestComboBox::itemLooks()
{
    QFETCH(int, state);
    QFETCH(QRgb, fill);
    MrvQComboBox c;
    QVERIFY(c.loadAttributes(json(
        R"({"style":[["cbRed",0,13],["cbGreen",0,14],["cbBlue",0,15],["cbBlack",0,17]]})")));
    c.addItem(QStringLiteral("Entry"));
    const QImage img = renderItem(*c.popupList()->comboDelegate(), c.model()->index(0, 0), QStyle::State(state));
    // The right-hand corners are clear of the short text at the left, and rows 0 and 24 show that
    // the fill covers the full item height.
    QCOMPARE(hex(img.pixel(99, 0)), hex(fill));
    QCOMPARE(hex(img.pixel(99, 24)), hex(fill));
    QVERIFY(hasDarkPixel(img, QRect(0, 0, 60, 25)));

    // No state object or an invalid index paints nothing.
    const QImage none = renderItem(*c.popupList()->comboDelegate(), QModelIndex(), QStyle::State(state));
    QCOMPARE(hex(none.pixel(50, 12)), hex(kCanvas));
    // A delegate built without a state object has no records to paint with, so it must leave the
    // canvas alone even for a valid index.
    MrvQComboItemDelegate orphan(nullptr);
    QCOMPARE(hex(renderItem(orphan, c.model()->index(0, 0), QStyle::State(state)).pixel(50, 12)), hex(kCanvas));
}

void TestComboBox::unusedItemSlots()
{
    // Slot 16 and 20 are outside the painted looks; a fourth record is never painted.
    MrvQComboBox c;
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbRed",0,13],["cbYellow",0,16],["cbHuge",0,20]]})")));
    c.addItem(QStringLiteral("x"));
    // Slot 13 alone fills all three looks, so hover and selection are red too, and the yellow of
    // slot 16 must never show.
    for (int state : {int(QStyle::State_None), int(QStyle::State_MouseOver), int(QStyle::State_Selected)}) {
        const QImage img = renderItem(*c.popupList()->comboDelegate(), c.model()->index(0, 0), QStyle::State(state));
        QCOMPARE(hex(img.pixel(99, 0)), hex(kRed));
    }
    // Size 12 is the default, so the size 60 font given for slot 20 must not have reached any item
    // font.
    for (const FontRecord &f : c.d()->itemFont)
        QCOMPARE(f.size, 12);
}

void TestComboBox::popupBackground()
{
    MrvQComboBox c;
    c.resize(120, 30);
    QVERIFY(c.loadAttributes(json(R"({"style":[["cbCyan",0,12],["cbRed",0,13],["cbGreen",0,14]]})")));
    c.addItem(QStringLiteral("one"));
    c.show();
    // The popup is a real window placed relative to the box, so the box has to be on screen before
    // it opens.
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.showPopup();
    MrvQComboList *list = c.popupList();
    QTRY_VERIFY(list->isVisible());
    // Make room below the only item so that the popup background shows.
    list->window()->resize(list->window()->width(), 100);
    // More than 40 pixels leaves at least 15 rows of background under the single 25-pixel item.
    QTRY_VERIFY(list->viewport()->height() > 40);
    const QImage img = list->viewport()->grab().toImage();
    QCOMPARE(list->sizeHintForRow(0), 25);
    // Sampling near the right edge avoids the text of the item.
    QCOMPARE(hex(img.pixel(img.width() - 5, 5)), hex(kRed));                 // the item
    QCOMPARE(hex(img.pixel(img.width() / 2, img.height() - 5)), hex(kCyan)); // below the last item

    // The item under the mouse gets its own look in the open popup.
    c.addItem(QStringLiteral("two"));
    // The list is made tall enough again for both items, which take up rows 0 to 49. The width
    // stays as it was, so the column from the earlier image can be reused.
    list->window()->resize(list->window()->width(), 100);
    // Height 25 + 12 = 37 is the middle of the second item, so its hover look cannot be confused
    // with the first item's.
    QMouseEvent move = MrvTest::mouseEvent(QEvent::MouseMove, QPoint(20, 25 + 12), Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(list->viewport(), &move);
    QTRY_COMPARE(hex(list->viewport()->grab().toImage().pixel(img.width() - 5, 25 + 12)), hex(kGreen));
    c.hidePopup();
}

// Runs only in the copy started by designPreviewSampleInTool.
void TestComboBox::designPreviewSample()
{
    // In the normal test run the program path does not name a design tool, so the test skips
    // itself.
    if (!pathNamesDesignTool(QCoreApplication::applicationFilePath()))
        QSKIP("runs from a copy under a design-tool directory");
    // Detection has to come before finishLoad, which adds the sample items only in design-preview
    // mode.
    detectDesignPreview(executablePath());
    QVERIFY(isDesignPreview());

    MrvQComboBox c;
    QVERIFY(c.loadAttributes(json(R"({"attr":{"text":"word"}})")));
    c.finishLoad();
    // The "text" item comes first and stays current, followed by the three sample items: 1 + 3 =
    // 4.
    QCOMPARE(c.count(), 4);
    const QStringList expected = {QStringLiteral("word"), QStringLiteral("Item1"), QStringLiteral("Item2"),
                                  QStringLiteral("Item3")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(c.itemText(i), expected.at(i));
    QCOMPARE(c.currentIndex(), 0);

    // Without a "text" key the sample stands alone, and its first item becomes the current one.
    MrvQComboBox bare;
    QVERIFY(bare.loadAttributes(json("{}")));
    bare.finishLoad();
    QCOMPARE(bare.count(), 3);
    QCOMPARE(bare.currentText(), QStringLiteral("Item1"));
}

// Starts the test above in a separate process, because the preview mode applies to the whole
// program and would add sample items to the boxes of other tests. The output of that process
// becomes the failure message.
void TestComboBox::designPreviewSampleInTool()
{
    QString output;
    QVERIFY2(runFromDesignTool(this, "designPreviewSample", output), qPrintable(output));
}

// Creates the QApplication that widgets need before any test runs. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
