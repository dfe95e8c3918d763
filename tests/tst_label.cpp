// The labels: font, colour and alignment applied at load, the font slot, elision on
// resize (also of a text set through QLabel directly), drawing for item templates;
// the extended label's document, select-all and drag selection, drawn highlight.
#include "api/controlfactory.h"
#include "basiccontrols_test.h"
#include "controls/label.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"
#include "testutil.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <cstring>

using namespace MrvQtLib;
using namespace BasicTest;

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kSelection = 0xff9bcaef; // RGB (155, 202, 239)

// Records of type 2 are fonts, the one of type 1 is a style that a font lookup must not find. By
// the alignment tests, hor 1 is centre and 2 right, ver 0 is top and 2 bottom; 5 and 7 are values
// without a meaning. Sizes and colours are repeated as expected values in the tests, so change
// them together.
const char kStyleJson[] = R"({"style":[
    {"type":2,"name":"green20","clr":"ff00ff00","size":20,"hor":2,"bold":true},
    {"type":2,"name":"red","clr":"ffff0000"},
    {"type":2,"name":"h1v0","hor":1,"ver":0},
    {"type":2,"name":"h5v2","hor":5,"ver":2},
    {"type":2,"name":"h2v7","hor":2,"ver":7},
    {"type":1,"name":"box","drawImg":false,"clr":"ff0000ff"}
]})";

const char kLongText[] = "The quick brown fox jumps over the lazy dog";
const char kWrapText[] = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
// Used for the scratch document in linesAt() and for the labels compared with it. It leaves ample
// room below three lines of text, which the drag test needs for a point that hits no line.
constexpr int kExHeight = 200;

// Tells in how many lines a text wraps at a given width, using a scratch document with the default
// font record, the font of a label without a style. QTextDocument lays out lazily, so
// blockBoundingRect() is called for its side effect: it makes the layout exist before the lines
// are counted. Just the first block is counted, so the text must be one paragraph.
int linesAt(const QString &text, int width)
{
    QTextDocument doc;
    doc.setDefaultFont(StylePainter::makeFont(FontRecord()));
    doc.setPlainText(text);
    doc.setPageSize(QSizeF(width, kExHeight));
    doc.documentLayout()->blockBoundingRect(doc.begin());
    return doc.begin().layout()->lineCount();
}

// Forces the layout in the same way as linesAt(). The pointer belongs to the label's document, so
// fetch it after the label has its final text and width, and do not use it once the text is
// replaced.
QTextLayout *firstLayout(MrvQLabelEx &label)
{
    QTextDocument *doc = label.d()->document();
    doc->documentLayout()->blockBoundingRect(doc->begin());
    return doc->begin().layout();
}

// Gives a y for looking at pixels, which includes the 5-pixel offset at which the text is drawn: a
// line at y 0 with height 15 gives 0 + 5 + 7 = 12. Mouse positions in these tests are computed
// from the line without that offset.
int midY(const QTextLine &line)
{
    return int(line.y()) + 5 + int(line.height()) / 2;
}

// `buttons` is the set held after the event: the left button for a press, none for a release. A
// move is not caused by a button, so its own button is NoButton even during a drag.
void mouse(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    MrvTest::sendMouse(w, type, p, w->mapToGlobal(p),
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons);
}

} // namespace

// QtTest calls initTestCase() once before the other slots. They share the styles loaded there and
// create their own labels, so they do not depend on each other's order.
class TestLabel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void labelDefaults();
    void labelFontSlot_data();
    void labelFontSlot();
    void labelAlignment_data();
    void labelAlignment();
    void labelPaintsInItsFont();
    void labelGbkText();
    void elisionOnlyOnResize();
    void elideModes_data();
    void elideModes();
    void textSetThroughQLabelIsElidedFromTheNewText();
    void labelDrawForItemTemplates();

    void labelExSelectAllOnWrappedText_data();
    void labelExSelectAllOnWrappedText();
    void labelExPressAndDragSelects();
    void labelExDragBackwards();
    void labelExWithoutInteractionIgnoresMouse();
    void labelExLoad();

    void wrongJsonTypesKeepDefaults_data();
    void wrongJsonTypesKeepDefaults();
    void registeredTypeNames_data();
    void registeredTypeNames();

private:
    // A member rather than a local of initTestCase(), so that the skin directory lasts for the
    // whole run.
    MrvTest::SkinDir m_skin;
};

void TestLabel::initTestCase()
{
    MrvTest::startLibrary();
    QVERIFY(m_skin.isValid());
    // The styles must be written before load() reads them. If a check fails here, QtTest does not
    // run the test slots.
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(m_skin.load());
}

void TestLabel::labelDefaults()
{
    MrvQLabel label;
    QCOMPARE(label.text(), QStringLiteral("label"));
    QVERIFY(!label.testAttribute(Qt::WA_MouseTracking));
    QVERIFY(label.loadAttributes(json("{}")));
    // The default font record is applied although no key is present.
    QCOMPARE(label.font().pixelSize(), 12);
    QCOMPARE(label.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(label.text(), QStringLiteral("label"));
    QCOMPARE(label.d()->fullText, QStringLiteral("label"));
    QCOMPARE(label.typeName(), QStringLiteral("qtlabel"));
    QCOMPARE(label.d()->state(), int(Normal));

    // No hover state: the label has no enter handling of its own.
    QEvent enter(QEvent::Enter);
    // sendEvent() delivers at once, so the state can be compared on the next line without an event
    // loop.
    QApplication::sendEvent(&label, &enter);
    QCOMPARE(label.d()->state(), int(Normal));
}

void TestLabel::labelFontSlot_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<bool>("bold");

    QTest::newRow("slot 0") << QByteArray(R"([["green20",0,0]])") << 20 << QRgb(0xff00ff00) << true;
    // A label has a font in slot 0 alone; entries for other slots are passed over and leave the
    // default font.
    QTest::newRow("slot 1 ignored") << QByteArray(R"([["green20",0,1]])") << 12 << QRgb(0xff000000) << false;
    QTest::newRow("slot 7 ignored") << QByteArray(R"([["green20",0,7]])") << 12 << QRgb(0xff000000) << false;
    QTest::newRow("style record name") << QByteArray(R"([["box",0,0]])") << 12 << QRgb(0xff000000) << false;
    QTest::newRow("unknown name") << QByteArray(R"([["nope",0,0]])") << 12 << QRgb(0xff000000) << false;
    // The later record replaces the earlier one as a whole. "red" has neither size nor bold, so
    // the result is 12 pixels and not bold, not a mixture with "green20".
    QTest::newRow("later entry wins") << QByteArray(R"([["green20",0,0],["red",0,0]])") << 12 << QRgb(0xffff0000)
                                      << false;
    // A name that is not found does not reset what an earlier entry has set.
    QTest::newRow("unknown keeps earlier") << QByteArray(R"([["green20",0,0],["nope",0,0]])") << 20
                                           << QRgb(0xff00ff00) << true;
}

void TestLabel::labelFontSlot()
{
    QFETCH(QByteArray, style);
    QFETCH(int, pixelSize);
    QFETCH(QRgb, color);
    QFETCH(bool, bold);
    MrvQLabel label;
    label.loadAttributes(json("{\"style\":" + style + "}"));
    QCOMPARE(label.font().pixelSize(), pixelSize);
    QCOMPARE(label.font().bold(), bold);
    // An invalid record colour is Qt's opaque black.
    const QColor text = label.palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(hex(text.rgba()), hex(color));
    // The colour is set for the disabled group too; otherwise a disabled label would turn to the
    // palette's grey.
    QCOMPARE(hex(label.palette().color(QPalette::Disabled, QPalette::WindowText).rgba()), hex(color));
}

void TestLabel::labelAlignment_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<int>("alignment");
    // "nope" names no record, so this row shows the alignment of the default font record.
    QTest::newRow("left, centre (default)") << QByteArray("nope") << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("centre, top") << QByteArray("h1v0") << int(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("hor 5: no horizontal flag") << QByteArray("h5v2") << int(Qt::AlignBottom);
    QTest::newRow("ver 7: no vertical flag") << QByteArray("h2v7") << int(Qt::AlignRight);
}

void TestLabel::labelAlignment()
{
    QFETCH(QByteArray, font);
    QFETCH(int, alignment);
    MrvQLabel label;
    label.loadAttributes(json("{\"style\":[[\"" + font + "\",0,0]]}"));
    QCOMPARE(int(label.alignment()), alignment);
}

void TestLabel::labelPaintsInItsFont()
{
    MrvQLabel label;
    label.resize(200, 40);
    label.loadAttributes(json(R"({"style":[["green20",0,0]],"attr":{"text":"WWW"}})"));
    // The font aligns right, and three letters at 20 pixels take well under 100 of the 200 pixels,
    // so the left half must stay white.
    const QImage img = render(&label, kWhite);
    // Right-aligned green text: nothing in the left half, green in the right half.
    QCOMPARE(inkIn(img, QRect(0, 0, 100, 40), kWhite), 0);
    // One pixel close to green is enough. Antialiasing blends the edges of the letters with the
    // white ground, hence the search and the tolerance of 40.
    bool green = false;
    for (int y = 0; y < img.height() && !green; ++y)
        for (int x = 100; x < img.width() && !green; ++x)
            green = near(img.pixel(x, y), 0xff00ff00, 40);
    QVERIFY2(green, "no green text pixel in the right half");
}

void TestLabel::labelGbkText()
{
    const QString text = QString::fromUtf8("中文标签");
    MrvQLabel label;
    // The JSON carries the text as GBK bytes, so the comparison fails if they are read as UTF-8.
    label.loadAttributes(json("{\"attr\":{\"text\":\"" + gbk(text) + "\"}}"));
    QCOMPARE(label.text(), text);
    QCOMPARE(label.d()->fullText, text);

    MrvQLabelEx ex;
    ex.loadAttributes(json("{\"attr\":{\"text\":\"" + gbk(text) + "\"}}"));
    QCOMPARE(ex.d()->document()->toPlainText(), text);
    QVERIFY(ex.text().isEmpty()); // the QLabel text of the extended label is never set
}

void TestLabel::elisionOnlyOnResize()
{
    QWidget host;
    host.resize(400, 100);
    auto *label = new MrvQLabel(&host);
    label->loadAttributes(json("{}"));
    // Qt holds back the resize events of a hidden widget until it is shown. With the host visible,
    // each resize() below reaches the label at once.
    host.show();
    const QString full = QString::fromLatin1(kLongText);
    label->resize(400, 20);
    label->setText(full);
    label->resize(60, 20);
    QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
    QVERIFY(label->text().size() < full.size());
    QCOMPARE(label->d()->fullText, full);
    // The same font as the label's, so the advance measured here is the width the label had to fit
    // into 60 pixels.
    const QFontMetrics fm(StylePainter::makeFont(FontRecord()));
    QVERIFY(fm.horizontalAdvance(label->text()) <= 60);

    // A text set now is shown unshortened until the next resize.
    const QString other = QStringLiteral("Another text that is long as well");
    label->setText(other);
    QCOMPARE(label->text(), other);
    // One pixel more is needed: resize() to the size a widget already has sends no event, and the
    // text would stay unshortened.
    label->resize(61, 20);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(label->text().startsWith(QStringLiteral("An")));

    // Wide again: the full text comes back.
    label->resize(400, 20);
    QCOMPARE(label->text(), other);
}

// The numbers are those of Qt::TextElideMode. Mode 1, at the right, has no row here because the
// label uses it by default and elisionOnlyOnResize() covers it.
void TestLabel::elideModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("where"); // where the ellipsis is, or "none"
    QTest::newRow("0 left") << 0 << QStringLiteral("start");
    QTest::newRow("2 middle") << 2 << QStringLiteral("middle");
    QTest::newRow("3 never") << 3 << QStringLiteral("none");
    // Qt shortens nothing for a mode it does not know.
    QTest::newRow("4 unknown") << 4 << QStringLiteral("none");
    QTest::newRow("-1 unknown") << -1 << QStringLiteral("none");
}

void TestLabel::elideModes()
{
    QFETCH(int, mode);
    QFETCH(QString, where);
    QWidget host;
    auto *label = new MrvQLabel(&host);
    label->loadAttributes(json("{}"));
    // Written straight into the label's font data, and after loading, because loading applies a
    // font record of its own.
    label->d()->font.elideMode = mode;
    host.show();
    const QString full = QString::fromLatin1(kLongText);
    label->setText(full);
    label->resize(60, 20);
    const QString shown = label->text();
    const QChar dots(0x2026);
    if (where == QLatin1String("none")) {
        QCOMPARE(shown, full);
    } else {
        QVERIFY2(shown.size() < full.size(), qPrintable(shown));
        // For "start" the ellipsis comes first. For "middle" it is neither first nor last, yet
        // contained in the text.
        QCOMPARE(shown.startsWith(dots), where == QLatin1String("start"));
        QCOMPARE(shown.endsWith(dots), false);
        QVERIFY2(shown.contains(dots), qPrintable(shown));
    }
}

void TestLabel::textSetThroughQLabelIsElidedFromTheNewText()
{
    // Script hosts call QLabel::setText, which is not virtual.
    QWidget host;
    auto *label = new MrvQLabel(&host);
    label->loadAttributes(json(R"({"attr":{"text":"Old text that is quite long indeed"}})"));
    host.show();
    // Shortened first, so that the label shows something other than its full text when the host's
    // text arrives. The next resize has to tell such a shortened text from one set from outside.
    label->resize(60, 20);
    QVERIFY(label->text().startsWith(QStringLiteral("Old")));

    const QString hostText = QStringLiteral("New text from the host, long as well");
    // The cast selects the base class function, so the label's own setText() does not run and
    // cannot note the new full text.
    static_cast<QLabel *>(label)->setText(hostText);
    // A width different from 60, so that a resize event is sent; by its end the host's text must
    // have become the full text.
    label->resize(62, 20);
    QVERIFY2(label->text().startsWith(QStringLiteral("New")), qPrintable(label->text()));
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QCOMPARE(label->d()->fullText, hostText);
    label->resize(400, 20);
    QCOMPARE(label->text(), hostText);
}

void TestLabel::labelDrawForItemTemplates()
{
    MrvQLabel label;
    label.loadAttributes(json(R"({"style":[["red",0,0]],"attr":{"text":"Row"}})"));
    QImage img(200, 30, QImage::Format_ARGB32);
    img.fill(kWhite);
    QPainter p(&img);
    // The label is neither shown nor given a parent: draw() paints with a foreign painter into the
    // given rectangle, and nothing may land at the image's origin.
    label.d()->draw(&p, QRect(100, 0, 100, 30));
    // The painter must be finished before the image is read.
    p.end();
    QCOMPARE(inkIn(img, QRect(0, 0, 100, 30), kWhite), 0);
    QVERIFY(inkIn(img, QRect(100, 0, 100, 30), kWhite) > 0);
}

void TestLabel::labelExSelectAllOnWrappedText_data()
{
    QTest::addColumn<int>("width");
    const QString text = QString::fromLatin1(kWrapText);
    int stable = -1;
    int edge = -1;
    // Font metrics differ between machines, so the widths are searched for. `stable` is the first
    // width with three lines that still has three when 20 pixels wider, `edge` the first that then
    // has fewer. If three lines hold from 150 to 210, stable is 150 and edge is 191, since 191 +
    // 20 = 211.
    for (int w = 60; w < 600 && (stable < 0 || edge < 0); ++w) {
        if (linesAt(text, w) != 3)
            continue;
        const int wider = linesAt(text, w + 20);
        if (wider == 3 && stable < 0)
            stable = w;
        if (wider < 3 && edge < 0)
            edge = w;
    }
    QVERIFY(stable > 0);
    QTest::newRow("three lines") << stable;
    // A width at which 20 more pixels would take a line away: the last line must
    // still be highlighted.
    if (edge > 0)
        QTest::newRow("three lines, two when 20 px wider") << edge;
}

void TestLabel::labelExSelectAllOnWrappedText()
{
    QFETCH(int, width);
    MrvQLabelEx label;
    label.loadAttributes(json(QByteArray("{\"attr\":{\"text\":\"") + kWrapText + "\"}}"));
    // With alpha 0 the letters leave no pixels, so any ink found later is the highlight. The check
    // below confirms that nothing is drawn before a selection exists.
    label.d()->font.color = QColor(0, 0, 0, 0); // text invisible: only the highlight shows
    label.resize(width, kExHeight);
    QCOMPARE(inkIn(render(&label, kWhite), label.rect(), kWhite), 0);

    // The four events are the sequence Qt delivers for a real double click, so the first press and
    // release must not disturb the selection made by the second.
    mouse(&label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    mouse(&label, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
    mouse(&label, QEvent::MouseButtonDblClick, QPoint(3, 3), Qt::LeftButton);
    mouse(&label, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
    QCOMPARE(label.d()->start, (TextPosition{0, 0, 0}));
    QCOMPARE(label.d()->end.line, 2);
    // The wrap text is plain ASCII, so its byte count equals its number of characters. Lines count
    // from 0, which makes the third one 2.
    QCOMPARE(label.d()->end.position, int(strlen(kWrapText)));
    QCOMPARE(label.d()->state(), int(Normal));

    const QImage img = render(&label, kWhite);
    QTextLayout *layout = firstLayout(label);
    QCOMPARE(layout->lineCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QTextLine line = layout->lineAt(i);
        // The first two lines are highlighted over their whole advance, the last up to the cursor
        // position behind its final character.
        const int right = i < 2 ? int(line.horizontalAdvance()) : int(line.cursorToX(int(strlen(kWrapText))));
        const int y = midY(line);
        const QString where = QStringLiteral("line %1 (y %2, right %3)").arg(i).arg(y).arg(right + 5);
        QVERIFY2(near(img.pixel(6, y), kSelection), qPrintable(where + QStringLiteral(" start ") + hex(img.pixel(6, y))));
        // With right = 100 the highlight covers x 5 to 105: 103 lies inside and 107 outside. The
        // second look is skipped where it would fall outside the image.
        QVERIFY2(near(img.pixel(right + 3, y), kSelection), qPrintable(where + QStringLiteral(" end")));
        if (right + 7 < width)
            QVERIFY2(img.pixel(right + 7, y) == kWhite, qPrintable(where + QStringLiteral(" past the end")));
        // Nothing left of the 5-pixel offset.
        QCOMPARE(hex(img.pixel(3, y)), hex(kWhite));
    }
    const QTextLine last = layout->lineAt(2);
    // The drawn line ends 5 pixels below its layout bottom, so 8 is just beneath it.
    QCOMPARE(hex(img.pixel(6, int(last.y() + last.height()) + 8)), hex(kWhite));
}

void TestLabel::labelExPressAndDragSelects()
{
    MrvQLabelEx label;
    label.loadAttributes(json(QByteArray("{\"attr\":{\"text\":\"") + kWrapText + "\"}}"));
    label.d()->font.color = QColor(0, 0, 0, 0);
    int width = 60;
    // Finds the narrowest width from 60 up at which the text has three lines, so that a drag can
    // run from one line to the next.
    while (linesAt(QString::fromLatin1(kWrapText), width) != 3)
        ++width;
    label.resize(width, kExHeight);
    render(&label, kWhite); // painted once, as on a shown page
    QTextLayout *layout = firstLayout(label);
    const QTextLine l0 = layout->lineAt(0);
    const QTextLine l1 = layout->lineAt(1);
    // In the text's own coordinates, without the drawing offset: the label turns x 20 into a
    // character exactly as xToCursor(20) does on the line.
    const QPoint onLine0(20, int(l0.y() + l0.height() / 2));
    const QPoint onLine1(15, int(l1.y() + l1.height() / 2));

    mouse(&label, QEvent::MouseButtonPress, onLine0, Qt::LeftButton);
    // A copy, because the tests below compare it with the start after further moves: a drag
    // changes the end and leaves the start where the button went down.
    const TextPosition pressed = label.d()->start;
    QCOMPARE(pressed.paragraph, 0);
    QCOMPARE(pressed.line, 0);
    QCOMPARE(pressed.position, l0.xToCursor(20, QTextLine::CursorBetweenCharacters));
    QCOMPARE(label.d()->end, pressed);

    mouse(&label, QEvent::MouseMove, onLine1, Qt::LeftButton);
    QCOMPARE(label.d()->start, pressed);
    QCOMPARE(label.d()->end.line, 1);
    QImage img = render(&label, kWhite);
    const int x0 = int(l0.cursorToX(pressed.position));
    // The highlight begins at x0 + 5, so x0 + 7 is inside and x0 + 2 still before it.
    QVERIFY2(near(img.pixel(x0 + 7, midY(l0)), kSelection), "line 0 after the press point");
    QCOMPARE(hex(img.pixel(x0 + 2, midY(l0))), hex(kWhite));
    QVERIFY(near(img.pixel(6, midY(l1)), kSelection));
    const int x1 = int(l1.cursorToX(label.d()->end.position));
    QCOMPARE(hex(img.pixel(x1 + 8, midY(l1))), hex(kWhite));

    // A move that hits no line hides the highlight; the next hit shows it again.
    mouse(&label, QEvent::MouseMove, QPoint(10, kExHeight - 2), Qt::LeftButton);
    QCOMPARE(label.d()->end, TextPosition());
    QCOMPARE(inkIn(render(&label, kWhite), label.rect(), kWhite), 0);
    mouse(&label, QEvent::MouseMove, onLine1, Qt::LeftButton);
    QCOMPARE(label.d()->end.line, 1);

    mouse(&label, QEvent::MouseButtonRelease, onLine1, Qt::NoButton);
    // The release ends tracking but keeps the selection.
    QVERIFY(!label.testAttribute(Qt::WA_MouseTracking));
    QCOMPARE(label.d()->end.line, 1);

    // Moves without a button reach the selection only when a host turns tracking
    // on; they then move the end like a drag, until a release turns tracking off.
    label.setAttribute(Qt::WA_MouseTracking, true);
    mouse(&label, QEvent::MouseMove, onLine0, Qt::NoButton);
    QCOMPARE(label.d()->end.line, 0);
    QCOMPARE(label.d()->start, pressed);
}

void TestLabel::labelExDragBackwards()
{
    MrvQLabelEx label;
    label.loadAttributes(json(QByteArray("{\"attr\":{\"text\":\"") + kWrapText + "\"}}"));
    label.d()->font.color = QColor(0, 0, 0, 0);
    int width = 60;
    while (linesAt(QString::fromLatin1(kWrapText), width) != 3)
        ++width;
    label.resize(width, kExHeight);
    render(&label, kWhite);
    QTextLayout *layout = firstLayout(label);
    const QTextLine l0 = layout->lineAt(0);
    const QTextLine l1 = layout->lineAt(1);
    // Pressed on the second line and dragged up to the first, so the end lies before the start in
    // the text.
    mouse(&label, QEvent::MouseButtonPress, QPoint(30, int(l1.y() + l1.height() / 2)), Qt::LeftButton);
    mouse(&label, QEvent::MouseMove, QPoint(12, int(l0.y() + l0.height() / 2)), Qt::LeftButton);
    const int x0 = int(l0.cursorToX(label.d()->end.position));
    const int x1 = int(l1.cursorToX(label.d()->start.position));
    const QImage img = render(&label, kWhite);
    // Line 0 from the pointer to its end, line 1 from its start to the press point.
    QCOMPARE(hex(img.pixel(x0 + 2, midY(l0))), hex(kWhite));
    QVERIFY(near(img.pixel(int(l0.horizontalAdvance()) + 3, midY(l0)), kSelection));
    QVERIFY(near(img.pixel(6, midY(l1)), kSelection));
    QCOMPARE(hex(img.pixel(x1 + 8, midY(l1))), hex(kWhite));
}

void TestLabel::labelExWithoutInteractionIgnoresMouse()
{
    MrvQLabelEx label;
    label.loadAttributes(json("{}"));
    label.resize(200, 50);
    QVERIFY(label.textInteractionFlags() != Qt::NoTextInteraction);
    label.setTextInteractionFlags(Qt::NoTextInteraction);
    render(&label, kWhite);
    // Neither a press nor a double click may set a position while the flags are empty.
    mouse(&label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(&label, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    QCOMPARE(label.d()->start, TextPosition());
    QCOMPARE(label.d()->end, TextPosition());

    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A double click alone selects everything, without a press before it.
    mouse(&label, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    QCOMPARE(label.d()->start, (TextPosition{0, 0, 0}));
    QCOMPARE(label.d()->end.position, 5); // "label"
}

void TestLabel::labelExLoad()
{
    MrvQLabelEx label;
    QCOMPARE(label.typeName(), QStringLiteral("qtlabelex"));
    QCOMPARE(label.d()->document()->toPlainText(), QStringLiteral("label"));
    // Without a parent the document is outside Qt's object tree, so deleting the label as a
    // QObject does not free it by itself.
    QVERIFY(label.d()->document()->parent() == nullptr);
    // In the raw string \n is a JSON escape. The parser turns it into a line break, which gives
    // two paragraphs.
    label.loadAttributes(json(R"({"style":[["green20",0,0]],"attr":{"text":"one\ntwo"}})"));
    QCOMPARE(label.d()->document()->blockCount(), 2);
    QCOMPARE(label.d()->document()->defaultFont().pixelSize(), 20);
    QVERIFY(label.d()->document()->defaultFont().bold());

    // Text drawn in the font colour, translated to the given rectangle.
    QImage img(300, 80, QImage::Format_ARGB32);
    img.fill(kWhite);
    QPainter p(&img);
    label.d()->draw(&p, QRect(150, 0, 150, 80));
    p.end();
    QCOMPARE(inkIn(img, QRect(0, 0, 150, 80), kWhite), 0);
    bool green = false;
    for (int y = 0; y < 80 && !green; ++y)
        for (int x = 150; x < 300 && !green; ++x)
            green = near(img.pixel(x, y), 0xff00ff00, 40);
    QVERIFY(green);

    // A host text replaces the document and drops the old selection.
    label.d()->start = TextPosition{0, 0, 0};
    label.d()->end = TextPosition{0, 0, 2};
    label.setPlainText(QStringLiteral("fresh"));
    // The document is asked for again instead of kept in a variable from before, since a new text
    // may bring a new document.
    QCOMPARE(label.d()->document()->toPlainText(), QStringLiteral("fresh"));
    QCOMPARE(label.d()->end, TextPosition());
}

void TestLabel::wrongJsonTypesKeepDefaults_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("style not an array") << QByteArray(R"({"style":"green20"})");
    QTest::newRow("entry not an array") << QByteArray(R"({"style":["green20", 5, {}]})");
    QTest::newRow("name a number") << QByteArray(R"({"style":[[5,0,0]]})");
    // Were the text "0" accepted as slot 0, the font would be 20 pixels high and the test would
    // fail.
    QTest::newRow("slot a string") << QByteArray(R"({"style":[["green20",0,"0"]]})");
    QTest::newRow("slot huge") << QByteArray(R"({"style":[["green20",0,1e300]]})");
    QTest::newRow("slot array") << QByteArray(R"({"style":[["green20",0,[0]]]})");
    QTest::newRow("attr an array") << QByteArray(R"({"attr":[1,2]})");
    QTest::newRow("attr a string") << QByteArray(R"({"attr":"text"})");
    // The number lies above the signed 64-bit range, so even a conversion to text must not be
    // tried on it.
    QTest::newRow("text a number") << QByteArray(R"({"attr":{"text":12345678901234567890}})");
    QTest::newRow("text an object") << QByteArray(R"({"attr":{"text":{"a":1}}})");
    QTest::newRow("text an array") << QByteArray(R"({"attr":{"text":["x"]}})");
    QTest::newRow("text a bool") << QByteArray(R"({"attr":{"text":true}})");
}

void TestLabel::wrongJsonTypesKeepDefaults()
{
    QFETCH(QByteArray, element);
    const Json::Value v = json(element);
    MrvQLabel label;
    // JsonCpp throws when a value is asked for as a type it cannot convert to, so loading has to
    // look at the type first. The defaults are checked as well, because a load that merely
    // survives could still have changed them.
    QVERIFY(loadsWithoutThrow(&label, v));
    QCOMPARE(label.text(), QStringLiteral("label"));
    QCOMPARE(label.font().pixelSize(), 12);

    MrvQLabelEx ex;
    QVERIFY(loadsWithoutThrow(&ex, v));
    QCOMPARE(ex.d()->document()->toPlainText(), QStringLiteral("label"));
    QCOMPARE(ex.d()->document()->defaultFont().pixelSize(), 12);
}

void TestLabel::registeredTypeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("qtlabel") << QByteArray("qtlabel") << QStringLiteral("qtlabel");
    // A second name for the same control: the type name reported is still "qtlabel".
    QTest::newRow("label") << QByteArray("label") << QStringLiteral("qtlabel");
    QTest::newRow("qtlabelex") << QByteArray("qtlabelex") << QStringLiteral("qtlabelex");
}

void TestLabel::registeredTypeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, typeName);
    QWidget parent;
    // The new control becomes a child of `parent`, which deletes it at the end of the test.
    QWidget *w = createControl(name.constData(), json(R"({"attr":{"text":"x"}})"), &parent);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), &parent);
    QVERIFY(controlOf(w));
    QCOMPARE(controlOf(w)->typeName(), typeName);
    QVERIFY(qobject_cast<QLabel *>(w));
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
