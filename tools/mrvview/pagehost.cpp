/*
 * Loads the page library at run time, builds pages and sub-pages through its exported functions,
 * and renders page windows to PNG files. PageKitLibrary::load() must succeed first, because it
 * fills the function pointers that PageHost calls. loadSkin() also records the kind of skin, which
 * buildPage() uses to word its errors, and buildSubPage() needs the id of a page already built.
 * PageHost keeps the windows by page id in guarded pointers, so a destroyed window reads as null.
 * The screenshot classes run from the event loop: a first paint or a timeout leads to one grab and
 * one save per window.
 */
#include "pagehost.h"

#include "options.h"
#include "windowbuttons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <link.h>

namespace MrvView {

namespace {

constexpr char LibraryEnv[] = "MRVPAGEKIT_LIBRARY";
// libMrvPageKit.so for Qt 5, libMrvPageKit-qt6.so for Qt 6: the build's own names.
constexpr char LibraryBaseName[] = MRVVIEW_LIBRARY_NAME;
constexpr char LibrarySoname[] = MRVVIEW_LIBRARY_SONAME;
constexpr char PageSuffix[] = ".json";
// How long a window may take to be painted before it is grabbed anyway.
constexpr int ScreenshotGraceMs = 5000;

QString quoted(const QString &s)
{
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The page file name as the library forms it.
QString pageFileName(const QString &page)
{
    // The suffix counts wherever it stands in the name: "main" becomes "main.json", while
    // "main.json" and "main.json.bak" stay as they are.
    return page.contains(QLatin1String(PageSuffix)) ? page : page + QLatin1String(PageSuffix);
}

// buildPage() takes this snapshot before the library call and compares it with the list
// afterwards. The pointers serve only as identities, so they are not dereferenced through the set.
QSet<QWidget *> topLevelSet()
{
    const QWidgetList list = QApplication::topLevelWidgets();
    return QSet<QWidget *>(list.begin(), list.end());
}

// Counts direct children only, and leaves out layouts and other objects that are not widgets.
// buildSubPage() compares the count before and after the library call.
int widgetChildCount(const QWidget *w)
{
    int n = 0;
    for (const QObject *child : w->children())
        n += child->isWidgetType() ? 1 : 0;
    return n;
}

// The Qt majors whose QtCore is loaded in this process.
QSet<int> loadedQtMajors()
{
    QSet<int> majors;
    // The callback is a C function pointer, so the lambda cannot capture anything; the set travels
    // through the `data` argument instead.
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const QString path = QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : "");
            const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            if (name.startsWith(QLatin1String("libQt")) && name.contains(QLatin1String("Core.so"))) {
                bool ok = false;
                // The digits between "libQt" (5 characters) and "Core.so" are the major: in
                // "libQt5Core.so.5" the second part starts at 6, so mid(5, 1) gives "5". Text that
                // is not a number leaves `ok` false and is skipped.
                const int major = name.mid(5, name.indexOf(QLatin1String("Core.so")) - 5).toInt(&ok);
                if (ok)
                    static_cast<QSet<int> *>(data)->insert(major);
            }
            // A result other than 0 would end the walk at this object, and a second Qt loaded
            // later in the list would be missed.
            return 0;
        },
        &majors);
    return majors;
}

} // namespace

bool PageKitLibrary::open(const QString &path, QString &error)
{
    // Only a name with a slash is checked on disk. A bare soname goes to the dynamic loader, which
    // has its own search path, so a missing file here would prove nothing.
    if (path.contains(QLatin1Char('/')) && !QFileInfo::exists(path)) {
        error = QStringLiteral("cannot load the MrvPageKit library %1: no such file").arg(quoted(path));
        return false;
    }
    m_library.setFileName(path);
    if (!m_library.load()) {
        error = QStringLiteral("cannot load the MrvPageKit library %1: %2").arg(quoted(path), m_library.errorString());
        return false;
    }
    // A library of the other Qt major would find no QApplication and refuse every call.
    QSet<int> other = loadedQtMajors();
    // Has to run after the load, since loading the library is what pulls in its QtCore. With this
    // program on Qt 5, a set of {5, 6} leaves {6}, which is reported as the library's major.
    other.remove(QT_VERSION_MAJOR);
    if (!other.isEmpty()) {
        error = QStringLiteral("the MrvPageKit library %1 is built against Qt %2, but this mrvview is built "
                               "against Qt %3: load the Qt %3 library (%4) or use the Qt %2 mrvview")
                    .arg(quoted(path))
                    .arg(*other.cbegin())
                    .arg(QT_VERSION_MAJOR)
                    .arg(QLatin1String(LibraryBaseName));
        return false;
    }
    return true;
}

QString PageKitLibrary::findLibraryFile(const QString &exeDir)
{
    // The copy that lies with the executable first, so that an installed mrvview loads
    // its own library even while the build tree it came from still exists; the build's
    // library (the compiled-in path) after that.
    const QString base = QLatin1String(LibraryBaseName);
    const QString installLibDir = QString::fromUtf8(MRVVIEW_INSTALL_LIBDIR);
    QStringList candidates{
        exeDir + QLatin1Char('/') + base,
        exeDir + QStringLiteral("/../lib/") + base,
    };
    // The platform's library folder (lib/x86_64-linux-gnu, lib64) where the install uses one.
    const QString installed = QDir::isAbsolutePath(installLibDir)
        ? installLibDir + QLatin1Char('/') + base
        : exeDir + QLatin1Char('/') + installLibDir + QLatin1Char('/') + base;
    // Both paths are cleaned before they are compared, as they may differ only in spelling. With a
    // library folder of "../lib" the path equals the second candidate and is dropped; with
    // "../lib64" it is added.
    if (QDir::cleanPath(installed) != QDir::cleanPath(candidates.at(1)))
        candidates << installed;
    candidates << QString::fromUtf8(MRVVIEW_LIBRARY_PATH);
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    // Empty tells load() to fall back on the soname.
    return QString();
}

// Fills the function pointers but does not call `init`; that is left to the caller. After a
// failure some pointers may still be null, so none of them should be used.
bool PageKitLibrary::load(QString &error)
{
    // A path set here is final: when it cannot be opened, load() fails rather than trying the
    // other places. An empty value counts as unset.
    const QString fromEnv = qEnvironmentVariable(LibraryEnv);
    if (!fromEnv.isEmpty()) {
        if (!open(fromEnv, error))
            return false;
    } else {
        const QString found = findLibraryFile(QCoreApplication::applicationDirPath());
        // A file that was found but does not open ends the search too. The soname is tried only
        // when no file was found, and only that failure gets the hint about the variable.
        if (!found.isEmpty() && !open(found, error))
            return false;
        if (found.isEmpty() && !open(QLatin1String(LibrarySoname), error)) {
            error += QStringLiteral(" (set %1 to the library's path)").arg(QLatin1String(LibraryEnv));
            return false;
        }
    }

    // Pairs each exported name with the member that receives its address. The member types come
    // from the declarations in MrvPageKit.h, but resolve() checks the name alone, so a changed
    // signature would go unnoticed here.
    struct Symbol {
        const char *name;
        QFunctionPointer *slot;
    };
    const Symbol symbols[] = {
        {"initMorvane", reinterpret_cast<QFunctionPointer *>(&init)},
        {"mrvLoadSkinFile", reinterpret_cast<QFunctionPointer *>(&loadSkinFile)},
        {"mrvSetSkinFilePath", reinterpret_cast<QFunctionPointer *>(&setSkinFilePath)},
        {"mrvCreatePageByFileName", reinterpret_cast<QFunctionPointer *>(&createPage)},
        {"mrvCreateSubPageByFileName", reinterpret_cast<QFunctionPointer *>(&createSubPage)},
    };
    for (const Symbol &symbol : symbols) {
        *symbol.slot = m_library.resolve(symbol.name);
        if (!*symbol.slot) {
            error = QStringLiteral("the library %1 does not export %2")
                        .arg(quoted(m_library.fileName()), QLatin1String(symbol.name));
            return false;
        }
    }
    return true;
}

bool PageHost::loadSkin(const QString &skin, QString &error)
{
    const QFileInfo info(skin);
    if (!info.exists()) {
        // A relative path is read from the current directory, which may not be the one
        // the user thinks of.
        error = QStringLiteral("--skin: no such file or directory: %1").arg(quoted(skin));
        if (info.isRelative())
            error += QStringLiteral(" (relative to %1)").arg(quoted(QDir::currentPath()));
        return false;
    }
    // Made absolute so that the path and the messages do not depend on the current directory.
    // encodeName() gives the bytes in the file system's encoding, and `bytes` keeps them alive
    // through the calls below.
    const QString path = info.absoluteFilePath();
    const QByteArray bytes = QFile::encodeName(path);
    // Any existing path that is not a directory is handled as an archive, whatever its suffix.
    const bool archive = skin.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) || !info.isDir();
    m_skinIsArchive = archive;
    if (archive) {
        if (!m_lib.loadSkinFile(bytes.constData())) {
            error = QStringLiteral("cannot load the skin archive %1: not a readable ZIP archive with a valid "
                                   "style.json (holding a \"style\" array) at its top")
                        .arg(quoted(path));
            return false;
        }
        return true;
    }
    if (!m_lib.setSkinFilePath(bytes.constData())) {
        error = QStringLiteral("cannot load the skin directory %1: its style file %2 is missing, empty, "
                               "not valid JSON or has no \"style\" array")
                    .arg(quoted(path), quoted(QDir(path).filePath(QStringLiteral("style.json"))));
        return false;
    }
    // Set only after success, so buildPage() does not name a directory that failed to load.
    m_skinDirectory = path;
    return true;
}

bool PageHost::buildPage(const QString &page, QString &error, QWidget **windowOut, int *idOut)
{
    // Must be taken before the call: the library returns only an id, and the new window is found
    // as the difference between the two lists.
    const QSet<QWidget *> before = topLevelSet();
    const int id = m_lib.createPage(page.toUtf8().constData());
    // A negative id is the failure sign. No reason comes with it, so the code below works out the
    // likely one from the kind of skin and the files on disk.
    if (id < 0) {
        const QString file = pageFileName(page);
        QString reason;
        if (m_skinIsArchive) {
            reason = QStringLiteral("%1 is not in the skin or on disk, is not valid JSON, or its last top-level "
                                    "element is not a control the library knows")
                         .arg(quoted(file));
        } else if (!QFileInfo::exists(m_skinDirectory + QLatin1Char('/') + file) && !QFileInfo::exists(file)) {
            // Without an archive every place the library looks is on disk, so say which.
            reason = m_skinDirectory.isEmpty()
                         ? QStringLiteral("there is no file %1").arg(quoted(file))
                         : QStringLiteral("there is no %1 in the skin directory %2 or the current directory")
                               .arg(quoted(file), quoted(m_skinDirectory));
        } else {
            reason = QStringLiteral("%1 is not valid JSON, or its last top-level element is not a control "
                                    "the library knows")
                         .arg(quoted(file));
        }
        error = QStringLiteral("page %1 could not be built: %2").arg(quoted(page), reason);
        return false;
    }
    // The page window is the top-level widget that the call made; prefer a shown one.
    QWidget *window = nullptr;
    // The first new window is taken, and a later one replaces it only if that one is visible and
    // the current choice is not.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (before.contains(w) || !w->isWindow())
            continue;
        if (!window || (w->isVisible() && !window->isVisible()))
            window = w;
    }
    // The entry is made even when no window was found. The page id then stays valid for
    // buildSubPage(), with a null window.
    m_windows.insert(id, window);
    if (windowOut)
        *windowOut = window;
    if (idOut)
        *idOut = id;
    return true;
}

bool PageHost::buildSubPage(const SubPageRequest &request, QString &error)
{
    // Keeps two cases apart: an id that was never built is an error, while a known id with a null
    // window goes on to the library without the checks that need a widget.
    const auto it = m_windows.constFind(request.pageId);
    if (it == m_windows.constEnd()) {
        error = QStringLiteral("--sub %1: there is no page with id %2 (the first PAGE has id 0)")
                    .arg(quoted(request.spelling))
                    .arg(request.pageId);
        return false;
    }
    // The library searches the page the same way; looking first gives a precise message
    // and lets us see whether the page file added anything.
    QWidget *target = it.value() ? it.value()->findChild<QWidget *>(request.child) : nullptr;
    if (it.value() && !target) {
        error = QStringLiteral("--sub %1: page %2 has no widget named %3")
                    .arg(quoted(request.spelling))
                    .arg(request.pageId)
                    .arg(quoted(request.child));
        return false;
    }
    // Without a target the count is 0 and the comparison after the call is skipped, so only the
    // library's own result decides.
    const int childrenBefore = target ? widgetChildCount(target) : 0;
    if (!m_lib.createSubPage(request.pageId, request.child.toUtf8().constData(), request.page.toUtf8().constData())) {
        error = QStringLiteral("--sub %1: the library found no widget named %2 in page %3")
                    .arg(quoted(request.spelling), quoted(request.child))
                    .arg(request.pageId);
        return false;
    }
    // The library reports success even when the page file could not be built.
    if (target && widgetChildCount(target) == childrenBefore) {
        error = QStringLiteral("--sub %1: page %2 could not be built into %3: %4 is not in the skin or on disk, "
                               "is not valid JSON, or holds no control the library knows")
                    .arg(quoted(request.spelling), quoted(request.page), quoted(request.child),
                         quoted(pageFileName(request.page)));
        return false;
    }
    return true;
}

void PageHost::connectCaptionButtons()
{
    for (const QPointer<QWidget> &window : qAsConst(m_windows))
        connectWindowButtons(window);
}

QWidget *PageHost::firstWindow() const
{
    // The map is sorted by id, so this is the window with the lowest page id. It is also null when
    // that window has since been destroyed.
    return m_windows.isEmpty() ? nullptr : m_windows.first().data();
}

ScreenshotTaker::ScreenshotTaker(QWidget *window, const QString &fileName, bool exitWhenDone)
    : m_window(window), m_fileName(fileName), m_exitWhenDone(exitWhenDone)
{
    // The window must not be null here; later on it may be destroyed, which take() handles.
    m_window->installEventFilter(this);
    QTimer::singleShot(ScreenshotGraceMs, this, &ScreenshotTaker::take);
}

bool ScreenshotTaker::eventFilter(QObject *watched, QEvent *event)
{
    // Grab once the event loop is back from the first paint, so that the children of the
    // window have been painted in the same pass.
    if (watched == m_window && event->type() == QEvent::Paint && !m_scheduled) {
        // Further paints may arrive before the timer fires; the flag keeps them from queuing more
        // grabs.
        m_scheduled = true;
        QTimer::singleShot(0, this, &ScreenshotTaker::take);
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// The grabbed window, or a null image with `error` set.
QImage grabWindow(QWidget *window, QString &error)
{
    if (!window) {
        error = QStringLiteral("the page window went away before it could be rendered");
        return QImage();
    }
    const QImage image = window->grab().toImage();
    if (image.isNull())
        error = QStringLiteral("the page window has no area to render (%1x%2)").arg(window->width()).arg(window->height());
    return image;
}

bool savePng(const QImage &image, const QString &fileName, bool atomically, QString &error)
{
    // The format is named in the save call, because the ".part" suffix would not tell QImage which
    // one to write.
    const QString target = atomically ? fileName + QStringLiteral(".part") : fileName;
    bool ok = image.save(target, "PNG");
    if (ok && atomically) {
        // QFile::rename() does not overwrite an existing file, so the old one has to go first. A
        // reader may briefly find no file, but not a half-written one.
        QFile::remove(fileName);
        ok = QFile::rename(target, fileName);
    }
    if (!ok)
        error = QStringLiteral("cannot write the screenshot %1").arg(quoted(fileName));
    return ok;
}

} // namespace

void ScreenshotTaker::take()
{
    // Both the paint and the grace timer lead here; whichever comes second finds the work done.
    if (m_done)
        return;
    m_done = true;
    // grab() makes the window paint again, so the filter is removed before it.
    if (m_window)
        m_window->removeEventFilter(this);
    QString error;
    const QImage image = grabWindow(m_window, error);
    const bool ok = !image.isNull() && savePng(image, m_fileName, !m_exitWhenDone, error);
    if (!ok)
        reportError(error);
    if (m_exitWhenDone)
        QCoreApplication::exit(ok ? ExitOk : ExitFailure);
}

ShotSeries::ShotSeries(const QVector<Shot> &shots, bool failedBefore)
    : m_shots(shots), m_failed(failedBefore), m_left(shots.size())
{
    // A shot without a window gets no filter and waits for the grace timer, where take() reports
    // it and marks the series as failed.
    for (const Shot &shot : qAsConst(m_shots)) {
        if (shot.window)
            shot.window->installEventFilter(this);
    }
    QTimer::singleShot(ScreenshotGraceMs, this, &ShotSeries::takeRemaining);
    // With no shots, take() would never run and end the loop. The exit is queued because
    // QCoreApplication::exit() has no effect before the loop runs.
    if (m_shots.isEmpty())
        QTimer::singleShot(0, this, [this] { QCoreApplication::exit(m_failed ? ExitFailure : ExitOk); });
}

bool ShotSeries::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        for (int i = 0; i < m_shots.size(); ++i) {
            Shot &shot = m_shots[i];
            if (shot.window == watched && !shot.scheduled) {
                shot.scheduled = true;
                // The index stays valid until the timer fires, since the list keeps its size after
                // construction.
                QTimer::singleShot(0, this, [this, i] { take(i); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShotSeries::take(int index)
{
    Shot &shot = m_shots[index];
    if (shot.done)
        return;
    // Set before the grab, so each shot lowers `m_left` exactly once and the count reaches 0 after
    // the last one.
    shot.done = true;
    if (shot.window)
        shot.window->removeEventFilter(this);
    QString error;
    const QImage image = grabWindow(shot.window, error);
    // A page name may hold folders, as in "sub/a", which puts the PNG in a folder that may not
    // exist yet.
    const QString dir = QFileInfo(shot.fileName).absolutePath();
    if (!image.isNull() && !QDir().mkpath(dir))
        error = QStringLiteral("cannot make the folder %1").arg(quoted(dir));
    // The error text is tested as well, because a failed mkpath() leaves a good image. A failed
    // shot is reported and the series goes on; the failure shows in the exit code.
    if (image.isNull() || !error.isEmpty() || !savePng(image, shot.fileName, false, error)) {
        reportError(error);
        m_failed = true;
    }
    // Each window is rendered once; the next ones have the screen to themselves.
    if (shot.window)
        shot.window->hide();
    if (--m_left == 0)
        QCoreApplication::exit(m_failed ? ExitFailure : ExitOk);
}

void ShotSeries::takeRemaining()
{
    // Shots already taken return at once, so this covers just the windows that were not painted in
    // time or do not exist.
    for (int i = 0; i < m_shots.size(); ++i)
        take(i);
}

QString shotFileName(const QString &dir, const QString &page)
{
    QString name = pageFileName(page);
    // sizeof counts the closing null, so 6 - 1 = 5 characters are cut: "main" becomes "main.json",
    // then "main", then "main.png" in `dir`. A name like "main.json.bak" is not cut and gives
    // "main.json.bak.png".
    if (name.endsWith(QLatin1String(PageSuffix)))
        name.chop(int(sizeof(PageSuffix)) - 1);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

} // namespace MrvView
