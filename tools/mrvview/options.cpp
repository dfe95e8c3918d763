/*
 * Turns mrvview's command line into an Options value and holds the texts that go with it.
 * parseOptions() walks the arguments once, hands options with a value to takeValue() and values
 * with a syntax of their own to a parser each, then checks which options go together. Failures
 * come back as false with a message for the caller to print. The help and version checks work on
 * the raw argv, so main() can answer them before a QApplication exists. formatPositions() and
 * parsePositions() must stay in step, because a --watch restart writes with one and reads with the
 * other.
 */
#include "options.h"

#include <cstdio>
#include <cstring>

namespace MrvView {

namespace {

// "--name VALUE" or "--name=VALUE". Returns true when `arg` is the option; `value` is then
// set, or `error` when the value is missing.
bool takeValue(const QString &name, const QStringList &args, int &i, QString &value, QString &error)
{
    // True means only that the option was recognised, even when its value is missing. The caller
    // tells the two apart by testing error, which therefore has to be empty on entry.
    const QString &arg = args.at(i);
    if (arg == name) {
        // An empty next argument counts as missing. One that begins with a dash is still taken as
        // the value.
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return true;
        }
        // i is the caller's loop index; moving it on keeps parseOptions() from reading the value
        // again as a page.
        value = args.at(++i);
        return true;
    }
    // With the '=' in the prefix, a longer option that merely starts with the same letters does
    // not match. Only the first '=' separates: "--screenshot=a=b.png" gives "a=b.png".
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
bool parseSubPage(const QString &arg, SubPageRequest &out, QString &error)
{
    // For "0:content:pages/home" the colons are at 1 and 9, so the id is 0, the child is the 7
    // characters from 2, and the page is everything from 10.
    const int first = arg.indexOf(QLatin1Char(':'));
    const int second = first < 0 ? -1 : arg.indexOf(QLatin1Char(':'), first + 1);
    bool idOk = false;
    // An empty ID (colon at 0) skips the conversion and leaves idOk false, so the test below
    // refuses it.
    const int id = first > 0 ? arg.left(first).toInt(&idOk) : -1;
    // The last two conditions refuse an empty CHILD, as in "0::home", and an empty PAGE, as in
    // "0:content:". out is written only after all of them pass.
    if (second < 0 || !idOk || id < 0 || second == first + 1 || second + 1 >= arg.size()) {
        error = QStringLiteral("--sub '%1': expected ID:CHILD:PAGE, for example 0:content:pages/home").arg(arg);
        return false;
    }
    out.pageId = id;
    out.child = arg.mid(first + 1, second - first - 1);
    out.page = arg.mid(second + 1);
    out.spelling = arg;
    return true;
}

} // namespace

// Leaves out alone on failure, so main() keeps its default of 1.0 when it tries the raw value
// early; the same bad value is then reported through parseOptions().
bool parseScale(const QString &text, qreal &out, QString &error)
{
    bool ok = false;
    const qreal value = text.toDouble(&ok);
    // Both bounds are allowed. Written as a negated range test so that a NaN, for which every
    // comparison is false, is refused as well.
    if (!ok || !(value >= MinScale && value <= MaxScale)) {
        error = QStringLiteral("--scale '%1': expected a number from %2 to %3").arg(text).arg(MinScale).arg(MaxScale);
        return false;
    }
    out = value;
    return true;
}

// error must be empty on entry, since after each takeValue() a non-empty error is what signals a
// missing value. On failure out may already hold the options read so far.
bool parseOptions(const QStringList &args, Options &out, QString &error)
{
    bool onlyPages = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "-" is a page name, and so is everything after "--". An empty argument has no
        // leading dash, so it comes in here too and is refused.
        if (onlyPages || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (arg.isEmpty()) {
                error = QStringLiteral("empty page name");
                return false;
            }
            out.pages.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            // The marker itself is not stored; a second "--" would be taken as a page.
            onlyPages = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // The walk goes on after help or version, so a bad option further along still makes
            // the parse fail.
            out.help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            out.version = true;
            continue;
        }
        if (arg == QLatin1String("--states")) {
            out.states = true;
            continue;
        }
        if (arg == QLatin1String("--watch")) {
            out.watch = true;
            continue;
        }
        if (arg == QLatin1String("--design-preview")) {
            out.designPreview = true;
            continue;
        }
        QString value;
        if (takeValue(QStringLiteral("--shots"), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            out.shotsDir = value;
            continue;
        }
        if (takeValue(QLatin1String(PositionsOption), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            // parsePositions() only returns false, so the message is put together here.
            if (!parsePositions(value, out.positions)) {
                error = QStringLiteral("%1 '%2': expected X,Y;X,Y...").arg(QLatin1String(PositionsOption), value);
                return false;
            }
            continue;
        }
        if (takeValue(QLatin1String(CleanupOption), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            // main() has already read this value from the raw arguments; accepting it here as well
            // keeps the option from being refused as unknown.
            out.cleanupDir = value;
            continue;
        }
        if (takeValue(QLatin1String(WatchShotOption), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            out.watchShot = value;
            continue;
        }
        if (takeValue(QStringLiteral("--skin"), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            // Only --skin refuses to be repeated. For --screenshot the last value wins, while
            // --sub and the pages add up.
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
        if (takeValue(QStringLiteral("--scale"), args, i, value, error)) {
            // The order matters: parseScale() runs only when a value was found, so a missing value
            // keeps its own message.
            if (!error.isEmpty() || !parseScale(value, out.scale, error))
                return false;
            continue;
        }
        if (takeValue(QStringLiteral("--sub"), args, i, value, error)) {
            if (!error.isEmpty())
                return false;
            SubPageRequest request;
            if (!parseSubPage(value, request, error))
                return false;
            // The list keeps the order of the command line, which is the order main() builds the
            // sub-pages in.
            out.subPages.append(request);
            continue;
        }
        // Reached only by arguments with a leading dash. Flags are compared whole, so "--watch=1"
        // ends here too.
        error = QStringLiteral("unknown option '%1'").arg(arg);
        return false;
    }
    // Skips the rules below, which would otherwise refuse a plain "--version" for lack of a PAGE.
    if (out.help || out.version)
        return true;
    if (out.states && out.shotsDir.isEmpty()) {
        error = QStringLiteral("--states goes with --shots DIR");
        return false;
    }
    // Shots have their own rules and return early, because here the page list may be empty:
    // renderShots() then lists the page files of the skin.
    if (!out.shotsDir.isEmpty()) {
        if (out.watch || !out.screenshot.isEmpty()) {
            // When both options are present, the message names --watch.
            error = QStringLiteral("--shots renders once: it does not go with %1")
                        .arg(out.watch ? QStringLiteral("--watch") : QStringLiteral("--screenshot"));
            return false;
        }
        if (out.pages.isEmpty() && out.skin.isEmpty()) {
            error = QStringLiteral("--shots needs --skin or a PAGE");
            return false;
        }
        return true;
    }
    // Past this point --shots is out of the picture, so the remaining rules concern showing pages,
    // watching and the single screenshot.
    if (out.watch && out.skin.isEmpty()) {
        error = QStringLiteral("--watch watches the skin: it needs --skin");
        return false;
    }
    if (out.watch && !out.screenshot.isEmpty()) {
        error = QStringLiteral("--screenshot renders once and exits: it does not go with --watch");
        return false;
    }
    // Unlike with --shots, a skin alone is not enough: the windows to build have to be named.
    if (out.pages.isEmpty()) {
        error = QStringLiteral("no PAGE given");
        return false;
    }
    return true;
}

// Writes one entry per page, with "-" for a page that has no position, so that entry i still
// belongs to page i. Positions (10,20), none and (30,40) become "10,20;-;30,40".
QString formatPositions(const QVector<QPoint> &positions)
{
    QStringList parts;
    for (const QPoint &p : positions)
        parts << (p == noPosition() ? QStringLiteral("-") : QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    return parts.join(QLatin1Char(';'));
}

// Reads what formatPositions() writes. On false, out holds the entries before the bad one: "1,2;x"
// leaves a single point.
bool parsePositions(const QString &text, QVector<QPoint> &out)
{
    out.clear();
    // Empty parts are dropped, not kept as gaps, which is why a missing position needs the "-"
    // mark to hold its place.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only a bare "-" is the mark; "-5,10" goes on to be read as a point with a negative x.
        if (part == QLatin1String("-")) {
            out.append(noPosition());
            continue;
        }
        const QStringList xy = part.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        // Refuses "5" and "1,2,3", and guards the two at() calls below.
        if (xy.size() != 2)
            return false;
        const int x = xy.at(0).toInt(&okX);
        const int y = xy.at(1).toInt(&okY);
        if (!okX || !okY)
            return false;
        out.append(QPoint(x, y));
    }
    return true;
}

// Looks at plain C strings because main() calls it before QApplication exists. Like
// parseOptions(), it stops at "--", after which "--version" is a page name.
bool asksForVersion(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    }
    return false;
}

// main() asks this before asksForVersion(), so the help is printed when both are given.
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

// The adjacent literals join into one string, so each line needs its own "\n". The scale range is
// plain text here while parseScale() uses MinScale and MaxScale; change them together.
QString usageText()
{
    return QStringLiteral(
        "Usage: mrvview [--skin ZIP_OR_DIR] [--sub ID:CHILD:PAGE]... [--design-preview]\n"
        "               [--scale F] [--watch | --screenshot FILE.png] PAGE [PAGE ...]\n"
        "       mrvview --skin ZIP_OR_DIR [--design-preview] [--scale F] --shots DIR [--states]\n"
        "               [PAGE ...]\n"
        "       mrvview --version\n"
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
        "  --watch              rebuild the pages whenever a file of the skin changes (a directory\n"
        "                       skin: any file in it; an archive: the archive). mrvview starts\n"
        "                       afresh with the same arguments and keeps the windows where they\n"
        "                       were; a page that fails to build is reported and waits for the\n"
        "                       next change.\n"
        "  --design-preview     build the pages as the maker's design tools show them: lists,\n"
        "                       tables, trees, combo boxes and tab widgets get their sample\n"
        "                       contents. (mrvview runs itself from a temporary folder named\n"
        "                       MorvaneQtEmulator, which it removes again.)\n"
        "  --shots DIR          render every page file of the skin (or each PAGE given) to\n"
        "                       DIR/<page>.png, without a display, then exit. A page file made\n"
        "                       to be built into another page renders as its own window.\n"
        "                       Prints a summary line when every page was written.\n"
        "  --states             with --shots: render each page once per visual state, every\n"
        "                       control put into it by its own state handling (a mouse enter,\n"
        "                       a mouse press, disabled, checked), to DIR/<page>.normal.png,\n"
        "                       .hover.png, .pressed.png, .disabled.png and .checked.png.\n"
        "  --scale F            show and render at F device pixels per logical pixel (1 to 4,\n"
        "                       for example 1.5 or 2): the windows keep their logical size, a\n"
        "                       screenshot has F times the pixels and skin images come from\n"
        "                       their @2x-style density variants. Sets QT_SCALE_FACTOR.\n"
        "  --version            print the version.\n"
        "  -h, --help           show this text.\n"
        "\n"
        "Environment:\n"
        "  MRVPAGEKIT_LIBRARY   path of libMrvPageKit.so to load (libMrvPageKit-qt6.so for\n"
        "                       mrvview-qt6: each loads only its own Qt major's library).\n"
        "                       Without it, mrvview looks beside itself, in ../lib and the\n"
        "                       install's library folder, then loads the library of the\n"
        "                       build it came from, then the system's.\n"
        "  Without DISPLAY and WAYLAND_DISPLAY the Qt platform \"offscreen\" is used; the pages are\n"
        "  then only built (or rendered with --screenshot), not shown.\n"
        "\n"
        "Exit status: 0 success; 1 the library, the skin, a page, a sub-page or a screenshot\n"
        "failed (the message on stderr names it; --shots renders the other pages all the same);\n"
        "2 bad command line.\n");
}

void reportError(const QString &message)
{
    // The message is passed as an argument, not as the format, so a '%' in a file name prints as
    // it is. The program's name is added here, so callers leave it out.
    std::fprintf(stderr, "mrvview: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace MrvView
