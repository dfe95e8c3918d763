"""The five exported functions through plain ctypes, as a script host calls them."""

import ctypes
import threading
import unittest

import hosttest
from hosttest import Skin, el, page
from mrvpagekit.qt.QtWidgets import QApplication, QLabel, QPushButton, QWidget


def declare(lib):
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


PAGES = {
    "basic": page([
        el("qtbutton", "ok", 10, 10, 80, 30),
        el("qtlabel", "caption", 100, 10, 120, 30),
        el("qtcontainer", "host", 10, 60, 300, 200, child=[el("qtlabel", "inner", 4, 4, 50, 20)]),
    ]),
    "lastunknown": page([el("qtbutton", "lastUnknownButton", 0, 0, 10, 10), {"type": "nosuch"}]),
    "firstunknown": page([{"type": "nosuch"}, el("qtbutton", "firstUnknownButton", 0, 0, 10, 10)]),
    "empty": page([]),
    "sub": {"w": 999, "elements": [
        el("qtlabel", "subLabel", 5, 5, 100, 20),
        {"type": "qtbutton", "name": "subButton", "w": 50, "h": 20,
         "layout": {"type": 0, "hor": 2, "x": 10, "y": 10}},
    ]},
    "seite_\u00e4": page([el("qtlabel", "umlaut", 0, 0, 40, 20)]),
}


class ExportsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        hosttest.app()
        cls.lib = declare(ctypes.CDLL(hosttest.LIBRARY))
        cls.lib.initMorvane()
        cls.skin = Skin(PAGES)
        cls.skin.write("broken.json", "{ not json")

    @classmethod
    def tearDownClass(cls):
        cls.skin.cleanup()

    def setUp(self):
        # A directory load replaces the skin directory, also when it fails: set it anew.
        self.assertTrue(self.lib.mrvSetSkinFilePath(str(self.skin).encode()))

    def create(self, name):
        """(page id, the new page window or None)."""
        before = hosttest.top_levels()
        page_id = self.lib.mrvCreatePageByFileName(None if name is None else name.encode("utf-8"))
        new = [w for w in QApplication.topLevelWidgets() if hosttest.id_of(w) not in before]
        return page_id, (new[0] if new else None)

    def test_page_ids_count_successes_only(self):
        first, window = self.create("basic")
        self.assertGreaterEqual(first, 0)
        self.assertIsNotNone(window)
        self.assertEqual(window.metaObject().className(), "MrvQtLib::MrvQWindow")
        self.assertTrue(window.isVisible())
        self.assertEqual(window.size().width(), 400)

        failures = ["missing", "broken", "empty", "lastunknown", "basic.JSON"]
        for name in failures:
            page_id, new_window = self.create(name)
            self.assertEqual(page_id, -1, name)
            self.assertIsNone(new_window, "%s: the half-built window must be deleted" % name)
        # The failed page's controls died with its window.
        self.assertIsNone(hosttest.find("lastUnknownButton"))

        second, _ = self.create("firstunknown")
        self.assertEqual(second, first + 1, "failed attempts use up no id")
        third, _ = self.create("basic.json")
        self.assertEqual(third, first + 2)

    def test_null_name_gives_zero_and_creates_nothing(self):
        before = hosttest.top_levels()
        self.assertEqual(self.lib.mrvCreatePageByFileName(None), 0)
        self.assertEqual(hosttest.top_levels(), before)

    def test_page_name_is_utf8(self):
        page_id, window = self.create("seite_\u00e4")
        self.assertGreaterEqual(page_id, 0)
        self.assertIsNotNone(window.findChild(QLabel, "umlaut"))

    def test_absolute_page_path_outside_the_skin(self):
        other = Skin({"elsewhere": page([el("qtlabel", "elsewhereLabel", 0, 0, 10, 10)])})
        try:
            page_id, window = self.create(str(other.path / "elsewhere.json"))
            self.assertGreaterEqual(page_id, 0)
            self.assertIsNotNone(window.findChild(QLabel, "elsewhereLabel"))
        finally:
            other.cleanup()

    def test_sub_pages(self):
        page_id, window = self.create("basic")
        host = window.findChild(QWidget, "host")
        lib = self.lib
        self.assertFalse(lib.mrvCreateSubPageByFileName(page_id + 1000, b"host", b"sub"))
        self.assertFalse(lib.mrvCreateSubPageByFileName(-1, b"host", b"sub"))
        self.assertFalse(lib.mrvCreateSubPageByFileName(page_id, b"nobody", b"sub"))
        self.assertFalse(lib.mrvCreateSubPageByFileName(page_id, None, b"sub"))
        self.assertFalse(lib.mrvCreateSubPageByFileName(page_id, b"host", None))
        self.assertIsNone(host.findChild(QWidget, "subLabel"))

        # A page file that cannot be built still counts; the target is only shown.
        host.hide()
        self.assertTrue(lib.mrvCreateSubPageByFileName(page_id, b"host", b"missing"))
        self.assertTrue(host.isVisible())
        self.assertEqual(len(host.findChildren(QWidget)), 1)  # just "inner"

        self.assertTrue(lib.mrvCreateSubPageByFileName(page_id, b"host", b"sub"))
        label = host.findChild(QLabel, "subLabel")
        button = host.findChild(QPushButton, "subButton")
        self.assertIsNotNone(label)
        self.assertIs(label.parentWidget(), host)
        self.assertEqual(label.geometry().getRect(), (5, 5, 100, 20))
        # Placed relative to the 300-pixel target: 300 - 10 - 50.
        self.assertEqual(button.geometry().getRect(), (240, 10, 50, 20))
        # The sub-page's page keys are ignored.
        self.assertEqual(window.width(), 400)

        # A second build adds beside what is there.
        self.assertTrue(lib.mrvCreateSubPageByFileName(page_id, b"host", b"sub"))
        self.assertEqual(len(host.findChildren(QLabel, "subLabel")), 2)
        self.assertIsNotNone(host.findChild(QLabel, "inner"))

    def test_closed_page_is_built_into_again(self):
        page_id, window = self.create("basic")
        window.close()
        hosttest.process_events()
        self.assertFalse(window.isVisible())
        self.assertIn(hosttest.id_of(window), hosttest.top_levels(), "closing only hides")
        self.assertTrue(self.lib.mrvCreateSubPageByFileName(page_id, b"host", b"sub"))
        self.assertIsNotNone(window.findChild(QLabel, "subLabel"))
        window.show()
        self.assertTrue(window.findChild(QLabel, "subLabel").isVisible())

    def test_skin_archive(self):
        skin = Skin({"zippage": page([el("qtlabel", "zipLabel", 0, 0, 30, 10)])})
        try:
            archive = skin.zip()
            self.assertTrue(self.lib.mrvLoadSkinFile(str(archive).encode()))
            # The page is read from the archive, not from the skin directory.
            page_id, window = self.create("zippage")
            self.assertGreaterEqual(page_id, 0)
            self.assertIsNotNone(window.findChild(QLabel, "zipLabel"))
        finally:
            skin.cleanup()

    def test_skin_loads_that_fail(self):
        other = Skin({})
        try:
            not_zip = other.write("plain.zip", b"PK no archive here")
            no_style = other.path / "nostyle"
            no_style.mkdir()
            (other.path / "badstyle").mkdir()
            other.write("badstyle/style.json", "{ broken")
            lib = self.lib
            self.assertFalse(lib.mrvLoadSkinFile(str(not_zip).encode()))
            self.assertFalse(lib.mrvLoadSkinFile(str(other.path / "none.zip").encode()))
            self.assertFalse(lib.mrvLoadSkinFile(None))
            self.assertFalse(lib.mrvSetSkinFilePath(str(no_style).encode()))
            self.assertFalse(lib.mrvSetSkinFilePath(str(other.path / "badstyle").encode()))
            self.assertFalse(lib.mrvSetSkinFilePath(str(other.path / "none").encode()))
            self.assertFalse(lib.mrvSetSkinFilePath(None))
            self.assertTrue(lib.mrvSetSkinFilePath(str(other).encode()))
        finally:
            other.cleanup()

    def test_calls_from_another_thread_are_refused(self):
        results = {}
        path = str(self.skin.path / "basic.json").encode()

        def worker():
            results["page"] = self.lib.mrvCreatePageByFileName(path)
            results["skin"] = self.lib.mrvSetSkinFilePath(str(self.skin).encode())
            results["sub"] = self.lib.mrvCreateSubPageByFileName(0, b"host", b"sub")

        before = hosttest.top_levels()
        thread = threading.Thread(target=worker)
        thread.start()
        thread.join()
        self.assertEqual(results, {"page": -1, "skin": False, "sub": False})
        self.assertEqual(hosttest.top_levels(), before)


BEFORE_INIT = r"""
import ctypes, json, sys
import test_exports, hosttest
from hosttest import Skin, el, page
skin = Skin({"p": page([el("qtlabel", "l", 0, 0, 10, 10)])})
lib = test_exports.declare(ctypes.CDLL(hosttest.LIBRARY))
r = {}
# No QApplication yet: everything refuses, and initMorvane stays to be done.
lib.initMorvane()
r["noapp_skin"] = lib.mrvSetSkinFilePath(str(skin).encode())
r["noapp_page"] = lib.mrvCreatePageByFileName(str(skin.path / "p.json").encode())
from mrvpagekit.qt.QtWidgets import QApplication
app = QApplication([])
# An application, but no initMorvane: skins refused, every element unknown.
r["noinit_skin"] = lib.mrvSetSkinFilePath(str(skin).encode())
r["noinit_archive"] = lib.mrvLoadSkinFile(str(skin.zip()).encode())
r["noinit_page"] = lib.mrvCreatePageByFileName(str(skin.path / "p.json").encode())
r["noinit_sub"] = lib.mrvCreateSubPageByFileName(0, b"l", b"p")
r["windows"] = len(QApplication.topLevelWidgets())
lib.initMorvane()
lib.initMorvane()
# Before any other archive (whose style.json would stay the one): the style sheet must
# lie at the archive's top.
r["nested_archive"] = lib.mrvLoadSkinFile(str(skin.zip("nested.zip", prefix="Skin/")).encode())
r["skin"] = lib.mrvSetSkinFilePath(str(skin).encode())
r["null"] = lib.mrvCreatePageByFileName(None)
r["first"] = lib.mrvCreatePageByFileName(b"p")
r["second"] = lib.mrvCreatePageByFileName(b"p")
print(json.dumps(r))
skin.cleanup()
"""


class FreshProcessTest(unittest.TestCase):
    def test_order_of_start_up(self):
        import json
        status, out, err = hosttest.run_python(BEFORE_INIT, env={"QT_QPA_PLATFORM": "offscreen"})
        self.assertEqual(status, 0, err)
        self.assertEqual(json.loads(out.strip().splitlines()[-1]), {
            "noapp_skin": False, "noapp_page": -1,
            "noinit_skin": False, "noinit_archive": False, "noinit_page": -1, "noinit_sub": False,
            "windows": 0,
            "nested_archive": False, "skin": True, "null": 0, "first": 0, "second": 1,
        })


if __name__ == "__main__":
    unittest.main()
