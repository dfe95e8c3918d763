"""The mrvpagekit package: where it finds the library, and its errors and lookups."""

import os
import pathlib
import shutil
import tempfile
import threading
import unittest

import hosttest
from hosttest import Skin, el, page
import mrvpagekit
from mrvpagekit import _library
from mrvpagekit.qt.QtWidgets import QLabel, QPushButton, QWidget

PACKAGE_DIR = hosttest.PYTHON_DIR / "mrvpagekit"
# The Qt major of the build under test, its file names, build folders and binding.
QT_MAJOR = int(os.environ.get("MRV_QT_MAJOR", "5"))
OTHER_MAJOR = 11 - QT_MAJOR
NAME, SONAME = _library.LIBRARY_NAMES_BY_QT[QT_MAJOR]
FOLDERS = _library.BUILD_FOLDERS_BY_QT[QT_MAJOR]
BINDING = _library.BINDINGS[QT_MAJOR]
# A host of this Qt imports its binding before the package, which then looks for this
# Qt's library names only.
FIND = "import %s.QtCore; import mrvpagekit; print(mrvpagekit.find_library())" % BINDING


class FinderTest(unittest.TestCase):
    """Each layout is built in a temporary folder and asked from a fresh interpreter."""

    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="mrvfind-")
        self.root = pathlib.Path(self._tmp.name)
        self.library = pathlib.Path(hosttest.LIBRARY).resolve()

    def tearDown(self):
        self._tmp.cleanup()

    def package_in(self, folder):
        target = self.root / folder / "mrvpagekit"
        shutil.copytree(str(PACKAGE_DIR), str(target),
                        ignore=shutil.ignore_patterns("__pycache__", "_installed.py", "*.so*"))
        return target

    def library_at(self, path):
        path = self.root / path
        path.parent.mkdir(parents=True, exist_ok=True)
        path.symlink_to(self.library)
        return str(path)

    def found(self, pythonpath, env=None):
        status, out, err = hosttest.run_python(
            FIND, pythonpath=self.root / pythonpath, env=dict({"MRVPAGEKIT_LIBRARY": None}, **(env or {})))
        self.assertEqual(status, 0, err)
        return out.strip()

    def test_order_of_the_search(self):
        # A checkout: build/ comes before build-dev/ (Qt 6: build-qt6/ alone).
        self.package_in("co/python")
        (self.root / "co/include").mkdir(parents=True)
        (self.root / "co/include/MrvPageKit.h").write_text("")
        self.assertEqual(self.found("co/python"), SONAME, "system path last")
        dev = self.library_at("co/%s/%s" % (FOLDERS[-1], NAME))
        self.assertEqual(self.found("co/python"), dev)
        if len(FOLDERS) > 1:
            release = self.library_at("co/%s/%s" % (FOLDERS[0], SONAME))
            self.assertEqual(self.found("co/python"), release)
        # Beside the package (its folder, then the folder holding it) wins over builds.
        beside = self.library_at("co/python/" + SONAME)
        self.assertEqual(self.found("co/python"), beside)
        inside = self.library_at("co/python/mrvpagekit/" + NAME)
        self.assertEqual(self.found("co/python"), inside)
        # The environment variable wins over everything.
        self.assertEqual(self.found("co/python", {"MRVPAGEKIT_LIBRARY": str(self.library)}), str(self.library))

    def test_build_folders_only_in_a_checkout(self):
        self.package_in("plain/python")
        self.library_at("plain/%s/%s" % (FOLDERS[0], NAME))
        self.assertEqual(self.found("plain/python"), SONAME)

    def test_installed_tree(self):
        package = self.package_in("prefix/lib/python3/dist-packages")
        (package / "_installed.py").write_text('LIBRARY_DIR = "../../.."\n')
        lib = self.library_at("prefix/lib/" + SONAME)
        self.assertEqual(self.found("prefix/lib/python3/dist-packages"), lib)

    def test_environment_variable_naming_no_file(self):
        code = ("import mrvpagekit\ntry:\n    mrvpagekit.PageKit()\n"
                "except mrvpagekit.LibraryNotFoundError as e:\n    print('error:', e)\n")
        status, out, err = hosttest.run_python(code, env={"MRVPAGEKIT_LIBRARY": "/nowhere/libMrvPageKit.so"})
        self.assertEqual(status, 0, err)
        self.assertIn("error: MRVPAGEKIT_LIBRARY is set to '/nowhere/libMrvPageKit.so'", out)

    def test_system_library_path(self):
        self.package_in("sys")
        self.library_at("libs/" + SONAME)
        code = "import %s.QtCore; import mrvpagekit; print(mrvpagekit.PageKit().library_path)" % BINDING
        status, out, err = hosttest.run_python(
            code, pythonpath=self.root / "sys",
            env={"MRVPAGEKIT_LIBRARY": None, "LD_LIBRARY_PATH": str(self.root / "libs")})
        self.assertEqual(status, 0, err)
        self.assertEqual(out.strip(), SONAME)
        status, out, err = hosttest.run_python(code, pythonpath=self.root / "sys",
                                               env={"MRVPAGEKIT_LIBRARY": None, "LD_LIBRARY_PATH": None})
        self.assertNotEqual(status, 0)
        self.assertIn("cannot load the MrvPageKit library '%s'" % SONAME, err)
        self.assertIn("set MRVPAGEKIT_LIBRARY", err)

    def test_module_entry_point(self):
        status, out, err = hosttest.run_python("import runpy; runpy.run_module('mrvpagekit', run_name='__main__')")
        self.assertEqual(status, 0, err)
        self.assertIn("library " + hosttest.LIBRARY, out)

    def test_no_application_yet(self):
        code = ("import mrvpagekit\nkit = mrvpagekit.PageKit()\ntry:\n    kit.init()\n"
                "except mrvpagekit.NotReadyError as e:\n    print('error:', e)\n")
        status, out, err = hosttest.run_python(code)
        self.assertEqual(status, 0, err)
        self.assertIn("error: create the QApplication", out)

    def test_version_is_the_project_version(self):
        self.assertEqual(mrvpagekit.__version__, os.environ.get("MRV_PROJECT_VERSION", mrvpagekit.__version__))


class QtMajorTest(unittest.TestCase):
    """The binding follows the library; a library of the other Qt major is refused before
    it is loaded, with a message that says so."""

    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="mrvqt-")
        self.root = pathlib.Path(self._tmp.name)
        self.library = pathlib.Path(hosttest.LIBRARY).resolve()

    def tearDown(self):
        self._tmp.cleanup()

    def other_major_library(self):
        """A copy of the library under test whose QtCore entry names the other major
        (the names have the same length, so the file stays well formed)."""
        ours = b"libQt%dCore.so.%d" % (QT_MAJOR, QT_MAJOR)
        other = b"libQt%dCore.so.%d" % (OTHER_MAJOR, OTHER_MAJOR)
        data = self.library.read_bytes()
        self.assertIn(ours, data)
        path = self.root / _library.LIBRARY_NAMES_BY_QT[OTHER_MAJOR][0]
        path.write_bytes(data.replace(ours, other))
        return str(path)

    def test_binding_follows_the_library(self):
        code = ("import sys, mrvpagekit\nprint(mrvpagekit.qt.BINDING, mrvpagekit.qt.MAJOR, "
                "[b for b in ('PyQt5', 'PyQt6') if b in sys.modules])\n")
        status, out, err = hosttest.run_python(code, env={"MRVPAGEKIT_LIBRARY": str(self.library)})
        self.assertEqual(status, 0, err)
        self.assertEqual(out.split("\n")[0], "%s %d ['%s']" % (BINDING, QT_MAJOR, BINDING))
        self.assertEqual(_library.library_qt_major(str(self.library)), QT_MAJOR)

    def test_other_major_refused_at_once(self):
        other = self.other_major_library()
        self.assertEqual(_library.library_qt_major(other), OTHER_MAJOR)
        code = ("import sys\nfrom %s.QtWidgets import QApplication\napp = QApplication([])\n"
                "import mrvpagekit\nfrom mrvpagekit import _elf\n"
                "for how in ('path', 'environment'):\n"
                "    try:\n"
                "        mrvpagekit.PageKit(sys.argv[1] if how == 'path' else None)\n"
                "        print(how, 'loaded')\n"
                "    except mrvpagekit.QtVersionMismatchError as e:\n"
                "        print(how, 'refused:', e)\n"
                "print('Qt in the process:', sorted(_elf.loaded_qt_majors()))\n") % BINDING
        status, out, err = hosttest.run_python(code, env={"MRVPAGEKIT_LIBRARY": other}, args=[other])
        self.assertEqual(status, 0, err)
        expected = ("refused: cannot use the MrvPageKit library %r: it is built against Qt %d, "
                    "but this process uses %s (Qt %d). Load the Qt %d build (%s) or use %s."
                    % (other, OTHER_MAJOR, BINDING, QT_MAJOR, QT_MAJOR, NAME, _library.BINDINGS[OTHER_MAJOR]))
        self.assertIn("path " + expected, out)
        self.assertIn("environment " + expected, out)
        # Refused before loading: the other Qt never came into the process.
        self.assertIn("Qt in the process: [%d]" % QT_MAJOR, out)

    def test_search_follows_the_imported_binding(self):
        shutil.copytree(str(PACKAGE_DIR), str(self.root / "co/python/mrvpagekit"),
                        ignore=shutil.ignore_patterns("__pycache__", "_installed.py", "*.so*"))
        (self.root / "co/include").mkdir(parents=True)
        (self.root / "co/include/MrvPageKit.h").write_text("")
        found = {}
        for major, binding in sorted(_library.BINDINGS.items()):
            folder = self.root / "co" / _library.BUILD_FOLDERS_BY_QT[major][0]
            folder.mkdir()
            found[binding] = folder / _library.LIBRARY_NAMES_BY_QT[major][0]
            found[binding].symlink_to(self.library)  # only the names count here
        for binding, expected in found.items():
            with self.subTest(binding=binding):
                status, out, err = hosttest.run_python(
                    "import %s.QtCore; import mrvpagekit; print(mrvpagekit.find_library())" % binding,
                    pythonpath=self.root / "co/python", env={"MRVPAGEKIT_LIBRARY": None})
                self.assertEqual(status, 0, err)
                self.assertEqual(out.strip(), str(expected))


PAGES = {
    "pk_main": page([
        el("qtbutton", "pkButton", 10, 10, 80, 30),
        el("qtcontainer", "pkHost", 10, 50, 200, 100),
    ]),
    "pk_sub": page([el("qtlabel", "pkSubLabel", 2, 3, 40, 20)]),
    "pk_nothing": page([{"type": "nosuch"}]),
}


class PageKitTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        hosttest.app()
        cls.kit = mrvpagekit.PageKit(hosttest.LIBRARY)
        cls.kit.init()
        cls.skin = Skin(PAGES)
        cls.kit.load_skin(str(cls.skin))

    @classmethod
    def tearDownClass(cls):
        cls.skin.cleanup()

    def setUp(self):
        self.kit.load_skin(self.skin.path)  # a path object works too

    def test_pages_and_controls(self):
        page_id = self.kit.create_page("pk_main")
        window = self.kit.window(page_id)
        self.assertEqual(window.metaObject().className(), mrvpagekit.PAGE_WINDOW_CLASS)
        self.assertIn(window, mrvpagekit.page_windows())
        button = self.kit.find_control("pkButton", page_id)
        self.assertIsInstance(button, QPushButton)
        self.assertIs(button.window(), window)
        self.assertIsInstance(mrvpagekit.find_control("pkButton"), QPushButton)
        with self.assertRaises(mrvpagekit.ControlNotFoundError) as caught:
            self.kit.find_control("pkButton", page_id, cls=QLabel)
        self.assertIsInstance(caught.exception, LookupError)
        self.assertIn("no QLabel named 'pkButton'", str(caught.exception))

        target = self.kit.create_sub_page(page_id, "pkHost", "pk_sub")
        self.assertEqual(target.objectName(), "pkHost")
        self.assertEqual(target.findChild(QLabel, "pkSubLabel").geometry().getRect(), (2, 3, 40, 20))

    def test_page_errors_name_the_file(self):
        with self.assertRaises(mrvpagekit.PageBuildError) as caught:
            self.kit.create_page("pk_missing")
        self.assertEqual(caught.exception.page, "pk_missing")
        self.assertIn("'pk_missing.json'", str(caught.exception))
        with self.assertRaises(mrvpagekit.PageBuildError):
            self.kit.create_page("pk_nothing")
        with self.assertRaises(TypeError):
            self.kit.create_page(None)
        with self.assertRaises(ValueError):
            self.kit.create_page("pk_main\0.json")

    def test_sub_page_errors(self):
        page_id = self.kit.create_page("pk_main")
        with self.assertRaises(mrvpagekit.SubPageError) as caught:
            self.kit.create_sub_page(page_id, "nobody", "pk_sub")
        self.assertIn("has no widget named 'nobody'", str(caught.exception))
        with self.assertRaises(mrvpagekit.SubPageError):
            self.kit.create_sub_page(page_id + 1000, "pkHost", "pk_sub")
        # The library takes a sub-page file that builds nothing as success.
        with self.assertRaises(mrvpagekit.PageBuildError) as caught:
            self.kit.create_sub_page(page_id, "pkHost", "pk_missing")
        self.assertIn("'pk_missing'", str(caught.exception))
        target = self.kit.create_sub_page(page_id, "pkHost", "pk_missing", require_content=False)
        self.assertEqual(target.findChildren(QWidget), [])

    def test_skin_errors_name_the_file(self):
        other = Skin({})
        try:
            cases = [
                (self.kit.load_skin_file, other.path / "none.zip", "no such file"),
                (self.kit.load_skin_file, other.write("junk.zip", b"junk"), "not a readable ZIP archive"),
                (self.kit.set_skin_file_path, other.path / "none", "no such directory"),
                (self.kit.load_skin, other.path / "nostyle", "it has no style.json"),
                (self.kit.load_skin, other.path / "bad", "is empty, not valid JSON"),
            ]
            (other.path / "nostyle").mkdir()
            other.write("bad/style.json", "[]")
            for call, path, reason in cases:
                with self.subTest(path=path.name):
                    with self.assertRaises(mrvpagekit.SkinLoadError) as caught:
                        call(path)
                    self.assertIn(repr(str(path)), str(caught.exception))
                    self.assertIn(reason, str(caught.exception))
                    self.assertEqual(caught.exception.path, str(path))
        finally:
            other.cleanup()

    def test_calls_from_another_thread_raise(self):
        caught = []

        def worker():
            try:
                self.kit.create_page("pk_main")
            except mrvpagekit.NotReadyError as exc:
                caught.append(str(exc))

        thread = threading.Thread(target=worker)
        thread.start()
        thread.join()
        self.assertEqual(len(caught), 1)
        self.assertIn("QApplication's thread", caught[0])


if __name__ == "__main__":
    unittest.main()
