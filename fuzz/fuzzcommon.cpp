#include "fuzzcommon.h"

#include "MrvPageKit.h"
#include "skin/skinstore.h"

#include <QApplication>
#include <QByteArray>
#include <map>
#include <string>

namespace MrvQtLib {
// The entry table is private and nothing in the library empties it. An explicit
// instantiation is exempt from access checks, which lets the fuzzers (and only
// them) reach it without a reset hook in the library.
std::map<std::string, SkinEntry> &fuzzEntryTable(SkinStore &store);
template <std::map<std::string, SkinEntry> SkinStore::*Member>
struct FuzzEntryAccess {
    friend std::map<std::string, SkinEntry> &fuzzEntryTable(SkinStore &store) { return store.*Member; }
};
template struct FuzzEntryAccess<&SkinStore::m_entries>;
} // namespace MrvQtLib

namespace MrvFuzz {

namespace {
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

void startLibrary()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    static int argc = 1;
    static char arg0[] = "mrvfuzz";
    static char *argv[] = {arg0, nullptr};
    static QApplication *app = new QApplication(argc, argv); // lives until exit
    (void)app;
    initMorvane();
}

void resetSkinStore()
{
    MrvQtLib::SkinStore &store = MrvQtLib::SkinStore::instance();
    store.releaseSkin();
    MrvQtLib::fuzzEntryTable(store).clear();
}

bool loadDemoSkin()
{
    static const bool loaded =
        MrvQtLib::SkinStore::instance().loadSkinDirectory(QString::fromUtf8(MRV_FUZZ_DEMO_SKIN));
    return loaded;
}

} // namespace MrvFuzz
