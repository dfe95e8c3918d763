// mrvlint: checks a MrvPageKit skin and its page files the way the library reads
// them, and prints compiler-style diagnostics (or JSON for CI).
#include "linter.h"

#include "api/controlfactory.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

using namespace MrvLint;

namespace {

// Scripts and CI jobs see these values as the exit status, and the end of kUsage spells them out,
// so the numbers and that text have to change together.
constexpr int ExitClean = 0;
constexpr int ExitWarnings = 1; // with --strict only
constexpr int ExitErrors = 2;   // also a bad command line

// The option list mirrors the strcmp chain in main(); an option added there stays undocumented
// until it is added here too.
const char kUsage[] =
    "Usage: mrvlint [--json] [--strict] SKIN [PAGE ...]\n"
    "       mrvlint --tables [TYPE ...]\n"
    "       mrvlint --version\n"
    "\n"
    "Checks a MrvPageKit skin (a ZIP archive or a directory holding style.json) and its\n"
    "page files the way the library reads them. Without PAGE, every page file of the skin\n"
    "is checked (every .json file but the top-level style.json). Diagnostics read\n"
    "FILE:LINE:COLUMN: SEVERITY: MESSAGE; columns count bytes.\n"
    "\n"
    "Reported: JSON syntax errors; unknown element types; style and font names the skin\n"
    "does not define; a font named in a style slot and the reverse; slots and keys the\n"
    "element's control does not use; images that cannot be found or decoded; records\n"
    "defined twice; values of the wrong JSON type (which the library treats as absent);\n"
    "colours that do not read as intended; pages whose last element creates no control;\n"
    "a skin without style.json at its top; texts that are not valid in the skin's encoding\n"
    "(GBK, or UTF-8 when style.json says \"encoding\": \"utf-8\"), and UTF-8 texts in a GBK\n"
    "skin; margin lists and style entries of the wrong length; slice margins larger than\n"
    "their image; controls a screen reader could not name (an icon-only button without\n"
    "\"tooltip\", a field without hint). A misspelt key that changes security or\n"
    "visibility (\"ispassword\" for \"ispassord\", \"visible\" for \"visibility\", \"enabled\"\n"
    "for \"enable\") is an error.\n"
    "A clean run prints one line: N pages, M records, no problems.\n"
    "\n"
    "Options:\n"
    "  --json     print the diagnostics as a JSON document (for CI)\n"
    "  --strict   exit 1 when there are warnings\n"
    "  --tables [TYPE ...]\n"
    "             print what each element type (or each TYPE) reads: its style slots\n"
    "             and keys with their JSON types, as derived from the library\n"
    "  --version  print the version\n"
    "  -h, --help show this text\n"
    "\n"
    "Exit status: 0 no errors (and, with --strict, no warnings); 1 warnings with --strict;\n"
    "2 errors (the skin or a page would fail to load), or a bad command line.\n";

} // namespace

// Arguments are read by hand before any QApplication exists, so help, the version and a bad
// command line are answered without starting Qt's GUI side. After that, one run does one of two
// jobs: print the tables, or lint one skin.
int main(int argc, char **argv)
{
    bool json = false;
    bool strict = false;
    bool tables = false;
    QStringList positional;
    // Set by "--", after which each argument is positional: "mrvlint -- -odd" checks a skin named
    // "-odd".
    bool onlyArgs = false;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!onlyArgs && std::strcmp(a, "--") == 0) {
            onlyArgs = true;
        } else if (!onlyArgs && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)) {
            // Acts as soon as the loop reaches it, so the order counts: "--json --help" prints the
            // help, while an unknown option in front of it ends the run with ExitErrors first.
            std::fputs(kUsage, stdout);
            return ExitClean;
        } else if (!onlyArgs && std::strcmp(a, "--version") == 0) {
            std::fputs("mrvlint " MRV_VERSION "\n", stdout);
            return ExitClean;
        } else if (!onlyArgs && std::strcmp(a, "--json") == 0) {
            json = true;
        } else if (!onlyArgs && std::strcmp(a, "--strict") == 0) {
            strict = true;
        } else if (!onlyArgs && std::strcmp(a, "--tables") == 0) {
            tables = true;
        } else if (!onlyArgs && a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "mrvlint: unknown option '%s' (see mrvlint --help)\n", a);
            return ExitErrors;
        } else {
            // A lone "-" and an empty argument also end up here, because the test above needs a
            // dash with something after it.
            positional << QString::fromLocal8Bit(a);
        }
    }
    // With --tables the positional arguments are type names and may be absent; otherwise the first
    // one must name the skin.
    if (positional.isEmpty() && !tables) {
        std::fputs("mrvlint: no SKIN given (see mrvlint --help)\n", stderr);
        return ExitErrors;
    }

    // The checks build controls; they never need a display, and what Qt or a control
    // prints on the way is not for the user.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Setting the variable to any non-empty value keeps Qt's messages. The handler goes in before
    // the QApplication so that messages from its construction are dropped too.
    if (qEnvironmentVariableIsEmpty("MRVLINT_QT_MESSAGES"))
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Qt gets the program name alone, so it cannot take an argument meant for mrvlint as one of
    // its own. QApplication keeps a reference to the count and uses the array, so both must live
    // as long as app.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

    if (tables) {
        // A TYPE the library does not know is a mistake on the command line.
        startLibrary();
        // Fetched after startLibrary(), which sets up the type table this list comes from.
        const QStringList known = MrvQtLib::registeredControlTypes();
        bool allKnown = true;
        for (const QString &type : positional) {
            if (known.contains(type))
                continue;
            const QString close = closestMatch(type, known);
            const QString hint = close.isEmpty() ? QString() : QStringLiteral(" (did you mean '%1'?)").arg(close);
            std::fprintf(stderr, "mrvlint: --tables: unknown element type '%s'%s; mrvlint --tables lists them all\n",
                         type.toLocal8Bit().constData(), hint.toLocal8Bit().constData());
            // The loop carries on, so one run names each unknown type; the tables are printed only
            // when all of them are known.
            allKnown = false;
        }
        if (!allKnown)
            return ExitErrors;
        std::fputs(formatTables(positional).toUtf8().constData(), stdout);
        return ExitClean;
    }

    Linter linter;
    // Takes the skin off the list, which leaves just the pages; an empty rest makes lint() check
    // every page file.
    const QString skin = positional.takeFirst();
    // The result needs no branch here: when the skin cannot be read, the reason is itself a
    // diagnostic and is printed with the others.
    linter.lint(skin, positional);
    const QVector<Diagnostic> diagnostics = linter.diagnostics();
    if (json) {
        // The summary line belongs to the text branch alone, so that stdout holds one JSON
        // document and nothing else.
        const QByteArray out = formatJson(skin, diagnostics);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    } else {
        std::fputs(formatText(diagnostics).toLocal8Bit().constData(), stdout);
        const int errors = linter.count(Severity::Error);
        const int warnings = linter.count(Severity::Warning);
        if (errors || warnings)
            std::fprintf(stdout, "%d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                         warnings == 1 ? "" : "s");
        else
            std::fprintf(stdout, "%d page%s, %d record%s, no problems\n", linter.pageCount(),
                         linter.pageCount() == 1 ? "" : "s", linter.recordCount(), linter.recordCount() == 1 ? "" : "s");
    }
    std::fflush(stdout);
    // Errors are tested before warnings: one error and three warnings under --strict give 2, not
    // 1. The counts are asked for again because those above exist only in the text branch.
    if (linter.count(Severity::Error))
        return ExitErrors;
    if (strict && linter.count(Severity::Warning))
        return ExitWarnings;
    return ExitClean;
}
