"""Shared helpers of the Python host tests: one QApplication per process, the library
under test (MRVPAGEKIT_LIBRARY, set by ctest), small skins written into temporary
folders, and event helpers."""

import json
import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_ROOT = HERE.parent.parent
PYTHON_DIR = SOURCE_ROOT / "python"
if str(PYTHON_DIR) not in sys.path:
    sys.path.insert(0, str(PYTHON_DIR))

# The binding that matches the library under test: PyQt5 for Qt 5, PyQt6 for Qt 6.
from mrvpagekit.qt.QtCore import QCoreApplication, QEventLoop, QPoint, Qt  # noqa: E402
from mrvpagekit.qt.QtWidgets import QApplication, QWidget  # noqa: E402

LIBRARY = os.environ.get("MRVPAGEKIT_LIBRARY", "")

_app = None


def app():
    """The process's QApplication, created on first use (before any library call)."""
    global _app
    if _app is None:
        _app = QApplication.instance() or QApplication([sys.argv[0]])
    return _app


def process_events():
    QCoreApplication.processEvents(QEventLoop.ProcessEventsFlag.AllEvents)


# A few named looks, enough for every control to load and paint something.
STYLES = [
    {"type": 1, "name": "panel", "drawImg": False, "clr": "ffe0e8f0"},
    {"type": 1, "name": "btn", "drawImg": False, "clr": "ff3070c0", "round": 4},
    {"type": 1, "name": "btnHot", "drawImg": False, "clr": "ff4080d0", "round": 4},
    {"type": 1, "name": "row", "drawImg": False, "clr": "fff8f8f8"},
    {"type": 1, "name": "rowHot", "drawImg": False, "clr": "ffdde8ff"},
    {"type": 2, "name": "text", "clr": "ff202020", "size": 13, "family": "DejaVu Sans"},
]


class Skin:
    """A skin directory in a temporary folder: style.json plus page files."""

    def __init__(self, pages, styles=STYLES):
        self._tmp = tempfile.TemporaryDirectory(prefix="mrvhost-")
        self.path = pathlib.Path(self._tmp.name)
        self.write("style.json", {"style": styles})
        for name, page in pages.items():
            self.write(name + ".json", page)

    def write(self, name, document):
        target = self.path / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(document, (bytes, str)):
            data = document.encode("utf-8") if isinstance(document, str) else document
        else:
            data = json.dumps(document).encode("utf-8")
        target.write_bytes(data)
        return target

    def zip(self, name="skin.zip", prefix=""):
        """The same files packed as an archive (entries under `prefix`), in this folder."""
        archive = self.path / name
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            for f in sorted(self.path.rglob("*")):
                if f.is_file() and f != archive and f.suffix != ".zip":
                    z.write(f, prefix + f.relative_to(self.path).as_posix())
        return archive

    def cleanup(self):
        self._tmp.cleanup()

    def __str__(self):
        return str(self.path)


def page(elements, **keys):
    document = {"w": 400, "h": 300}
    document.update(keys)
    document["elements"] = elements
    return document


def el(type_, name, x=0, y=0, w=0, h=0, **more):
    element = {"type": type_, "name": name, "x": x, "y": y, "w": w, "h": h}
    element.update(more)
    return element


def top_levels():
    return {id_of(w) for w in QApplication.topLevelWidgets()}


def id_of(widget):
    from mrvpagekit.qt import sip
    return sip.unwrapinstance(widget)


def click(widget, pos=None, button=Qt.MouseButton.LeftButton, modifiers=Qt.KeyboardModifier.NoModifier):
    from mrvpagekit.qt.QtTest import QTest
    if pos is None:
        pos = widget.rect().center()
    QTest.mouseClick(widget, button, modifiers, QPoint(*pos) if isinstance(pos, tuple) else pos)
    process_events()


def run_python(code, env=None, cwd=None, pythonpath=None, args=()):
    """Runs `code` in a fresh /usr/bin/python3 (process-wide library state starts anew),
    with the test helpers and `pythonpath` (default: the source package) importable.

    Returns (exit status, stdout, stderr)."""
    full_env = dict(os.environ)
    paths = [str(HERE), str(PYTHON_DIR if pythonpath is None else pythonpath)]
    full_env["PYTHONPATH"] = os.pathsep.join(paths)
    if env:
        for key, value in env.items():
            if value is None:
                full_env.pop(key, None)
            else:
                full_env[key] = value
    proc = subprocess.run([sys.executable, "-c", code] + list(args), env=full_env, cwd=cwd,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                          universal_newlines=True)
    return proc.returncode, proc.stdout, proc.stderr


def find(name, cls=QWidget):
    """The first widget called `name` in any top-level window, or None."""
    for top in QApplication.topLevelWidgets():
        found = top.findChild(cls, name)
        if found is not None:
            return found
    return None
