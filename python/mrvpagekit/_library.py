"""Finding libMrvPageKit.so and declaring its five functions for ctypes."""

import ctypes
import os
import pathlib

LIBRARY_ENV = "MRVPAGEKIT_LIBRARY"
LIBRARY_NAMES = ("libMrvPageKit.so", "libMrvPageKit.so.0")
# Build folders of a checkout, in the order they are tried.
BUILD_FOLDERS = ("build", "build-dev")

_PACKAGE_DIR = pathlib.Path(__file__).resolve().parent


class MrvPageKitError(Exception):
    """Base class of every error raised by this package."""


class LibraryNotFoundError(MrvPageKitError, OSError):
    """libMrvPageKit.so could not be found or loaded."""


def _installed_library_dir():
    """The library folder of the installed tree, when this package was installed."""
    try:
        from . import _installed  # written by cmake --install
    except ImportError:
        return None
    return (_PACKAGE_DIR / _installed.LIBRARY_DIR).resolve()


def _checkout_root():
    """The source checkout holding this package (python/mrvpagekit), if it is one."""
    root = _PACKAGE_DIR.parent.parent
    if (root / "include" / "MrvPageKit.h").is_file():
        return root
    return None


def candidate_paths():
    """Files tried before the system's library path, in order (existing or not).

    MRVPAGEKIT_LIBRARY is not among them: when it is set, it alone is used.
    """
    folders = [_PACKAGE_DIR, _PACKAGE_DIR.parent]
    installed = _installed_library_dir()
    if installed is not None:
        folders.append(installed)
    root = _checkout_root()
    if root is not None:
        folders.extend(root / name for name in BUILD_FOLDERS)
    return [folder / name for folder in folders for name in LIBRARY_NAMES]


def find_library():
    """Path (or, for the system's library path, the bare name) of the library to load.

    Order: the environment variable MRVPAGEKIT_LIBRARY; beside the package (and, for an
    installed package, the library folder of the installed tree); the build folders of
    the checkout, build/ then build-dev/; the system's library path.
    """
    from_env = os.environ.get(LIBRARY_ENV)
    if from_env:
        if not os.path.isfile(from_env):
            raise LibraryNotFoundError(
                "%s is set to %r, which is not a file" % (LIBRARY_ENV, from_env))
        return from_env
    for path in candidate_paths():
        if path.is_file():
            return str(path)
    return LIBRARY_NAMES[1]  # the soname: the dynamic loader searches the system path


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
    if path is None:
        path = find_library()
    path = os.fspath(path)
    if path in _loaded:
        return _loaded[path]
    try:
        lib = ctypes.CDLL(path)
    except OSError as exc:
        searched = "\n  ".join(str(p) for p in candidate_paths())
        raise LibraryNotFoundError(
            "cannot load the MrvPageKit library %r: %s\n"
            "searched before the system's library path:\n  %s\n"
            "set %s to the path of libMrvPageKit.so" % (path, exc, searched, LIBRARY_ENV)) from exc
    try:
        declare_functions(lib)
    except AttributeError as exc:
        raise LibraryNotFoundError("%r is not the MrvPageKit library: %s" % (path, exc)) from exc
    _loaded[path] = lib
    return lib
