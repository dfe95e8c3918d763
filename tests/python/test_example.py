"""examples/python/host.py: run as a user runs it, and its handlers driven by input."""

import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

import hosttest
from mrvpagekit.qt.QtCore import QPoint, Qt
from mrvpagekit.qt.QtGui import QImage
from mrvpagekit.qt.QtTest import QTest

EXAMPLE_DIR = hosttest.SOURCE_ROOT / "examples" / "python"
HOST = EXAMPLE_DIR / "host.py"
sys.path.insert(0, str(EXAMPLE_DIR))


def run_host(*args):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return subprocess.run([sys.executable, str(HOST)] + list(args), env=env, timeout=120,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


class HostScriptTest(unittest.TestCase):
    def test_screenshot_of_a_tab_sub_page(self):
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "team.png")
            proc = run_host("--page", "views", "--tab", "1", "--screenshot", png)
            self.assertEqual(proc.returncode, 0, proc.stderr)
            self.assertIn("sub-page 'views_team' built into 'teamPage'", proc.stdout)
            image = QImage(png)
            self.assertEqual((image.width(), image.height()), (800, 540))

    def test_headless_without_screenshot_builds_and_exits(self):
        proc = run_host()
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("page 'main' built with id 0", proc.stdout)
        self.assertIn("no display", proc.stdout)

    def test_demo_pages_with_the_matching_binding(self):
        # Every page of the demo skin, in a host whose only Qt is the library's own: PyQt6
        # with the Qt 6 library, PyQt5 with the Qt 5 one.
        code = ("import glob, os, sys\nimport mrvpagekit\nfrom mrvpagekit import _elf, qt\n"
                "app = qt.QtWidgets.QApplication([])\nkit = mrvpagekit.PageKit()\nkit.init()\n"
                "kit.load_skin(sys.argv[1])\n"
                "pages = sorted(os.path.basename(p)[:-5] for p in glob.glob(sys.argv[1] + '/*.json')\n"
                "               if not p.endswith('/style.json'))\n"
                "for name in pages:\n"
                "    w = kit.window(kit.create_page(name))\n"
                "    print(name, w.width(), w.height(), len(w.findChildren(qt.QtWidgets.QWidget)) > 0)\n"
                "print(qt.BINDING, sorted(_elf.loaded_qt_majors()))\n")
        skin = os.environ.get("MRV_DEMO_SKIN", str(hosttest.SOURCE_ROOT / "examples" / "skins" / "demo"))
        status, out, err = hosttest.run_python(code, args=[skin])
        self.assertEqual(status, 0, err)
        major = int(os.environ.get("MRV_QT_MAJOR", "5"))
        lines = out.splitlines()
        self.assertEqual(lines[-1], "PyQt%d [%d]" % (major, major))
        self.assertIn("main 800 540 True", lines)
        self.assertGreaterEqual(len(lines) - 1, 7)
        self.assertTrue(all(line.endswith(" True") for line in lines[:-1]), out)

    def test_bad_skin_is_reported(self):
        proc = run_host("--skin", "/nowhere/skin")
        self.assertEqual(proc.returncode, 1)
        self.assertIn("cannot load the skin: no such file or directory: '/nowhere/skin'", proc.stderr)


class NorthwindHandlersTest(unittest.TestCase):
    """The example's handlers, in this process, fed with simulated input."""

    @classmethod
    def setUpClass(cls):
        hosttest.app()
        import host
        import mrvpagekit
        cls.out = io.StringIO()
        kit = mrvpagekit.PageKit(hosttest.LIBRARY)
        kit.init()
        skin = os.environ.get("MRV_DEMO_SKIN", str(host.DEFAULT_SKIN))
        kit.load_skin(skin)
        cls.app = host.Northwind(kit)
        with contextlib.redirect_stdout(cls.out):
            cls.page = cls.app.open("views")
            # The contacts page is the newest of the demo skin's pages.
            has_contacts = os.path.isfile(os.path.join(skin, "contacts.json"))
            cls.contacts = cls.app.open("contacts") if has_contacts else None

    def output(self):
        return self.out.getvalue()

    def control(self, name):
        return self.app.control(self.page, name)

    def test_tasks_check_all_and_count(self):
        table = self.control("taskTable")
        model = table.model()
        self.assertEqual(model.rowCount(), len(__import__("host").TASKS))
        header = table.horizontalHeader()
        with contextlib.redirect_stdout(self.out):
            self.app.press_tab(self.page, 0)
            hosttest.click(header.viewport(), QPoint(5 + 8, header.height() // 2))
        self.assertIn("header check box on: marking every task done", self.output())
        self.assertTrue(all(model.item(r, 0).data(Qt.ItemDataRole.CheckStateRole) for r in range(model.rowCount())))
        n = model.rowCount()
        self.assertEqual(self.control("taskCount").text(), "%d of %d done" % (n, n))

    def test_tab_press_builds_the_sub_page_once(self):
        with contextlib.redirect_stdout(self.out):
            self.app.press_tab(self.page, 1)
            self.app.press_tab(self.page, 0)
            self.app.press_tab(self.page, 1)
        self.assertEqual(self.output().count("sub-page 'views_team' built"), 1)
        self.assertTrue(self.control("teamPage").isVisible())
        self.assertFalse(self.control("tasksPage").isVisible())
        team = self.control("teamList")
        with contextlib.redirect_stdout(self.out):
            hosttest.click(team.viewport(), team.visualItemRect(team.item(2)).center())
        self.assertIn("team member 'Priya Shah' selected", self.output())
        self.assertIn("Priya Shah (Engineering)", self.control("teamHint").text())

    def test_contacts_template_list_and_scrolled_details(self):
        if self.contacts is None:
            self.skipTest("the demo skin has no contacts page")
        host = __import__("host")
        people = self.app.control(self.contacts, "people")
        hosttest.process_events()  # the window is exposed and can paint
        people.viewport().repaint()  # hit areas are recorded when rows are painted
        # The host's delegate fills the template's labels per row: the name areas of two
        # rows differ (the template alone would draw "Alex Morgan" in both).
        shot = people.viewport().grab().toImage()
        name = self.app.control(self.contacts, "contactName").geometry()
        rows = [name.translated(people.visualRect(people.model().index(r, 0)).topLeft()) for r in (0, 1)]
        self.assertNotEqual(shot.copy(rows[0]), shot.copy(rows[1]))
        row2 = people.visualRect(people.model().index(2, 0))
        message = self.app.control(self.contacts, "contactMessage")
        with contextlib.redirect_stdout(self.out):
            # The template's button sits 12 pixels from the row's right end.
            hosttest.click(people.viewport(), QPoint(row2.right() - 12 - message.width() // 2, row2.center().y()))
            hosttest.click(people.viewport(), QPoint(row2.x() + 100, row2.center().y()))
        self.assertIn("message to %s (row 2)" % host.PEOPLE[2][0], self.output())
        self.assertEqual(self.app.control(self.contacts, "formHeading").text(), host.PEOPLE[2][0])
        self.assertEqual(self.app.control(self.contacts, "fieldEmail").text(), host.PEOPLE[2][2])

        details = self.app.control(self.contacts, "details")
        with contextlib.redirect_stdout(self.out):
            QTest.keyClick(details, Qt.Key.Key_PageDown)
        step = details.verticalScrollBar().value()
        self.assertGreater(step, 0)
        self.assertIn("details scrolled by 0, %d" % -step, self.output())


if __name__ == "__main__":
    unittest.main()
