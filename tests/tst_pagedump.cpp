// Whole-page dumps: geometry, visibility, fonts, palettes and texts of every widget
// of pages that use every element type and every layout type, taken after the
// build, after the first show and paint, after sub-pages are built into the shown
// pages, and after window resizes. The expected dump was recorded from the builder
// as it was before the build and show paths were made faster; those changes must
// leave every line as it was. Set MRV_WRITE_PAGE_DUMP=1 to record it again.
#include "api/pagebuilder.h"
#include "api/window.h"
#include "skin/skinstore.h"
#include "testutil.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMetaProperty>
#include <QtTest>
#include <memory>
#include <vector>

using namespace MrvQtLib;

namespace {

// This one path serves both modes: expectedLines() reads it, and a recording run truncates and
// rewrites it in cleanupTestCase(). The path is joined by literal concatenation, so MRV_TEST_DATA
// must be defined as a string literal.
const char *const kDumpFile = MRV_TEST_DATA "/page_dump.txt";
const char *const kWriteVar = "MRV_WRITE_PAGE_DUMP";
const char *const kDemoSkin = MRV_TEST_DATA "/../../examples/skins/demo";

// Element types and layout rules that the demo pages do not use, with styles of
// the demo skin.
const char kExtraPage[] = R"({"w": 760, "h": 520, "resize": true, "elements": [
 {"type": "qtcontainer", "name": "root", "layout": {"type": 1, "x": 0, "y": 0, "r": 0, "b": 0},
  "style": [["content.panel", 0, 0]], "child": [
  {"type": "canvas", "name": "canvas", "x": 10, "y": 10, "w": 120, "h": 80, "style": [["card", 0, 0]]},
  {"type": "image", "name": "image", "layout": {"type": 3}, "x": 140, "y": 10, "w": 40, "h": 40},
  {"type": "qtspinbox", "name": "spin", "x": 200, "y": 10, "w": 90, "h": 26,
   "attr": {"min": 0, "max": 50, "value": 7}},
  {"type": "dnumedit", "name": "dnum", "layout": {"hor": 2, "x": 10, "y": 10}, "w": 90, "h": 26},
  {"type": "qtlcdnumber", "name": "lcd", "layout": {"hor": 1, "ver": 0, "x": 0, "y": 44}, "w": 120, "h": 30,
   "attr": {"value": 42}},
  {"type": "qtbutton", "name": "stored", "x": 7, "y": 8, "w": 9, "h": 10, "layout": {"type": 2},
   "attr": {"text": "stored"}},
  {"type": "qtbutton", "name": "unknownRule", "layout": {"type": 9}, "attr": {"text": "unknown"}},
  {"type": "qtbutton", "name": "hidden", "visibility": false, "x": 10, "y": 100, "w": 80, "h": 24,
   "style": [["button.primary", 0, 0], ["font.button.primary", 0, 4]], "attr": {"text": "hidden"}},
  {"type": "qtbutton", "name": "disabled", "enable": false, "x": 100, "y": 100, "w": 80, "h": 24,
   "style": [["button.secondary", 0, 0], ["font.button.secondary", 0, 4]], "attr": {"text": "off"}},
  {"type": "qtlabel", "name": "gbk", "layout": {"x": 10, "y": 130, "r": 10}, "h": 20,
   "style": [["font.body", 0, 0]], "attr": {"text": "\u00d6 caf\u00e9 ascii and bytes"}},
  {"type": "label", "name": "plainLabel", "layout": {"ver": 2, "x": 10, "y": 10, "r": 300}, "h": 18,
   "attr": {"text": "bottom label"}},
  {"type": "qtdedit", "name": "edit", "layout": {"hor": 2, "ver": 2, "x": 10, "y": 10}, "w": 200, "h": 26},
  {"type": "qtcontainer", "name": "host", "layout": {"x": 10, "y": 160, "r": 10, "b": 40},
   "style": [["card", 0, 0]], "child": []}
 ]}
]})";

// Built into "host" of the extra page once it is shown.
const char kExtraSubPage[] = R"({"elements": [
 {"type": "qtlabel", "name": "sub.label", "x": 4, "y": 4, "w": 160, "h": 20, "style": [["font.heading", 0, 0]],
  "attr": {"text": "sub-page label"}},
 {"type": "qtbutton", "name": "sub.button", "layout": {"hor": 2, "x": 4, "y": 4}, "w": 90, "h": 26,
  "style": [["button.primary", 0, 0], ["font.button.primary", 0, 4]], "attr": {"text": "Go"}},
 {"type": "qtcheckbox", "name": "sub.check", "layout": {"type": 1, "x": 4, "y": 40, "r": 4, "b": 4},
  "attr": {"text": "stretched check"}}
]})";

struct SubPage {
    QString child; // object name of the target in the window
    QString page;  // a demo page file, or empty for kExtraSubPage
};

// A page with empty subs still goes through the sub-page stage and is dumped again there unchanged
// by this test.
struct DumpPage {
    QString name;         // demo page file, or "extra"
    QVector<SubPage> subs;
};

// Keeps every widget on one line of the dump, which is split at newlines when read back. The
// backslash has to be replaced first: done later, it would double the backslashes that the other
// replacements add, and a newline would come out as \\n instead of \n.
QString escaped(QString s)
{
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return s;
}

// The resolve mask of a font or palette: resolve() on Qt 5, resolveMask() on Qt 6.
template <class T>
auto maskOf(const T &v, int) -> decltype(quint64(v.resolveMask()))
{
    return quint64(v.resolveMask());
}
// The fallback for types without resolveMask(). Callers pass the literal 0, an int, so the
// overload above wins wherever its return type compiles; where it does not, it drops out and 0
// converts to long.
template <class T>
auto maskOf(const T &v, long) -> decltype(quint64(v.resolve()))
{
    return quint64(v.resolve());
}

// The mask at the end tells which attributes were set on the font itself, so a font that merely
// inherits the same look still gives a different line. Qt keeps either a point or a pixel size and
// reports the other as -1, for example font=Arial/9pt/-1px/w50/i0u0s0/r0.
QString fontText(const QFont &f)
{
    return QStringLiteral("font=%1/%2pt/%3px/w%4/i%5u%6s%7/r%8")
        .arg(f.family())
        .arg(f.pointSizeF())
        .arg(f.pixelSize())
        .arg(f.weight())
        .arg(int(f.italic()))
        .arg(int(f.underline()))
        .arg(int(f.strikeOut()))
        .arg(maskOf(f, 0), 0, 16);
}

// Every brush of every group and role, hashed: a differing palette shows as a
// differing hash on that widget's line.
QString paletteText(const QPalette &p)
{
    QByteArray bytes;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const QBrush &b = p.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            // An opaque white solid brush adds "ffffffff:1;". The separators keep neighbouring
            // entries from running together into the same bytes.
            bytes += QByteArray::number(b.color().rgba(), 16) + ':' + QByteArray::number(int(b.style())) + ';';
        }
    }
    // Twelve hex digits, 48 bits of the digest, are plenty to show a change and keep the lines
    // short.
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(12);
    return QStringLiteral("pal=%1/r%2").arg(QString::fromLatin1(hash)).arg(qulonglong(maskOf(p, 0)), 0, 16);
}

// Texts a person reads on the widget, from its properties.
QString texts(const QWidget *w)
{
    // The order here is the order in the dump, so moving or adding a name changes recorded lines.
    static const char *const names[] = {"text", "plainText", "title", "currentText", "toolTip", "windowTitle",
                                        "value", "checked"};
    QStringList out;
    const QMetaObject *mo = w->metaObject();
    for (const char *name : names) {
        const int i = mo->indexOfProperty(name);
        if (i < 0)
            continue;
        const QVariant v = mo->property(i).read(w);
        const QString s = v.toString();
        // Only an empty string is left out. A bool or number converts to text, so an unchecked box
        // still gives checked="false" and a zero value gives value="0".
        if (!s.isEmpty())
            out << QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), escaped(s));
    }
    return out.join(QLatin1Char(' '));
}

// Path of object names (or class and index among siblings) from the window down.
QString pathOf(const QWidget *w, const QWidget *window)
{
    QStringList parts;
    // The window's own name is left out. The null test ends the walk for a widget that does not
    // lie below the window.
    for (const QWidget *x = w; x && x != window; x = x->parentWidget()) {
        QString part = x->objectName();
        if (part.isEmpty()) {
            // Counts the earlier siblings of exactly the same class, named ones included: an
            // unnamed QLabel after two other QLabels is QLabel#2. The index follows the order of
            // children(), so creating or restacking siblings in another order changes the path.
            int index = 0;
            if (const QObject *parent = x->parent()) {
                for (const QObject *sibling : parent->children()) {
                    if (sibling == x)
                        break;
                    if (sibling->isWidgetType() && sibling->metaObject() == x->metaObject())
                        ++index;
                }
            }
            part = QStringLiteral("%1#%2").arg(QLatin1String(x->metaObject()->className())).arg(index);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Writes the parent before its children, depth first and in the order of children(), so a changed
// child order shows up as moved lines too.
void dumpWidget(const QWidget *w, const QWidget *window, const QString &prefix, QStringList &out)
{
    const QRect g = w->geometry();
    // Visible and hidden are separate facts: isVisible() needs every ancestor shown, so a child of
    // an unshown window can be neither. The font, palette and texts go in last through one
    // multi-string arg(), so a "%1" within a widget's text is not taken for a placeholder.
    // trimmed() drops the space left when there are no texts.
    out << QStringLiteral("%1 %2 %3 %4,%5 %6x%7 vis%8 hid%9 en%10 %11 %12 %13")
               .arg(prefix, pathOf(w, window), QLatin1String(w->metaObject()->className()))
               .arg(g.x())
               .arg(g.y())
               .arg(g.width())
               .arg(g.height())
               .arg(int(w->isVisible()))
               .arg(int(w->isHidden()))
               .arg(int(w->isEnabled()))
               .arg(fontText(w->font()), paletteText(w->palette()), texts(w))
               .trimmed();
    for (const QObject *child : w->children()) {
        if (child->isWidgetType())
            dumpWidget(static_cast<const QWidget *>(child), window, prefix, out);
    }
}

// Carries the lines from the test to cleanupTestCase(), which writes them to the file.
QStringList &recorded()
{
    static QStringList lines;
    return lines;
}

// Only the number 1 turns recording on; an unset or non-numeric variable reads as 0.
bool writing()
{
    return qEnvironmentVariableIntValue(kWriteVar) == 1;
}

// A file that cannot be opened gives an empty list, which the test reports as a missing dump.
QStringList expectedLines()
{
    QFile file(QString::fromUtf8(kDumpFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The file ends in a newline, so "a\nb\n" splits into "a", "b" and "". Without this step the
    // last empty entry would make the line counts differ.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// All stages sit in one test slot because each works on the windows as the stage before left them.
class TestPageDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesStayIdentical();
};

void TestPageDump::initTestCase()
{
    MrvTest::startLibrary();
    // The pages name styles of this skin, so it has to be loaded before the first page is built.
    QVERIFY2(SkinStore::instance().loadSkinDirectory(QString::fromUtf8(kDemoSkin)), kDemoSkin);
}

void TestPageDump::cleanupTestCase()
{
    if (!writing())
        return;
    QFile file(QString::fromUtf8(kDumpFile));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write(recorded().join(QLatin1Char('\n')).toUtf8() + '\n');
}

void TestPageDump::pagesStayIdentical()
{
    // Only comparing runs are skipped. A recording run on Qt 6 goes ahead and writes Qt 6's values
    // to the same file.
    if (QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) && !writing())
        QSKIP("The recorded dump is Qt 5's, the reference for every pixel: Qt 6 weighs fonts on "
              "another scale and sizes some widgets differently");
    // Entry i belongs to windows[i] in every loop below, and this order is also the order of the
    // pages within each stage of the dump.
    const QVector<DumpPage> pages = {
        {QStringLiteral("main"), {}},
        {QStringLiteral("controls"), {}},
        {QStringLiteral("contacts"), {}},
        {QStringLiteral("settings"), {}},
        {QStringLiteral("views"),
         {{QStringLiteral("tasksPage"), QStringLiteral("views_tasks")},
          {QStringLiteral("teamPage"), QStringLiteral("views_team")}}},
        {QStringLiteral("extra"), {{QStringLiteral("host"), QString()}}},
    };

    // Owns the windows until the function ends, also when a failed QVERIFY returns early.
    std::vector<std::unique_ptr<MrvQWindow>> windows;
    QStringList lines;
    // Appends one stage for all windows. The prefix joins stage and page, as in "show views", so a
    // failing line tells where it came from. The window itself gets only its size and visibility;
    // its child widgets are dumped in full.
    auto dumpAll = [&](const QString &stage) {
        for (size_t i = 0; i < windows.size(); ++i) {
            const QString prefix = stage + QLatin1Char(' ') + pages[int(i)].name;
            const QWidget *w = windows[i].get();
            lines << QStringLiteral("%1 window %2x%3 vis%4").arg(prefix).arg(w->width()).arg(w->height()).arg(int(w->isVisible()));
            for (const QObject *child : w->children()) {
                if (child->isWidgetType())
                    dumpWidget(static_cast<const QWidget *>(child), w, prefix, lines);
            }
        }
    };

    for (const DumpPage &p : pages) {
        // The window enters the vector before its page is built, so it is freed even if the build
        // fails.
        windows.emplace_back(new MrvQWindow());
        QWidget *last = nullptr;
        if (p.name == QLatin1String("extra"))
            last = MrvTest::buildFromJson(windows.back().get(), QByteArray(kExtraPage));
        else
            last = buildPage(windows.back().get(), p.name);
        QVERIFY2(last, qPrintable(p.name));
    }
    dumpAll(QStringLiteral("build"));

    // Shown and painted once, as a host's page is.
    for (auto &w : windows) {
        w->show();
        // grab() renders the widgets at once, so their paint code runs without waiting for the
        // platform to expose the window. The picture is thrown away; what counts is any state that
        // painting changes.
        w->grab();
    }
    // Delivers events still queued by showing and painting, such as layout requests, so the dump
    // sees settled geometry.
    QApplication::processEvents();
    dumpAll(QStringLiteral("show"));

    // Sub-pages into the shown pages, as mrvCreateSubPageByFileName does.
    for (size_t i = 0; i < windows.size(); ++i) {
        for (const SubPage &sub : pages[int(i)].subs) {
            // The search goes through all levels below the window, so a target may be nested
            // anywhere in the page.
            QWidget *target = windows[i]->findChild<QWidget *>(sub.child);
            QVERIFY2(target, qPrintable(sub.child));
            if (sub.page.isEmpty())
                QVERIFY(MrvTest::buildFromJson(target, QByteArray(kExtraSubPage)));
            else
                QVERIFY2(buildPage(target, sub.page), qPrintable(sub.page));
            target->show();
        }
        windows[i]->grab();
    }
    QApplication::processEvents();
    dumpAll(QStringLiteral("subpage"));

    // For the extra page of 760 x 520 the first size enlarges and the second shrinks, so its
    // layout rules are tried both ways. The second resize starts from the result of the first.
    const QSize sizes[] = {{1111, 777}, {640, 480}};
    for (const QSize &size : sizes) {
        for (auto &w : windows) {
            w->resize(size);
            w->grab();
        }
        QApplication::processEvents();
        dumpAll(QStringLiteral("resize%1x%2").arg(size.width()).arg(size.height()));
    }

    // A recording run stops here without comparing; the file is written later, in
    // cleanupTestCase().
    if (writing()) {
        recorded() = lines;
        return;
    }
    const QStringList expected = expectedLines();
    QVERIFY2(!expected.isEmpty(), "no recorded dump; run with MRV_WRITE_PAGE_DUMP=1");
    // The common lines are compared before the counts, so a failure names the first differing
    // widget rather than just two numbers. The count check afterwards catches lines missing or
    // added at the end.
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
    QCOMPARE(lines.size(), expected.size());
}

QTEST_MAIN(TestPageDump)
#include "tst_pagedump.moc"
