#pragma once
/*
 * MrvPageKit: skins and builds pages for Qt Widgets applications. The same header
 * serves the Qt 5 build (libMrvPageKit.so) and the Qt 6 build (libMrvPageKit-qt6.so);
 * a host uses the build of its own Qt major.
 *
 * The library is driven through these five functions, loaded at run time by name
 * (dlopen/ctypes) or linked directly. They have C linkage and undecorated names.
 *
 * Requirements for every call:
 *  - the host has created its QApplication before the call. Without one, every
 *    function does nothing and returns its failure value (initMorvane then stays
 *    to be done by a later call);
 *  - every call is made on that application's (GUI) thread; nothing is locked.
 *    A call from another thread does nothing and returns the failure value.
 *
 * Strings: every const char * argument is a NUL-terminated string decoded as
 * UTF-8; the library does not keep the pointer. bool results are one byte.
 *
 * No function throws or aborts: every failure is reported by its return value.
 * Nothing is logged or shown by the library, and it writes no files.
 *
 * Order of use: initMorvane first, then mrvLoadSkinFile or mrvSetSkinFilePath,
 * then any number of page calls.
 */

#if defined(_WIN32)
#  if defined(MRVPAGEKIT_BUILDING)
#    define MRVPAGEKIT_EXPORT __declspec(dllexport)
#  else
#    define MRVPAGEKIT_EXPORT __declspec(dllimport)
#  endif
#else
#  define MRVPAGEKIT_EXPORT __attribute__((visibility("default")))
#endif

/* No exception leaves a function: C++ callers see that in the declarations. */
#ifdef __cplusplus
#  define MRVPAGEKIT_NOEXCEPT noexcept
#else
#  define MRVPAGEKIT_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#else
#  include <stdbool.h>
#endif

/*
 * Starts the library: installs the library's application style (a proxy over the
 * platform style that skins scroll bars and slider handles; QApplication owns it),
 * registers every element type, turns design-preview mode on when the executable's
 * path contains "MorvaneQtEmulator" or "PanelForge", and draws the built-in images.
 * Call it once, first; later calls do nothing. No result, no failure path.
 */
MRVPAGEKIT_EXPORT void initMorvane(void) MRVPAGEKIT_NOEXCEPT;

/*
 * Loads the skin archive (ZIP) at `archivePath` completely into memory and reads
 * the style.json at its top. Returns true when style.json was found and read.
 * Returns false before initMorvane, for a null path, an archive that cannot be
 * opened (or is not a regular file, or holds more entries than the library
 * reads), or a missing or invalid style.json (the archive's entries are added all
 * the same). Entries that are damaged (CRC-32), share data with another entry or
 * go past the load budget are left out. Loading only adds: the first definition
 * of any file, style or font wins, and nothing is released before the library is
 * unloaded. The limits on skins: docs/skin-format.md, "Limits".
 */
MRVPAGEKIT_EXPORT bool mrvLoadSkinFile(const char *archivePath) MRVPAGEKIT_NOEXCEPT;

/*
 * Sets `directory` as the directory of an unpacked skin and reads its style.json.
 * Returns true when style.json was read. The directory stays set even when the
 * result is false (except for a null or empty path). False before initMorvane.
 */
MRVPAGEKIT_EXPORT bool mrvSetSkinFilePath(const char *directory) MRVPAGEKIT_NOEXCEPT;

/*
 * Builds the page file `name` into a new top-level window, shows it and returns
 * its page id: 0, 1, 2 ... in the order of successful creation. ".json" is
 * appended unless the name contains ".json"; the file is looked up in the loaded
 * skin archive, then in the skin directory, then as given (absolute or relative to
 * the current directory).
 * Returns -1 when the page cannot be built (missing, empty or invalid file, or its
 * last top-level element produced no control): the half-built window is deleted
 * and no id is used up. Returns 0 for a null name without creating anything; note
 * that 0 is also the id of the first page.
 * Ownership: the library keeps the window for the life of the process; closing it
 * only hides it and its id stays valid. The host must not delete it.
 */
MRVPAGEKIT_EXPORT int mrvCreatePageByFileName(const char *name) MRVPAGEKIT_NOEXCEPT;

/*
 * Builds the page file `name` into the first descendant widget of page `pageId`
 * whose object name is `childName`, then shows that widget. The file's page keys
 * are ignored; its elements are added beside what the widget already holds.
 * Returns false for a null argument, an unknown page id or an unknown child name;
 * true otherwise, even when the page file itself could not be built (then nothing
 * is added and the widget is only shown). Sub-pages get no page id. Closed (hidden)
 * pages can still be built into.
 */
MRVPAGEKIT_EXPORT bool mrvCreateSubPageByFileName(int pageId, const char *childName, const char *name) MRVPAGEKIT_NOEXCEPT;

#ifdef __cplusplus
}
#endif
