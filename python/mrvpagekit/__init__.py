"""Python host for MrvPageKit: loads libMrvPageKit.so with ctypes and drives it from PyQt5,
or libMrvPageKit-qt6.so from PyQt6 (see mrvpagekit.qt for how the binding is chosen).

Typical use::

    import sys
    from PyQt5.QtWidgets import QApplication   # or PyQt6, with the Qt 6 library
    import mrvpagekit

    app = QApplication(sys.argv)          # before init()
    kit = mrvpagekit.PageKit()            # finds and loads the library
    kit.init()
    kit.load_skin("examples/skins/demo")  # a skin directory or a .zip archive
    page = kit.create_page("main")        # page id; the window is shown
    close = kit.find_control("close", page)  # a PyQt widget (a QPushButton)
    close.clicked.connect(app.quit)
    app.exec()

A library built against another Qt major than the binding in use is refused when it is
loaded, with QtVersionMismatchError.

The library's own signals are reached by attribute on a found control, for example
``kit.find_control("tasks", page).pressCtrl.connect(handler)``.
"""

import ctypes
import os
import warnings
import zipfile

from . import qt
from ._library import (LIBRARY_ENV, LibraryNotFoundError, MrvPageKitError, QtVersionMismatchError,
                       candidate_paths, declare_functions, demo_skin, find_library, load_library)

sip = qt.sip
QThread = qt.QtCore.QThread
QApplication = qt.QtWidgets.QApplication
QWidget = qt.QtWidgets.QWidget

__version__ = "0.1.0"

__all__ = [
    "PageKit", "find_control", "find_library", "load_library", "declare_functions",
    "candidate_paths", "demo_skin", "page_windows", "MrvPageKitError", "LibraryNotFoundError",
    "QtVersionMismatchError",
    "NotReadyError", "SkinLoadError", "PageBuildError", "SubPageError", "ControlNotFoundError",
    "StyleSheetIgnoredWarning",
    "LIBRARY_ENV", "PAGE_WINDOW_CLASS",
]

# Class name (as the meta-object gives it) of the library's page windows.
PAGE_WINDOW_CLASS = "MrvQtLib::MrvQWindow"
PAGE_SUFFIX = ".json"

# Set once init() ran in this process; the library itself keeps the real flag.
_initialised = False
# The archive whose style.json the library reads: the first one loaded that holds one.
# Loading only adds, so a later archive's style.json is never read (per process).
_style_archive = None


class NotReadyError(MrvPageKitError):
    """The library cannot be called yet: no QApplication, wrong thread, or init() not called."""


class SkinLoadError(MrvPageKitError):
    """A skin archive or skin directory failed to load; .path names it."""

    def __init__(self, message, path):
        super().__init__(message)
        self.path = path


class PageBuildError(MrvPageKitError):
    """A page file could not be built; .page names it."""

    def __init__(self, message, page):
        super().__init__(message)
        self.page = page


class SubPageError(MrvPageKitError):
    """A sub-page could not be built: unknown page id or child name."""


class ControlNotFoundError(MrvPageKitError, LookupError):
    """No control of that object name exists in the searched windows."""


class StyleSheetIgnoredWarning(UserWarning):
    """A skin archive was loaded after another one: its style.json is not read.

    Loading only adds: the first archive's style.json, styles, fonts and files stay, and
    the later archive contributes only files under names that are new. A host that
    switches skins starts a new process with the other skin.
    """


def _missing(what, path):
    """The message for a path that does not exist, saying where a relative one was looked up."""
    where = "" if os.path.isabs(path) else " (relative to %r)" % os.getcwd()
    return "cannot load the %s: no such file or directory: %r%s" % (what, path, where)


def _has_style_sheet(path):
    """True when the archive at `path` holds style.json at its top, as the library names it."""
    try:
        with zipfile.ZipFile(path) as archive:
            names = archive.namelist()
    except (OSError, zipfile.BadZipFile, ValueError):
        return False
    return any(name.replace("\\", "/").lower() == "style.json" for name in names)


def _note_archive(path, stacklevel):
    global _style_archive
    if not _has_style_sheet(path):
        return
    if _style_archive is None:
        _style_archive = path
        return
    if os.path.realpath(_style_archive) == os.path.realpath(path):
        return
    warnings.warn(
        "the style.json of the skin archive %r is ignored: %r was loaded first, and loading "
        "only adds (its style.json, styles and fonts stay; %r adds only files whose names are "
        "new). To switch skins, start a new process." % (path, _style_archive, path),
        StyleSheetIgnoredWarning, stacklevel=stacklevel + 1)


def _text_arg(value, what):
    """A str (sent as UTF-8), bytes or path-like value as the bytes the library reads."""
    if value is None:
        raise TypeError("%s must be a string, not None" % what)
    if isinstance(value, str):
        data = value.encode("utf-8", "surrogateescape")
    elif isinstance(value, (bytes, bytearray)):
        data = bytes(value)
    elif isinstance(value, os.PathLike):
        data = os.fsencode(value)
    else:
        raise TypeError("%s must be str, bytes or a path, not %s" % (what, type(value).__name__))
    # The library reads up to the first NUL: a NUL inside would silently cut the name.
    if b"\0" in data:
        raise ValueError("%s contains a NUL character: %r" % (what, value))
    return data


def _shown(value):
    return os.fsdecode(value) if isinstance(value, (bytes, bytearray)) else os.fspath(value)


def _address(widget):
    return sip.unwrapinstance(widget)


def page_windows():
    """Every page window the library has made (shown or hidden), as PyQt widgets."""
    return [w for w in QApplication.topLevelWidgets()
            if w.metaObject().className() == PAGE_WINDOW_CLASS]


def find_control(name, window=None, cls=QWidget):
    """The first widget named `name` (recursive findChild) as a PyQt object.

    `window` is the widget to search in; None searches every page window. Raises
    ControlNotFoundError when there is none. PyQt gives the closest Qt class it knows
    (a "qtbutton" comes back as a QPushButton); the library's own signals and slots are
    reached by attribute all the same.
    """
    if QApplication.instance() is None:
        raise NotReadyError("no QApplication exists: there are no pages to search")
    windows = [window] if window is not None else page_windows()
    for top in windows:
        if top.objectName() == name and isinstance(top, cls):
            return top
        found = top.findChild(cls, name)
        if found is not None:
            return found
    where = "in that window" if window is not None else "in any page window"
    raise ControlNotFoundError("no %s named %r %s" % (cls.__name__, name, where))


class PageKit:
    """The five library functions with checks and exceptions, plus page window lookup.

    The library keeps its state per process: several PageKit objects share it. Page ids
    are those the library returns (0, 1, 2 ... in the order of successful pages).
    """

    def __init__(self, library=None):
        """`library`: a path, an already loaded ctypes library, or None to search for it."""
        if isinstance(library, ctypes.CDLL):
            _check_loaded(library)
            self.lib = declare_functions(library)
        else:
            self.lib = load_library(library)
        self._windows = {}

    @property
    def library_path(self):
        return self.lib._name

    # -- the five operations -------------------------------------------------------------

    def init(self):
        """initMorvane(). The QApplication must exist already; calling again is harmless."""
        global _initialised
        self._check_thread()
        self.lib.initMorvane()
        _initialised = True

    def load_skin_file(self, path, _stacklevel=1):
        """mrvLoadSkinFile(path): load a skin archive (.zip). Raises SkinLoadError.

        Warns with StyleSheetIgnoredWarning when an earlier archive's style.json is the one
        in force (loading only adds).
        """
        data = _text_arg(path, "skin archive path")
        self._check_thread()
        ok = self.lib.mrvLoadSkinFile(data)
        shown = _shown(path)
        if _initialised and os.path.isfile(shown):
            _note_archive(shown, _stacklevel + 1)
        if not ok:
            if not os.path.exists(shown):
                raise SkinLoadError(_missing("skin archive", shown), shown)
            if os.path.isdir(shown):
                reason = "it is a directory (set_skin_file_path or load_skin read a skin directory)"
            elif not _initialised:
                reason = "init() has not been called"
            else:
                reason = ("not a readable ZIP archive with a valid style.json (holding a "
                          "\"style\" array) at its top")
            raise SkinLoadError("cannot load the skin archive %r: %s" % (shown, reason), shown)

    def set_skin_file_path(self, directory):
        """mrvSetSkinFilePath(directory): use an unpacked skin. Raises SkinLoadError."""
        data = _text_arg(directory, "skin directory")
        self._check_thread()
        if not self.lib.mrvSetSkinFilePath(data):
            shown = _shown(directory)
            style = os.path.join(shown, "style.json")
            if os.path.isfile(shown):
                reason = ("it is a file, not a directory (load_skin_file or load_skin read a skin "
                          "archive)")
            elif not os.path.isdir(shown):
                where = "" if os.path.isabs(shown) else " (relative to %r)" % os.getcwd()
                raise SkinLoadError("cannot load the skin directory: no such directory: %r%s"
                                    % (shown, where), shown)
            elif not _initialised:
                reason = "init() has not been called"
            elif not os.path.isfile(style):
                reason = "it has no style.json"
            else:
                reason = ("its style.json %r is empty, not valid JSON or has no \"style\" "
                          "array" % style)
            raise SkinLoadError("cannot load the skin directory %r: %s" % (shown, reason), shown)

    def create_page(self, name):
        """mrvCreatePageByFileName(name): build and show a page; returns its page id.

        Raises PageBuildError (naming the file) when the library returns -1. None is
        refused: the library would answer 0, which is also the first page's id.
        """
        data = _text_arg(name, "page name")
        self._check_thread()
        before = {_address(w) for w in QApplication.topLevelWidgets()}
        page_id = self.lib.mrvCreatePageByFileName(data)
        if page_id < 0:
            shown = _shown(name)
            looked_up = shown if PAGE_SUFFIX in shown else shown + PAGE_SUFFIX
            raise PageBuildError(
                "cannot build the page %r (file %r, looked up in the skin, then in the skin "
                "directory, then on disk): it is missing, empty or not valid JSON, or its "
                "last top-level element produced no control" % (shown, looked_up), shown)
        for w in QApplication.topLevelWidgets():
            if _address(w) not in before and w.metaObject().className() == PAGE_WINDOW_CLASS:
                self._windows[page_id] = w
                break
        return page_id

    def create_sub_page(self, page_id, child, name, require_content=True):
        """mrvCreateSubPageByFileName(page_id, child, name): build a page file into the
        widget named `child` of page `page_id` and show that widget. Returns that widget.

        Raises SubPageError for an unknown page id or child name. The library reports a
        sub-page file that could not be built as success; with `require_content` (the
        default) a file that added no widget to the target raises PageBuildError.
        """
        child_data = _text_arg(child, "child name")
        data = _text_arg(name, "page name")
        self._check_thread()
        window = self._windows.get(page_id)
        target = window.findChild(QWidget, _shown(child)) if window is not None else None
        count = len(_child_widgets(target)) if target is not None else None
        if not self.lib.mrvCreateSubPageByFileName(int(page_id), child_data, data):
            if window is not None and target is None:
                raise SubPageError("page %d has no widget named %r" % (page_id, _shown(child)))
            raise SubPageError("cannot build %r into %r of page %r: no page with that id, or no "
                               "widget of that name in it" % (_shown(name), _shown(child), page_id))
        if target is not None and require_content and len(_child_widgets(target)) == count:
            raise PageBuildError(
                "the sub-page %r built nothing into %r of page %d: the file is missing, empty "
                "or not valid JSON, or none of its elements produced a control"
                % (_shown(name), _shown(child), page_id), _shown(name))
        return target

    # -- conveniences --------------------------------------------------------------------

    def load_skin(self, path):
        """A directory goes to set_skin_file_path, anything else to load_skin_file."""
        _text_arg(path, "skin path")
        shown = _shown(path)
        if os.path.isdir(shown):
            self.set_skin_file_path(path)
        elif not os.path.exists(shown):
            raise SkinLoadError(_missing("skin", shown), shown)
        else:
            self.load_skin_file(path, _stacklevel=2)

    def window(self, page_id):
        """The page window of a page made by this object's create_page."""
        try:
            return self._windows[page_id]
        except KeyError:
            raise MrvPageKitError("no page %r was made by this PageKit" % (page_id,)) from None

    def find_control(self, name, page_id=None, cls=QWidget):
        """The control named `name` in page `page_id` (any page window when None)."""
        window = self.window(page_id) if page_id is not None else None
        return find_control(name, window, cls)

    # -- checks --------------------------------------------------------------------------

    @staticmethod
    def _check_thread():
        app = QApplication.instance()
        if not isinstance(app, QApplication):
            raise NotReadyError("create the QApplication (%s.QtWidgets.QApplication) before "
                                "calling the MrvPageKit library" % qt.BINDING)
        if _address(QThread.currentThread()) != _address(app.thread()):
            raise NotReadyError("the MrvPageKit library must be called on the QApplication's "
                                "thread")


def _child_widgets(widget):
    return [c for c in widget.children() if c.isWidgetType()]


def _check_loaded(lib):
    """A library the host loaded itself is checked as load_library checks its own."""
    from ._library import check_qt_major
    check_qt_major(lib._name, qt.MAJOR)
