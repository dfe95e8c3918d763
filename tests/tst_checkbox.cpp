// Check box and radio button: built-in marks, background per visual and checked
// state, icons per state with their fallbacks and placement, text offset, fonts per
// checked state, the table view's setters, Qt's click rule for the check box and the
// radio button's toggle on every release with auto-exclusion.
#include "api/controlfactory.h"
#include "basiccontrols_test.h"
#include "controls/checkbox.h"
#include "skin/skinstore.h"
#include "testutil.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace MrvQtLib;
using namespace BasicTest;

namespace {

// An opaque, unusual colour that differs from each style and icon colour below, so a pixel still
// equal to it was left unpainted and the comparisons can be exact.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kYellow = 0xffffff00;
// Size of the control in most tests. With it a 16 pixel mark centred vertically starts at y = (30
// - 16) / 2 = 7, a 10 pixel icon at 10 and a 12 pixel icon at 9.
constexpr int kW = 100;
constexpr int kH = 30;

// The named styles that the tests' "style" arrays refer to. The type 1 entries serve as
// backgrounds and the type 2 entries as text fonts. Their size of 18 differs from the constructed
// 12, which lets a test tell whether a named font was taken over.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"red","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"blue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"green","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"yellow","drawImg":false,"clr":"ffffff00"},
    {"type":2,"name":"redText","clr":"ffff0000","size":18,"bold":true},
    {"type":2,"name":"blueText","clr":"ff0000ff","size":18,"bold":true}
]})";

struct IconFile {
    const char *name;
    QSize size;
    QRgb color;
};
// Each icon has a colour of its own, so a wrong choice of file shows up in the pixel comparison.
// The 30 pixel width of wide.png makes a text offset easy to tell from the one a 12 or 16 pixel
// icon would give.
const IconFile kIcons[] = {
    {"u.png", {10, 10}, 0xffff00ff},  {"uh.png", {10, 10}, 0xff00ffff}, {"c.png", {12, 12}, 0xffff8000},
    {"ch.png", {12, 12}, 0xff808000}, {"wide.png", {30, 8}, 0xff404040},
};

// The store keeps the image and callers must not delete it. Tests that look up a name from a data
// row check the pointer first; the two built-in check marks are checked once in initTestCase() and
// then dereferenced directly.
QImage *skinImage(const QString &name)
{
    return SkinStore::instance().findImage(name);
}

// Whether `icon` lies unscaled at `pos`: its opaque pixels there, the canvas where
// it is transparent.
QString iconMismatch(const QImage &img, const QImage &icon, const QPoint &pos, QRgb background)
{
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb s = icon.pixel(x, y);
            const QPoint at = pos + QPoint(x, y);
            // Only the part of the icon that lies inside the image is compared, because
            // QImage::pixel() needs a valid position.
            if (!img.rect().contains(at))
                continue;
            // Pixels that are partly transparent are passed over: their blended value depends on
            // rounding, so only alpha 255 and alpha 0 have an exact expected colour.
            const int a = qAlpha(s);
            if (a == 255 && img.pixel(at) != s)
                return QStringLiteral("icon pixel %1,%2 at %3,%4 is %5, expected %6")
                    .arg(x).arg(y).arg(at.x()).arg(at.y()).arg(hex(img.pixel(at)), hex(s));
            if (a == 0 && img.pixel(at) != background)
                return QStringLiteral("transparent icon pixel %1,%2 at %3,%4 is %5")
                    .arg(x).arg(y).arg(at.x()).arg(at.y()).arg(hex(img.pixel(at)));
        }
    }
    return QString();
}

// The control drawn by its state object in a given visual state.
QImage drawIn(QWidget *w, MrvQControlBaseImpl *d, int state, QRgb background = kCanvas)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(background);
    QPainter p(&img);
    d->setState(state);
    d->draw(&p, QRect(QPoint(0, 0), w->size()));
    // The painter has to finish before the image is handed back, since a QImage must not be copied
    // or read while it is still being painted on.
    p.end();
    return img;
}

// First column holding a pixel close to `color`, or -1.
int firstColumnOf(const QImage &img, QRgb color, int tolerance = 60)
{
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (near(img.pixel(x, y), color, tolerance))
                return x;
    return -1;
}

// Sends a full press and release at one point. The last argument is the set of buttons still held
// after the event, hence none for the release.
void release(QWidget *w, const QPoint &p)
{
    MrvTest::sendMouse(w, QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton);
    MrvTest::sendMouse(w, QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton);
}

} // namespace

// Qt Test runs the private slots in order of declaration, initTestCase() first, and calls a slot
// named with _data to fill the table for the test of the same name. Each test builds its own
// controls; the loaded skin is what they share, so no test depends on what an earlier one did to a
// control.
class TestCheckBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void checkBoxWithoutKeys();
    void backgroundsPerState_data();
    void backgroundsPerState();
    void disabledLooks();
    void checkBoxIcons_data();
    void checkBoxIcons();
    void checkBoxTextOffset_data();
    void checkBoxTextOffset();
    void fontsPerCheckedState_data();
    void fontsPerCheckedState();
    void tableViewSetters();
    void drawsIntoTheGivenRectangle();
    void checkBoxClickToggles();

    void radioTogglesOnEveryRelease();
    void radioIcons_data();
    void radioIcons();
    void radioTextBesideOrOverTheIcon_data();
    void radioTextBesideOrOverTheIcon();
    void radioPlacementMinusOneIgnored_data();
    void radioPlacementMinusOneIgnored();

    void wrongJsonTypesKeepDefaults_data();
    void wrongJsonTypesKeepDefaults();
    void registeredTypeNames_data();
    void registeredTypeNames();

private:
    // Lives as long as the test object, so the skin set up in initTestCase() stays available to
    // all tests.
    MrvTest::SkinDir m_skin;
};

// Prepares the skin for the whole run. The styles and images are added before load() so that the
// names used later can be resolved. If a check in here fails, Qt Test runs none of the test
// functions, which is why later code may rely on the built-in marks being found.
void TestCheckBox::initTestCase()
{
    MrvTest::startLibrary();
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    for (const IconFile &f : kIcons)
        QVERIFY(!m_skin.addImage(QStringLiteral("images/") + QString::fromLatin1(f.name), f.size, QColor::fromRgba(f.color))
                     .isEmpty());
    QVERIFY(m_skin.load());
    QVERIFY(skinImage(QStringLiteral("IDB_UNCHECK")));
    QVERIFY(skinImage(QStringLiteral("IDB_CHECKED")));
}

// An element without any keys still has to give a usable check box. The mark fills columns 0 to
// 15, so the strip from column 16 to the right edge must stay untouched canvas: neither text nor a
// background may appear there.
void TestCheckBox::checkBoxWithoutKeys()
{
    MrvQCheckBox box;
    box.loadAttributes(json("{}"));
    box.resize(kW, kH);
    QVERIFY(box.text().isEmpty());
    // The built-in unchecked mark at the left, centred vertically; no background.
    QImage img = render(&box, kCanvas);
    const QImage *uncheck = skinImage(QStringLiteral("IDB_UNCHECK"));
    QString why = iconMismatch(img, *uncheck, QPoint(0, (kH - 16) / 2), kCanvas);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(inkIn(img, QRect(16, 0, kW - 16, kH), kCanvas), 0);

    box.setChecked(true);
    img = render(&box, kCanvas);
    why = iconMismatch(img, *skinImage(QStringLiteral("IDB_CHECKED")), QPoint(0, (kH - 16) / 2), kCanvas);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// The third number of a style entry is the slot. Slots 0 to 3 are the unchecked states and 4 to 7
// the checked ones, so checked hover is 4 + 1 = 5. Slot 0 is special: it fills all the unchecked
// states, which is why one entry also colours hover and disabled. Slots 8 and 9 are fonts and are
// covered by fontsPerCheckedState().
void TestCheckBox::backgroundsPerState_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("expected");

    const QByteArray slot0(R"([["red",0,0]])");
    QTest::newRow("slot 0: unchecked normal") << slot0 << false << 0 << kRed;
    QTest::newRow("slot 0: unchecked hover") << slot0 << false << 1 << kRed;
    QTest::newRow("slot 0: unchecked disabled") << slot0 << false << 3 << kRed;
    QTest::newRow("slot 0: checked normal") << slot0 << true << 0 << kCanvas;
    // Entries apply in the order listed: red fills all the unchecked states, then blue and green
    // replace hover and pressed. Normal keeps red.
    const QByteArray slot01(R"([["red",0,0],["blue",0,1],["green",0,2]])");
    QTest::newRow("slot 1: hover") << slot01 << false << 1 << kBlue;
    QTest::newRow("slot 2: pressed") << slot01 << false << 2 << kGreen;
    QTest::newRow("slot 1, 2: normal stays") << slot01 << false << 0 << kRed;
    // The same two entries in reverse order: the later slot 0 entry covers the hover background
    // set before it, so order in the array matters.
    const QByteArray slot10(R"([["blue",0,1],["red",0,0]])");
    QTest::newRow("slot 0 after 1 overwrites") << slot10 << false << 1 << kRed;
    const QByteArray checkedSet(R"([["green",0,4],["yellow",0,7],["blue",0,5]])");
    QTest::newRow("slot 4: checked normal") << checkedSet << true << 0 << kGreen;
    QTest::newRow("slot 5: checked hover") << checkedSet << true << 1 << kBlue;
    QTest::newRow("slot 7: checked disabled") << checkedSet << true << 3 << kYellow;
    QTest::newRow("checked set: unchecked nothing") << checkedSet << false << 0 << kCanvas;
    // Slot 3 has no effect on the other states, unlike slot 0, so normal stays bare canvas.
    QTest::newRow("slot 3 only: normal nothing") << QByteArray(R"([["blue",0,3]])") << false << 0 << kCanvas;
    QTest::newRow("slot 3 only: disabled") << QByteArray(R"([["blue",0,3]])") << false << 3 << kBlue;
    QTest::newRow("slot 10 ignored") << QByteArray(R"([["red",0,10]])") << false << 0 << kCanvas;
    QTest::newRow("unknown name") << QByteArray(R"([["nope",0,0]])") << false << 0 << kCanvas;
    // The later "empty" entry takes away the red that slot 0 had put into the pressed state,
    // whereas an unknown name on its own just leaves the state without a background.
    QTest::newRow("empty after red") << QByteArray(R"([["red",0,0],["empty",0,2]])") << false << 2 << kCanvas;
}

// Samples the centre pixel (50, 15). With no text and the icon switched off, only a background can
// colour it.
void TestCheckBox::backgroundsPerState()
{
    QFETCH(QByteArray, style);
    QFETCH(bool, checked);
    QFETCH(int, state);
    QFETCH(QRgb, expected);
    const Json::Value element = json("{\"style\":" + style + R"(,"attr":{"showIcon":false}})");

    // The same numbering for both controls.
    MrvQCheckBox box;
    box.loadAttributes(element);
    box.resize(kW, kH);
    box.setChecked(checked);
    QCOMPARE(hex(drawIn(&box, box.d(), state).pixel(50, 15)), hex(expected));

    MrvQRadioButton radio;
    radio.loadAttributes(element);
    radio.resize(kW, kH);
    radio.setChecked(checked);
    QCOMPARE(hex(drawIn(&radio, radio.d(), state).pixel(50, 15)), hex(expected));
}

// Uses setEnabled() and a normal render instead of forcing the state, so it also covers the step
// from the widget's enabled flag to the Disabled state.
void TestCheckBox::disabledLooks()
{
    // A disabled check box shows no icon, and a background only where one was named.
    MrvQCheckBox plain;
    plain.loadAttributes(json("{}"));
    plain.resize(kW, kH);
    plain.setEnabled(false);
    QCOMPARE(inkIn(render(&plain, kCanvas), plain.rect(), kCanvas), 0);
    QCOMPARE(plain.d()->state(), int(Disabled));

    MrvQCheckBox named;
    named.loadAttributes(json(R"({"style":[["blue",0,3],["yellow",0,7]]})"));
    named.resize(kW, kH);
    named.setEnabled(false);
    QImage img = render(&named, kCanvas);
    QCOMPARE(hex(img.pixel(5, 15)), hex(kBlue)); // where the mark would be
    named.setChecked(true);
    img = render(&named, kCanvas);
    QCOMPARE(hex(img.pixel(5, 15)), hex(kYellow));
    // Counted against yellow, so zero ink means the background covers the whole control and no
    // mark lies on top of it.
    QCOMPARE(inkIn(img, named.rect(), kYellow), 0);
}

// Rules behind the rows: the hover icon is used in the hover state only, pressed goes back to the
// normal icon, and disabled shows none. A missing hover key keeps the built-in name, while an
// empty one falls back to the normal icon of the same checked state. Positions assume the default
// placement, left and centred vertically.
void TestCheckBox::checkBoxIcons_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("icon"); // empty: no icon
    QTest::addColumn<QPoint>("pos");

    const QPoint builtin(0, (kH - 16) / 2);
    const QPoint small(0, (kH - 10) / 2);
    const QPoint smallChecked(0, (kH - 12) / 2);
    QTest::newRow("default, pressed") << QByteArray("{}") << false << 2 << QStringLiteral("IDB_UNCHECK") << builtin;
    QTest::newRow("default, checked hover") << QByteArray("{}") << true << 1 << QStringLiteral("IDB_CHECKED")
                                            << builtin;
    const QByteArray onlyIcon(R"({"iconPath":"u.png"})");
    QTest::newRow("iconPath, normal") << onlyIcon << false << 0 << QStringLiteral("u.png") << small;
    // The hover icon keeps its constructed built-in name.
    QTest::newRow("iconPath, hover keeps built-in") << onlyIcon << false << 1 << QStringLiteral("IDB_UNCHECK")
                                                    << builtin;
    const QByteArray emptyHot(R"({"iconPath":"u.png","hotIconPath":""})");
    QTest::newRow("empty hotIconPath falls back") << emptyHot << false << 1 << QStringLiteral("u.png") << small;
    const QByteArray hot(R"({"iconPath":"u.png","hotIconPath":"uh.png"})");
    QTest::newRow("hotIconPath, hover") << hot << false << 1 << QStringLiteral("uh.png") << small;
    QTest::newRow("hotIconPath, pressed") << hot << false << 2 << QStringLiteral("u.png") << small;
    const QByteArray checkedIcons(R"({"siconPath":"c.png","sHotIconPath":""})");
    QTest::newRow("empty sHotIconPath falls back") << checkedIcons << true << 1 << QStringLiteral("c.png")
                                                   << smallChecked;
    const QByteArray checkedHot(R"({"siconPath":"c.png","sHotIconPath":"ch.png"})");
    QTest::newRow("sHotIconPath, hover") << checkedHot << true << 1 << QStringLiteral("ch.png") << smallChecked;
    QTest::newRow("siconPath, normal") << checkedHot << true << 0 << QStringLiteral("c.png") << smallChecked;
    QTest::newRow("disabled: none") << checkedHot << true << 3 << QString() << QPoint();
    QTest::newRow("disabled unchecked: none") << QByteArray("{}") << false << 3 << QString() << QPoint();
    QTest::newRow("showIcon false") << QByteArray(R"({"showIcon":false})") << false << 0 << QString() << QPoint();
    // Right and top aligned with an offset: x = 100 - 10 - 3 = 87 and y = 0 + 2 = 2.
    QTest::newRow("placement") << QByteArray(R"({"iconPath":"u.png","iconHor":2,"iconVer":0,"iconX":-3,"iconY":2})")
                               << false << 0 << QStringLiteral("u.png") << QPoint(kW - 10 - 3, 2);
    // No horizontal alignment is applied, so x is just the offset 4. The vertical default still
    // centres the icon: (30 - 10) / 2 = 10.
    QTest::newRow("iconHor -1: painter origin") << QByteArray(R"({"iconPath":"u.png","iconHor":-1,"iconX":4})")
                                                << false << 0 << QStringLiteral("u.png") << QPoint(4, 10);
}

void TestCheckBox::checkBoxIcons()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, checked);
    QFETCH(int, state);
    QFETCH(QString, icon);
    QFETCH(QPoint, pos);
    MrvQCheckBox box;
    box.loadAttributes(json("{\"attr\":" + attr + "}"));
    box.resize(kW, kH);
    box.setChecked(checked);
    const QImage img = drawIn(&box, box.d(), state);
    if (icon.isEmpty()) {
        QCOMPARE(inkIn(img, img.rect(), kCanvas), 0);
        return;
    }
    const QImage *image = skinImage(icon);
    QVERIFY(image);
    const QString why = iconMismatch(img, *image, pos, kCanvas);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Equal counts for the whole image and for the icon's rectangle prove that nothing was painted
    // outside the icon, such as a second mark.
    QCOMPARE(inkIn(img, img.rect(), kCanvas), inkIn(img, QRect(pos, image->size()), kCanvas));
}

// Text begins after the unchecked icon's width plus iconX, here 30 + 4 = 34, or 16 for the
// built-in mark. The offset drops to 0 when the icon is centred, not found, unnamed or switched
// off. A textStart of -1 stands for no visible text.
void TestCheckBox::checkBoxTextOffset_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("textStart"); // the text area's left edge
    QTest::newRow("wide icon plus iconX") << QByteArray(R"({"iconPath":"wide.png","iconX":4})") << false << 34;
    // The unchecked icon's width in every state.
    QTest::newRow("checked: still the unchecked width")
        << QByteArray(R"({"iconPath":"wide.png","siconPath":"c.png","iconX":4})") << true << 34;
    QTest::newRow("built-in mark") << QByteArray("{}") << false << 16;
    QTest::newRow("centred icon: no offset") << QByteArray(R"({"iconPath":"wide.png","iconHor":1})") << false << 0;
    QTest::newRow("unknown icon: no offset") << QByteArray(R"({"iconPath":"nothere.png"})") << false << 0;
    QTest::newRow("empty icon: no offset") << QByteArray(R"({"iconPath":""})") << false << 0;
    QTest::newRow("showIcon false: no offset") << QByteArray(R"({"iconPath":"wide.png","showIcon":false})")
                                               << false << 0;
    // An offset as large as an int holds moves the text out of sight, nothing else.
    QTest::newRow("huge iconX") << QByteArray(R"({"iconPath":"wide.png","iconX":2147483647})") << false << -1;
}

void TestCheckBox::checkBoxTextOffset()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, checked);
    QFETCH(int, textStart);
    QByteArray a = attr;
    // Adds the text to the row's JSON object by cutting off the closing brace. {"iconX":4} becomes
    // {"iconX":4,"text":"HH"}, while {} is down to one character after the cut and gets no comma,
    // which would be invalid JSON.
    a.chop(1);
    a += QByteArray(a.size() > 1 ? "," : "") + R"("text":"HH"})";
    MrvQCheckBox box;
    // Slot 8 sets only the unchecked font of a check box, so slot 9 is needed too for the checked
    // row to draw red text.
    box.loadAttributes(json(R"({"style":[["redText",0,8],["redText",0,9]],"attr":)" + a + "}"));
    box.resize(kW, kH);
    box.setChecked(checked);
    const QImage img = drawIn(&box, box.d(), Normal, kWhite);
    const int first = firstColumnOf(img, kRed);
    if (textStart < 0)
        QCOMPARE(first, -1);
    else
        QVERIFY2(first >= textStart && first <= textStart + 4,
                 qPrintable(QStringLiteral("text starts at %1, its area at %2").arg(first).arg(textStart)));

    // The same box without its text must show no red at all, which confirms that the red measured
    // above came from the text.
    box.setShowText(false);
    QCOMPARE(firstColumnOf(drawIn(&box, box.d(), Normal, kWhite), kRed), -1);
}

// Slot 8 is the unchecked font and slot 9 the checked one. For the check box they are independent,
// so their order does not matter. For the radio button slot 8 writes both, so it also replaces a
// slot 9 entry that came before it. A checked colour of QRgb(0) means that the constructed font is
// expected.
void TestCheckBox::fontsPerCheckedState_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QRgb>("unchecked");
    QTest::addColumn<QRgb>("checked");
    const QByteArray both(R"([["redText",0,8],["blueText",0,9]])");
    QTest::newRow("check box: 8 and 9") << false << both << kRed << kBlue;
    QTest::newRow("radio: 8 and 9") << true << both << kRed << kBlue;
    // Slot 8 fills both fonts of the radio button only.
    QTest::newRow("check box: 8 only") << false << QByteArray(R"([["redText",0,8]])") << kRed << QRgb(0);
    QTest::newRow("radio: 8 only") << true << QByteArray(R"([["redText",0,8]])") << kRed << kRed;
    QTest::newRow("radio: 9 then 8") << true << QByteArray(R"([["blueText",0,9],["redText",0,8]])") << kRed << kRed;
    QTest::newRow("check box: 9 then 8") << false << QByteArray(R"([["blueText",0,9],["redText",0,8]])") << kRed
                                         << kBlue;
}

void TestCheckBox::fontsPerCheckedState()
{
    QFETCH(bool, radio);
    QFETCH(QByteArray, style);
    QFETCH(QRgb, unchecked);
    QFETCH(QRgb, checked);
    const Json::Value element = json("{\"style\":" + style + R"(,"attr":{"text":"HH","showIcon":false}})");
    // The button has no parent, so this pointer owns it and frees it even when a check returns
    // early. The state object is fetched from the concrete type, since QAbstractButton has no d(),
    // and must not be used after the button is gone.
    std::unique_ptr<QAbstractButton> button;
    MrvQControlBaseImpl *d = nullptr;
    if (radio) {
        auto *r = new MrvQRadioButton;
        d = r->d();
        button.reset(r);
    } else {
        auto *c = new MrvQCheckBox;
        d = c->d();
        button.reset(c);
    }
    controlOf(button.get())->loadAttributes(element);
    button->resize(kW, kH);
    QVERIFY(firstColumnOf(drawIn(button.get(), d, Normal, kWhite), unchecked) >= 0);
    button->setChecked(true);
    const QImage img = drawIn(button.get(), d, Normal, kWhite);
    if (checked) {
        QVERIFY(firstColumnOf(img, checked) >= 0);
    } else {
        // The constructed font: neither of the named colours.
        QCOMPARE(firstColumnOf(img, kRed), -1);
        QCOMPARE(firstColumnOf(img, kBlue), -1);
    }
}

// These setters take a state from 0 to 3 for one checked state, or 4 for all four states at once,
// unlike the JSON slots, where 4 to 7 mean checked. Values outside 0 to 4 change nothing.
void TestCheckBox::tableViewSetters()
{
    MrvQCheckBox box;
    box.resize(kW, kH);
    StyleRecord red;
    red.frame.fill = QColor(kRed);
    StyleRecord blue;
    blue.frame.fill = QColor(kBlue);
    // The call for all states has to come first, or it would overwrite the blue set for state 2.
    box.setUncheckedBackground(4, red);
    box.setUncheckedBackground(2, blue);
    box.setCheckedBackground(1, blue);
    box.setCheckedBackground(7, red);  // outside the contract: ignored
    box.setUncheckedBackground(-1, blue);
    // Expected: red everywhere except blue for pressed, and only the checked hover record valid.
    // That also shows that the calls with 7 and -1 left no trace in either set.
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(hex(drawIn(&box, box.d(), s).pixel(50, 15)), hex(s == 2 ? kBlue : kRed));
        QCOMPARE(box.d()->checkedBackgrounds[s].valid, s == 1);
    }
    QVERIFY(box.setUncheckedIcon(QStringLiteral("u.png")));
    QVERIFY(box.setCheckedIcon(QStringLiteral("c.png")));
    QCOMPARE(box.d()->iconPath, QStringLiteral("u.png"));
    QCOMPARE(box.d()->siconPath, QStringLiteral("c.png"));
    // Setting the normal icon leaves the hover icon at its built-in name, as loading only iconPath
    // does.
    QCOMPARE(box.d()->hotIconPath, QStringLiteral("IDB_UNCHECK"));
    box.setShowText(false);
    QVERIFY(!box.d()->showText);

    // The stamp a table view prepares: only the mark is painted.
    MrvQCheckBox stamp;
    stamp.resize(20, 20);
    // A record marked invalid paints no background, so it can be passed to a setter to clear a
    // state.
    StyleRecord none;
    none.valid = false;
    stamp.setShowText(false);
    for (int s = 0; s < 4; ++s) {
        stamp.setUncheckedBackground(s, none);
        stamp.setCheckedBackground(s, none);
    }
    stamp.setChecked(true);
    const QImage img = drawIn(&stamp, stamp.d(), Normal);
    // In the 20 pixel high stamp the mark starts at y = (20 - 16) / 2 = 2.
    const QString why = iconMismatch(img, *skinImage(QStringLiteral("IDB_CHECKED")), QPoint(0, 2), kCanvas);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// The widget stays at its own position while the target rectangle starts at x = 200. The mark must
// then be at (200, 7) and the text in the area from 200 + 16 = 216. Ink left of 200 would mean
// that something was placed by the widget's rectangle instead of the given one.
void TestCheckBox::drawsIntoTheGivenRectangle()
{
    // Item views draw a template check box into a cell: everything follows the cell.
    MrvQCheckBox box;
    box.loadAttributes(json(R"({"style":[["redText",0,8]],"attr":{"text":"HH"}})"));
    box.resize(kW, kH);
    QImage img(300, kH, QImage::Format_ARGB32);
    img.fill(kWhite);
    QPainter p(&img);
    box.d()->draw(&p, QRect(200, 0, kW, kH));
    p.end();
    QCOMPARE(inkIn(img, QRect(0, 0, 200, kH), kWhite), 0);
    const QString why = iconMismatch(img, *skinImage(QStringLiteral("IDB_UNCHECK")), QPoint(200, 7), kWhite);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const int first = firstColumnOf(img, kRed);
    QVERIFY2(first >= 216 && first <= 220, qPrintable(QString::number(first)));
}

void TestCheckBox::checkBoxClickToggles()
{
    QWidget host;
    // Owned by the host. Created before host.show(), so it becomes visible together with it.
    auto *box = new MrvQCheckBox(&host);
    box->loadAttributes(json("{}"));
    box->resize(kW, kH);
    host.show();
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    QSignalSpy toggled(box, &QAbstractButton::toggled);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, kH / 2));
    QVERIFY(box->isChecked());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(toggled.count(), 1);
    // The pressed look must not remain after the click.
    QCOMPARE(box->d()->state(), int(Normal));
    QString why = iconMismatch(render(box, kCanvas), *skinImage(QStringLiteral("IDB_CHECKED")),
                               QPoint(0, (kH - 16) / 2), kCanvas);
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // Press inside, release outside: Qt's rule gives no click.
    MrvTest::sendMouse(box, QEvent::MouseButtonPress, QPoint(6, 15), box->mapToGlobal(QPoint(6, 15)), Qt::LeftButton,
                       Qt::LeftButton);
    QCOMPARE(box->d()->state(), int(Pressed));
    MrvTest::sendMouse(box, QEvent::MouseButtonRelease, QPoint(300, 300), box->mapToGlobal(QPoint(300, 300)),
                       Qt::LeftButton, Qt::NoButton);
    QVERIFY(box->isChecked());
    QCOMPARE(clicked.count(), 1);

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, kH / 2));
    QVERIFY(!box->isChecked());
    QCOMPARE(clicked.count(), 2);
}

// The radio button differs from the check box in two ways: a release checks it wherever the
// pointer is, and it emits none of clicked, pressed and released. Code that wants to react to the
// user has to watch another signal, such as toggled.
void TestCheckBox::radioTogglesOnEveryRelease()
{
    QWidget host;
    auto *first = new MrvQRadioButton(&host);
    // Both share one parent, because Qt's auto-exclusion works among sibling buttons. This is what
    // unchecks one when the other is checked.
    auto *second = new MrvQRadioButton(&host);
    first->loadAttributes(json(R"({"x":0,"y":0,"w":80,"h":20})"));
    second->loadAttributes(json(R"({"x":0,"y":30,"w":80,"h":20})"));
    first->setGeometry(0, 0, 80, 20);
    second->setGeometry(0, 30, 80, 20);
    host.show();
    QVERIFY(first->autoExclusive());
    QSignalSpy clicked(first, &QAbstractButton::clicked);
    QSignalSpy pressed(first, &QAbstractButton::pressed);
    QSignalSpy released(first, &QAbstractButton::released);

    release(first, QPoint(40, 10));
    QVERIFY(first->isChecked());
    QCOMPARE(first->d()->state(), int(Normal));
    // Toggling alone would uncheck it here. Qt keeps the checked button of an exclusive group
    // checked, so a second release changes nothing.
    release(first, QPoint(40, 10)); // a checked radio button stays checked
    QVERIFY(first->isChecked());
    release(second, QPoint(40, 10));
    QVERIFY(second->isChecked());
    QVERIFY(!first->isChecked());
    // A release outside the button toggles as well.
    MrvTest::sendMouse(first, QEvent::MouseButtonPress, QPoint(40, 10), first->mapToGlobal(QPoint(40, 10)),
                       Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(first->d()->state(), int(Pressed));
    MrvTest::sendMouse(first, QEvent::MouseButtonRelease, QPoint(400, 400), first->mapToGlobal(QPoint(400, 400)),
                       Qt::LeftButton, Qt::NoButton);
    QVERIFY(first->isChecked());
    QVERIFY(!second->isChecked());
    // The first button has had three presses and releases by now, two inside and one ending
    // outside, and none of them emitted these signals.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(released.count(), 0);
}

// Unlike the check box, the radio button starts with no built-in icons, so without keys it draws
// nothing. It also shows its normal icon when disabled. With no hover icon set, the path is empty
// and hover falls back to the normal icon.
void TestCheckBox::radioIcons_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("icon");
    const QByteArray all(R"({"iconPath":"u.png","hotIconPath":"uh.png","siconPath":"c.png","sHotIconPath":"ch.png"})");
    QTest::newRow("unchecked normal") << all << false << 0 << QStringLiteral("u.png");
    QTest::newRow("unchecked hover") << all << false << 1 << QStringLiteral("uh.png");
    QTest::newRow("unchecked pressed") << all << false << 2 << QStringLiteral("u.png");
    QTest::newRow("checked hover") << all << true << 1 << QStringLiteral("ch.png");
    QTest::newRow("checked disabled: normal icon") << all << true << 3 << QStringLiteral("c.png");
    QTest::newRow("no hot icon") << QByteArray(R"({"siconPath":"c.png"})") << true << 1 << QStringLiteral("c.png");
    QTest::newRow("built-in selected mark") << QByteArray(R"({"siconPath":"IDB_SELECTED"})") << true << 0
                                            << QStringLiteral("IDB_SELECTED");
    QTest::newRow("no icons") << QByteArray("{}") << true << 0 << QString();
}

void TestCheckBox::radioIcons()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, checked);
    QFETCH(int, state);
    QFETCH(QString, icon);
    MrvQRadioButton radio;
    radio.loadAttributes(json("{\"attr\":" + attr + "}"));
    radio.resize(kW, kH);
    radio.setChecked(checked);
    const QImage img = drawIn(&radio, radio.d(), state);
    if (icon.isEmpty()) {
        QCOMPARE(inkIn(img, img.rect(), kCanvas), 0);
        return;
    }
    const QImage *image = skinImage(icon);
    QVERIFY(image);
    // Default placement, worked out from the icon found: u.png is 10 high and starts at y = 10,
    // c.png is 12 high and starts at 9.
    const QPoint pos(0, (kH - image->height()) / 2);
    const QString why = iconMismatch(img, *image, pos, kCanvas);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(inkIn(img, img.rect(), kCanvas), inkIn(img, QRect(pos, image->size()), kCanvas));
}

// Beside the icon the text area starts at 30 + 2 = 32. The radio button leaves a gap of 2 pixels
// there that the check box does not have. With pushlike, or when no icon is drawn, the text uses
// the full width from 0.
void TestCheckBox::radioTextBesideOrOverTheIcon_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("textStart");
    QTest::newRow("beside the icon") << QByteArray(R"({"iconPath":"wide.png"})") << 32;
    QTest::newRow("pushlike: over the icon") << QByteArray(R"({"iconPath":"wide.png","pushlike":true})") << 0;
    QTest::newRow("no icon") << QByteArray("{}") << 0;
    QTest::newRow("showIcon false") << QByteArray(R"({"iconPath":"wide.png","showIcon":false})") << 0;
}

void TestCheckBox::radioTextBesideOrOverTheIcon()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, textStart);
    QByteArray a = attr;
    a.chop(1);
    a += QByteArray(a.size() > 1 ? "," : "") + R"("text":"HH"})";
    MrvQRadioButton radio;
    radio.loadAttributes(json(R"({"style":[["redText",0,8]],"attr":)" + a + "}"));
    radio.resize(kW, kH);
    const QImage img = drawIn(&radio, radio.d(), Normal, kWhite);
    const int first = firstColumnOf(img, kRed);
    QVERIFY2(first >= textStart && first <= textStart + 4,
             qPrintable(QStringLiteral("text starts at %1, its area at %2").arg(first).arg(textStart)));
}

// For the radio button, -1 means "not given" and keeps the defaults of 0 (left) and 1 (centred
// vertically). Only this exact value is skipped: -2 is stored as it is.
void TestCheckBox::radioPlacementMinusOneIgnored_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("hor");
    QTest::addColumn<int>("ver");
    QTest::newRow("defaults") << QByteArray("{}") << 0 << 1;
    QTest::newRow("-1 ignored") << QByteArray(R"({"iconHor":-1,"iconVer":-1})") << 0 << 1;
    QTest::newRow("set") << QByteArray(R"({"iconHor":2,"iconVer":0})") << 2 << 0;
    QTest::newRow("-2 taken") << QByteArray(R"({"iconHor":-2})") << -2 << 1;
}

void TestCheckBox::radioPlacementMinusOneIgnored()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, hor);
    QFETCH(int, ver);
    MrvQRadioButton radio;
    radio.loadAttributes(json("{\"attr\":" + attr + "}"));
    QCOMPARE(radio.d()->iconPlacement.hor, hor);
    QCOMPARE(radio.d()->iconPlacement.ver, ver);

    // Keep this difference when sharing code between the two loaders: the check box needs -1 to
    // place the icon without alignment, as checkBoxIcons() expects.
    MrvQCheckBox box; // the check box takes -1 as given
    box.loadAttributes(json(R"({"attr":{"iconHor":-1}})"));
    QCOMPARE(box.d()->iconPlacement.hor, -1);
}

// Each element holds values of a wrong type or out of range. They must be skipped one by one
// without an exception and without being converted: "iconHor":"2" is not read as 2, nor
// "showIcon":"no" as false.
void TestCheckBox::wrongJsonTypesKeepDefaults_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("style an object") << QByteArray(R"({"style":{"0":"red"}})");
    // Wrong in turn: a slot given as a string, a name given as an array, a slot number too large
    // for an int, and an entry that is not an array.
    QTest::newRow("style entries wrong") << QByteArray(
        R"({"style":[["red",0,"0"],[["red"],0,4],["redText",0,1e20],"red"]})");
    QTest::newRow("attr an array") << QByteArray(R"({"attr":[true]})");
    QTest::newRow("strings where bools and ints") << QByteArray(
        R"({"attr":{"showIcon":"no","showText":"no","pushlike":"yes","iconHor":"2","iconVer":"0","iconX":"5","iconY":"5"}})");
    QTest::newRow("arrays and objects") << QByteArray(
        R"({"attr":{"text":["a"],"iconPath":[1],"hotIconPath":{"a":1},"siconPath":3,"sHotIconPath":true,"iconX":[1],"iconY":{"y":1},"showIcon":[false]}})");
    // Cutting these numbers down to 32 bits would go unnoticed without a check:
    // -9223372036854775808 would turn into 0 and 18446744073709551615 into -1, while the defaults
    // for iconVer and iconY are 1 and 0.
    QTest::newRow("huge numbers") << QByteArray(
        R"({"attr":{"iconHor":4294967296,"iconVer":-9223372036854775808,"iconX":1e300,"iconY":18446744073709551615,"text":1e300}})");
}

// The expected values are the constructed defaults, so this test also records them: built-in marks
// for the check box, empty icon paths for the radio button, font size 12 for both. Changing a
// default in a constructor means changing it here too.
void TestCheckBox::wrongJsonTypesKeepDefaults()
{
    QFETCH(QByteArray, element);
    const Json::Value v = json(element);

    MrvQCheckBox box;
    QVERIFY(loadsWithoutThrow(&box, v));
    const MrvQCheckBoxImpl *c = box.d();
    QVERIFY(box.text().isEmpty());
    QCOMPARE(c->iconPath, QStringLiteral("IDB_UNCHECK"));
    QCOMPARE(c->hotIconPath, QStringLiteral("IDB_UNCHECK"));
    QCOMPARE(c->siconPath, QStringLiteral("IDB_CHECKED"));
    QCOMPARE(c->sHotIconPath, QStringLiteral("IDB_CHECKED"));
    QVERIFY(c->showIcon && c->showText);
    QCOMPARE(c->iconPlacement.hor, 0);
    QCOMPARE(c->iconPlacement.ver, 1);
    QCOMPARE(c->iconPlacement.x, 0);
    QCOMPARE(c->iconPlacement.y, 0);
    // The skin's text styles have size 18, so 12 shows that the malformed redText entry was not
    // applied.
    QCOMPARE(c->uncheckedFont.size, 12);
    QCOMPARE(c->checkedFont.size, 12);
    for (int s = 0; s < 4; ++s)
        QVERIFY(!c->uncheckedBackgrounds[s].valid && !c->checkedBackgrounds[s].valid);

    MrvQRadioButton radio;
    QVERIFY(loadsWithoutThrow(&radio, v));
    const MrvQRadioButtonImpl *r = radio.d();
    QVERIFY(r->iconPath.isEmpty() && r->hotIconPath.isEmpty() && r->siconPath.isEmpty() && r->sHotIconPath.isEmpty());
    QVERIFY(r->showIcon && r->showText && !r->pushlike);
    QCOMPARE(r->iconPlacement.hor, 0);
    QCOMPARE(r->iconPlacement.ver, 1);
    QCOMPARE(r->iconPlacement.x, 0);
    QCOMPARE(r->uncheckedFont.size, 12);
    for (int s = 0; s < 4; ++s)
        QVERIFY(!r->uncheckedBackgrounds[s].valid && !r->checkedBackgrounds[s].valid);
}

// Several names create the same control, but typeName() reports the main one whichever was used.
// Code comparing type names must therefore expect "qtcheckbox" and never the short "checkbox".
void TestCheckBox::registeredTypeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("qtcheckbox") << QByteArray("qtcheckbox") << QStringLiteral("qtcheckbox");
    QTest::newRow("checkbox") << QByteArray("checkbox") << QStringLiteral("qtcheckbox");
    QTest::newRow("qtradiobox") << QByteArray("qtradiobox") << QStringLiteral("qtradiobox");
    QTest::newRow("radio") << QByteArray("radio") << QStringLiteral("qtradiobox");
    QTest::newRow("radiobox") << QByteArray("radiobox") << QStringLiteral("qtradiobox");
}

// Goes through createControl() as a loader would, instead of naming the class. The caption is put
// into the JSON through gbk() and has to come back from text() as the same Unicode string, so the
// text conversion is tested along with the names.
void TestCheckBox::registeredTypeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, typeName);
    QWidget parent;
    const QString text = QString::fromUtf8("选项");
    QWidget *w = createControl(name.constData(), json("{\"attr\":{\"text\":\"" + gbk(text) + "\"}}"), &parent);
    QVERIFY(w);
    QVERIFY(controlOf(w));
    QCOMPARE(controlOf(w)->typeName(), typeName);
    auto *button = qobject_cast<QAbstractButton *>(w);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
}

QTEST_MAIN(TestCheckBox)
#include "tst_checkbox.moc"
