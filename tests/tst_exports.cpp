// The five exported functions, driven as a host drives them: the built
// libMrvPageKit.so is loaded with dlopen and its functions are looked up by name.
// The test functions run in order and share the library's process-wide state.
//
// Design-preview detection runs copies of this executable: with the argument
// kPreviewProbeArg it starts the linked library and exits with the flag. With
// kNoApplicationArg it calls the library before creating its QApplication.
#include "MrvPageKit.h"
#include "base/designpreview.h"
#include "testutil.h"
#include "testutil_zip.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QtTest>
#include <dlfcn.h>
#include <thread>

namespace {
// Each argument selects a mode in main only when it is the sole argument, so a normal run with Qt
// Test options falls through to the tests.
constexpr char kPreviewProbeArg[] = "--print-design-preview";
constexpr char kNoApplicationArg[] = "--call-before-application";
// Kept apart from 0 to 3, which the other mode uses as exit codes, so that neither answer can be
// mistaken for an ordinary exit.
constexpr int kPreviewOn = 10;
constexpr int kPreviewOff = 11;

// Filled by name in initTestCase and null until then. The signatures are repeated by hand and the
// casts there check nothing, so a change to an exported function has to be made here too.
struct Api {
    void (*init)() = nullptr;
    bool (*loadSkinFile)(const char *) = nullptr;
    bool (*setSkinFilePath)(const char *) = nullptr;
    int (*createPage)(const char *) = nullptr;
    bool (*createSubPage)(int, const char *, const char *) = nullptr;
};

// A snapshot for later comparison. The pointers in it are only compared, never followed, so a
// window may be destroyed after it was taken.
QSet<QWidget *> topLevels()
{
    const QWidgetList list = QApplication::topLevelWidgets();
    return QSet<QWidget *>(list.begin(), list.end());
}

// The page window created since `before`, or null.
QWidget *newTopLevel(const QSet<QWidget *> &before)
{
    const QSet<QWidget *> now = topLevels();
    for (QWidget *w : now) {
        // inherits compares the class name held in the meta-object, so a window made by the loaded
        // library is recognised without its header.
        if (!before.contains(w) && w->inherits("MrvQtLib::MrvQWindow"))
            return w;
    }
    return nullptr;
}

// Counts descendants at any depth. A null widget gives -1, so a page that never opened fails a
// comparison even with 0 instead of crashing.
int childrenNamed(QWidget *w, const char *name)
{
    return w ? w->findChildren<QWidget *>(QString::fromUtf8(name)).size() : -1;
}
} // namespace

// Qt Test runs the slots in declaration order, and that order carries meaning:
// beforeInitNothingWorks needs a library not yet started, pageIds needs the skins set by skins,
// and the sub-page counts build on one another.
class TestExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void beforeInitNothingWorks();
    void initialise();
    void skins();
    void pageIds();
    void subPages();
    void subPageIntoClosedPage();
    void callsFromAnotherThreadAreRefused();
    void callsBeforeTheApplicationAreHarmless();
    void designToolNames_data();
    void designToolNames();
    void designPreviewFromExecutablePath_data();
    void designPreviewFromExecutablePath();

private:
    // Returned by value. The temporary lives until the end of the calling expression, which keeps
    // constData() valid during the library call. One caller appends a file name directly, so the
    // path has to end in a slash.
    QByteArray skinDir() const { return QFile::encodeName(m_skin.path()); }
    QByteArray zipPath() const { return QFile::encodeName(m_tmp.filePath(QStringLiteral("skin.zip"))); }

    Api m_api;
    QTemporaryDir m_tmp;
    MrvTest::SkinDir m_skin;
    // The window of page id 0, found in pageIds and used by the tests after it. It stays null if
    // that test failed, hence the checks before use.
    QWidget *m_page0 = nullptr;
};

void TestExports::initTestCase()
{
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a test. The
    // handle is never closed, because the function pointers taken from it are used until the last
    // test.
    void *lib = dlopen(MRV_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(lib, dlerror());
    m_api.init = reinterpret_cast<void (*)()>(dlsym(lib, "initMorvane"));
    m_api.loadSkinFile = reinterpret_cast<bool (*)(const char *)>(dlsym(lib, "mrvLoadSkinFile"));
    m_api.setSkinFilePath = reinterpret_cast<bool (*)(const char *)>(dlsym(lib, "mrvSetSkinFilePath"));
    m_api.createPage = reinterpret_cast<int (*)(const char *)>(dlsym(lib, "mrvCreatePageByFileName"));
    m_api.createSubPage =
        reinterpret_cast<bool (*)(int, const char *, const char *)>(dlsym(lib, "mrvCreateSubPageByFileName"));
    // dlsym gives null for a name the library does not export, and calling through it would crash,
    // so all five are checked first.
    QVERIFY(m_api.init && m_api.loadSkinFile && m_api.setSkinFilePath && m_api.createPage && m_api.createSubPage);

    QVERIFY(m_tmp.isValid() && m_skin.isValid());
    m_skin.setStyleJson(R"({"style": []})");
    // The width 321 shows in pageIds that this file was really read. The button called host is the
    // widget that sub-pages are later placed in.
    m_skin.addFile(QStringLiteral("host.json"), R"({"w": 321, "elements": [
        {"type": "qtbutton", "name": "host", "x": 0, "y": 0, "w": 100, "h": 30}]})");
    m_skin.addFile(QStringLiteral("sub.json"), R"({"elements": [{"type": "qtbutton", "name": "subbtn"}]})");
    // The unknown type comes last, after two valid buttons, so the page fails only when part of it
    // may already be built.
    m_skin.addFile(QStringLiteral("badlast.json"), R"({"elements": [
        {"type": "qtbutton", "name": "early"}, {"type": "qtbutton", "name": "early"}, {"type": "nosuch"}]})");
    MrvTest::ZipBuilder zip;
    zip.add("style.json", R"({"style": []})");
    // This page exists only in the archive, so opening it by name proves that the archive is
    // searched.
    zip.add("pages/zippage.json", R"({"elements": [{"type": "button", "name": "fromzip"}]})");
    QVERIFY(MrvTest::writeBytes(QFile::decodeName(zipPath()), zip.build()));
}

void TestExports::beforeInitNothingWorks()
{
    QVERIFY(!m_api.setSkinFilePath(skinDir().constData()));
    QVERIFY(!m_api.loadSkinFile(zipPath().constData()));
    // An absolute path, because the skin folder was refused just above and a bare name would have
    // nowhere to be looked up.
    const QByteArray absolutePage = skinDir() + "host.json";
    QCOMPARE(m_api.createPage(absolutePage.constData()), -1); // no types registered yet
    // A null name gives 0, not -1, although no page is made. 0 is also the first real id, so the
    // result alone does not prove that a page exists.
    QCOMPARE(m_api.createPage(nullptr), 0);
    QVERIFY(!m_api.createSubPage(0, "host", "sub"));
    QVERIFY(!QApplication::style()->inherits("MrvQtLib::CScrollBarStyle"));
}

void TestExports::initialise()
{
    m_api.init();
    QStyle *style = QApplication::style();
    QVERIFY(style->inherits("MrvQtLib::CScrollBarStyle"));
    m_api.init();
    // The pointer is compared, since a second start-up that installed a new style of the same
    // class would pass the inherits check.
    QCOMPARE(QApplication::style(), style);

    // The skin calls made before start-up left nothing behind.
    QCOMPARE(m_api.createPage("host"), -1);
    QCOMPARE(m_api.createPage("pages/zippage"), -1);
}

void TestExports::skins()
{
    QVERIFY(!m_api.loadSkinFile(nullptr));
    QVERIFY(!m_api.loadSkinFile("/nonexistent/skin.zip"));
    QVERIFY(!m_api.setSkinFilePath(nullptr));
    QVERIFY(!m_api.setSkinFilePath(""));
    // The folder and the archive stay in effect together: pageIds opens host from the first and
    // pages/zippage from the second.
    QVERIFY(m_api.setSkinFilePath(skinDir().constData()));
    QVERIFY(m_api.loadSkinFile(zipPath().constData()));
}

void TestExports::pageIds()
{
    QSet<QWidget *> before = topLevels();
    QCOMPARE(m_api.createPage("host"), 0);
    m_page0 = newTopLevel(before);
    QVERIFY(m_page0);
    QVERIFY(m_page0->isVisible());
    QCOMPARE(m_page0->width(), 321);
    QCOMPARE(childrenNamed(m_page0, "host"), 1);

    QCOMPARE(m_api.createPage("missing"), -1);
    // Taken again before the call under test, so that windows opened earlier do not count as new.
    before = topLevels();
    QCOMPARE(m_api.createPage("badlast"), -1);
    QVERIFY(!newTopLevel(before)); // the half-built window is gone
    QCOMPARE(m_api.createPage(nullptr), 0);

    // Failed attempts used up no id.
    before = topLevels();
    QCOMPARE(m_api.createPage("host.json"), 1);
    QVERIFY(newTopLevel(before));
    before = topLevels();
    QCOMPARE(m_api.createPage("pages/zippage"), 2); // from the archive
    QCOMPARE(childrenNamed(newTopLevel(before), "fromzip"), 1);
}

void TestExports::subPages()
{
    QVERIFY(m_page0);
    QVERIFY(!m_api.createSubPage(99, "host", "sub"));
    QVERIFY(!m_api.createSubPage(-1, "host", "sub"));
    QVERIFY(!m_api.createSubPage(0, "nosuch", "sub"));
    QVERIFY(!m_api.createSubPage(0, nullptr, "sub"));
    QVERIFY(!m_api.createSubPage(0, "host", nullptr));

    QWidget *host = m_page0->findChild<QWidget *>(QStringLiteral("host"));
    QVERIFY(host);
    // Hidden first, so that its being visible afterwards proves the call showed it.
    host->hide();
    // True although the file is missing: the page and the host widget were found and the host is
    // shown, but it gains no child.
    QVERIFY(m_api.createSubPage(0, "host", "missingfile"));
    QVERIFY(host->isVisible());
    QCOMPARE(childrenNamed(host, "subbtn"), 0);

    QVERIFY(m_api.createSubPage(0, "host", "sub"));
    QVERIFY(m_api.createSubPage(0, "host", "sub"));
    QCOMPARE(childrenNamed(host, "subbtn"), 2); // added beside, nothing removed
    QCOMPARE(m_page0->width(), 321);
}

void TestExports::subPageIntoClosedPage()
{
    QVERIFY(m_page0);
    QVERIFY(m_page0->close());
    QVERIFY(!m_page0->isVisible());
    // Closing hides the window without deleting it, and id 0 still refers to it. The two buttons
    // from subPages plus this one make 3.
    QVERIFY(m_api.createSubPage(0, "host", "sub"));
    QCOMPARE(childrenNamed(m_page0, "subbtn"), 3);
}

void TestExports::callsFromAnotherThreadAreRefused()
{
    const QSet<QWidget *> before = topLevels();
    // Each variable starts at the opposite of the refusal expected, so a call that left it unset
    // would fail the test.
    int page = 0;
    bool sub = true;
    bool skin = true;
    std::thread worker([&] {
        page = m_api.createPage("host");
        sub = m_api.createSubPage(0, "host", "sub");
        skin = m_api.setSkinFilePath(skinDir().constData());
    });
    worker.join();
    QCOMPARE(page, -1);
    QVERIFY(!sub);
    QVERIFY(!skin);
    QVERIFY(!newTopLevel(before));
    QCOMPARE(childrenNamed(m_page0, "subbtn"), 3);
}

void TestExports::callsBeforeTheApplicationAreHarmless()
{
    // A separate process is needed because this one already has its QApplication and a started
    // library. The exit code tells which stage in main failed.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kNoApplicationArg)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestExports::designToolNames_data()
{
    // The name may stand anywhere in the path, with text after it as in PanelForge2, or in the
    // file name itself, but its case must match.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("tool");
    QTest::newRow("emulator") << "C:/Tools/MorvaneQtEmulator/run.exe" << true;
    QTest::newRow("forge") << "/opt/PanelForge2/bin/host" << true;
    QTest::newRow("in the file name") << "/x/MorvaneQtEmulator.exe" << true;
    QTest::newRow("lower case") << "/opt/morvaneqtemulator/host" << false;
    QTest::newRow("forge lower case") << "/opt/panelforge/host" << false;
    QTest::newRow("other") << "/usr/bin/python3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestExports::designToolNames()
{
    QFETCH(QString, path);
    QFETCH(bool, tool);
    QCOMPARE(MrvQtLib::pathNamesDesignTool(path), tool);
}

void TestExports::designPreviewFromExecutablePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("emulator") << "MorvaneQtEmulator" << kPreviewOn;
    QTest::newRow("forge") << "tools-PanelForge" << kPreviewOn;
    QTest::newRow("lower case") << "morvaneqtemulator" << kPreviewOff;
    QTest::newRow("plain") << "host" << kPreviewOff;
}

void TestExports::designPreviewFromExecutablePath()
{
    QFETCH(QString, folder);
    QFETCH(int, exitCode);
    const QString dir = m_tmp.filePath(QStringLiteral("bin/") + folder);
    QVERIFY(QDir().mkpath(dir));
    const QString exe = dir + QStringLiteral("/probe");
    QFile::remove(exe);
    // Detection goes by the path of the running executable, so it is copied into the named folder.
    // A symbolic link would not do: on Linux Qt resolves it to the original file.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), exe));
    QProcess process;
    process.start(exe, {QString::fromLatin1(kPreviewProbeArg)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
}

// QTEST_MAIN, plus the design-preview probe mode.
int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], kPreviewProbeArg) == 0) {
        QApplication app(argc, argv);
        initMorvane(); // the linked library, not the loaded one
        return MrvQtLib::isDesignPreview() ? kPreviewOn : kPreviewOff;
    }
    // Exit codes: 1 if a skin call was accepted, 2 if a page call was, 3 if the style is missing
    // after the second start-up, 0 if all went as expected.
    if (argc == 2 && qstrcmp(argv[1], kNoApplicationArg) == 0) {
        // Everything refused, nothing aborts; start-up stays to be done.
        initMorvane();
        if (mrvLoadSkinFile("x.zip") || mrvSetSkinFilePath("/tmp"))
            return 1;
        if (mrvCreatePageByFileName("page") != -1 || mrvCreateSubPageByFileName(0, "a", "b"))
            return 2;
        QApplication app(argc, argv);
        initMorvane();
        return QApplication::style()->inherits("MrvQtLib::CScrollBarStyle") ? 0 : 3;
    }
    QApplication app(argc, argv);
    // Fixes the logical resolution at 96 dpi, so font sizes do not vary with the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestExports test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exports.moc"
