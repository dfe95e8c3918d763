// The skin store's archive load from memory: every entry read under the size
// caps, style.json parsed into the tables, then the usual lookups.
#include "fuzzcommon.h"
#include "skin/skinstore.h"

#include <QString>

using namespace MrvQtLib;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MrvFuzz::startLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SkinStore &store = SkinStore::instance();
    store.loadSkinArchiveFromMemory(data, qint64(size));
    const char *bytes = nullptr;
    int length = 0;
    store.findFile(QStringLiteral("style.json"), &bytes, &length);
    store.findFile(QStringLiteral("Pages\\Main.json"), &bytes, &length);
    StyleRecord style;
    FontRecord font;
    for (const QString &name : store.styleTable().keys().mid(0, 8))
        store.findStyle(name, style);
    for (const QString &name : store.fontTable().keys().mid(0, 8))
        store.findFont(name, font);
    MrvFuzz::resetSkinStore();
    return 0;
}
