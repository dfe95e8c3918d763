// mrvview: the preview host of MrvPageKit. It does what an application does with the
// library (create the QApplication, load the library by its exported names, start it,
// load a skin, build pages and sub-pages) and then shows the pages, renders them to PNG
// files, or rebuilds them whenever the skin changes.
#include "options.h"
#include "pagehost.h"
#include "reloadcheck.h"
#include "restart.h"
#include "skinfiles.h"
#include "stateshots.h"
#include "watch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace MrvView;

namespace {

constexpr char OffscreenPlatform[] = "offscreen";
// The executable paths that the library takes for one of the maker's design tools.
constexpr const char *DesignToolMarks[] = {DesignToolFolder, "PanelForge"};

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Platforms on which nothing the user could see is shown.
bool isHeadlessPlatform()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String(OffscreenPlatform) || name == QLatin1String("minimal");
}

bool runsAsDesignTool()
{
    const QString exe = runningExecutable();
    for (const char *mark : DesignToolMarks) {
        if (exe.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

// The raw value of "--name VALUE" or "--name=VALUE", before any "--".
bool rawOption(const QStringList &args, const QString &name, QString *value = nullptr)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--"))
            return false;
        if (a == name) {
            if (value)
                *value = args.value(i + 1);
            return true;
        }
        if (a.startsWith(name + QLatin1Char('='))) {
            if (value)
                *value = a.mid(name.size() + 1);
            return true;
        }
    }
    return false;
}

// Removes the temporary copy of a design-preview start, however main returns.
struct CopyRemover {
    QString dir;
    ~CopyRemover() { removeNow(); }
    void removeNow()
    {
        removeDesignToolCopy(dir);
        dir.clear();
    }
};

int renderShots(PageHost &host, const Options &options)
{
    QStringList pages = options.pages;
    QString error;
    if (pages.isEmpty() && !listPageFiles(options.skin, pages, error)) {
        reportError(error);
        return ExitFailure;
    }
    if (options.states)
        return renderStateShots(host, options, pages);
    bool failed = false;
    QVector<ShotSeries::Shot> shots;
    for (const QString &page : qAsConst(pages)) {
        QWidget *window = nullptr;
        if (!host.buildPage(page, error, &window) || !window) {
            reportError(error);
            failed = true;
            continue;
        }
        ShotSeries::Shot shot;
        shot.window = window;
        shot.fileName = shotFileName(options.shotsDir, page);
        shots.append(shot);
    }
    for (const SubPageRequest &request : options.subPages) {
        if (!host.buildSubPage(request, error)) {
            reportError(error);
            failed = true;
        }
    }
    ShotSeries series(shots, failed);
    const int status = QCoreApplication::exec();
    if (status == ExitOk)
        std::printf("%d page%s: %d PNG file%s in %s\n", int(shots.size()), shots.size() == 1 ? "" : "s",
                    int(shots.size()), shots.size() == 1 ? "" : "s",
                    QDir::toNativeSeparators(options.shotsDir).toLocal8Bit().constData());
    std::fflush(stdout);
    return status;
}

// --watch: whether the changed skin still loads, by the skin checker. When it does not,
// its first error is reported and shown over the pages that stay; the test shot (if
// any) is written again with it.
bool reloadWouldLoad(const Options &options, const QVector<QPointer<QWidget>> &windows, ReloadBanners &banners)
{
    static const QString checker = findSkinChecker();
    QStringList pages = options.pages;
    for (const SubPageRequest &request : options.subPages)
        pages << request.page;
    const SkinCheck check = checkSkin(checker, options.skin, pages);
    if (!check.ran || !check.fails)
        return true; // without a checker, a reload shows what happens
    reportError(QStringLiteral("the changed skin does not load; the last good pages stay: %1").arg(check.firstError));
    banners.show(windows, check.firstError);
    if (!options.watchShot.isEmpty() && !windows.isEmpty() && windows.first()) {
        QWidget *first = windows.first();
        const QString part = options.watchShot + QStringLiteral(".part");
        if (first->grab().toImage().save(part, "PNG")) {
            QFile::remove(options.watchShot);
            QFile::rename(part, options.watchShot);
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (asksForHelp(argc, argv)) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return ExitOk;
    }
    if (asksForVersion(argc, argv)) {
        std::fputs("mrvview " MRV_VERSION "\n", stdout);
        return ExitOk;
    }
    // As given, before QApplication takes its own options out of argv: a restart passes
    // them on.
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);

    // The library turns design-preview mode on from the executable's path alone.
    CopyRemover copy;
    rawOption(rawArgs, QLatin1String(CleanupOption), &copy.dir);
    if (rawOption(rawArgs, QStringLiteral("--design-preview")) && copy.dir.isEmpty() && !runsAsDesignTool()) {
        QString error;
        restartUnderDesignToolName(rawArgs, error); // returns only on failure
        reportError(error);
        return ExitFailure;
    }

    // Without a display a Qt application cannot start on xcb or wayland; render offscreen.
    // Shots are rendered offscreen in any case, so that no window flashes up.
    const bool shots = rawOption(rawArgs, QStringLiteral("--shots"));
    if ((!hasDisplay() || shots) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform);

    // The scale must be known before the application reads its screens. A bad value is
    // left to the option parser, which reports it.
    QString scaleText;
    qreal scale = 1.0;
    QString scaleError;
    if (rawOption(rawArgs, QStringLiteral("--scale"), &scaleText) && parseScale(scaleText, scale, scaleError))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));

    QApplication app(argc, argv);

    Options options;
    QString error;
    // QApplication has taken its own options (-platform, -style ...) out of arguments().
    if (!parseOptions(app.arguments().mid(1), options, error)) {
        reportError(error + QStringLiteral(" (see mrvview --help)"));
        return ExitUsage;
    }

    PageKitLibrary library;
    if (!library.load(error)) {
        reportError(error);
        return ExitFailure;
    }
    library.init();
    copy.removeNow(); // the library has read the executable's path

    PageHost host(library);
    // --watch goes on through failures: the next change may mend them.
    std::unique_ptr<SkinWatcher> watcher;
    QVector<QPointer<QWidget>> pageWindows;
    ReloadBanners banners;
    if (options.watch) {
        watcher.reset(new SkinWatcher(options.skin));
        QObject::connect(watcher.get(), &SkinWatcher::skinChanged, [&] {
            if (!reloadWouldLoad(options, pageWindows, banners)) {
                watcher->rearm(); // the next save may mend it
                return;
            }
            QVector<QPoint> positions;
            for (int i = 0; i < options.pages.size(); ++i) {
                const QWidget *w = i < pageWindows.size() ? pageWindows.at(i).data() : nullptr;
                positions.append(w ? w->pos() : options.positions.value(i, noPosition()));
            }
            QStringList args = withoutOptions(rawArgs, {QLatin1String(PositionsOption), QLatin1String(CleanupOption)});
            args << QLatin1String(PositionsOption) << formatPositions(positions);
            QString restartError;
            restartAs(originalExecutable(), args, restartError); // returns only on failure
            reportError(restartError);
            QCoreApplication::exit(ExitFailure);
        });
    }
    const auto failed = [&](const QString &message) {
        reportError(message);
        return !options.watch;
    };

    if (!options.skin.isEmpty() && !host.loadSkin(options.skin, error) && failed(error))
        return ExitFailure;
    if (!options.shotsDir.isEmpty())
        return renderShots(host, options);

    for (int i = 0; i < options.pages.size(); ++i) {
        QWidget *window = nullptr;
        if (!host.buildPage(options.pages.at(i), error, &window) && failed(error))
            return ExitFailure;
        pageWindows.append(window);
        const QPoint at = options.positions.value(i, noPosition());
        if (window && at != noPosition())
            window->move(at);
    }
    for (const SubPageRequest &request : qAsConst(options.subPages)) {
        if (!host.buildSubPage(request, error) && failed(error))
            return ExitFailure;
    }

    host.connectCaptionButtons();

    if (!options.screenshot.isEmpty()) {
        QWidget *window = host.firstWindow();
        if (!window) {
            reportError(QStringLiteral("page %1 was built but its window was not found")
                            .arg(QLatin1Char('\'') + options.pages.first() + QLatin1Char('\'')));
            return ExitFailure;
        }
        ScreenshotTaker taker(window, options.screenshot);
        return app.exec();
    }
    if (options.watch) {
        std::unique_ptr<ScreenshotTaker> shot;
        if (!options.watchShot.isEmpty() && host.firstWindow())
            shot.reset(new ScreenshotTaker(host.firstWindow(), options.watchShot, false));
        return app.exec();
    }
    if (isHeadlessPlatform()) {
        reportError(QStringLiteral("no display: the pages were built but cannot be shown "
                                   "(use --screenshot FILE.png to see the first one)"));
        return ExitOk;
    }
    return app.exec();
}
