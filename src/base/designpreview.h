#pragma once
// Design-preview mode: on when the host executable is one of the maker's design
// tools. Lists, tables, trees, combo boxes and tab widgets then fill themselves
// with sample content when they finish loading.
#include <QString>

namespace MrvQtLib {

// The design-preview flag. Set at start-up, never cleared.
bool isDesignPreview();

// True when `executablePath` names a design tool: it contains "MorvaneQtEmulator"
// or "PanelForge" (case-sensitive).
bool pathNamesDesignTool(const QString &executablePath);

// Sets the flag when `executablePath` names a design tool; never clears it.
// Start-up passes the running executable's path; a test may pass a made-up path
// to turn sample content on in its own process.
void detectDesignPreview(const QString &executablePath);

} // namespace MrvQtLib
