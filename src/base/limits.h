#pragma once
// Every limit the library puts on what a skin may ask for, in one place. A skin is
// untrusted input: each limit keeps memory, time or the stack bounded, and going
// past one fails like any other bad input (the element is skipped, the entry or
// image refused, the number clamped), never by a crash or a hang.
// docs/skin-format.md ("Limits") gives each value and its reason; mrvlint reports
// skins that go past them.
#include <QtGlobal>
#include <algorithm>
#include <cstdint>

namespace MrvQtLib {
namespace Limits {

// --- Pages -------------------------------------------------------------------

// Child controls one widget may hold. Qt paints siblings recursively
// (QWidgetPrivate::paintSiblingsRecursive, one stack frame per sibling), which
// overflows the stack at about 28,000-30,000 siblings; real pages hold hundreds.
// Further children, from the page or from host-built sub-pages, are skipped.
constexpr int kMaxChildrenPerParent = 4096;

// Controls one page build may create (a page file or a sub-page, nesting
// included), so that a small file cannot hold hundreds of megabytes of widgets.
// Further elements are skipped.
constexpr int kMaxControlsPerPage = 16384;

// Largest page width and height ("w", "h", "minW", "minH"). The window's backing
// store is width x height x 4 bytes: 8192 x 8192 is 256 MiB at scale 1, and
// covers an 8K display.
constexpr int kMaxPageSize = 8192;

// Integers read from skins are clamped to +-kMaxSkinNumber before any arithmetic:
// Qt's own widget size limit (QWIDGETSIZE_MAX), far from where sums and
// differences of a few such numbers could overflow an int.
constexpr int kMaxSkinNumber = (1 << 24) - 1;

// Largest control width and height after layout, and the bound of its position.
// A child control has no backing store of its own (it paints into its window's,
// clipped), so Qt's own limit serves; what a control paints beyond its window is
// bounded by the tile and turned-text limits below.
constexpr int kMaxControlSize = kMaxSkinNumber;

// Characters of one string read from a skin; longer ones are cut. Qt lays out a
// line without break opportunities in time that grows with the square of its
// length (a text edit holding 16,384 such characters takes about 0.1 s, 65,536
// about 2 s, 1 MiB minutes).
constexpr int kMaxSkinTextLength = 16384;

// Page files and style.json read from disk, in bytes; larger files are not read
// (a page is kilobytes; a link to a huge file must not be read whole).
constexpr qint64 kMaxJsonFileBytes = qint64(16) * 1024 * 1024;

// --- Archives ----------------------------------------------------------------

// Entries of one archive. The end record counts only to 65,535; the central
// directory is walked by its size instead, and an archive with more entries than
// this is refused whole rather than read in part.
constexpr int kMaxArchiveEntries = 1 << 18;

// Deflate expands at most 1032:1; an entry that declares more than its data can
// give is refused before anything is allocated.
constexpr qint64 kMaxDeflateRatio = 1032;

// Bytes one archive load may keep in memory, unless the environment variable
// below gives another number of MiB (hosts with large skins). Entries past the
// budget are refused.
constexpr qint64 kDefaultLoadBudget = qint64(512) * 1024 * 1024;
constexpr char kLoadBudgetVariable[] = "MRVPAGEKIT_LOAD_BUDGET_MIB";

// --- Images ------------------------------------------------------------------

// Pixel bytes (4 a pixel) of one decoded image; Qt 5 has no allocation limit of
// its own for decoded images.
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;

// Pixel bytes all decoded skin images may hold together, unless the environment
// variable below gives another number of MiB. Images past it are refused.
constexpr qint64 kDefaultImageBudget = qint64(512) * 1024 * 1024;
constexpr char kImageBudgetVariable[] = "MRVPAGEKIT_IMAGE_BUDGET_MIB";

// Scans of a progressive JPEG (as djpeg -maxscans). libjpeg decodes the whole
// image once per scan; encoders' scripts use about ten, and one file repeating a
// scan thousands of times takes many seconds to decode.
constexpr int kMaxJpegScans = 100;

// Pixels decoded between two turns of the event loop (one paint). Images past it
// are left out of this paint and decoded at the next, for which the windows are
// asked to repaint: a page of many large images shows them over several paints
// instead of freezing the GUI thread.
constexpr qint64 kMaxDecodePixelsPerPaint = qint64(64) * 1024 * 1024;

// Tiles of a repeated image centre drawn one by one; more (a 1-pixel tile over a
// large control) are filled with the tile as a brush, which Qt does in one pass.
constexpr int kMaxTilesPerDraw = 4096;

// Pixels of the image that turned (vertical) text is laid out on.
constexpr qint64 kMaxTurnedTextPixels = qint64(16) * 1024 * 1024;

// --- Density variants ----------------------------------------------------------

// Largest density factor looked for ("name@4x.png"): no screen needs more, and the
// pixels grow with its square.
constexpr double kMaxVariantFactor = 4.0;

// Decoded density variants are held in a cache of this many bytes, least recently
// used first out, apart from the 1x images' budget; a variant larger than the cache
// is not used (its 1x image is scaled instead).
constexpr int kVariantCacheBytes = 64 * 1024 * 1024;

// --- Helpers -----------------------------------------------------------------

inline int clampSkinNumber(qint64 v)
{
    return int(std::clamp<qint64>(v, -kMaxSkinNumber, kMaxSkinNumber));
}

// The byte budget named by `variable` (a whole number of MiB, at least 1), else
// `fallback`. Read at every use, so a host may set it before loading a skin.
qint64 budgetFromEnvironment(const char *variable, qint64 fallback);

} // namespace Limits
} // namespace MrvQtLib
