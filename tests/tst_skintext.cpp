// Skin text encoding: a skin whose style.json says "encoding": "utf-8" reads every text
// that is otherwise GBK as UTF-8 (its pages and its records); without the key the same
// bytes read as GBK, as they always did.
#include "testutil.h"
#include "testutil_zip.h"

#include "api/pagebuilder.h"
#include "base/gbk.h"
#include "controls/container.h"
#include "controls/label.h"
#include "controls/switch.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using namespace MrvQtLib;
using MrvTest::gbk;

namespace {

const QString kLogin = QStringLiteral("登录");
const QString kSettings = QStringLiteral("设置中心");
// A font every machine of the project has (fonts-wqy-microhei), so that the Chinese
// glyphs are real glyphs and not boxes.
const char kStyle[] = R"("style": [
  {"type": 2, "name": "cjk", "family": "WenQuanYi Micro Hei", "size": 16, "clr": "ff000000", "ver": 1}
])";

QByteArray styleJson(bool utf8Key)
{
    return QByteArray("{") + (utf8Key ? "\"encoding\": \"utf-8\", " : "") + kStyle + "}";
}

// A page with one element of `element` (a template holding %T where the text goes).
QByteArray pageWith(const QByteArray &element, const QByteArray &text)
{
    QByteArray e = element;
    e.replace("%T", text);
    return "{\"w\": 240, \"h\": 120, \"elements\": [" + e + "]}";
}

// The text the row's control shows, read through Qt or its state object.
QString shownText(QWidget *control, const QString &kind)
{
    if (!control)
        return QStringLiteral("<no control>");
    if (kind == QLatin1String("label"))
        return static_cast<QLabel *>(control)->text();
    if (kind == QLatin1String("button"))
        return static_cast<QPushButton *>(control)->text();
    if (kind == QLatin1String("tooltip"))
        return control->toolTip();
    if (kind == QLatin1String("combo"))
        return static_cast<QComboBox *>(control)->itemText(0);
    if (kind == QLatin1String("group"))
        return static_cast<MrvQGroupBox *>(control)->d()->title;
    if (kind == QLatin1String("switch")) {
        auto *d = static_cast<MrvQSwitch *>(control)->d();
        return d->onText + QLatin1Char('|') + d->offText;
    }
    return QString();
}

struct Built {
    std::unique_ptr<MrvQWindow> window;
    QWidget *control = nullptr;
};

// Builds the page file `page` of the loaded skin into a new window, as the exported
// function does.
Built build(const QString &page)
{
    Built b;
    b.window.reset(new MrvQWindow);
    b.control = buildPage(b.window.get(), page);
    return b;
}

} // namespace

class TestSkinText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MrvTest::startLibrary(); }
    void texts_data();
    void texts();
    void labelPixelsMatchQt();
    void archivesKeepTheirOwnEncoding();
    void unknownEncodingReadsAsGbk();
};

void TestSkinText::texts_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label") << QByteArray(R"({"type": "qtlabel", "name": "c", "w": 200, "h": 30,
        "style": [["cjk", 0, 0]], "attr": {"text": "%T"}})") << "label" << kLogin;
    QTest::newRow("button") << QByteArray(R"({"type": "qtbutton", "name": "c", "w": 200, "h": 30,
        "attr": {"text": "%T"}})") << "button" << kLogin;
    QTest::newRow("tool tip") << QByteArray(R"({"type": "qtlabel", "name": "c", "w": 200, "h": 30,
        "tooltip": "%T"})") << "tooltip" << kLogin;
    QTest::newRow("group title") << QByteArray(R"({"type": "qtgroupbox", "name": "c", "w": 200, "h": 80,
        "style": [["cjk", 0, 2]], "attr": {"text": "%T"}})") << "group" << kSettings;
    QTest::newRow("combo item") << QByteArray(R"({"type": "qtcombobox", "name": "c", "w": 200, "h": 30,
        "attr": {"text": "%T"}})") << "combo" << kSettings;
    QTest::newRow("switch captions") << QByteArray(R"({"type": "qtswitch", "name": "c", "w": 200, "h": 30,
        "style": [["cjk", 0, 6], ["cjk", 0, 7]], "attr": {"leftText": "%T", "rightText": "%T",
        "thumbW": 60, "thumbH": 24}})")
                                     << "switch" << kLogin;
}

// The same page three ways: UTF-8 bytes in a skin that declares UTF-8, GBK bytes in a
// skin without the key (the reference: how GBK skins always worked), and UTF-8 bytes
// in a skin without the key (read as GBK, as before: the familiar mojibake).
void TestSkinText::texts()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    const QString page = QStringLiteral("page_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    const QString shownExpected = kind == QLatin1String("switch") ? expected + QLatin1Char('|') + expected : expected;

    struct Variant {
        bool key;
        QByteArray bytes;
    };
    const Variant variants[] = {{true, expected.toUtf8()}, {false, gbk(expected)}, {false, expected.toUtf8()}};
    QImage images[3];
    QString texts[3];
    for (int i = 0; i < 3; ++i) {
        MrvTest::SkinDir skin;
        skin.setStyleJson(styleJson(variants[i].key));
        skin.addFile(page + QStringLiteral(".json"), pageWith(element, variants[i].bytes));
        QVERIFY(skin.load());
        Built b = build(page);
        QVERIFY2(b.control, "the page builds");
        texts[i] = shownText(b.window->findChild<QWidget *>(QStringLiteral("c")), kind);
        images[i] = MrvTest::grabImage(b.window.get());
    }
    QCOMPARE(texts[0], shownExpected);
    QCOMPARE(texts[1], shownExpected);
    // Without the key, UTF-8 bytes read as GBK exactly as toGbkString reads them.
    const QString asGbk = toGbkString(expected.toUtf8().constData());
    QCOMPARE(texts[2], kind == QLatin1String("switch") ? asGbk + QLatin1Char('|') + asGbk : asGbk);
    QVERIFY(texts[2] != shownExpected);
    if (kind == QLatin1String("tooltip"))
        return; // a tool tip is not painted by the page
    QVERIFY2(images[0] == images[1], "the UTF-8 skin paints what the GBK skin with GBK bytes paints");
    QVERIFY2(images[0] != images[2], "without the key the text paints differently (read as GBK)");
}

// A label of the UTF-8 skin paints what Qt itself draws for the text in the same font.
void TestSkinText::labelPixelsMatchQt()
{
    MrvTest::SkinDir skin;
    skin.setStyleJson(styleJson(true));
    skin.addFile(QStringLiteral("label.json"),
                 pageWith(R"({"type": "qtlabel", "name": "c", "w": 200, "h": 30, "style": [["cjk", 0, 0]],
                              "attr": {"text": "%T"}})",
                          kLogin.toUtf8()));
    QVERIFY(skin.load());
    Built b = build(QStringLiteral("label"));
    auto *label = b.window->findChild<MrvQLabel *>(QStringLiteral("c"));
    QVERIFY(label);

    QImage painted = MrvTest::filledImage(200, 30, Qt::white);
    {
        QPainter p(&painted);
        label->impl()->draw(&p, QRect(0, 0, 200, 30));
    }
    QImage byQt = MrvTest::filledImage(200, 30, Qt::white);
    {
        QPainter p(&byQt);
        QFont font;
        font.setPixelSize(16);
        font.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
        p.setFont(font);
        p.setPen(Qt::black);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.drawText(QRectF(0, 0, 200, 30), kLogin, QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    }
    QVERIFY2(MrvTest::hasDarkPixel(byQt, byQt.rect()), "Qt draws the glyphs");
    QVERIFY2(painted == byQt, "the label's text is Qt's drawing of 登录");
}

// Each archive's pages read as its own style.json declares; records are those of the
// style.json in force (the first archive's).
void TestSkinText::archivesKeepTheirOwnEncoding()
{
    const QByteArray element = R"({"type": "qtlabel", "name": "c", "w": 200, "h": 30, "attr": {"text": "%T"}})";
    MrvTest::ZipBuilder first;
    first.add("style.json", QByteArray("{\"encoding\": \"UTF-8\", \"style\": [{\"type\": 2, \"name\": \"zh\", \"family\": \"")
                                + QStringLiteral("宋体").toUtf8() + "\"}]}");
    first.add("utf8page.json", pageWith(element, kLogin.toUtf8()));
    const QByteArray a = first.build();
    MrvTest::ZipBuilder second;
    second.add("style.json", R"({"style": []})");
    second.add("gbkpage.json", pageWith(element, gbk(kSettings)));
    const QByteArray b = second.build();
    SkinStore &store = SkinStore::instance();
    QVERIFY(store.loadSkinArchiveFromMemory(a.constData(), a.size()));
    QVERIFY(store.loadSkinArchiveFromMemory(b.constData(), b.size()));

    Built one = build(QStringLiteral("utf8page"));
    Built two = build(QStringLiteral("gbkpage"));
    QCOMPARE(shownText(one.window->findChild<QWidget *>(QStringLiteral("c")), QStringLiteral("label")), kLogin);
    QCOMPARE(shownText(two.window->findChild<QWidget *>(QStringLiteral("c")), QStringLiteral("label")), kSettings);
    FontRecord font;
    QVERIFY(store.findFont(QStringLiteral("zh"), font));
    QCOMPARE(font.family, QStringLiteral("宋体"));
}

void TestSkinText::unknownEncodingReadsAsGbk()
{
    MrvTest::SkinDir skin;
    skin.setStyleJson(QByteArray("{\"encoding\": \"latin-1\", ") + kStyle + "}");
    skin.addFile(QStringLiteral("unknown.json"),
                 pageWith(R"({"type": "qtlabel", "name": "c", "w": 200, "h": 30, "attr": {"text": "%T"}})", gbk(kLogin)));
    QVERIFY(skin.load());
    Built b = build(QStringLiteral("unknown"));
    QCOMPARE(shownText(b.window->findChild<QWidget *>(QStringLiteral("c")), QStringLiteral("label")), kLogin);
}

QTEST_MAIN(TestSkinText)
#include "tst_skintext.moc"
