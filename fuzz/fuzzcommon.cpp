/*
 * Sets the process up once for repeated target runs: a static in each of the two functions makes
 * later calls return at once, and a failed skin load is remembered too.
 */
#include "fuzzcommon.h"

#include "MrvPageKit.h"
#include "skin/skinstore.h"

#include <QApplication>
#include <QByteArray>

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
    // Has to precede the QApplication constructor, which reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    // QApplication keeps references to these, so they must live as long.
    static int argc = 1;
    static char arg0[] = "mrvfuzz";
    static char *argv[] = {arg0, nullptr};
    static QApplication *app = new QApplication(argc, argv); // lives until exit
    (void)app;
    initMorvane();
}

bool loadDemoSkin()
{
    static const bool loaded =
        MrvQtLib::SkinStore::instance().loadSkinDirectory(QString::fromUtf8(MRV_FUZZ_DEMO_SKIN));
    return loaded;
}

} // namespace MrvFuzz
