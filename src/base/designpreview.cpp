/*
 * Keeps one process-wide flag, switched on by a case-sensitive substring search over the whole
 * path, directories included; a later call with a path that does not match leaves it set.
 */
#include "base/designpreview.h"

namespace MrvQtLib {

namespace {
constexpr const char *kDesignTools[] = {"MorvaneQtEmulator", "PanelForge"};
bool g_designPreview = false;
} // namespace

bool isDesignPreview()
{
    return g_designPreview;
}

bool pathNamesDesignTool(const QString &executablePath)
{
    for (const char *tool : kDesignTools) {
        if (executablePath.contains(QLatin1String(tool), Qt::CaseSensitive))
            return true;
    }
    return false;
}

void detectDesignPreview(const QString &executablePath)
{
    if (pathNamesDesignTool(executablePath))
        g_designPreview = true;
}

} // namespace MrvQtLib
