"""The PyQt binding this package works with: PyQt5 for the Qt 5 library
(libMrvPageKit.so), PyQt6 for the Qt 6 one (libMrvPageKit-qt6.so).

It is chosen once, when mrvpagekit is first imported: the binding the host has already
imported; else the one matching the library that find_library() picks (MRVPAGEKIT_LIBRARY
or the search); else PyQt5, the default, or PyQt6 when only that is installed. Hosts that
run on either take their Qt modules from here::

    from mrvpagekit.qt.QtWidgets import QApplication
    from mrvpagekit.qt import QtCore, QtTest

MAJOR is 5 or 6, BINDING "PyQt5" or "PyQt6"; QtCore, QtGui, QtWidgets, QtTest and sip
are the binding's modules (QtTest None where the binding lacks it).
"""

import importlib
import importlib.util
import sys

from ._elf import library_qt_major
from ._library import BINDINGS, LibraryNotFoundError, find_library, imported_bindings


def _choose():
    imported = imported_bindings()
    if len(imported) == 1:
        return imported[0]
    if len(imported) > 1:
        # Both imported: the one whose QApplication exists, else the default.
        for major in imported:
            widgets = sys.modules.get(BINDINGS[major] + ".QtWidgets")
            if widgets is not None and widgets.QApplication.instance() is not None:
                return major
        return 5
    try:
        major = library_qt_major(find_library())
    except LibraryNotFoundError:
        major = None
    if major in BINDINGS:
        return major
    for candidate in sorted(BINDINGS):
        if importlib.util.find_spec(BINDINGS[candidate]) is not None:
            return candidate
    return 5


MAJOR = _choose()
BINDING = BINDINGS[MAJOR]
try:
    QtCore = importlib.import_module(BINDING + ".QtCore")
    QtGui = importlib.import_module(BINDING + ".QtGui")
    QtWidgets = importlib.import_module(BINDING + ".QtWidgets")
    sip = importlib.import_module(BINDING + ".sip")
except ImportError as exc:
    raise ImportError("mrvpagekit needs %s for the Qt %d library (Debian: python3-%s): %s"
                      % (BINDING, MAJOR, BINDING.lower(), exc)) from exc


try:
    QtTest = importlib.import_module(BINDING + ".QtTest")
except ImportError:  # hosts need it only for tests and scripted input
    QtTest = None

# `from mrvpagekit.qt.QtWidgets import QLabel` imports from the chosen binding.
for _module in (QtCore, QtGui, QtWidgets, QtTest, sip):
    if _module is not None:
        sys.modules[__name__ + "." + _module.__name__.rsplit(".", 1)[-1]] = _module
