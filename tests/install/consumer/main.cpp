// Builds a page from a skin directory that it writes itself, through the installed
// header and library. Usage: consumer SKIN_DIR. Exit status 0 when all went well.
#include <MrvPageKit.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

namespace {

// True only when the file opened and every byte was written; a short write counts as a failure. An
// existing file is replaced.
bool writeFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

// Returns the exit status, so that main can report and leave in one statement.
int fail(const char *what)
{
    std::fprintf(stderr, "consumer: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv); // before initMorvane
    if (argc < 2)
        return fail("usage: consumer SKIN_DIR");
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The chain stops at the first step that fails. The page files are later asked for by their
    // names without the extension.
    if (!QDir().mkpath(dir)
        || !writeFile(dir + QStringLiteral("/style.json"),
                      "{\"style\": [{\"type\": 1, \"name\": \"bg\", \"drawImg\": false, \"clr\": \"ff336699\"}]}")
        || !writeFile(dir + QStringLiteral("/hello.json"),
                      "{\"w\": 200, \"h\": 100, \"elements\": [\n"
                      " {\"type\": \"qtbutton\", \"name\": \"hello\", \"x\": 10, \"y\": 10, \"w\": 80, \"h\": 30,\n"
                      "  \"style\": [[\"bg\", 0, 0]], \"attr\": {\"text\": \"Hello\"}},\n"
                      " {\"type\": \"qtcontainer\", \"name\": \"slot\", \"x\": 10, \"y\": 50, \"w\": 180, \"h\": 40}]}")
        || !writeFile(dir + QStringLiteral("/part.json"),
                      "{\"elements\": [{\"type\": \"qtlabel\", \"name\": \"part\", \"x\": 0, \"y\": 0, \"w\": 50, \"h\": 20}]}"))
        return fail("cannot write the skin");

    // The order matters: the library is started, then told where the skin is, and only then asked
    // for pages.
    initMorvane();
    if (!mrvSetSkinFilePath(QFile::encodeName(dir).constData()))
        return fail("mrvSetSkinFilePath failed");
    const int page = mrvCreatePageByFileName("hello");
    // The first page created gets id 0, so 0 is a success here and -1 is the failure tested next.
    if (page != 0)
        return fail("mrvCreatePageByFileName did not return page id 0");
    if (mrvCreatePageByFileName("missing") != -1)
        return fail("a missing page did not give -1");
    if (!mrvCreateSubPageByFileName(page, "slot", "part"))
        return fail("mrvCreateSubPageByFileName failed");

    // The calls above return an id or a flag, not widgets, so the result is looked up by object
    // name under the top-level windows. The first match is kept.
    QPushButton *button = nullptr;
    QLabel *part = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        button = button ? button : top->findChild<QPushButton *>(QStringLiteral("hello"));
        part = part ? part : top->findChild<QLabel *>(QStringLiteral("part"));
    }
    // The geometry must equal the x, y, w and h written to hello.json.
    if (!button || button->geometry() != QRect(10, 10, 80, 30))
        return fail("the button named hello is missing or misplaced");
    // findChild returns descendants only, so part has a parent. That parent must be the container
    // named slot, which shows that the sub-page went inside it.
    if (!part || part->parentWidget()->objectName() != QStringLiteral("slot"))
        return fail("the sub-page label is missing");
    std::printf("consumer: page %d built, button at %d,%d\n", page, button->x(), button->y());
    return 0;
}
