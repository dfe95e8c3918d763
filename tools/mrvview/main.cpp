// mrvview: the preview host of MrvPageKit. It does what an application does with the
// library (create the QApplication, load the library by its exported names, start it,
// load a skin, build pages and sub-pages) and then shows the pages or renders the first
// one to a PNG.
#include "options.h"
#include "pagehost.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

using namespace MrvView;

namespace {

constexpr char OffscreenPlatform[] = "offscreen";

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

} // namespace

int main(int argc, char **argv)
{
    if (asksForHelp(argc, argv)) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return ExitOk;
    }
    // Without a display a Qt application cannot start on xcb or wayland; render offscreen.
    if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform);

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

    PageHost host(library);
    if (!options.skin.isEmpty() && !host.loadSkin(options.skin, error)) {
        reportError(error);
        return ExitFailure;
    }
    for (const QString &page : qAsConst(options.pages)) {
        if (!host.buildPage(page, error)) {
            reportError(error);
            return ExitFailure;
        }
    }
    for (const SubPageRequest &request : qAsConst(options.subPages)) {
        if (!host.buildSubPage(request, error)) {
            reportError(error);
            return ExitFailure;
        }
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
    if (isHeadlessPlatform()) {
        reportError(QStringLiteral("no display: the pages were built but cannot be shown "
                                   "(use --screenshot FILE.png to see the first one)"));
        return ExitOk;
    }
    return app.exec();
}
