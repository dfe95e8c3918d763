// The preview host run as a separate process, as a skin designer runs it, and its
// wiring of caption buttons.
#include "windowbuttons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The limit for one mrvview process, in milliseconds. runView() and the direct QProcess in help()
// both use it, so a hung host fails its test instead of stalling the suite.
constexpr int RunTimeoutMs = 60000;

// What one finished process leaves behind. The host's own codes in these tests are 0, 1 and 2, so
// the negative values can't be mistaken for them: -1 stays when the process did not finish in
// time, and -2 marks a crash.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the host to its end and collects its exit code and both streams. The defaults fit most
// tests; librarySearch() passes a copied executable, and tests that depend on the environment pass
// their own.
Run runView(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
            const QString &program = QStringLiteral(MRVVIEW_PATH))
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(RunTimeoutMs)) {
        // kill() only requests the end, so the second wait lets the process really stop before p
        // is destroyed.
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // exitCode() has no meaning after a crash, so the exit status is looked at first.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // QProcess buffers both streams while waitForFinished() runs, so reading them afterwards loses
    // nothing and the child does not block on a full pipe.
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY2 returns from this helper only. The calling test function carries on, with
    // the failure already recorded.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// Takes the expected size from the skin's own main.json, so changing the demo page needs no change
// here. An unreadable file gives an invalid QSize, which screenshot() checks for. Absent keys give
// 0 by 0, which counts as valid but matches no loaded image.
QSize demoPageSize()
{
    QFile f(QStringLiteral(MRV_DEMO_SKIN_DIR "/main.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject page = QJsonDocument::fromJson(f.readAll()).object();
    return QSize(page.value(QStringLiteral("w")).toInt(), page.value(QStringLiteral("h")).toInt());
}

} // namespace

// Qt Test runs initTestCase() first, then each private slot as a test. A slot with a matching
// _data() function runs once for each row, and QFETCH reads that row's columns by name.
class TstMrvView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void screenshot_data();
    void screenshot();
    void screenshotWithoutDisplay();
    void scaledRendering_data();
    void scaledRendering();
    void failures_data();
    void failures();
    void subPages_data();
    void subPages();
    void librarySearch_data();
    void librarySearch();
    void help();
    void captionButtons();

private:
    // Holds the fixture and all output, and is deleted together with the test object. The tests
    // share it, so output names carry the row's tag or are otherwise unique.
    QTemporaryDir m_tmp;
    QString m_fixture; // a small skin directory: pages "host", "inner", "lastunknown"
};

// Builds every input the tests share. If a check here fails, Qt Test skips all the test functions,
// so they may rely on the fixture being present.
void TstMrvView::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(MRVVIEW_PATH)), MRVVIEW_PATH);
    m_fixture = m_tmp.filePath(QStringLiteral("skin"));
    QVERIFY(QDir().mkpath(m_fixture));
    // scaledRendering() looks for exactly this colour, 0xff336699, so the two must change
    // together.
    writeFile(m_fixture + QStringLiteral("/style.json"),
              R"({"style": [{"type": 1, "name": "panel", "drawImg": false, "clr": "ff336699"}]})");
    // The smallest page that renders: one panel covering x 10 to 210 and y 10 to 110 of a 300x200
    // page. Its element name is also the parent that subPages() asks for.
    writeFile(m_fixture + QStringLiteral("/host.json"),
              R"({"w": 300, "h": 200, "elements": [
                   {"type": "qtbutton", "name": "panel", "x": 10, "y": 10, "w": 200, "h": 100,
                    "style": [["panel", 0, 0]]}]})");
    // The panel of "host" and an icon with a density variant: red at 1x, a checkerboard of
    // two blues at 2x.
    writeFile(m_fixture + QStringLiteral("/dense.json"),
              R"({"w": 300, "h": 200, "elements": [
                   {"type": "qtbutton", "name": "panel", "x": 10, "y": 10, "w": 200, "h": 100,
                    "style": [["panel", 0, 0]]},
                   {"type": "qtbutton", "name": "icon", "x": 220, "y": 10, "w": 40, "h": 20,
                    "style": [["panel", 0, 0]], "attr": {"iconPath": "images/dot.png"}}]})");
    // QImage::save() does not create folders, so the directory must exist before the icons are
    // written.
    QVERIFY(QDir().mkpath(m_fixture + QStringLiteral("/images")));
    QImage dot(8, 8, QImage::Format_ARGB32);
    // Red 200 and blue 0: if the 1x file were drawn, scaledRendering() would fail on the first
    // icon pixel.
    dot.fill(0xffc80000);
    QVERIFY(dot.save(m_fixture + QStringLiteral("/images/dot.png")));
    // Twice the width and height of dot.png, and named with Qt's @2x suffix, so it covers the same
    // 8x8 logical area with four times the pixels.
    QImage dot2(16, 16, QImage::Format_ARGB32);
    // Both blues have red 0 and blue 255 and differ only in green. A blend of them keeps those two
    // channels, which lets one check hold at scale 1.5 as well as at 2. Pixels with an odd x + y
    // get the lighter blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dot2.setPixel(x, y, (x + y) % 2 ? 0xff0080ff : 0xff0000ff);
    QVERIFY(dot2.save(m_fixture + QStringLiteral("/images/dot@2x.png")));
    // Has no size of its own; it is used as the sub-page placed into "panel".
    writeFile(m_fixture + QStringLiteral("/inner.json"),
              R"({"elements": [{"type": "qtbutton", "name": "innerButton", "x": 5, "y": 5, "w": 50, "h": 20}]})");
    // The good element comes first and the unknown type last, so the page fails only if an error
    // on the final element is reported too.
    writeFile(m_fixture + QStringLiteral("/lastunknown.json"),
              R"({"elements": [{"type": "qtbutton", "w": 50, "h": 20}, {"type": "noSuchControl"}]})");
    writeFile(m_tmp.filePath(QStringLiteral("junk.zip")), "this is not an archive");
    // Left empty on purpose: the folder exists, but its style.json does not.
    QVERIFY(QDir().mkpath(m_tmp.filePath(QStringLiteral("nostyle"))));
}

// The demo skin as a folder and as an archive. Both rows are compared with the size in the
// folder's main.json, so the two forms must describe the same main page.
void TstMrvView::screenshot_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("skin directory") << QStringLiteral(MRV_DEMO_SKIN_DIR);
    QTest::newRow("demo.zip") << QStringLiteral(MRV_DEMO_ZIP);
}

void TstMrvView::screenshot()
{
    QFETCH(QString, skin);
    // Spaces in the tag become underscores, so "skin directory" writes shot-skin_directory.png.
    const QString png = m_tmp.filePath(QStringLiteral("shot-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
    const Run r = runView({QStringLiteral("--skin"), skin, QStringLiteral("--screenshot"), png, QStringLiteral("main")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const QImage image(png);
    QVERIFY2(!image.isNull(), "no PNG written");
    const QSize expected = demoPageSize();
    QVERIFY(expected.isValid());
    QCOMPARE(image.size(), expected);
    // Something of the page was painted: not one colour all over.
    const QRgb first = image.pixel(0, 0);
    // Looks at every third pixel in both directions and stops at the first that differs from the
    // top left corner.
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    QVERIFY2(varied, "the screenshot is a single colour");
}

void TstMrvView::screenshotWithoutDisplay()
{
    // No display and no platform chosen: the host picks the offscreen platform itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would inherit this from a test run that sets it, and the host's own choice of
    // platform would then go untested.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString png = m_tmp.filePath(QStringLiteral("nodisplay.png"));
    const Run r = runView({QStringLiteral("--skin"), m_fixture, QStringLiteral("--screenshot"), png,
                           QStringLiteral("host")},
                          env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // A PNG that was not written loads as a null image of size 0x0, so this also catches a missing
    // file.
    QCOMPARE(QImage(png).size(), QSize(300, 200));
}

void TstMrvView::scaledRendering_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("shots");
    // Gives four rows: each scale once with --screenshot and once with --shots. The scale stays a
    // string because it is passed on unchanged as an argument.
    for (const bool shots : {false, true}) {
        QTest::addRow("2%s", shots ? " --shots" : "") << QStringLiteral("2") << shots;
        QTest::addRow("1.5%s", shots ? " --shots" : "") << QStringLiteral("1.5") << shots;
    }
}

void TstMrvView::scaledRendering()
{
    QFETCH(QString, scale);
    QFETCH(bool, shots);
    // Headless, as CI runs it: the window keeps its logical size, the PNG has the pixels.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited factor could change the pixel size on top of --scale and upset the expected
    // numbers below.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QString png = m_tmp.filePath(QStringLiteral("scaled-%1.png").arg(tag));
    QStringList args{QStringLiteral("--skin"), m_fixture, QStringLiteral("--scale"), scale};
    // --shots takes a directory and names each PNG after its page, here dense.png. The test does
    // not create the directory, so the host has to.
    if (shots) {
        const QString dir = m_tmp.filePath(QStringLiteral("scaled-%1").arg(tag));
        args << QStringLiteral("--shots") << dir << QStringLiteral("dense");
        png = dir + QStringLiteral("/dense.png");
    } else {
        args << QStringLiteral("--screenshot") << png << QStringLiteral("dense");
    }
    const Run r = runView(args, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QImage image(png);
    const qreal f = scale.toDouble();
    // 300x200 logical becomes 600x400 at 2 and 450x300 at 1.5.
    QCOMPARE(image.size(), QSize(qRound(300 * f), qRound(200 * f)));
    // The panel (10,10 200x100 logical) lands on f times its place.
    QCOMPARE(image.pixel(qRound(12 * f), qRound(12 * f)), 0xff336699u);
    // Just inside the panel's far corner. At 1.5 the panel ends before x 315 and y 165, and 313.5
    // and 163.5 round to 314 and 164, its last column and row. The next check, at 317 and 167, is
    // just outside, so a wrong scale or offset fails one of the two.
    QCOMPARE(image.pixel(qRound(209 * f), qRound(109 * f)), 0xff336699u);
    QVERIFY(image.pixel(qRound(211 * f), qRound(111 * f)) != 0xff336699u);
    // The icon (centred: 236,16 8x8 logical) comes from its variant, one pixel per pixel at 2.
    const QRect icon(qRound(236 * f), qRound(16 * f), qRound(8 * f), qRound(8 * f));
    // At 2 the icon is the 16x16 square from 472,32, and at 1.5 the 12x12 square from 354,24.
    // QRect's bottom() and right() are the last pixels inside, hence the <= in both loops.
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            QVERIFY2(qRed(c) == 0 && qBlue(c) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            // Only at 2 does one variant pixel fill one output pixel; at 1.5 the 16 pixels are
            // squeezed into 12 and blend. The icon's origin 472 + 32 is even, so x + y of the page
            // has the same parity as in the file and the checkerboard can be compared directly.
            if (f == 2.0)
                QCOMPARE(c, (x + y) % 2 ? 0xff0080ffu : 0xff0000ffu);
        }
}

// Each row breaks one thing. Exit code 2 stands for a command line the host rejects, 1 for a
// well-formed one whose skin, page, library or output fails. The last column makes sure the
// message tells the user which item is at fault.
void TstMrvView::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("libraryEnv");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named"); // must appear in the message

    const QString tmp = m_tmp.path();
    const QString demo = QStringLiteral(MRV_DEMO_SKIN_DIR);
    const QString missingSkin = tmp + QStringLiteral("/no-such-skin.zip");
    QTest::newRow("missing skin") << QStringList{QStringLiteral("--skin"), missingSkin, QStringLiteral("main")}
                                  << QString() << 1 << missingSkin;
    QTest::newRow("directory without style.json")
        << QStringList{QStringLiteral("--skin"), tmp + QStringLiteral("/nostyle"), QStringLiteral("main")} << QString()
        << 1 << tmp + QStringLiteral("/nostyle/style.json");
    QTest::newRow("damaged archive")
        << QStringList{QStringLiteral("--skin"), tmp + QStringLiteral("/junk.zip"), QStringLiteral("main")} << QString()
        << 1 << tmp + QStringLiteral("/junk.zip");
    QTest::newRow("missing page") << QStringList{QStringLiteral("--skin"), demo, QStringLiteral("nosuchpage")}
                                  << QString() << 1 << QStringLiteral("'nosuchpage'");
    // The first page is good, so the run must fail for any page it can't build, not just for the
    // first.
    QTest::newRow("missing second page")
        << QStringList{QStringLiteral("--skin"), m_fixture, QStringLiteral("host"), QStringLiteral("nosuchpage")}
        << QString() << 1 << QStringLiteral("'nosuchpage'");
    QTest::newRow("last element unknown")
        << QStringList{QStringLiteral("--skin"), m_fixture, QStringLiteral("lastunknown")} << QString() << 1
        << QStringLiteral("'lastunknown'");
    // The parent folders don't exist, and unlike the directory given to --shots, they are not
    // expected to be created.
    QTest::newRow("unwritable screenshot")
        << QStringList{QStringLiteral("--skin"), m_fixture, QStringLiteral("--screenshot"),
                       tmp + QStringLiteral("/no/such/dir/shot.png"), QStringLiteral("host")}
        << QString() << 1 << QStringLiteral("shot.png");
    QTest::newRow("missing library") << QStringList{QStringLiteral("host")}
                                     << tmp + QStringLiteral("/libNothing.so") << 1
                                     << tmp + QStringLiteral("/libNothing.so");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("main")}
                                    << QString() << 2 << QStringLiteral("--frobnicate");
    QTest::newRow("no page") << QStringList{QStringLiteral("--skin"), demo} << QString() << 2
                             << QStringLiteral("PAGE");
    // The page comes first so that --screenshot is the last argument and has nothing after it.
    QTest::newRow("option without value") << QStringList{QStringLiteral("main"), QStringLiteral("--screenshot")}
                                          << QString() << 2 << QStringLiteral("--screenshot");
    // Two numbers out of range, a word, and nan, which many number parsers accept and for which
    // every ordering comparison is false. The accepted values 1.5 and 2 are covered by
    // scaledRendering().
    for (const char *bad : {"0.5", "5", "two", "nan"})
        QTest::addRow("--scale %s", bad) << QStringList{QStringLiteral("--scale"), QLatin1String(bad), QStringLiteral("main")}
                                         << QString() << 2 << QStringLiteral("--scale '%1'").arg(QLatin1String(bad));
    // A full value has three parts, as in 0:panel:inner; this one has two, and its first is not a
    // number.
    QTest::newRow("malformed --sub") << QStringList{QStringLiteral("--sub"), QStringLiteral("x:panel"),
                                                    QStringLiteral("main")}
                                     << QString() << 2 << QStringLiteral("x:panel");
}

void TstMrvView::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, libraryEnv);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Rows without a library path leave the environment as inherited, so they use whatever library
    // the host finds normally.
    if (!libraryEnv.isEmpty())
        env.insert(QStringLiteral("MRVPAGEKIT_LIBRARY"), libraryEnv);
    const Run r = runView(args, env);
    // The exit code is checked first and stderr is put into the failure text, which shows why the
    // host stopped.
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    QVERIFY2(r.err.contains(named), qPrintable(QStringLiteral("'%1' not named in: %2").arg(named, r.err)));
}

// The value is page id, child name and sub-page file. The first row is right, and each other row
// changes one part. With "host" as the only page, id 0 exists and id 1 does not.
void TstMrvView::subPages_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named");
    // No text is expected here, and an empty one is contained in any string, so this row checks
    // only the exit code.
    QTest::newRow("built") << QStringLiteral("0:panel:inner") << 0 << QString();
    QTest::newRow("unknown child") << QStringLiteral("0:nobody:inner") << 1 << QStringLiteral("'nobody'");
    QTest::newRow("unknown page id") << QStringLiteral("1:panel:inner") << 1 << QStringLiteral("id 1");
    QTest::newRow("missing sub-page file") << QStringLiteral("0:panel:nosuchsub") << 1
                                           << QStringLiteral("'nosuchsub'");
}

void TstMrvView::subPages()
{
    QFETCH(QString, sub);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    const Run r = runView({QStringLiteral("--skin"), m_fixture, QStringLiteral("--sub"), sub, QStringLiteral("host")});
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    QVERIFY2(r.err.contains(named), qPrintable(r.err));
}

// The placed files are not real libraries, so trying to load one fails with an error that names
// its path. That error is how a row shows which place was searched first.
void TstMrvView::librarySearch_data()
{
    QTest::addColumn<QStringList>("placed");  // files that are not a library, relative to the prefix
    QTest::addColumn<bool>("libraryEnv");     // MRVPAGEKIT_LIBRARY names the build's library
    QTest::addColumn<QString>("loaded");      // the placed file mrvview tries; empty: it loads the build's

    const QString base = QStringLiteral(MRVVIEW_LIBRARY_NAME);
    const QString beside = QStringLiteral("bin/") + base;
    const QString lib = QStringLiteral("lib/") + base;
    QTest::newRow("beside the executable") << QStringList{beside} << false << beside;
    QTest::newRow("../lib") << QStringList{lib} << false << lib;
    QTest::newRow("beside before ../lib") << QStringList{beside, lib} << false << beside;
    const QString installLibDir = QStringLiteral(MRVVIEW_INSTALL_LIBDIR);
    // An absolute install folder lies outside the test's prefix, so no file could be placed there
    // for the copy to find.
    if (!QDir::isAbsolutePath(installLibDir)) {
        // cleanPath() folds the "..": bin/../lib64/NAME becomes lib64/NAME. If the result is the
        // plain lib path, the rows above already cover it and these two are left out.
        const QString installed = QDir::cleanPath(QStringLiteral("bin/") + installLibDir + QLatin1Char('/') + base);
        if (installed != lib) {
            QTest::newRow("install library folder") << QStringList{installed} << false << installed;
            QTest::newRow("../lib before the install folder") << QStringList{lib, installed} << false << lib;
        }
    }
    // Bad files sit in both places, so the run can succeed only if the variable is followed before
    // either is tried.
    QTest::newRow("MRVPAGEKIT_LIBRARY first") << QStringList{beside, lib} << true << QString();
    QTest::newRow("the build's library when the prefix has none") << QStringList() << false << QString();
}

// A copy of mrvview in an installed layout (PREFIX/bin/mrvview) looks for the library
// relative to itself before the build's library, which still exists.
void TstMrvView::librarySearch()
{
    QFETCH(QStringList, placed);
    QFETCH(bool, libraryEnv);
    QFETCH(QString, loaded);

    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    // Each row gets its own prefix, so files placed for one can't be found by another.
    const QString prefix = m_tmp.filePath(QStringLiteral("prefix-") + tag);
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    const QString exe = prefix + QStringLiteral("/bin/mrvview");
    // QFile::copy() keeps the permissions, so the copy can be executed. It refuses to overwrite,
    // which the separate prefixes avoid.
    QVERIFY(QFile::copy(QStringLiteral(MRVVIEW_PATH), exe));
    for (const QString &file : placed) {
        QVERIFY(QDir().mkpath(QFileInfo(prefix + QLatin1Char('/') + file).absolutePath()));
        writeFile(prefix + QLatin1Char('/') + file, "not a shared library");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first so that a value from the caller's environment can't override the folders under
    // test.
    env.remove(QStringLiteral("MRVPAGEKIT_LIBRARY"));
    if (libraryEnv)
        env.insert(QStringLiteral("MRVPAGEKIT_LIBRARY"), QStringLiteral(MRV_LIB_PATH));
    const QString png = prefix + QStringLiteral("/shot.png");
    const Run r = runView({QStringLiteral("--skin"), m_fixture, QStringLiteral("--screenshot"), png, QStringLiteral("host")},
                          env, exe);
    // Success means the build's library was loaded, since nothing placed in the prefix can render
    // a page.
    if (loaded.isEmpty()) {
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(QImage(png).size(), QSize(300, 200));
        return;
    }
    // The executable knows its folder with links resolved.
    const QString expected = QFileInfo(prefix).canonicalFilePath() + QLatin1Char('/') + loaded;
    // The build's library would still work, so exit code 1 also shows that a file which is found
    // but can't be loaded ends the search instead of falling through to the next place.
    QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    QVERIFY2(r.err.contains(QStringLiteral("cannot load the MrvPageKit library '%1'").arg(expected)), qPrintable(r.err));
}

void TstMrvView::help()
{
    const Run r = runView({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains(QStringLiteral("Usage: mrvview")));
    QVERIFY(r.out.contains(QStringLiteral("--screenshot")));
    const Run version = runView({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // Compared whole, with the newline, so a new version number must be entered here too.
    QCOMPARE(version.out, QStringLiteral("mrvview 0.1.0\n"));
    // A relative skin path that is not there names the directory it was looked up in.
    QProcess p;
    // runView() has no way to set a working directory, so this case drives QProcess itself.
    p.setWorkingDirectory(m_tmp.path());
    p.start(QStringLiteral(MRVVIEW_PATH), {QStringLiteral("--skin"), QStringLiteral("skins/none"), QStringLiteral("main")});
    QVERIFY(p.waitForFinished(RunTimeoutMs));
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // The temporary path may go through a link, while the host reports its directory resolved, so
    // the expected text uses the canonical path.
    QVERIFY2(err.contains(QStringLiteral("no such file or directory: 'skins/none' (relative to '%1')")
                              .arg(QDir(m_tmp.path()).canonicalPath())),
             qPrintable(err));
}

// The only test here that runs in its own process: it calls the wiring function directly on a
// window made of plain widgets.
void TstMrvView::captionButtons()
{
    QWidget window;
    auto *panel = new QWidget(&window); // found at any depth, as in a page's caption strip
    auto *close = new QPushButton(panel);
    close->setObjectName(QStringLiteral("close"));
    auto *maximize = new QPushButton(panel);
    maximize->setObjectName(QStringLiteral("maximize"));
    auto *other = new QPushButton(panel);
    other->setObjectName(QStringLiteral("closeAll"));
    // The result counts the buttons that were connected. "closeAll" must not be among them, so a
    // name has to match as a whole, not by its beginning.
    QCOMPARE(MrvView::connectWindowButtons(&window), 2);
    window.show();
    // The window must be on screen before its visible and maximized states can be tested reliably.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    other->click();
    QVERIFY(window.isVisible());
    // The same button works both ways: the first click maximizes, the second restores.
    maximize->click();
    QVERIFY(window.isMaximized());
    maximize->click();
    QVERIFY(!window.isMaximized());
    // Comes last because it hides the window. The window lives on the stack and does not delete
    // itself on close, so it can still be asked whether it is visible.
    close->click();
    QVERIFY(!window.isVisible());
}

// Supplies main() with the application object that captionButtons() needs for its widgets. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TstMrvView)
#include "tst_mrvview.moc"
