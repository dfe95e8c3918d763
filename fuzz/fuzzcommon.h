#pragma once
// What the fuzz targets share: an offscreen application made once, the library
// started in it, and a way to give the skin store back its empty state between
// inputs (a skin load only ever adds, and a fuzzer loads millions of skins).
#include <cstddef>
#include <cstdint>

namespace MrvFuzz {

// An offscreen QApplication (created once, never destroyed) with initMorvane run.
// Qt's messages are dropped: a fuzzer provokes thousands of them.
void startLibrary();

// Forgets all archive entries, decoded images (except the built-in ones), styles,
// fonts and remembered decode failures.
void resetSkinStore();

// The bundled demo skin directory, set once.
bool loadDemoSkin();

// Caps applied by the targets themselves so that a slow but finite input does not
// read as a hang: output bytes per entry, entries per archive.
constexpr std::int64_t kMaxEntryOutput = 8 * 1024 * 1024;
constexpr int kMaxEntries = 4096;

} // namespace MrvFuzz
