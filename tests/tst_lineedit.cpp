// Text inputs and the LCD number: visual states, hint text, state fonts, shortcut
// capture, password mode, margins, the text edit's viewport painting, scroll bars and
// margins, the spin box and the LCD number, and wrong JSON types.
#include "controls/lineedit.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollbarstyle.h"
#include "skin/skinstore.h"

#include "testutil.h"
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QtTest>

using namespace MrvQtLib;

namespace {

using MrvTest::json;

// Opaque colours, so a grabbed pixel can be compared as a whole 32-bit value, alpha included.
// kCanvas differs from the four skin colours, so a page showing through is not mistaken for a skin
// fill.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;

// The tests refer to these records by name: type 1 entries serve as backgrounds, type 2 entries as
// fonts. The font sizes 16, 20 and 14 all differ, so the size alone tells which font was applied.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"red","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"green","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"blue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"yellow","drawImg":false,"clr":"ffffff00"},
    {"type":2,"name":"redText","clr":"ffff0000","size":16},
    {"type":2,"name":"blueBig","clr":"ff0000ff","size":20},
    {"type":2,"name":"greenText","clr":"ff00ff00","size":14}
]})";

// Compared with styleSheet() character by character, so spacing counts as much as the values.
const char kTransparentSheet[] = "background-color: rgba(0, 0, 0, 0);";

// Pixels are compared as eight zero-padded hex digits so that a failed QCOMPARE prints a readable
// colour: kCanvas gives "ff123456" instead of a decimal number.
QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}

// Delivers the event straight to the widget before returning. No real pointer is involved, so
// Enter and Leave can be tested on a widget that was never shown.
void sendPlain(QWidget *w, QEvent::Type type)
{
    QEvent e(type);
    QApplication::sendEvent(w, &e);
}

// Sends the focus event alone. The application's focus widget does not change, so hasFocus() says
// nothing about the state these tests produce.
void sendFocus(QWidget *w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &e);
}

// The limits leave room for softened glyph edges. Yellow (ffffff00) fails the green test with 255,
// so red text can be counted over a yellow background.
bool isReddish(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

// QRect's bottom() and right() are the last row and column inside the rectangle, hence the <= in
// both loops. The area must lie within the image. A lambda can serve as pred if it captures
// nothing.
int countPixels(const QImage &img, const QRect &area, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(img.pixel(x, y));
    return n;
}

// grab() renders the widget even when it is hidden and runs its paint code, which some tests rely
// on. Image and widget coordinates agree as long as the device pixel ratio is 1.
QImage grabImage(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Needed before QMargins can be a test data column. The macro has to stand outside any namespace
// and ahead of margins_data(), which uses the type.
Q_DECLARE_METATYPE(QMargins)

class TestLineEdit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() before the other slots, then runs them in the order declared. A
    // slot ending in _data is not a test itself: it fills the rows for the slot of the same name.
    void initTestCase();

    void lineEditConstructed();
    void shortcutTexts_data();
    void shortcutTexts();
    void shortcutOffTypesNormally();
    void passwordRefusesClipboardKeys();
    void margins_data();
    void margins();
    void visualStates();
    void backgroundPerState();
    void hintText();
    void fontSlots();
    void stateFontAppliedAtPaint();

    void textEditConstructed();
    void textEditScrollBarsUnstyledByItsSheet();
    void textEditLoad();
    void textEditMarginsSurviveShow();
    void textEditPaintsBehindViewport();

    void spinBox();
    void lcdNumber();

    void wrongJsonTypes();
};

void TestLineEdit::initTestCase()
{
    // Installed before any control is created, so the scroll bars are measured and painted under
    // this style from the start.
    QApplication::setStyle(CScrollBarStyle::instance());
    // The loads below look their styles up by name, so the table has to be parsed first. The
    // member is dereferenced directly: kStyleJson must keep its top-level "style" key.
    parseStyleDefinitions(*jsonMember(json(kStyleJson), "style"));
}

// ---------------------------------------------------------------------------
// Line edit

void TestLineEdit::lineEditConstructed()
{
    MrvQLineEdit le;
    QCOMPARE(le.typeName(), QStringLiteral("qtdedit"));
    QCOMPARE(le.styleSheet(), QString::fromLatin1(kTransparentSheet));
    QVERIFY(!le.hasFrame());
    QCOMPARE(le.d()->state(), int(Normal));
    // Shortcut capture starts switched off; shortcutOffTypesNormally() builds on this default and
    // loads nothing.
    QVERIFY(!le.d()->shortcut);
    QCOMPARE(le.echoMode(), QLineEdit::Normal);
}

void TestLineEdit::shortcutTexts_data()
{
    // Key and modifiers travel as plain ints, which need no metatype declaration, and are cast
    // back to the Qt types in shortcutTexts().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // The same text the field is loaded with. A row that expects it says the key left the field as
    // it was.
    const QString unchanged = QStringLiteral("BEFORE");
    QTest::newRow("Ctrl+Alt+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier)
                                << QStringLiteral("CTRL+ALT+A");
    QTest::newRow("Ctrl+Shift+K") << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << QStringLiteral("CTRL+SHIFT+K");
    QTest::newRow("Ctrl+Alt+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                      << QStringLiteral("CTRL+ALT+SHIFT+Z");
    QTest::newRow("Alt+Shift+S") << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ShiftModifier)
                                 << QStringLiteral("ALT+SHIFT+S");
    // A letter is captured with or without modifiers, and modifiers are written in the order CTRL,
    // ALT, SHIFT.
    QTest::newRow("K alone") << int(Qt::Key_K) << int(Qt::NoModifier) << QStringLiteral("K");
    // Function keys lose their modifiers: Shift+F5 is stored as "F5" and Ctrl+F35 as "F35", unlike
    // the letters above.
    QTest::newRow("Shift+F5") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << QStringLiteral("F5");
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << QStringLiteral("F1");
    QTest::newRow("F35") << int(Qt::Key_F35) << int(Qt::ControlModifier) << QStringLiteral("F35");
    // Digits, Space and a modifier pressed by itself make no shortcut. The old text stays, even
    // with Ctrl held.
    QTest::newRow("digit 5") << int(Qt::Key_5) << int(Qt::NoModifier) << unchanged;
    QTest::newRow("Ctrl+5") << int(Qt::Key_5) << int(Qt::ControlModifier) << unchanged;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << unchanged;
    QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << unchanged;
    // Backspace and Delete empty the whole field at once instead of removing one character:
    // "BEFORE" becomes an empty string.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QString();
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString();
}

void TestLineEdit::shortcutTexts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    // The parent gives an ignored key press somewhere to go. It is declared first so that the
    // field is destroyed before it; the other way round the parent would delete a stack object.
    QWidget parent;
    MrvQLineEdit le(&parent);
    le.d()->load(json(R"({"attr":{"shortcut":true,"text":"BEFORE"}})"));
    QVERIFY(le.d()->shortcut);
    QTest::keyClick(&le, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(le.text(), text);
    // Every key press is consumed by the field, also the ones that make no shortcut:
    // none reaches the parent.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    // Sent by hand because keyClick() does not give the event back. Qt passes an ignored key press
    // on to the parent, and a plain QWidget ignores it too, so the flag would end up false if the
    // field let the key through.
    QApplication::sendEvent(&le, &press);
    QVERIFY(press.isAccepted());
}

void TestLineEdit::shortcutOffTypesNormally()
{
    // With capture off the same keys behave as in any line edit: the digit, which capture would
    // drop, is typed, and Backspace takes away one character, not the whole text.
    MrvQLineEdit le;
    QTest::keyClicks(&le, QStringLiteral("ab5"));
    QCOMPARE(le.text(), QStringLiteral("ab5"));
    QTest::keyClick(&le, Qt::Key_Backspace);
    QCOMPARE(le.text(), QStringLiteral("ab"));
}

void TestLineEdit::passwordRefusesClipboardKeys()
{
    MrvQLineEdit le;
    // One attribute switches both the echo mode and the context menu, so the menu's copy and paste
    // entries are closed off along with the keys.
    le.d()->load(json(R"({"attr":{"ispassord":true,"text":"secret"}})"));
    QCOMPARE(le.echoMode(), QLineEdit::Password);
    QCOMPARE(le.contextMenuPolicy(), Qt::NoContextMenu);
    // The clipboard is shared by the whole test, so the order of steps matters: the "untouched"
    // text set for the copy check is also what the plain field pastes at the end.
    QClipboard *clipboard = QApplication::clipboard();

    // Select-all refused: typing appends instead of replacing.
    le.end(false);
    QTest::keyClick(&le, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!le.hasSelectedText());
    QTest::keyClicks(&le, QStringLiteral("x"));
    QCOMPARE(le.text(), QStringLiteral("secretx"));

    // Paste refused.
    clipboard->setText(QStringLiteral("PASTED"));
    QTest::keyClick(&le, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(le.text(), QStringLiteral("secretx"));

    // Copy refused, even of a selection made by keys.
    clipboard->setText(QStringLiteral("untouched"));
    // The cursor stands at the end, so Shift+Home selects the whole text. Without a selection the
    // copy check would prove nothing, as there would be nothing to copy.
    QTest::keyClick(&le, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(le.hasSelectedText());
    QTest::keyClick(&le, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("untouched"));

    // Other editing keys work.
    QTest::keyClick(&le, Qt::Key_End);
    // End has dropped the selection, so Backspace removes just the trailing "x". With the text
    // still selected it would delete everything.
    QTest::keyClick(&le, Qt::Key_Backspace);
    QCOMPARE(le.text(), QStringLiteral("secret"));

    // The same keys work in a normal field.
    MrvQLineEdit plain;
    plain.setText(QStringLiteral("abc"));
    QTest::keyClick(&plain, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(plain.hasSelectedText());
    // The paste replaces the selected "abc". It shows that the clipboard really works here, so the
    // refusals above come from password mode.
    QTest::keyClick(&plain, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(plain.text(), QStringLiteral("untouched"));
}

void TestLineEdit::margins_data()
{
    // A left margin given alone also sets the right one, and a lone top margin sets the bottom:
    // {"leftMargin":8} becomes (8, 0, 8, 0). It does not work backwards: right 5 alone leaves left
    // at 0.
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QMargins>("margins");
    QTest::newRow("left 8 alone") << QByteArray(R"({"leftMargin":8})") << QMargins(8, 0, 8, 0);
    QTest::newRow("top 3 alone") << QByteArray(R"({"topMargin":3})") << QMargins(0, 3, 0, 3);
    QTest::newRow("all four") << QByteArray(R"({"leftMargin":1,"topMargin":2,"rightMargin":3,"bottomMargin":4})")
                              << QMargins(1, 2, 3, 4);
    QTest::newRow("right alone") << QByteArray(R"({"rightMargin":5})") << QMargins(0, 0, 5, 0);
    QTest::newRow("empty attr") << QByteArray(R"({})") << QMargins(0, 0, 0, 0);
}

void TestLineEdit::margins()
{
    QFETCH(QByteArray, attr);
    QFETCH(QMargins, margins);
    MrvQLineEdit le;
    // Starts from margins that no row expects. The "empty attr" row then proves that a load resets
    // missing margins to 0 instead of leaving the 9s in place.
    le.setTextMargins(9, 9, 9, 9);
    le.d()->load(json("{\"attr\":" + attr + "}"));
    QCOMPARE(le.textMargins(), margins);
}

void TestLineEdit::visualStates()
{
    MrvQLineEdit le;
    sendPlain(&le, QEvent::Enter);
    QCOMPARE(le.d()->state(), int(Hover));
    sendPlain(&le, QEvent::Leave);
    QCOMPARE(le.d()->state(), int(Normal));

    // For an edit, Pressed means focused: it begins with FocusIn and ends with FocusOut, whatever
    // the mouse buttons do.
    sendFocus(&le, QEvent::FocusIn);
    QCOMPARE(le.d()->state(), int(Pressed));
    // A focused edit keeps its look while the pointer comes and goes.
    sendPlain(&le, QEvent::Enter);
    QCOMPARE(le.d()->state(), int(Pressed));
    sendPlain(&le, QEvent::Leave);
    QCOMPARE(le.d()->state(), int(Pressed));
    // Presses and releases are Qt's.
    QTest::mousePress(&le, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&le, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(le.d()->state(), int(Pressed));
    sendFocus(&le, QEvent::FocusOut);
    QCOMPARE(le.d()->state(), int(Normal));
    sendPlain(&le, QEvent::Enter);
    QTest::mousePress(&le, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The pointer is over the field and no focus event was sent, so the button press leaves Hover
    // as it was.
    QCOMPARE(le.d()->state(), int(Hover));
}

void TestLineEdit::backgroundPerState()
{
    MrvQLineEdit le;
    // The last number of an entry picks the slot. Backgrounds 0 to 3 belong to the normal,
    // hovered, focused and disabled looks, which the grabs below visit in that order.
    le.d()->load(json(R"({"style":[["red",0,0],["green",0,1],["blue",0,2],["yellow",0,3]]})"));
    le.resize(120, 30);
    QCOMPARE(hex(grabImage(&le).pixel(2, 2)), hex(kRed));
    sendPlain(&le, QEvent::Enter);
    QCOMPARE(hex(grabImage(&le).pixel(2, 2)), hex(kGreen));
    sendFocus(&le, QEvent::FocusIn);
    QCOMPARE(hex(grabImage(&le).pixel(2, 2)), hex(kBlue));
    // Disabled wins at paint; enabled again, the state is Normal.
    le.setEnabled(false);
    QCOMPARE(hex(grabImage(&le).pixel(2, 2)), hex(kYellow));
    le.setEnabled(true);
    // Red, not blue: the focused look from before the disabling does not come back, although the
    // test sent no FocusOut.
    QCOMPARE(hex(grabImage(&le).pixel(2, 2)), hex(kRed));
}

void TestLineEdit::hintText()
{
    MrvQLineEdit le;
    // The background is yellow so that the hint, drawn with the slot 8 font, is the one source of
    // reddish pixels. The counts below are loose minimums because glyph shapes depend on the
    // installed fonts.
    le.d()->load(json(R"({"style":[["yellow",0,0],["redText",0,8]],"attr":{"tip":"Search here"}})"));
    QCOMPARE(le.d()->tip, QStringLiteral("Search here"));
    le.resize(160, 30);
    const QRect all(0, 0, 160, 30);
    QVERIFY(countPixels(grabImage(&le), all, isReddish) > 20);
    // One character hides the hint at the next paint.
    QTest::keyClicks(&le, QStringLiteral("a"));
    QCOMPARE(countPixels(grabImage(&le), all, isReddish), 0);
    le.clear();
    QVERIFY(countPixels(grabImage(&le), all, isReddish) > 20);
}

void TestLineEdit::fontSlots()
{
    MrvQLineEdit le;
    // Slot 4 sets all fonts and the hint font; a later 8 sets the hint font alone.
    le.d()->load(json(R"({"style":[["greenText",0,4],["blueBig",0,6]]})"));
    // Entries apply in order. Slot 4 first makes every state font and the hint green, then slot 6
    // turns the Pressed font blue; in the reverse order slot 4 would wipe out the blue.
    QCOMPARE(le.d()->fonts[Normal].color.rgb(), kGreen);
    QCOMPARE(le.d()->fonts[Pressed].color.rgb(), kBlue);
    QCOMPARE(le.d()->tipFont.color.rgb(), kGreen);
    // Loads add up: what this one does not set stays from the load before. The unknown name
    // "nosuch" is skipped, so slot 4 does not reset the fonts and Normal is still green.
    le.d()->load(json(R"({"style":[["redText",0,8],["nosuch",0,4]]})"));
    QCOMPARE(le.d()->tipFont.color.rgb(), kRed);
    QCOMPARE(le.d()->fonts[Normal].color.rgb(), kGreen);
    le.d()->load(json(R"({"style":[["greenText",0,4]]})"));
    QCOMPARE(le.d()->tipFont.color.rgb(), kGreen);
    // The repeated slot 4 overrides earlier special settings as well: the Pressed font loses its
    // blue and the hint its red.
    QCOMPARE(le.d()->fonts[Pressed].color.rgb(), kGreen);
}

void TestLineEdit::stateFontAppliedAtPaint()
{
    MrvQLineEdit le;
    le.d()->load(json(R"({"style":[["yellow",0,0],["greenText",0,4],["blueBig",0,6]],"attr":{"text":"Text"}})"));
    // finish() puts the Normal font on the widget before any painting, so size 14 and green can be
    // read at once.
    le.d()->finish();
    QCOMPARE(le.font().pixelSize(), 14);
    QCOMPARE(le.palette().color(QPalette::Active, QPalette::Text).rgb(), kGreen);
    QCOMPARE(le.palette().color(QPalette::Inactive, QPalette::Text).rgb(), kGreen);
    le.resize(160, 30);
    sendFocus(&le, QEvent::FocusIn);
    // Grabbed for its side effect: painting is what puts the Pressed font and colour on the
    // widget. The image is dropped; the next grab draws with the font already in place.
    grabImage(&le);
    QCOMPARE(le.font().pixelSize(), 20);
    QCOMPARE(le.palette().color(QPalette::Inactive, QPalette::Text).rgb(), kBlue);
    // The text itself is drawn in the state colour over the skin background.
    const QImage img = grabImage(&le);
    // The yellow background has a blue value of 0, so a pixel with blue above 200 and red below 60
    // can come from the text alone.
    bool blueText = false;
    for (int x = 0; x < img.width() && !blueText; ++x)
        for (int y = 0; y < img.height() && !blueText; ++y)
            blueText = qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 60;
    QVERIFY(blueText);
    // A point near the top right corner, beyond the short text, where the background must be left
    // as it was.
    QCOMPARE(hex(img.pixel(150, 2)), hex(kYellow));
}

// ---------------------------------------------------------------------------
// Text edit

void TestLineEdit::textEditConstructed()
{
    MrvQTextEdit te;
    QCOMPARE(te.typeName(), QStringLiteral("qttext"));
    QCOMPARE(te.frameStyle(), int(QFrame::NoFrame));
    QCOMPARE(te.viewport()->styleSheet(), QString::fromLatin1(kTransparentSheet));
    // Scoped to the class, so the scroll bars keep their own layout.
    QCOMPARE(te.styleSheet(), QStringLiteral("QTextEdit { background-color: rgba(0, 0, 0, 0); }"));
    // The edit brings its own bars. The comparisons below show that the scroll area really uses
    // these objects and not bars made by Qt.
    QVERIFY(te.horizontalBar() && te.verticalBar());
    QCOMPARE(te.horizontalScrollBar(), static_cast<QScrollBar *>(te.horizontalBar()));
    QCOMPARE(te.verticalScrollBar(), static_cast<QScrollBar *>(te.verticalBar()));
    QCOMPARE(te.horizontalBar()->orientation(), Qt::Horizontal);
    QCOMPARE(te.verticalBar()->orientation(), Qt::Vertical);
}

void TestLineEdit::textEditScrollBarsUnstyledByItsSheet()
{
    MrvQTextEdit te;
    te.resize(200, 150);
    // Keeps the bar laid out although the empty text needs no scrolling; otherwise it would have
    // no useful size to compare.
    te.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te.show();
    QVERIFY(QTest::qWaitForWindowExposed(&te));
    MrvQScrollBar *bar = te.verticalBar();
    bar->setRange(0, 100);
    // A free-standing bar, outside the reach of the edit's sheet. Range, page step and size are
    // copied because they determine the slider's rectangle; any difference left must come from the
    // sheet.
    MrvQScrollBar reference(Qt::Vertical);
    reference.setRange(0, 100);
    reference.setPageStep(bar->pageStep());
    reference.resize(bar->size());
    for (QStyle::SubControl sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider})
        QCOMPARE(bar->partRect(sc), reference.partRect(sc));
    QCOMPARE(bar->partRect(QStyle::SC_ScrollBarSubLine).top(), 0);
    // The arrow parts must reach both ends of the bar. bottom() is the last row inside the
    // rectangle, hence height minus 1.
    QCOMPARE(bar->partRect(QStyle::SC_ScrollBarAddLine).bottom(), bar->height() - 1);
}

void TestLineEdit::textEditLoad()
{
    MrvQTextEdit te;
    QVERIFY(te.d()->load(json(R"({"style":[["red",0,0]],
        "attr":{"text":"<b>bold</b> text","tip":"Notes","leftMargin":8},
        "child":[{"type":"qtscrollbar","w":6,"attr":{"size":10,"upicon":"up.png"},"style":[["green",0,10]]}]})")));
    // The text is taken as rich text: the tags are gone from the plain text.
    QCOMPARE(te.toPlainText(), QStringLiteral("bold text"));
    QCOMPARE(te.d()->tip, QStringLiteral("Notes"));
    // Each margin is 0 when absent.
    QCOMPARE(te.textMargins(), QMargins(8, 0, 0, 0));
    // The child's "w" of 6 sets the thickness for both directions, while "size" 10 appears nowhere
    // in the sheet. The repeated width and the uneven spaces belong to the expected text, as the
    // comparison is exact.
    const QString sheet = QStringLiteral(
        "QScrollBar::vertical{ width:6; } QScrollBar::horizontal{ height:6; } "
        "QScrollBar::add-line:vertical{ width:6px;width:6px; subcontrol-origin: margin;} "
        "QScrollBar::sub-line:vertical{ width:6px;width:6px;subcontrol-origin: margin; }");
    QCOMPARE(te.verticalBar()->styleSheet(), sheet);
    QCOMPARE(te.horizontalBar()->styleSheet(), sheet);
    QCOMPARE(te.verticalBar()->d()->upIcon, QStringLiteral("up.png"));
    QCOMPARE(te.verticalBar()->d()->thumbStyles[Normal].frame.fill.rgba(), kGreen);

    // Without "attr" the scroll bars are still read.
    MrvQTextEdit other;
    other.d()->load(json(R"({"child":[{"type":"qtscrollbar","w":4}]})"));
    QVERIFY(other.verticalBar()->styleSheet().startsWith(QStringLiteral("QScrollBar::vertical{ width:4; }")));
}

void TestLineEdit::textEditMarginsSurviveShow()
{
    QWidget page;
    page.resize(300, 200);
    auto *te = new MrvQTextEdit;
    // From here on the page owns the edit and deletes it. The parent is set before the load, so
    // the margins also have to survive the first layout in the page.
    te->setParent(&page);
    te->d()->load(json(R"({"attr":{"leftMargin":8,"topMargin":3,"rightMargin":5,"bottomMargin":2}})"));
    te->d()->finish();
    te->setGeometry(10, 10, 200, 120);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The text area is inset by the margins after the scroll area has laid itself out.
    QCOMPARE(te->viewport()->geometry(), QRect(8, 3, 200 - 8 - 5, 120 - 3 - 2));
    te->resize(180, 100);
    // Setting a sheet, even the same one, makes Qt style the widget again, which can disturb the
    // viewport margins. After the resize and this call the area must be 180 - 8 - 5 = 167 wide and
    // 100 - 3 - 2 = 95 high.
    te->setStyleSheet(te->styleSheet());
    QCOMPARE(te->viewport()->geometry(), QRect(8, 3, 180 - 8 - 5, 100 - 3 - 2));
}

void TestLineEdit::textEditPaintsBehindViewport()
{
    QWidget page;
    page.resize(300, 200);
    auto *te = new MrvQTextEdit(&page);
    // The left margin of 10 makes x = 3 a point outside the viewport and x = 150 one inside it, so
    // the checks show one background running under both.
    te->d()->load(json(R"({"style":[["red",0,0],["blue",0,2],["redText",0,8]],
        "attr":{"tip":"Notes here","leftMargin":10}})"));
    te->d()->finish();
    te->setGeometry(0, 0, 200, 120);
    te->setFocusPolicy(Qt::NoFocus); // keep the Normal look on show
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QImage img = grabImage(te);
    QCOMPARE(hex(img.pixel(3, 60)), hex(kRed));    // the margin strip
    QCOMPARE(hex(img.pixel(150, 100)), hex(kRed)); // inside the viewport
    // The hint shows while empty; the background still shows under typed text.
    QVERIFY(countPixels(img, QRect(0, 0, 200, 120), isReddish) > 0);
    te->setPlainText(QStringLiteral("typed"));
    img = grabImage(te);
    QCOMPARE(hex(img.pixel(150, 100)), hex(kRed));
    // The NoFocus policy does not stop an event sent directly. The change of state has to repaint
    // the margin strip as well as the viewport.
    sendFocus(te, QEvent::FocusIn);
    img = grabImage(te);
    QCOMPARE(hex(img.pixel(3, 60)), hex(kBlue));
    QCOMPARE(hex(img.pixel(150, 100)), hex(kBlue));
}

// ---------------------------------------------------------------------------
// Spin box and LCD number

void TestLineEdit::spinBox()
{
    QWidget page;
    // The page fills itself with kCanvas, so wherever the spin box draws nothing, the grab shows
    // exactly that colour.
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kCanvas));
    page.setPalette(pal);
    page.resize(200, 60);
    auto *spin = new MrvQSpinBox(&page);
    QCOMPARE(spin->typeName(), QStringLiteral("qtspinbox"));
    QCOMPARE(spin->styleSheet(), QString::fromLatin1(kTransparentSheet));
    QVERIFY(!spin->hasFrame());
    // A red background is loaded on purpose: the load succeeds, yet the corner checked below still
    // shows the page, so the style is not painted.
    QVERIFY(spin->d()->load(json(R"({"style":[["red",0,0]],"attr":{"x":1}})")));
    spin->setValue(42);
    spin->setGeometry(10, 10, 120, 30);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The whole page is grabbed, not the spin box, so coordinates are the page's: the box covers x
    // 10 to 129 and y 10 to 39, and the button check reads column 126.
    const QImage img = grabImage(&page);
    // No frame or step buttons: the right end where Qt puts the buttons shows the page.
    for (int y = 12; y < 38; y += 5)
        QCOMPARE(hex(img.pixel(10 + 120 - 4, y)), hex(kCanvas));
    QCOMPARE(hex(img.pixel(11, 11)), hex(kCanvas));
    // The value is shown by the editing field.
    QCOMPARE(spin->text(), QStringLiteral("42"));
    // The limit of 40 keeps the page itself from counting as a digit: qGray of kCanvas is (18 * 11
    // + 52 * 16 + 86 * 5) / 32 = 45.
    bool digits = false;
    for (int x = 10; x < 60 && !digits; ++x)
        for (int y = 10; y < 40 && !digits; ++y)
            digits = qGray(img.pixel(x, y)) < 40;
    QVERIFY(digits);
}

void TestLineEdit::lcdNumber()
{
    MrvQLCDNumber lcd;
    QCOMPARE(lcd.typeName(), QStringLiteral("qtlcdnumber"));
    QCOMPARE(lcd.styleSheet(), QString::fromLatin1(kTransparentSheet));
    QCOMPARE(lcd.frameStyle(), int(QFrame::NoFrame));
    // Stays invalid until a colour is loaded, which tells "no colour given" apart from black.
    QVERIFY(!lcd.d()->digitColor.isValid());
    // 0xFF0000 as a JSON number.
    QVERIFY(lcd.d()->load(json(R"({"style":[["yellow",0,0]],"attr":{"digitCount":5,"color":16711680,"text":"12:30"}})")));
    QCOMPARE(lcd.digitCount(), 5);
    QCOMPARE(lcd.d()->digitColor, QColor(255, 0, 0));
    lcd.resize(150, 50);
    const QImage img = grabImage(&lcd);
    QCOMPARE(hex(img.pixel(1, 1)), hex(kYellow));
    // Counts exact red, which the yellow background cannot supply, so the digits must have been
    // drawn in the loaded colour.
    QVERIFY(countPixels(img, QRect(0, 0, 150, 50), [](QRgb c) { return c == 0xffff0000; }) > 50);
    // The colour survives the window losing the focus (the inactive palette).
    QCOMPARE(lcd.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(lcd.palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 0));

    // A colour above 0x7fffffff: the alpha byte is ignored.
    lcd.d()->load(json(R"({"attr":{"color":4278190335}})"));
    // 4278190335 is 0xFF0000FF, too large for a signed 32-bit int. Without the top byte 0x0000FF
    // remains, which is blue.
    QCOMPARE(lcd.d()->digitColor, QColor(0, 0, 255));
    // A negative int is the same 32 bits: -65536 is 0xFFFF0000, red.
    lcd.d()->load(json(R"({"attr":{"color":-65536}})"));
    QCOMPARE(lcd.d()->digitColor, QColor(255, 0, 0));
    // Sets blue again, so the next check can tell a kept colour from the red loaded just before
    // and from the green the string would spell.
    lcd.d()->load(json(R"({"attr":{"color":4278190335}})"));
    // A colour string is no number: kept.
    lcd.d()->load(json(R"({"attr":{"color":"ff00ff00"}})"));
    QCOMPARE(lcd.d()->digitColor, QColor(0, 0, 255));
}

// ---------------------------------------------------------------------------

void TestLineEdit::wrongJsonTypes()
{
    MrvQLineEdit le;
    le.setText(QStringLiteral("keep"));
    // Bad values do not fail the load: it still returns true and skips them one by one. Strings
    // holding digits are not converted, and 1e20 is beyond the int range, so every margin ends at
    // 0.
    QVERIFY(le.d()->load(json(R"({"style":[["red",0,"0"],[1,0,0],"x",["red",[],1e30]],
        "attr":{"text":5,"ispassord":"yes","tip":[],"shortcut":{},"leftMargin":"8","topMargin":1e20,
                "rightMargin":[],"bottomMargin":{}}})")));
    QCOMPARE(le.text(), QStringLiteral("keep"));
    QCOMPARE(le.echoMode(), QLineEdit::Normal);
    QCOMPARE(le.d()->tip, QString());
    QVERIFY(!le.d()->shortcut);
    QCOMPARE(le.textMargins(), QMargins(0, 0, 0, 0));
    // Still the default white: none of the malformed entries put "red" into the Normal slot.
    QCOMPARE(le.d()->backgrounds[Normal].frame.fill.rgba(), 0xffffffffu);
    // Here the containers themselves have the wrong type, and then the root. Nothing is checked
    // afterwards; the point is to get through without a crash.
    le.d()->load(json(R"({"attr":[1],"style":{"a":1}})"));
    le.d()->load(json(R"("text")"));

    MrvQTextEdit te;
    QVERIFY(te.d()->load(json(R"({"attr":{"text":[],"tip":3,"leftMargin":"x","topMargin":{}},"child":"x"})")));
    QCOMPARE(te.toPlainText(), QString());
    QCOMPARE(te.textMargins(), QMargins(0, 0, 0, 0));
    te.d()->load(json(R"({"child":[1,"a",{"type":[]},{"type":"qtscrollbar","w":"x","attr":5}]})"));

    MrvQLCDNumber lcd;
    // Differs from Qt's default of 5 digits, so a kept count can be told from a reset one.
    lcd.setDigitCount(3);
    QVERIFY(lcd.d()->load(json(R"({"attr":{"digitCount":"9","color":[1],"text":{}}})")));
    QCOMPARE(lcd.digitCount(), 3);
    QVERIFY(!lcd.d()->digitColor.isValid());

    MrvQSpinBox spin;
    QVERIFY(spin.d()->load(json(R"({"attr":[1,2]})")));
}

// Creates the QApplication and runs the slots. The generated moc code is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
