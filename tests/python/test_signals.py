"""The library's own signals, connected from PyQt by attribute on controls found by
name, and received after simulated input."""

import unittest

import hosttest
from hosttest import Skin, click, el, page
import mrvpagekit
from mrvpagekit.qt.QtCore import QPoint, QStringListModel, Qt
from mrvpagekit.qt.QtGui import QStandardItem, QStandardItemModel
from mrvpagekit.qt.QtTest import QSignalSpy, QTest
from mrvpagekit.qt.QtWidgets import QWidget

TAB_SIZE = 100
ROW_HEIGHT = 40

PAGES = {
    "signals": page([
        el("qttab", "tabs", 10, 10, 300, 30, attr={"itemSize": TAB_SIZE}),
        el("qtdatagrid", "grid", 10, 50, 380, 150, attr={"checkstyle": True, "itemHeight": 30}),
        el("qtlistview", "tasks", 400, 10, 300, 300, attr={"itemHeight": ROW_HEIGHT}, child=[
            el("qtcontainer", "taskTemplate", child=[
                el("qtlabel", "taskTitle", 5, 5, 150, 30),
                {"type": "qtbutton", "name": "taskOpen", "w": 60, "h": 30,
                 "layout": {"type": 0, "hor": 2, "x": 10, "y": 5}},
            ]),
        ]),
        el("qtswitch", "autoplay", 220, 210, 80, 29, attr={"speed": 10, "on": 0}),
        el("qtscrollview", "scroller", 10, 210, 200, 100, child=[
            el("qtcontainer", "scrollContent", 0, 0, 180, 600, child=[
                el("qtlabel", "scrollLabel", 0, 0, 100, 20),
            ]),
        ]),
    ], w=720, h=330),
}


class Recorder:
    def __init__(self):
        self.calls = []

    def __call__(self, *args):
        self.calls.append(args)


class SignalsTest(unittest.TestCase):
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
        self.page_id = self.kit.create_page("signals")
        hosttest.process_events()

    def control(self, name):
        return self.kit.find_control(name, self.page_id)

    def test_switch_state_and_toggled(self):
        sw = self.control("autoplay")
        # The state is a Qt property; the slide's end is a signal with the new state.
        self.assertIs(sw.property("on"), False)
        spy = QSignalSpy(sw.toggled)
        click(sw, (10, 10))
        self.assertTrue(spy.wait(2000))
        self.assertEqual([list(args) for args in spy], [[True]])
        self.assertIs(sw.property("on"), True)
        sw.setProperty("on", False)  # at once, without a slide
        self.assertIs(sw.property("on"), False)
        self.assertEqual(len(spy), 2)

    def test_tab_keys(self):
        tabs = self.control("tabs")
        for text in ("Board", "Tasks", "Team"):
            tabs.addTab(text)
        spy = QSignalSpy(tabs.currentChanged)
        QTest.keyClick(tabs, Qt.Key.Key_Right)
        QTest.keyClick(tabs, Qt.Key.Key_End)
        QTest.keyClick(tabs, Qt.Key.Key_Right)  # at the last tab: nothing
        self.assertEqual([list(args) for args in spy], [[1], [2]])
        self.assertEqual(tabs.property("currentIndex"), 2)

    def test_tab_current_changed(self):
        tabs = self.control("tabs")
        # The strip takes tabs only from its host, through the meta-object.
        tabs.addTab("Board")
        tabs.addTab("Tasks")
        tabs.addTab("Team")
        got = Recorder()
        tabs.currentChanged.connect(got)
        spy = QSignalSpy(tabs.currentChanged)

        click(tabs, (TAB_SIZE * 2 + 10, 15))
        click(tabs, (TAB_SIZE * 2 + 10, 15))  # the current tab again: reported again
        click(tabs, (TAB_SIZE // 2, 15))
        click(tabs, (295, 35))  # below the cells: no tab
        self.assertEqual(got.calls, [(2,), (2,), (0,)])
        self.assertEqual([list(args) for args in spy], [[2], [2], [0]])

    def test_table_header_checked_changed(self):
        grid = self.control("grid")
        model = QStandardItemModel(3, 2, grid)
        model.setHorizontalHeaderLabels(["Done", "Task"])
        for row in range(3):
            model.setItem(row, 1, QStandardItem("task %d" % row))
        grid.setModel(model)
        got = Recorder()
        grid.headerCheckedChanged.connect(got)

        header = grid.horizontalHeader()
        self.assertEqual(header.height(), 30)
        check_box = QPoint(5 + 12, header.height() // 2)  # the 24-pixel mark from x 5
        click(header.viewport(), check_box)
        click(header.viewport(), check_box)
        click(header.viewport(), QPoint(header.sectionSize(0) - 5, 15))  # the section, not the box
        self.assertEqual(got.calls, [(True,), (False,)])

        # The rows' marks are the host's model data; a click on a row's mark flips it.
        row1 = grid.visualRect(model.index(1, 0))
        before = bool(model.data(model.index(1, 0), Qt.ItemDataRole.CheckStateRole))
        click(grid.viewport(), QPoint(row1.x() + 15, row1.center().y()))
        self.assertEqual(bool(model.data(model.index(1, 0), Qt.ItemDataRole.CheckStateRole)), not before)
        self.assertEqual(len(got.calls), 2, "a row's mark is not the header's")

    def test_list_view_press_ctrl(self):
        view = self.control("tasks")
        model = QStringListModel(["task %d" % i for i in range(5)], view)
        view.setModel(model)
        got = Recorder()
        view.pressCtrl.connect(got)
        # Hit areas are recorded when rows are painted.
        view.viewport().repaint()
        hosttest.process_events()

        row3 = view.visualRect(model.index(3))
        self.assertEqual(row3.height(), ROW_HEIGHT)
        button_pos = QPoint(row3.right() - 10 - 30, row3.y() + 20)  # the right-anchored button
        click(view.viewport(), button_pos)
        self.assertEqual(len(got.calls), 1)
        widget, row = got.calls[0]
        self.assertEqual(row, 3)
        self.assertIsInstance(widget, QWidget)
        self.assertEqual(widget.objectName(), "taskOpen")
        self.assertIs(widget, view.findChild(QWidget, "taskOpen"), "the template's own button")

        click(view.viewport(), QPoint(row3.x() + 20, row3.y() + 15))  # the label
        self.assertEqual(got.calls[1][0].objectName(), "taskTitle")
        # Between the controls: no signal, but the row is selected.
        row1 = view.visualRect(model.index(1))
        click(view.viewport(), QPoint(row1.x() + 200, row1.y() + 20))
        self.assertEqual(len(got.calls), 2)
        self.assertEqual(view.currentIndex().row(), 1)

    def test_scroll_view_scroll_pos_changed(self):
        scroller = self.control("scroller")
        got = Recorder()
        scroller.scrollPosChanged.connect(got)
        bar = scroller.verticalScrollBar()
        self.assertGreater(bar.maximum(), 0)
        self.assertIs(self.control("scrollContent").parentWidget(), scroller.viewport())

        QTest.keyClick(scroller, Qt.Key.Key_Down)
        hosttest.process_events()
        step = bar.singleStep()
        self.assertEqual(got.calls, [(0, -step)])
        self.assertEqual(self.control("scrollContent").y(), -step)

        QTest.keyClick(scroller, Qt.Key.Key_Up)
        bar.setValue(bar.value() + 10)  # a host-driven scroll is reported the same way
        hosttest.process_events()
        self.assertEqual(got.calls[1:], [(0, step), (0, -10)])


if __name__ == "__main__":
    unittest.main()
