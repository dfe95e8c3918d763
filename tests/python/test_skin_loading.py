"""Loading skins from Python: a second archive's style.json is ignored with a warning
of its own, and path errors say what is missing and where it was looked up."""

import os
import tempfile
import unittest
import warnings

import hosttest
from hosttest import Skin, el, page
import mrvpagekit
from PyQt5.QtGui import QColor


def panel_page(name):
    return page([el("qtcontainer", name, w=60, h=40, style=[["look", 0, 0]])], w=60, h=40)


class SecondArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        hosttest.app()
        cls.kit = mrvpagekit.PageKit(hosttest.LIBRARY)
        cls.kit.init()
        look = lambda colour: [{"type": 1, "name": "look", "drawImg": False, "clr": colour}]
        cls.first = Skin({"first_page": panel_page("firstPanel")}, styles=look("ffcc0000"))
        cls.second = Skin({"second_page": panel_page("secondPanel")}, styles=look("ff00cc00"))
        cls.first_zip = str(cls.first.zip("first.zip"))
        cls.second_zip = str(cls.second.zip("second.zip"))

    @classmethod
    def tearDownClass(cls):
        cls.first.cleanup()
        cls.second.cleanup()

    def load(self, call, path):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            call(path)
        return [w for w in caught if issubclass(w.category, mrvpagekit.StyleSheetIgnoredWarning)]

    def test_second_style_sheet_warns_and_first_looks_stay(self):
        self.assertEqual(self.load(self.kit.load_skin_file, self.first_zip), [])
        self.assertEqual(self.load(self.kit.load_skin_file, self.first_zip), [], "the same archive again")
        ignored = self.load(self.kit.load_skin, self.second_zip)
        self.assertEqual(len(ignored), 1)
        message = str(ignored[0].message)
        self.assertIn(repr(self.second_zip), message)
        self.assertIn(repr(self.first_zip), message)
        self.assertIn("start a new process", message)
        self.assertEqual(ignored[0].filename, __file__, "the warning points at the caller")
        self.assertTrue(issubclass(mrvpagekit.StyleSheetIgnoredWarning, UserWarning))
        # What the warning says: the second archive's page builds with the first's look.
        page_id = self.kit.create_page("second_page")
        image = self.kit.window(page_id).grab().toImage()
        self.assertEqual(QColor(image.pixel(30, 20)).name(), "#cc0000")
        # A host may turn the warning into an error with the warnings filters.
        with warnings.catch_warnings():
            warnings.simplefilter("error", mrvpagekit.StyleSheetIgnoredWarning)
            with self.assertRaises(mrvpagekit.StyleSheetIgnoredWarning):
                self.kit.load_skin_file(self.second_zip)


class DemoSkinTest(unittest.TestCase):
    def test_checkout_demo_skin(self):
        # In a checkout (no _installed.py) the demo skin is the one under examples/.
        self.assertEqual(os.path.realpath(mrvpagekit.demo_skin()),
                         os.path.realpath(str(hosttest.SOURCE_ROOT / "examples" / "skins" / "demo")))


class PathErrorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        hosttest.app()
        cls.kit = mrvpagekit.PageKit(hosttest.LIBRARY)
        cls.kit.init()

    def test_messages_name_what_and_where(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = os.path.realpath(tmp)
            os.mkdir(os.path.join(tmp, "a_dir"))
            with open(os.path.join(tmp, "a_file"), "w") as f:
                f.write("not a skin")
            cwd = os.getcwd()
            os.chdir(tmp)
            try:
                cases = [
                    (self.kit.load_skin, "skins/demo",
                     "cannot load the skin: no such file or directory: 'skins/demo' (relative to %r)" % tmp),
                    (self.kit.load_skin_file, "skins/demo.zip",
                     "cannot load the skin archive: no such file or directory: 'skins/demo.zip' "
                     "(relative to %r)" % tmp),
                    (self.kit.load_skin, os.path.join(tmp, "none"),
                     "cannot load the skin: no such file or directory: %r" % os.path.join(tmp, "none")),
                    (self.kit.set_skin_file_path, "none",
                     "cannot load the skin directory: no such directory: 'none' (relative to %r)" % tmp),
                    (self.kit.load_skin_file, "a_dir", "cannot load the skin archive 'a_dir': it is a directory"),
                    (self.kit.set_skin_file_path, "a_file",
                     "cannot load the skin directory 'a_file': it is a file, not a directory"),
                ]
                for call, path, text in cases:
                    with self.subTest(path=path, call=call.__name__):
                        with self.assertRaises(mrvpagekit.SkinLoadError) as caught:
                            call(path)
                        self.assertIn(text, str(caught.exception))
                        self.assertTrue(str(caught.exception).endswith(text) or "(relative" not in text,
                                        str(caught.exception))
            finally:
                os.chdir(cwd)


if __name__ == "__main__":
    unittest.main()
