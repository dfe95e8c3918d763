#include "options.h"

#include <cstdio>
#include <cstring>

namespace MrvView {

namespace {

// "--name VALUE" or "--name=VALUE". Returns true when `arg` is the option; `value` is then
// set, or `error` when the value is missing.
bool takeValue(const QString &name, const QStringList &args, int &i, QString &value, QString &error)
{
    const QString &arg = args.at(i);
    if (arg == name) {
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return true;
        }
        value = args.at(++i);
        return true;
    }
    const QString prefix = name + QLatin1Char('=');
    if (arg.startsWith(prefix)) {
        value = arg.mid(prefix.size());
        if (value.isEmpty())
            error = QStringLiteral("%1 needs a value").arg(name);
        return true;
    }
    return false;
}

// ID:CHILD:PAGE; only the first two colons separate, so PAGE may hold colons of its own.
bool parseSubPage(const QString &spec, SubPageRequest &out, QString &error)
{
    const int first = spec.indexOf(QLatin1Char(':'));
    const int second = first < 0 ? -1 : spec.indexOf(QLatin1Char(':'), first + 1);
    bool idOk = false;
    const int id = first > 0 ? spec.left(first).toInt(&idOk) : -1;
    if (second < 0 || !idOk || id < 0 || second == first + 1 || second + 1 >= spec.size()) {
        error = QStringLiteral("--sub '%1': expected ID:CHILD:PAGE, for example 0:content:pages/home").arg(spec);
        return false;
    }
    out.pageId = id;
    out.child = spec.mid(first + 1, second - first - 1);
    out.page = spec.mid(second + 1);
    out.spelling = spec;
    return true;
}

} // namespace

bool parseOptions(const QStringList &args, Options &out, QString &error)
{
    bool onlyPages = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (onlyPages || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (arg.isEmpty()) {
                error = QStringLiteral("empty page name");
                return false;
            }
            out.pages.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            onlyPages = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out.help = true;
            continue;
        }
        QString value;
        if (takeValue(QStringLiteral("--skin"), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            if (!out.skin.isEmpty()) {
                error = QStringLiteral("--skin given twice");
                return false;
            }
            out.skin = value;
            continue;
        }
        if (takeValue(QStringLiteral("--screenshot"), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            out.screenshot = value;
            continue;
        }
        if (takeValue(QStringLiteral("--sub"), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            SubPageRequest request;
            if (!parseSubPage(value, request, error))
                return false;
            out.subPages.append(request);
            continue;
        }
        error = QStringLiteral("unknown option '%1'").arg(arg);
        return false;
    }
    if (!out.help && out.pages.isEmpty()) {
        error = QStringLiteral("no PAGE given");
        return false;
    }
    return true;
}

bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: mrvview [--skin ZIP_OR_DIR] [--sub ID:CHILD:PAGE]... [--screenshot FILE.png] PAGE [PAGE ...]\n"
        "\n"
        "Previews MrvPageKit pages: loads the library, loads the skin, builds each PAGE as a\n"
        "window (\".json\" is appended to a name without it) and shows the windows until they\n"
        "are all closed. Buttons named close, minimize and maximize act on their window, as an\n"
        "application would make them.\n"
        "\n"
        "Options:\n"
        "  --skin ZIP_OR_DIR    the skin: a ZIP archive (a file, or a path ending in .zip) or a\n"
        "                       directory holding style.json. Without it, pages are read from disk.\n"
        "  --sub ID:CHILD:PAGE  after the pages are built, build the page file PAGE into the widget\n"
        "                       named CHILD of page ID (the first PAGE has id 0, the next 1, ...).\n"
        "                       May be repeated; applied in order.\n"
        "  --screenshot FILE    render the first page's window to the PNG file FILE once it has\n"
        "                       been painted, then exit.\n"
        "  -h, --help           show this text.\n"
        "\n"
        "Environment:\n"
        "  MRVPAGEKIT_LIBRARY   path of libMrvPageKit.so to load instead of the one of the build.\n"
        "  Without DISPLAY and WAYLAND_DISPLAY the Qt platform \"offscreen\" is used; the pages are\n"
        "  then only built (or rendered with --screenshot), not shown.\n"
        "\n"
        "Exit status: 0 success; 1 the library, the skin, a page, a sub-page or the screenshot\n"
        "failed (the message on stderr names it); 2 bad command line.\n");
}

void reportError(const QString &message)
{
    std::fprintf(stderr, "mrvview: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace MrvView
