// The five exported functions, start-up and the page registry.
#include "MrvPageKit.h"

#include "api/accessibility.h"
#include "api/controlfactory.h"
#include "base/designpreview.h"
#include "api/pagebuilder.h"
#include "api/window.h"
#include "base/platform.h"
#include "core/scrollbarstyle.h"
#include "skin/skinstore.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <map>
#include <memory>

namespace {
using namespace MrvQtLib;

constexpr int kPageFailed = -1;
constexpr int kNullPageName = 0;

bool g_initialised = false;

// Page ids in the order of successful creation; the registry does not own the
// windows. QPointer: a window the host deleted after all reads as unknown.
struct PageRegistry {
    std::map<int, QPointer<MrvQWindow>> pages;
    int nextId = 0;
};

PageRegistry &pageRegistry()
{
    static PageRegistry registry;
    return registry;
}

// Widgets exist only on the thread of a QApplication; calls from anywhere else,
// or before the host created its application, are refused.
bool onGuiThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread();
}

QString decode(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

void startUp()
{
    QApplication::setStyle(CScrollBarStyle::instance());
    registerBuiltinTypes();
    installAccessibility();
    detectDesignPreview(executablePath());
    SkinStore::instance().createBuiltinImages();
    SkinStore::instance().setRepaintRequest([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->update();
    });
    g_initialised = true;
}

int createPage(const char *name)
{
    if (!name)
        return kNullPageName;
    // Owned here until registered, so that a failure (or a throw) deletes it with
    // everything already built into it.
    std::unique_ptr<MrvQWindow> window(new MrvQWindow(nullptr));
    if (!buildPage(window.get(), decode(name)))
        return kPageFailed;
    PageRegistry &registry = pageRegistry();
    const int id = registry.nextId;
    window->show();
    registry.pages[id] = window.get();
    ++registry.nextId;
    window.release();
    return id;
}

bool createSubPage(int pageId, const char *childName, const char *name)
{
    if (!childName || !name)
        return false;
    const PageRegistry &registry = pageRegistry();
    const auto it = registry.pages.find(pageId);
    if (it == registry.pages.end() || !it->second)
        return false;
    QWidget *target = it->second->findChild<QWidget *>(decode(childName));
    if (!target)
        return false;
    buildPage(target, decode(name)); // a page that cannot be built still counts
    target->show();
    return true;
}
} // namespace

extern "C" {

void initMorvane(void) noexcept
{
    try {
        if (g_initialised || !onGuiThread())
            return;
        startUp();
    } catch (...) {
    }
}

bool mrvLoadSkinFile(const char *archivePath) noexcept
{
    try {
        const QString path = decode(archivePath);
        if (!g_initialised || !onGuiThread())
            return false;
        return SkinStore::instance().loadSkinArchive(path);
    } catch (...) {
        return false;
    }
}

bool mrvSetSkinFilePath(const char *directory) noexcept
{
    try {
        const QString path = decode(directory);
        if (!g_initialised || !onGuiThread())
            return false;
        return SkinStore::instance().loadSkinDirectory(path);
    } catch (...) {
        return false;
    }
}

int mrvCreatePageByFileName(const char *name) noexcept
{
    try {
        if (name && !onGuiThread())
            return kPageFailed;
        return createPage(name);
    } catch (...) {
        return kPageFailed;
    }
}

bool mrvCreateSubPageByFileName(int pageId, const char *childName, const char *name) noexcept
{
    try {
        if (!onGuiThread())
            return false;
        return createSubPage(pageId, childName, name);
    } catch (...) {
        return false;
    }
}

} // extern "C"
