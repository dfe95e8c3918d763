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
from PyQt5.QtWidgets import QLabel, QPushButton, QWidget

PACKAGE_DIR = hosttest.PYTHON_DIR / "mrvpagekit"
FIND = "import mrvpagekit; print(mrvpagekit.find_library())"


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
        # A checkout: build/ comes before build-dev/.
        self.package_in("co/python")
        (self.root / "co/include").mkdir(parents=True)
        (self.root / "co/include/MrvPageKit.h").write_text("")
        self.assertEqual(self.found("co/python"), "libMrvPageKit.so.0", "system path last")
        dev = self.library_at("co/build-dev/libMrvPageKit.so")
        self.assertEqual(self.found("co/python"), dev)
        release = self.library_at("co/build/libMrvPageKit.so.0")
        self.assertEqual(self.found("co/python"), release)
        # Beside the package (its folder, then the folder holding it) wins over builds.
        beside = self.library_at("co/python/libMrvPageKit.so.0")
        self.assertEqual(self.found("co/python"), beside)
        inside = self.library_at("co/python/mrvpagekit/libMrvPageKit.so")
        self.assertEqual(self.found("co/python"), inside)
        # The environment variable wins over everything.
        self.assertEqual(self.found("co/python", {"MRVPAGEKIT_LIBRARY": str(self.library)}), str(self.library))

    def test_build_folders_only_in_a_checkout(self):
        self.package_in("plain/python")
        self.library_at("plain/build/libMrvPageKit.so")
        self.assertEqual(self.found("plain/python"), "libMrvPageKit.so.0")

    def test_installed_tree(self):
        package = self.package_in("prefix/lib/python3/dist-packages")
        (package / "_installed.py").write_text('LIBRARY_DIR = "../../.."\n')
        lib = self.library_at("prefix/lib/libMrvPageKit.so.0")
        self.assertEqual(self.found("prefix/lib/python3/dist-packages"), lib)

    def test_environment_variable_naming_no_file(self):
        code = ("import mrvpagekit\ntry:\n    mrvpagekit.PageKit()\n"
                "except mrvpagekit.LibraryNotFoundError as e:\n    print('error:', e)\n")
        status, out, err = hosttest.run_python(code, env={"MRVPAGEKIT_LIBRARY": "/nowhere/libMrvPageKit.so"})
        self.assertEqual(status, 0, err)
        self.assertIn("error: MRVPAGEKIT_LIBRARY is set to '/nowhere/libMrvPageKit.so'", out)

    def test_system_library_path(self):
        self.package_in("sys")
        self.library_at("libs/libMrvPageKit.so.0")
        code = "import mrvpagekit; print(mrvpagekit.PageKit().library_path)"
        status, out, err = hosttest.run_python(
            code, pythonpath=self.root / "sys",
            env={"MRVPAGEKIT_LIBRARY": None, "LD_LIBRARY_PATH": str(self.root / "libs")})
        self.assertEqual(status, 0, err)
        self.assertEqual(out.strip(), "libMrvPageKit.so.0")
        status, out, err = hosttest.run_python(code, pythonpath=self.root / "sys",
                                               env={"MRVPAGEKIT_LIBRARY": None, "LD_LIBRARY_PATH": None})
        self.assertNotEqual(status, 0)
        self.assertIn("cannot load the MrvPageKit library 'libMrvPageKit.so.0'", err)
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
