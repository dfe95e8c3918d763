#pragma once
/*
 * MrvPageKit: skins and builds pages for Qt 5 Widgets applications.
 *
 * The library is driven through these five functions, loaded at run time by name
 * (dlopen/ctypes) or linked directly. All strings are NUL-terminated UTF-8.
 *
 * Requirements for every call:
 *  - the host has created its QApplication before the first call;
 *  - every call is made on that application's (GUI) thread; nothing is locked.
 *
 * No function throws or aborts: every failure is reported by its return value.
 * Nothing is logged or shown by the library.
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

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Starts the library: installs the library's application style, registers every
 * element type, detects design-preview mode from the executable's path and draws
 * the built-in images. Call it once, first; later calls do nothing.
 */
MRVPAGEKIT_EXPORT void initMorvane(void);

/*
 * Loads a skin archive (ZIP) completely into memory and reads the style.json at
 * its top. Returns true when style.json was found and read. Returns false before
 * initMorvane, for a null path, an archive that cannot be opened, or a missing or
 * invalid style.json (entries read before the failure stay loaded).
 * Loading only adds: the first definition of any file, style or font wins.
 */
MRVPAGEKIT_EXPORT bool mrvLoadSkinFile(const char *archivePath);

/*
 * Sets the directory of an unpacked skin and reads its style.json. Returns true
 * when style.json was read. The directory stays set even when the result is false
 * (except for an empty path). False before initMorvane.
 */
MRVPAGEKIT_EXPORT bool mrvSetSkinFilePath(const char *directory);

/*
 * Builds the page file `name` (".json" is appended) into a new top-level window,
 * shows it and returns its page id (0, 1, 2 ... in order of success).
 * Returns -1 when the page cannot be built (no id is used up) and 0 for a null name.
 * The library keeps the window for the life of the process: closing it only hides
 * it; the host must not delete it.
 */
MRVPAGEKIT_EXPORT int mrvCreatePageByFileName(const char *name);

/*
 * Builds the page file `name` into the descendant named `childName` of the page
 * `pageId` and shows that widget. Returns false for a null argument, an unknown page
 * id or an unknown child name; true otherwise, even when the page file itself could
 * not be built.
 */
MRVPAGEKIT_EXPORT bool mrvCreateSubPageByFileName(int pageId, const char *childName, const char *name);

#ifdef __cplusplus
}
#endif
