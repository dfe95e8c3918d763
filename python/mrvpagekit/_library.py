"""Finding libMrvPageKit.so and declaring its five functions for ctypes."""

import ctypes
import os
import pathlib
import sys

from ._elf import library_qt_major, loaded_qt_majors

LIBRARY_ENV = "MRVPAGEKIT_LIBRARY"
# The Qt 6 build carries "-qt6" in its file names, so both install side by side.
LIBRARY_NAMES_BY_QT = {
    5: ("libMrvPageKit.so", "libMrvPageKit.so.0"),
    6: ("libMrvPageKit-qt6.so", "libMrvPageKit-qt6.so.0"),
}
LIBRARY_NAMES = LIBRARY_NAMES_BY_QT[5]
# Build folders of a checkout, in the order they are tried (./dev build, ./dev build --qt6).
BUILD_FOLDERS_BY_QT = {5: ("build", "build-dev"), 6: ("build-qt6",)}
BUILD_FOLDERS = BUILD_FOLDERS_BY_QT[5]
# The PyQt binding that goes with each Qt major.
BINDINGS = {5: "PyQt5", 6: "PyQt6"}

_PACKAGE_DIR = pathlib.Path(__file__).resolve().parent


class MrvPageKitError(Exception):
    """Base class of every error raised by this package."""


class LibraryNotFoundError(MrvPageKitError, OSError):
    """libMrvPageKit.so could not be found or loaded."""


class QtVersionMismatchError(LibraryNotFoundError):
    """The library is built against another Qt major than the PyQt binding in use."""


def imported_bindings():
    """The Qt majors whose PyQt binding this process has imported."""
    return [major for major, name in sorted(BINDINGS.items()) if name in sys.modules]


def _installed_library_dir():
    """The library folder of the installed tree, when this package was installed."""
    try:
        from . import _installed  # written by cmake --install
    except ImportError:
        return None
    return (_PACKAGE_DIR / _installed.LIBRARY_DIR).resolve()


def demo_skin():
    """The directory of the demo skin: the installed one, else the checkout's.

    Raises MrvPageKitError when neither exists (a package copied without its tree).
    """
    try:
        from . import _installed  # written by cmake --install
        installed = (_PACKAGE_DIR / _installed.DEMO_SKIN_DIR).resolve()
    except (ImportError, AttributeError):
        installed = None
    root = _checkout_root()
    for folder in (installed, root / "examples" / "skins" / "demo" if root else None):
        if folder is not None and (folder / "style.json").is_file():
            return str(folder)
    raise MrvPageKitError("the demo skin is not installed with this package (%s)" % _PACKAGE_DIR)


def _checkout_root():
    """The source checkout holding this package (python/mrvpagekit), if it is one."""
    root = _PACKAGE_DIR.parent.parent
    if (root / "include" / "MrvPageKit.h").is_file():
        return root
    return None


def _wanted_majors(qt_major):
    """The Qt majors to search for: the given one, else that of the PyQt binding already
    imported, else both with Qt 5 (the default) first."""
    if qt_major is not None:
        return [qt_major]
    imported = imported_bindings()
    return imported if len(imported) == 1 else [5, 6]


def candidate_paths(qt_major=None):
    """Files tried before the system's library path, in order (existing or not).

    MRVPAGEKIT_LIBRARY is not among them: when it is set, it alone is used. Only the
    names of `qt_major` are tried (default: the major of the PyQt binding already
    imported; with none imported, the Qt 5 names and then the Qt 6 ones in each folder).
    """
    majors = _wanted_majors(qt_major)
    folders = [_PACKAGE_DIR, _PACKAGE_DIR.parent]
    installed = _installed_library_dir()
    if installed is not None:
        folders.append(installed)
    root = _checkout_root()
    if root is not None:
        folders.extend(root / name for major in majors for name in BUILD_FOLDERS_BY_QT[major])
    return [folder / name for folder in folders for major in majors
            for name in LIBRARY_NAMES_BY_QT[major]]


def find_library(qt_major=None):
    """Path (or, for the system's library path, the bare name) of the library to load.

    Order: the environment variable MRVPAGEKIT_LIBRARY; beside the package (and, for an
    installed package, the library folder of the installed tree); the build folders of
    the checkout, build/ then build-dev/ (build-qt6/ for Qt 6); the system's library
    path. Without MRVPAGEKIT_LIBRARY, the names searched are those of the Qt major of
    `qt_major` or of the PyQt binding already imported (see candidate_paths).
    """
    from_env = os.environ.get(LIBRARY_ENV)
    if from_env:
        if not os.path.isfile(from_env):
            raise LibraryNotFoundError(
                "%s is set to %r, which is not a file" % (LIBRARY_ENV, from_env))
        return from_env
    for path in candidate_paths(qt_major):
        if path.is_file():
            return str(path)
    # the soname: the dynamic loader searches the system path
    return LIBRARY_NAMES_BY_QT[_wanted_majors(qt_major)[0]][1]


def _mismatch(path, library_major, binding_major):
    return QtVersionMismatchError(
        "cannot use the MrvPageKit library %r: it is built against Qt %d, but this process "
        "uses %s (Qt %d). Load the Qt %d build (%s) or use %s."
        % (path, library_major, BINDINGS[binding_major], binding_major, binding_major,
           LIBRARY_NAMES_BY_QT[binding_major][0], BINDINGS[library_major]))


def check_qt_major(path, binding_major):
    """Raises QtVersionMismatchError when the library file at `path` links another Qt
    major than `binding_major`. A file whose Qt cannot be read passes; the check after
    loading catches it."""
    library_major = library_qt_major(path) if os.path.isfile(path) else None
    if library_major is not None and library_major != binding_major:
        raise _mismatch(path, library_major, binding_major)


def declare_functions(lib):
    """Give the five exported functions their argument and result types."""
    lib.initMorvane.argtypes = []
    lib.initMorvane.restype = None
    lib.mrvLoadSkinFile.argtypes = [ctypes.c_char_p]
    lib.mrvLoadSkinFile.restype = ctypes.c_bool
    lib.mrvSetSkinFilePath.argtypes = [ctypes.c_char_p]
    lib.mrvSetSkinFilePath.restype = ctypes.c_bool
    lib.mrvCreatePageByFileName.argtypes = [ctypes.c_char_p]
    lib.mrvCreatePageByFileName.restype = ctypes.c_int
    lib.mrvCreateSubPageByFileName.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p]
    lib.mrvCreateSubPageByFileName.restype = ctypes.c_bool
    return lib


_loaded = {}


def load_library(path=None):
    """Load the library (found with find_library() when path is None), declared.

    Loading the same path again returns the same ctypes object.
    """
    from . import qt  # the binding this package uses

    if path is None:
        path = find_library(qt.MAJOR)
    path = os.fspath(path)
    if path in _loaded:
        return _loaded[path]
    # Refused before loading: a Qt 6 library in a PyQt5 process (or the reverse) sees no
    # QApplication, so every call would fail with a misleading reason.
    check_qt_major(path, qt.MAJOR)
    before = loaded_qt_majors()
    try:
        lib = ctypes.CDLL(path)
    except OSError as exc:
        searched = "\n  ".join(str(p) for p in candidate_paths(qt.MAJOR))
        raise LibraryNotFoundError(
            "cannot load the MrvPageKit library %r: %s\n"
            "searched before the system's library path:\n  %s\n"
            "set %s to the path of %s" % (path, exc, searched, LIBRARY_ENV,
                                          LIBRARY_NAMES_BY_QT[qt.MAJOR][0])) from exc
    # A library found by the dynamic loader (no file to read first): the Qt it brought in.
    brought = loaded_qt_majors() - before - {qt.MAJOR}
    if brought:
        raise _mismatch(path, brought.pop(), qt.MAJOR)
    try:
        declare_functions(lib)
    except AttributeError as exc:
        raise LibraryNotFoundError("%r is not the MrvPageKit library: %s" % (path, exc)) from exc
    _loaded[path] = lib
    return lib
