"""Controls of a built page, found by object name from PyQt: their Qt classes, the
common element keys and the places the layout rules give them."""

import unittest

import hosttest
from hosttest import Skin, el, page
import mrvpagekit
from mrvpagekit.qt.QtWidgets import (QCheckBox, QComboBox, QLabel, QLCDNumber, QLineEdit, QListView,
                             QListWidget, QMenuBar, QProgressBar, QPushButton, QRadioButton,
                             QScrollArea, QSlider, QSpinBox, QTableView, QTextEdit, QTreeView,
                             QWidget)

# Element type, the class PyQt hands back (the closest Qt class it knows), the class
# of the library's meta-object.
CONTROLS = [
    ("qtbutton", QPushButton, "MrvQPushButton"),
    ("button", QPushButton, "MrvQPushButton"),
    ("qtcontainer", QWidget, "MrvQContainer"),
    ("qtpicture", QWidget, "MrvQImage"),
    ("canvas", QWidget, "MrvQCanvas"),
    ("qtlabel", QLabel, "MrvQLabel"),
    ("qtlabelex", QLabel, "MrvQLabelEx"),
    ("qtcheckbox", QCheckBox, "MrvQCheckBox"),
    ("qtradiobox", QRadioButton, "MrvQRadioButton"),
    ("qtgroupbox", QWidget, "MrvQGroupBox"),
    ("qtsplitter", QWidget, "MrvQSplitter"),
    ("qtmenubar", QMenuBar, "MrvQMenuBar"),
    ("qtprogressbar", QProgressBar, "MrvQProgressBar"),
    ("qtslider", QSlider, "MrvQSlider"),
    ("qtdedit", QLineEdit, "MrvQLineEdit"),
    ("qttext", QTextEdit, "MrvQTextEdit"),
    ("qtspinbox", QSpinBox, "MrvQSpinBox"),
    ("qtlcdnumber", QLCDNumber, "MrvQLCDNumber"),
    ("qtswitch", QWidget, "MrvQSwitch"),
    ("qtlistview", QListView, "MrvQListView"),
    ("qtlist", QListWidget, "MrvQList"),
    ("qtdatagrid", QTableView, "MrvQTableView"),
    ("qttree", QTreeView, "MrvQTreeView"),
    ("qtcombobox", QComboBox, "MrvQComboBox"),
    ("qttab", QWidget, "MrvQTabWidget"),
    ("qtscrollview", QScrollArea, "MrvQScrollView"),
]


def grid_rect(i):
    return (10 + (i % 5) * 150, 10 + (i // 5) * 60, 140, 50)


def control_name(type_):
    return "c_" + type_


PAGES = {
    "every_type": page([el(t, control_name(t), *grid_rect(i)) for i, (t, _, _) in enumerate(CONTROLS)],
                       w=760, h=400),
    "common_keys": page([
        el("qtbutton", "hidden", 0, 0, 20, 20, visibility=False),
        el("qtbutton", "disabled", 30, 0, 20, 20, enable=False),
        el("qtbutton", "tipped", 60, 0, 20, 20, tooltip="Save"),
    ]),
    # The worked numbers of the layout rules, in a 400 x 300 container.
    "layouts": page([
        el("qtcontainer", "box", 0, 0, 400, 300, child=[
            {"type": "qtlabel", "name": "centred", "w": 100, "h": 40,
             "layout": {"type": 0, "hor": 1, "ver": 1}},
            {"type": "qtlabel", "name": "right", "w": 80, "h": 30,
             "layout": {"type": 0, "hor": 2, "x": 10, "y": 20}},
            {"type": "qtlabel", "name": "stretched", "h": 50,
             "layout": {"type": 0, "x": 10, "y": 5, "r": 30}},
            {"type": "qtlabel", "name": "margins", "layout": {"type": 1, "x": 10, "y": 10, "r": 20, "b": 30}},
        ]),
        {"type": "qtbutton", "name": "corner", "w": 40, "h": 20,
         "layout": {"type": 0, "hor": 2, "ver": 2, "x": 8, "y": 6}},
    ], w=500, h=400),
}


class ControlsTest(unittest.TestCase):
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

    def test_every_type_found_with_its_class_and_geometry(self):
        page_id = self.kit.create_page("every_type")
        for i, (type_, qt_class, library_class) in enumerate(CONTROLS):
            with self.subTest(type=type_):
                widget = self.kit.find_control(control_name(type_), page_id)
                self.assertIs(type(widget), qt_class)
                self.assertEqual(widget.metaObject().className(), "MrvQtLib::" + library_class)
                self.assertTrue(widget.inherits(qt_class.__name__))
                self.assertEqual(widget.geometry().getRect(), grid_rect(i))
                self.assertIs(widget.parentWidget(), self.kit.window(page_id))
                self.assertTrue(widget.isVisible())

    def test_common_keys(self):
        page_id = self.kit.create_page("common_keys")
        self.assertFalse(self.kit.find_control("hidden", page_id).isVisible())
        self.assertFalse(self.kit.find_control("disabled", page_id).isEnabled())
        self.assertEqual(self.kit.find_control("tipped", page_id).toolTip(), "Save")

    def test_layout_rules(self):
        page_id = self.kit.create_page("layouts")
        expected = {
            "centred": (150, 130, 100, 40),
            "right": (310, 20, 80, 30),
            "stretched": (10, 5, 360, 50),
            "margins": (10, 10, 370, 260),
            "corner": (500 - 8 - 40, 400 - 6 - 20, 40, 20),
        }
        for name, rect in expected.items():
            with self.subTest(name=name):
                self.assertEqual(self.kit.find_control(name, page_id).geometry().getRect(), rect)
        # The page window re-places its controls when it is resized.
        window = self.kit.window(page_id)
        window.resize(640, 480)
        hosttest.process_events()
        self.assertEqual(self.kit.find_control("corner", page_id).geometry().getRect(),
                         (640 - 8 - 40, 480 - 6 - 20, 40, 20))


if __name__ == "__main__":
    unittest.main()
