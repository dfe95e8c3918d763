#pragma once
// Start-up shared by the fuzz targets: an offscreen application made once and
// the library started in it; the target bodies are in targets.h.

namespace MrvFuzz {

// An offscreen QApplication (created once, never destroyed) with initMorvane run.
// Qt's messages are dropped: a fuzzer provokes thousands of them.
void startLibrary();

// The bundled demo skin directory, set once.
bool loadDemoSkin();

} // namespace MrvFuzz
