// The preview host's modes for skin designers and a skin's own CI: --shots (every page
// to a PNG), --design-preview (sample contents) and --watch (rebuild on a change).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Limit for one complete run of the viewer. A run that exceeds it is killed and reported through
// Run rather than hanging the suite.
constexpr int RunTimeoutMs = 60000;
// Limit for a screenshot or message to appear from a viewer that keeps running under --watch.
constexpr int AppearTimeoutMs = 30000;

// Result of one finished viewer run. The exit code stays -1 after a timeout and is -2 after a
// crash, so neither can be mistaken for the codes 0, 1 and 2 that the tests expect.
struct Run {
    int exitCode = -1;
    QString err;
    QString out;
};

// Runs the viewer to its end and collects its exit code and both output channels. QProcess keeps
// reading the pipes while it waits, so a talkative child does not block on a full one. Callers
// print err when the exit code is not the expected one.
Run runView(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MRVVIEW_PATH), args);
    Run r;
    if (!p.waitForFinished(RunTimeoutMs)) {
        p.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // exitCode() means nothing after a crash, so a crash gets a value of its own.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return r;
}

// Writes a file of a test skin, replacing what was there. QFile closes on return, so the bytes are
// on disk before the caller starts a viewer or waits for a watching one. QVERIFY2 returns from
// this helper only: the test is marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the skin folder itself as well as subfolders such as "pages" in "pages/bad.json".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// Page files of the demo skin, as its designer sees them: every .json but style.json.
QStringList demoPages()
{
    QStringList pages;
    const QDir root(QStringLiteral(MRV_DEMO_SKIN_DIR));
    QDirIterator it(root.absolutePath(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = root.relativeFilePath(it.next());
        // The comparison is with the path relative to the skin root, so just the root's style.json
        // is left out.
        if (rel != QLatin1String("style.json"))
            pages << rel;
    }
    // QDirIterator promises no order; sorting makes the list the same on each run.
    pages.sort();
    return pages;
}

// Reads the size a page asks for. A key that is absent or not a number gives -1, and so do an
// unreadable file (an invalid QSize) and broken JSON (an empty object). Callers therefore test
// each side for > 0 before using it.
QSize declaredSize(const QString &pageFile)
{
    QFile f(pageFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject page = QJsonDocument::fromJson(f.readAll()).object();
    return QSize(page.value(QStringLiteral("w")).toInt(-1), page.value(QStringLiteral("h")).toInt(-1));
}

// Counts distinct colours on every second pixel of every second row, about a quarter of the image.
// That is enough to tell a drawn page from a blank one; a null image gives 0.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Compares two colours channel by channel and ignores alpha. A difference of up to 7 passes: red
// 0x33 matches 0x3a but not 0x3b.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 8 && qAbs(qGreen(a) - qGreen(b)) < 8 && qAbs(qBlue(a) - qBlue(b)) < 8;
}

// Style shared by several tests. %1 takes the colour of "panel", while "listbg" and "row" are
// fixed because designPreview() tells an empty list from a filled one by them. Colours are written
// alpha first: ff2040c0 is an opaque 20 40 c0.
const char kPanelStyle[] = R"({"style": [
  {"type": 1, "name": "panel", "drawImg": false, "clr": "%1"},
  {"type": 1, "name": "listbg", "drawImg": false, "clr": "ff2040c0"},
  {"type": 1, "name": "row", "drawImg": false, "clr": "ffe02020"}]})";

// Fills in the panel colour, given as eight hex digits with alpha first, for example "ff336699".
// The watch tests call it again with another colour to make a change that shows up in a pixel.
QByteArray panelStyle(const char *colour)
{
    return QString::fromLatin1(kPanelStyle).arg(QLatin1String(colour)).toLatin1();
}

} // namespace

// Tests the viewer from outside, as a separate process: they see its exit code, its messages and
// the PNG files it writes. Each test keeps its skins and output under names of its own in the one
// temporary folder, so no test depends on files left by another.
class TstMrvViewModes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shots_data();
    void shots();
    void shotsReportFailedPages();
    void stateShots();
    void designPreview();
    void watchReloadsOnStyleChange();
    void watchKeepsTheLastGoodPage();

private:
    // Holds all generated skins and images; deleted with the test object.
    QTemporaryDir m_tmp;
};

// A failure here makes QtTest skip the remaining tests, which could do nothing without the folder
// or the executable.
void TstMrvViewModes::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(MRVVIEW_PATH)), MRVVIEW_PATH);
}

// Both rows are checked against the page list of the demo directory, so the archive must hold the
// same pages as that directory.
void TstMrvViewModes::shots_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("directory") << QStringLiteral(MRV_DEMO_SKIN_DIR);
    QTest::newRow("demo.zip") << QStringLiteral(MRV_DEMO_ZIP);
}

void TstMrvViewModes::shots()
{
    QFETCH(QString, skin);
    // The row's tag is part of the folder name. With a shared folder, the PNG files of the first
    // row would still be there when the second row is counted.
    const QString dir = m_tmp.filePath(QStringLiteral("shots-") + QString::fromLatin1(QTest::currentDataTag()));
    const Run r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--shots"), dir});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const QStringList pages = demoPages();
    // Guards against an empty or wrong page list, with which the loop below would check nothing.
    QVERIFY(pages.contains(QStringLiteral("main.json")));
    QStringList written;
    QDirIterator it(dir, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(dir).relativeFilePath(it.next());
    QCOMPARE(written.size(), pages.size()); // one per page, nothing else

    for (const QString &page : pages) {
        // The image keeps the page's relative path and changes just the suffix: "pages/x.json" is
        // expected as "pages/x.png".
        const QString png = dir + QLatin1Char('/') + QString(page).replace(QStringLiteral(".json"), QStringLiteral(".png"));
        const QImage image(png);
        QVERIFY2(!image.isNull(), qPrintable(png));
        const QSize declared = declaredSize(QStringLiteral(MRV_DEMO_SKIN_DIR "/") + page);
        // A page may declare one side, both or none; a side it leaves open is not compared.
        if (declared.width() > 0)
            QCOMPARE(image.width(), declared.width());
        if (declared.height() > 0)
            QCOMPARE(image.height(), declared.height());
        QVERIFY2(colourCount(image) > 4, qPrintable(page + QStringLiteral(" rendered as a blank image")));
    }
    // The first arg() replaces both %1, so the page count and the file count have to be the same
    // number.
    QCOMPARE(r.out, QStringLiteral("%1 pages: %1 PNG files in %2\n").arg(pages.size()).arg(dir));
}

// One broken page must not cost the others their image: the run reports it on stderr and ends with
// exit code 1, but still writes the PNG of the good page and none for the bad one.
void TstMrvViewModes::shotsReportFailedPages()
{
    const QString skin = m_tmp.filePath(QStringLiteral("halfbroken"));
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ff336699"));
    writeFile(skin + QStringLiteral("/good.json"),
              R"({"w": 120, "h": 80, "elements": [{"type": "qtcontainer", "x": 0, "y": 0, "w": 120, "h": 80,
                  "style": [["panel", 0, 0]]}]})");
    // Well-formed JSON whose only element has a type that no control goes by, so the page fails
    // when it is built, not when it is parsed. The subfolder checks that the message names the
    // relative path.
    writeFile(skin + QStringLiteral("/pages/bad.json"), R"({"elements": [{"type": "nothing"}]})");
    const QString dir = m_tmp.filePath(QStringLiteral("halfbroken-shots"));
    const Run r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--shots"), dir});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("pages/bad.json")), qPrintable(r.err));
    // The good page is rendered all the same.
    const QImage good(dir + QStringLiteral("/good.png"));
    QCOMPARE(good.size(), QSize(120, 80));
    // The centre of the 120 x 80 page, which the panel covers completely.
    QVERIFY(near(good.pixel(60, 40), qRgb(0x33, 0x66, 0x99)));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/pages/bad.png")));
}

// --states: one PNG per page and state; each control shows the look its skin gives the
// state, and only where the skin gives one.
void TstMrvViewModes::stateShots()
{
    const QString skin = m_tmp.filePath(QStringLiteral("states"));
    // Each look has a colour of its own, so a single pixel tells which one was painted.
    writeFile(skin + QStringLiteral("/style.json"), R"({"style": [
  {"type": 1, "name": "bg", "drawImg": false, "clr": "ffffffff"},
  {"type": 1, "name": "b.normal", "drawImg": false, "clr": "ffc02020"},
  {"type": 1, "name": "b.hover", "drawImg": false, "clr": "ff20c020"},
  {"type": 1, "name": "b.pressed", "drawImg": false, "clr": "ff2020c0"},
  {"type": 1, "name": "b.disabled", "drawImg": false, "clr": "ff808080"},
  {"type": 1, "name": "plain", "drawImg": false, "clr": "ffe0a000"}]})");
    // The third number of a style entry selects the state: 0 normal, 1 hover, 2 pressed, 3
    // disabled. The button "plain" lists state 0 alone, and the check box is there for the
    // "checked" shot.
    writeFile(skin + QStringLiteral("/page.json"), R"({"w": 300, "h": 100, "elements": [
  {"type": "qtcontainer", "x": 0, "y": 0, "w": 300, "h": 100, "style": [["bg", 0, 0]], "child": [
    {"type": "qtbutton", "name": "styled", "x": 10, "y": 10, "w": 80, "h": 30,
     "style": [["b.normal", 0, 0], ["b.hover", 0, 1], ["b.pressed", 0, 2], ["b.disabled", 0, 3]]},
    {"type": "qtbutton", "name": "plain", "x": 110, "y": 10, "w": 80, "h": 30, "style": [["plain", 0, 0]]},
    {"type": "qtcheckbox", "name": "check", "x": 10, "y": 60, "w": 120, "h": 24, "attr": {"text": "Remember"}}]}]})");
    const QString dir = m_tmp.filePath(QStringLiteral("state-shots"));
    const Run r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--shots"), dir, QStringLiteral("--states")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("1 page in 5 states: 5 PNG files in %1\n").arg(dir));

    const QStringList states{QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("pressed"),
                             QStringLiteral("disabled"), QStringLiteral("checked")};
    QStringList expected;
    for (const QString &state : states)
        expected << QStringLiteral("page.%1.png").arg(state);
    // entryList() below returns the names sorted, so the expected list has to be sorted too.
    // Comparing whole lists also catches an extra file.
    expected.sort();
    QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), expected);

    QMap<QString, QImage> shots;
    for (const QString &state : states) {
        shots[state] = QImage(dir + QStringLiteral("/page.%1.png").arg(state));
        QCOMPARE(shots[state].size(), QSize(300, 100));
    }
    // The centres of the two buttons: "styled" covers x 10 to 89 and y 10 to 39, "plain" covers x
    // 110 to 189 in the same rows.
    const QPoint styled(50, 25);
    const QPoint plain(150, 25);
    // A push button without a look for "checked" is expected in its normal colour, hence the same
    // red in the first and the last entry.
    const struct {
        const char *state;
        QRgb colour;
    } looks[] = {{"normal", qRgb(0xc0, 0x20, 0x20)}, {"hover", qRgb(0x20, 0xc0, 0x20)},
                 {"pressed", qRgb(0x20, 0x20, 0xc0)}, {"disabled", qRgb(0x80, 0x80, 0x80)},
                 {"checked", qRgb(0xc0, 0x20, 0x20)}};
    for (const auto &look : looks) {
        const QImage &image = shots[QLatin1String(look.state)];
        QVERIFY2(near(image.pixel(styled), look.colour),
                 qPrintable(QStringLiteral("%1: the styled button is #%2").arg(QLatin1String(look.state)).arg(image.pixel(styled), 8, 16)));
        // A button whose skin names one look paints it in every state.
        QVERIFY2(near(image.pixel(plain), qRgb(0xe0, 0xa0, 0x00)), look.state);
    }
    QVERIFY(shots[QStringLiteral("hover")] != shots[QStringLiteral("normal")]);
    // The check box's mark: the checked shot differs from the normal one there, and only
    // because of the check box (the buttons are alike in both).
    const QRect box(10, 60, 24, 24);
    // Compares the 24 x 24 square at the left end of the check box.
    QVERIFY(shots[QStringLiteral("checked")].copy(box) != shots[QStringLiteral("normal")].copy(box));
    // The top 50 rows hold both buttons, which end at y 39, and stop short of the check box at y
    // 60.
    QCOMPARE(shots[QStringLiteral("checked")].copy(0, 0, 300, 50), shots[QStringLiteral("normal")].copy(0, 0, 300, 50));

    // Exit code 2 marks a wrong command line, as opposed to 1 for a page that failed.
    const Run alone = runView({QStringLiteral("--skin"), skin, QStringLiteral("--states"), QStringLiteral("page")});
    QCOMPARE(alone.exitCode, 2);
    QVERIFY2(alone.err.contains(QStringLiteral("--states goes with --shots DIR")), qPrintable(alone.err));
}

void TstMrvViewModes::designPreview()
{
    // A list fills the page: empty, it shows its blue background; with the design
    // tools' sample items its first row is red.
    const QString skin = m_tmp.filePath(QStringLiteral("preview"));
    // The list page does not use "panel", so the colour given here has no effect on the pixels
    // checked.
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ff336699"));
    writeFile(skin + QStringLiteral("/list.json"),
              R"({"w": 200, "h": 150, "elements": [{"type": "qtlist", "x": 0, "y": 0, "w": 200, "h": 150,
                  "style": [["listbg", 0, 0], ["row", 0, 2]], "attr": {"itemHeight": 30}}]})");
    // The temporary copy of the executable goes to TMPDIR and must be gone afterwards.
    const QString tmp = m_tmp.filePath(QStringLiteral("tmpdir"));
    // The folder must exist before the viewer is started with TMPDIR pointing to it.
    QVERIFY(QDir().mkpath(tmp));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in a copy that is handed to the child; the environment of the test process stays as it
    // is.
    env.insert(QStringLiteral("TMPDIR"), tmp);

    const QString plain = m_tmp.filePath(QStringLiteral("plain.png"));
    const QString sample = m_tmp.filePath(QStringLiteral("sample.png"));
    Run r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--screenshot"), plain, QStringLiteral("list")}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--design-preview"), QStringLiteral("--screenshot"), sample,
                 QStringLiteral("list")},
                env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const QImage without(plain);
    const QImage with(sample);
    QCOMPARE(with.size(), QSize(200, 150));
    // Rows are 30 pixels high, so y 10 lies where the first row would be. Blue there means that
    // the list is empty.
    QVERIFY2(near(without.pixel(100, 10), qRgb(0x20, 0x40, 0xc0)), "the list shows items without design preview");
    QVERIFY2(near(with.pixel(150, 10), qRgb(0xe0, 0x20, 0x20)), "no sample items in design preview");
    // (Qt itself may put its runtime folder there.)
    QVERIFY2(QDir(tmp).entryList({QStringLiteral("mrvview-*")}, QDir::AllEntries | QDir::Hidden).isEmpty(),
             "the temporary copy of mrvview was left behind");

    // --shots takes the sample contents too.
    const QString dir = m_tmp.filePath(QStringLiteral("preview-shots"));
    r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--design-preview"), QStringLiteral("--shots"), dir}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(near(QImage(dir + QStringLiteral("/list.png")).pixel(150, 10), qRgb(0xe0, 0x20, 0x20)));
}

// Follows one viewer through a style change and then a broken and mended page. The shot file is
// the signal between the processes: the test deletes it, saves a change and waits for the file to
// come back.
void TstMrvViewModes::watchReloadsOnStyleChange()
{
    const QString skin = m_tmp.filePath(QStringLiteral("watched"));
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ff336699"));
    writeFile(skin + QStringLiteral("/host.json"),
              R"({"w": 160, "h": 100, "elements": [{"type": "qtcontainer", "x": 0, "y": 0, "w": 160, "h": 100,
                  "style": [["panel", 0, 0]]}]})");
    const QString shot = m_tmp.filePath(QStringLiteral("watch.png"));

    QProcess view;
    // Sends the viewer's messages to the test's own stderr, where they help to explain a failure.
    // watchKeepsTheLastGoodPage() leaves this out because it reads them itself.
    view.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started at a given place, as a reload starts its next process.
    view.start(QStringLiteral(MRVVIEW_PATH),
               {QStringLiteral("--skin"), skin, QStringLiteral("--watch"), QStringLiteral("--internal-watch-shot"), shot,
                QStringLiteral("--internal-positions"), QStringLiteral("37,21"), QStringLiteral("host")});
    QVERIFY(view.waitForStarted());
    // A failing QVERIFY or QCOMPARE returns at once, and the viewer would not end by itself. The
    // guard is declared after the process, so it runs before the process object is destroyed.
    const auto cleanup = qScopeGuard([&view] {
        view.kill();
        view.waitForFinished();
    });

    // Each (re)load writes the shot once its window has been painted.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shot), AppearTimeoutMs);
    QVERIFY(near(QImage(shot).pixel(80, 50), qRgb(0x33, 0x66, 0x99)));
    // Must be gone before the next save; otherwise the wait below would be satisfied by the old
    // image.
    QVERIFY(QFile::remove(shot));

    // Only the style is saved. The page that uses it is untouched and has to be rebuilt all the
    // same.
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ffcc3300"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shot), AppearTimeoutMs);
    QVERIFY2(near(QImage(shot).pixel(80, 50), qRgb(0xcc, 0x33, 0x00)), "the reloaded page does not show the new style");
    QCOMPARE(view.state(), QProcess::Running); // the same process, started afresh
    // ... with the window where it was.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(view.processId()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    // The kernel separates the arguments in this file with NUL bytes.
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    const int at = args.indexOf("--internal-positions");
    // indexOf() gives -1 when the option is missing, and index 0 is the program. value() returns
    // an empty array past the end, so a missing position fails the comparison instead of reading
    // out of range.
    QVERIFY2(at > 0 && args.value(at + 1) == "37,21", args.join(' ').constData());
    // A reload has to replace the option; appending it would lengthen the command line with each
    // save.
    QCOMPARE(args.count("--internal-positions"), 1);
    QVERIFY(QFile::remove(shot));

    // A broken page is reported and mended by the next save.
    writeFile(skin + QStringLiteral("/host.json"), "{\"elements\": [");
    // The style changes while the page is broken. Green at the end therefore shows that both the
    // mended page and this style were picked up.
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ff00aa00"));
    writeFile(skin + QStringLiteral("/host.json"),
              R"({"w": 160, "h": 100, "elements": [{"type": "qtcontainer", "x": 0, "y": 0, "w": 160, "h": 100,
                  "style": [["panel", 0, 0]]}]})");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shot), AppearTimeoutMs);
    QVERIFY(near(QImage(shot).pixel(80, 50), qRgb(0x00, 0xaa, 0x00)));
    QCOMPARE(view.state(), QProcess::Running);
}

// A save that would not load is not reloaded: the checker's first error (file, line,
// column) is reported and shown over the page, which stays as it was.
void TstMrvViewModes::watchKeepsTheLastGoodPage()
{
    const QString skin = m_tmp.filePath(QStringLiteral("watched-broken"));
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ff336699"));
    // Kept in a variable because the same bytes are written again to mend the page.
    const QByteArray good = R"({"w": 160, "h": 100, "elements": [{"type": "qtcontainer", "x": 0, "y": 0, "w": 160, "h": 100,
                  "style": [["panel", 0, 0]]}]})";
    writeFile(skin + QStringLiteral("/host.json"), good);
    const QString shot = m_tmp.filePath(QStringLiteral("watch-broken.png"));

    QProcess view;
    view.start(QStringLiteral(MRVVIEW_PATH), {QStringLiteral("--skin"), skin, QStringLiteral("--watch"),
                                              QStringLiteral("--internal-watch-shot"), shot, QStringLiteral("host")});
    QVERIFY(view.waitForStarted());
    const auto cleanup = qScopeGuard([&view] {
        view.kill();
        view.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shot), AppearTimeoutMs);
    QVERIFY(QFile::remove(shot));
    const qint64 pid = view.processId();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    // The arguments before the bad save. A reload may keep the process id, so the id alone would
    // not show that no restart took place.
    const QByteArray startedAs = cmdline.readAll();
    // Closed so that the later open() reads the file afresh from its start.
    cmdline.close();

    writeFile(skin + QStringLiteral("/host.json"), "{\"w\": 160,\n \"elements\": [}\n");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shot), AppearTimeoutMs);
    QString err;
    // Reading empties the process's buffer, and the message may arrive in pieces, so each attempt
    // appends to what earlier ones have read.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(view.readAllStandardError())).contains(QStringLiteral("host.json:2:15: error:")),
                             AppearTimeoutMs);
    QVERIFY2(err.contains(QStringLiteral("the last good pages stay")), qPrintable(err));
    // Not restarted: the same process with the same arguments, the page as it was under
    // a strip with the error.
    QCOMPARE(view.state(), QProcess::Running);
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    QCOMPARE(cmdline.readAll(), startedAs);
    const QImage kept(shot);
    // Taken low on the page, away from the error strip along the top edge.
    QVERIFY(near(kept.pixel(80, 80), qRgb(0x33, 0x66, 0x99)));
    QVERIFY2(near(kept.pixel(2, 2), qRgb(0xb0, 0x00, 0x20)), "the error strip is shown");
    QVERIFY(QFile::remove(shot));

    // Mended: reloaded as usual.
    writeFile(skin + QStringLiteral("/style.json"), panelStyle("ff00aa00"));
    // The style and the page are two separate saves. The wait below asks for the new colour as
    // well as the file, so a shot taken between them does not end it.
    writeFile(skin + QStringLiteral("/host.json"), good);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shot) && near(QImage(shot).pixel(80, 50), qRgb(0x00, 0xaa, 0x00)),
                             AppearTimeoutMs);
    // The corner that showed the strip must be back to page content.
    QVERIFY(!near(QImage(shot).pixel(2, 2), qRgb(0xb0, 0x00, 0x20)));
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class.
QTEST_MAIN(TstMrvViewModes)
#include "tst_mrvview_modes.moc"
