#!/usr/bin/python3
"""Northwind: the demo skin driven from Python as an application drives MrvPageKit.

The skin (examples/skins/demo) holds the pages; this script is the application: it
creates the QApplication, starts the library, loads the skin, builds the main page,
fills the views the pages leave to their host (tab strips, the task grid, the team
list, combo boxes, template lists), connects the library's signals and Qt's own to
handlers that print what happened, and builds a tab's sub-page the first time the tab
is pressed.

    /usr/bin/python3 examples/python/host.py                 # the main page, in a window
    /usr/bin/python3 examples/python/host.py --page views    # the planner page first
    /usr/bin/python3 examples/python/host.py --page views --tab 1 --screenshot team.png

Without a display the pages are built on Qt's offscreen platform; --screenshot FILE
then renders the page window of --page to a PNG and exits.
"""

import argparse
import os
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
CHECKOUT = HERE.parent.parent
DEFAULT_SKIN = CHECKOUT / "examples" / "skins" / "demo"

# Run from a checkout without installing anything: the package lies in python/.
if (CHECKOUT / "python" / "mrvpagekit").is_dir():
    sys.path.insert(0, str(CHECKOUT / "python"))

if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY") \
        and not os.environ.get("QT_QPA_PLATFORM"):
    os.environ["QT_QPA_PLATFORM"] = "offscreen"  # no display: build and render offscreen

from mrvpagekit.qt.QtCore import QPoint, Qt, QStringListModel, QTimer  # noqa: E402
from mrvpagekit.qt.QtGui import QGuiApplication, QStandardItem, QStandardItemModel  # noqa: E402
from mrvpagekit.qt import sip  # noqa: E402
from mrvpagekit.qt.QtWidgets import (QAbstractButton, QAbstractItemDelegate, QApplication, QLabel,  # noqa: E402
                             QLineEdit, QListView, QScrollArea, QSlider, QStyledItemDelegate)

import mrvpagekit  # noqa: E402

# What the host fills in: the demo data of Northwind.
TASKS = [
    # done, task, project, owner, due
    (True, "Draft the release notes", "Website", "Alex Morgan", "Mon"),
    (False, "Review the checkout flow", "Website", "Sam Rivera", "Tue"),
    (False, "Fix the login timeout", "Mobile app", "Priya Shah", "Tue"),
    (True, "Plan the user interviews", "Research", "Jordan Lee", "Wed"),
    (False, "Update the icon set", "Mobile app", "Alex Morgan", "Thu"),
    (False, "Write the survey", "Research", "Chen Wei", "Thu"),
    (False, "Prepare the sprint demo", "Website", "Sam Rivera", "Fri"),
    (False, "Archive old builds", "Infrastructure", "Priya Shah", "Fri"),
]
TASK_COLUMNS = ["Task", "Project", "Owner", "Due"]
TEAM = [
    # name, role, working on
    ("Alex Morgan", "Design", "the icon set and the release notes"),
    ("Sam Rivera", "Engineering", "the checkout flow and the sprint demo"),
    ("Priya Shah", "Engineering", "the login timeout and old builds"),
    ("Jordan Lee", "Research", "the user interviews"),
    ("Chen Wei", "Research", "the survey"),
]
# Contacts: folder tree (folder, children) and the people of the template list.
FOLDERS = [
    ("All contacts", []),
    ("Favourites", []),
    ("Teams", ["Design", "Engineering", "Research"]),
    ("External", ["Clients", "Vendors"]),
]
PEOPLE = [
    # name, detail, email, phone, company, title
    ("Alex Morgan", "Design", "alex@northwind.example", "+351 21 555 0142", "Northwind Traders", "Product designer"),
    ("Sam Rivera", "Engineering", "sam@northwind.example", "+1 415 555 0187", "Northwind Traders", "Frontend engineer"),
    ("Priya Shah", "Engineering", "priya@northwind.example", "+44 20 7946 0321", "Northwind Traders", "Backend engineer"),
    ("Jordan Lee", "Research", "jordan@northwind.example", "+1 206 555 0110", "Northwind Traders", "User researcher"),
    ("Chen Wei", "Research", "chen@northwind.example", "+86 10 5555 0199", "Northwind Traders", "Data analyst"),
    ("Maria Costa", "Clients", "maria@contoso.example", "+351 22 555 0175", "Contoso", "Account manager"),
]
# The people model: the name is the row's display text, the team a role of its own.
TEAM_ROLE = Qt.ItemDataRole.UserRole + 1
# The template labels of a people row and the model role each one shows.
PERSON_ROW_LABELS = [("contactName", Qt.ItemDataRole.DisplayRole), ("contactDetail", TEAM_ROLE)]
CONTACT_FIELDS = [("fieldName", 0), ("fieldEmail", 2), ("fieldPhone", 3), ("fieldCompany", 4), ("fieldTitle", 5)]
# The planner's tabs: text, sub-page file, the widget it is built into, what shows it.
PLANNER_TABS = [
    ("Tasks", "views_tasks", "tasksPage"),
    ("Team", "views_team", "teamPage"),
]
# The planner's tab cells, as views.json sets them ("itemSize", "itemSpace").
PLANNER_TAB_SIZE = 96
PLANNER_TAB_SPACE = 4


def headless():
    return QGuiApplication.platformName() in ("offscreen", "minimal")


def say(*parts):
    print("northwind:", *parts, flush=True)


class TemplateRowDelegate(QStyledItemDelegate):
    """Gives each row of a template list its own texts. The library draws its one item
    template as it is for every row, so before the library's delegate stamps a row this
    one sets the template labels' texts from that row's model data. Sizes and mouse
    events (the library records hit areas when it paints and reports pressCtrl from
    them) go to the library's delegate unchanged."""

    def __init__(self, view, labels):
        super().__init__(view)
        # The library's delegate; the view keeps owning it. PyQt wraps it as a QItemDelegate,
        # which declares editorEvent() protected; as a QAbstractItemDelegate the call is
        # public and still reaches the library's own override.
        self.base = sip.cast(view.itemDelegate(), QAbstractItemDelegate)
        self.labels = []
        for name, role in labels:
            label = view.findChild(QLabel, name)
            if label is not None:
                self.labels.append((label, role))

    def paint(self, painter, option, index):
        for label, role in self.labels:
            value = index.data(role)
            label.setText("" if value is None else str(value))
        self.base.paint(painter, option, index)

    def sizeHint(self, option, index):
        return self.base.sizeHint(option, index)

    def editorEvent(self, event, model, option, index):
        return self.base.editorEvent(event, model, option, index)


class Northwind:
    """The application: its pages, their data and their handlers."""

    def __init__(self, kit):
        self.kit = kit
        self.pages = {}        # page file -> page id
        self.built_tabs = set()
        self.task_model = None
        self.people_delegates = None  # (library's, ours): Python must keep both alive

    # -- pages ---------------------------------------------------------------------------

    def open(self, name):
        """Builds page `name` the first time, shows it again later; returns its id."""
        if name in self.pages:
            window = self.kit.window(self.pages[name])
            window.show()
            if not headless():
                window.raise_()
            return self.pages[name]
        page_id = self.kit.create_page(name)
        self.pages[name] = page_id
        say("page %r built with id %d" % (name, page_id))
        self.wire_caption(page_id, quits=(name == "main"))
        setup = getattr(self, "setup_" + name, None)
        if setup is not None:
            setup(page_id)
        else:
            self.wire_views(self.kit.window(page_id))  # a page this host does not know
        return page_id

    def control(self, page_id, name):
        return self.kit.find_control(name, page_id)

    def has(self, page_id, name):
        try:
            self.control(page_id, name)
            return True
        except mrvpagekit.ControlNotFoundError:
            return False

    def wire_caption(self, page_id, quits):
        """The frameless pages carry their own close, minimise and maximise buttons."""
        window = self.kit.window(page_id)
        for button in window.findChildren(QAbstractButton):
            name = button.objectName()
            if name == "close":
                button.clicked.connect(QApplication.quit if quits else window.close)
            elif name == "minimize":
                button.clicked.connect(window.showMinimized)
            elif name == "maximize":
                button.clicked.connect(
                    lambda _=False, w=window: w.showNormal() if w.isMaximized() else w.showMaximized())

    def on_click(self, page_id, name, handler=None):
        if not self.has(page_id, name):
            return
        button = self.control(page_id, name)
        button.clicked.connect(handler or (lambda _=False, n=name: say("%s clicked" % n)))

    # -- main page -----------------------------------------------------------------------

    def setup_main(self, page_id):
        for name in ("tbNew", "tbOpen", "tbSave", "tbUndo", "tbRedo", "tbExport", "publish",
                     "newProject", "import", "navDashboard", "navCalendar", "navReports"):
            self.on_click(page_id, name)
        self.on_click(page_id, "tbSettings", lambda: self.open_if_present("settings"))
        self.on_click(page_id, "navProjects", lambda: self.open_planner(0))
        self.on_click(page_id, "navTeam", lambda: self.open_planner(1))
        self.on_click(page_id, "invite", lambda: self.open_if_present("contacts"))

    def open_if_present(self, name):
        try:
            return self.open(name)
        except mrvpagekit.PageBuildError as exc:
            say("cannot open %r: %s" % (name, exc))
            return None

    # -- planner: a host-filled tab strip switching sub-pages ----------------------------

    def open_planner(self, tab=None):
        page_id = self.open_if_present("views")
        if page_id is not None and tab is not None:
            self.press_tab(page_id, tab)
        return page_id

    def setup_views(self, page_id):
        tabs = self.control(page_id, "viewTabs")
        for text, _, _ in PLANNER_TABS:
            tabs.addTab(text)  # a slot of the library's tab strip, reached by attribute
        tabs.currentChanged.connect(lambda index: self.show_tab(page_id, index))
        self.show_tab(page_id, 0)  # the strip starts with its first tab current

    def press_tab(self, page_id, index):
        """Presses tab `index` as the user would: the strip has no call that makes a tab
        current, it follows presses, and then reports currentChanged."""
        from mrvpagekit.qt.QtTest import QTest
        tabs = self.control(page_id, "viewTabs")
        x = index * (PLANNER_TAB_SIZE + PLANNER_TAB_SPACE) + PLANNER_TAB_SIZE // 2
        QTest.mouseClick(tabs, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier, QPoint(x, tabs.height() // 2))

    def show_tab(self, page_id, index):
        if not 0 <= index < len(PLANNER_TABS):
            return
        text, sub_page, target = PLANNER_TABS[index]
        say("tab %d (%s) pressed" % (index, text))
        if target not in self.built_tabs:
            self.kit.create_sub_page(page_id, target, sub_page)
            self.built_tabs.add(target)
            say("sub-page %r built into %r" % (sub_page, target))
            getattr(self, "setup_" + sub_page)(page_id)
        for _, _, other in PLANNER_TABS:
            self.control(page_id, other).setVisible(other == target)

    def setup_views_tasks(self, page_id):
        table = self.control(page_id, "taskTable")
        model = QStandardItemModel(0, len(TASK_COLUMNS) + 1, table)
        model.setHorizontalHeaderLabels([""] + TASK_COLUMNS)
        for done, *cells in TASKS:
            mark = QStandardItem()
            mark.setData(done, Qt.ItemDataRole.CheckStateRole)  # the grid toggles it as a bool
            model.appendRow([mark] + [QStandardItem(c) for c in cells])
        table.setModel(model)
        header = table.horizontalHeader()
        header.resizeSection(0, 48)
        header.resizeSection(1, 250)
        header.setStretchLastSection(True)
        self.task_model = model
        model.itemChanged.connect(lambda item: self.task_changed(page_id, item))
        table.headerCheckedChanged.connect(lambda check: self.check_all(page_id, check))
        self.update_task_count(page_id)

        projects = sorted({t[2] for t in TASKS})
        combo = self.control(page_id, "projectFilter")
        combo.addItems(["All projects"] + projects)
        combo.currentIndexChanged.connect(lambda i: self.filter_tasks(page_id, combo.itemText(i)))

    def check_all(self, page_id, check):
        say("header check box %s: marking every task %s" % ("on" if check else "off",
                                                           "done" if check else "open"))
        for row in range(self.task_model.rowCount()):
            self.task_model.item(row, 0).setData(check, Qt.ItemDataRole.CheckStateRole)

    def task_changed(self, page_id, item):
        if item.column() == 0:
            task = self.task_model.item(item.row(), 1).text()
            say("task %r %s" % (task, "done" if item.data(Qt.ItemDataRole.CheckStateRole) else "open again"))
            self.update_task_count(page_id)

    def update_task_count(self, page_id):
        done = sum(1 for r in range(self.task_model.rowCount())
                   if self.task_model.item(r, 0).data(Qt.ItemDataRole.CheckStateRole))
        self.control(page_id, "taskCount").setText("%d of %d done" % (done, self.task_model.rowCount()))

    def filter_tasks(self, page_id, project):
        table = self.control(page_id, "taskTable")
        shown = 0
        for row in range(self.task_model.rowCount()):
            hide = project != "All projects" and self.task_model.item(row, 2).text() != project
            table.setRowHidden(row, hide)
            shown += not hide
        say("project filter %r: %d tasks shown" % (project, shown))

    def setup_views_team(self, page_id):
        team = self.control(page_id, "teamList")
        team.addItems([name for name, _, _ in TEAM])
        team.currentRowChanged.connect(lambda row: self.person_selected(page_id, row))
        roles = sorted({t[1] for t in TEAM})
        combo = self.control(page_id, "roleFilter")
        combo.addItems(["Everyone"] + roles)
        combo.currentIndexChanged.connect(lambda i: self.filter_team(page_id, combo.itemText(i)))

    def person_selected(self, page_id, row):
        if 0 <= row < len(TEAM):
            name, role, work = TEAM[row]
            self.control(page_id, "teamHint").setText("%s (%s) is working on %s." % (name, role, work))
            say("team member %r selected" % name)

    def filter_team(self, page_id, role):
        team = self.control(page_id, "teamList")
        for row, (_, person_role, _) in enumerate(TEAM):
            team.item(row).setHidden(role != "Everyone" and person_role != role)
        say("role filter %r" % role)

    # -- settings and controls pages -----------------------------------------------------

    def setup_settings(self, page_id):
        window = self.kit.window(page_id)
        for box in window.findChildren(QAbstractButton):
            if box.isCheckable():
                box.toggled.connect(lambda on, n=box.objectName(): say("%s %s" % (n, "on" if on else "off")))
        self.on_click(page_id, "save", lambda: (say("settings saved"), window.close()))
        self.on_click(page_id, "cancel", window.close)

    def setup_controls(self, page_id):
        window = self.kit.window(page_id)
        for slider in window.findChildren(QSlider):
            slider.valueChanged.connect(lambda v, n=slider.objectName(): say("%s %d" % (n, v)))
        for edit in window.findChildren(QLineEdit):
            edit.editingFinished.connect(lambda e=edit: say("%s edited" % e.objectName()))
        self.on_click(page_id, "save", lambda: (say("player settings saved"), window.close()))
        self.on_click(page_id, "cancel", window.close)

    # -- contacts: a folder tree, a template list of people, a scrolled details form -----

    def setup_contacts(self, page_id):
        tree = self.control(page_id, "folders")
        folders = QStandardItemModel(tree)
        for name, children in FOLDERS:
            item = QStandardItem(name)
            for child in children:
                item.appendRow(QStandardItem(child))
            folders.appendRow(item)
        tree.setModel(folders)
        tree.expandAll()
        tree.clicked.connect(lambda index: say("folder %r opened" % index.data()))

        # Every row is stamped from the same template: a delegate of ours fills the
        # template's labels from the row before the library draws it. pressCtrl reports
        # the row's index with the template control that was pressed.
        people = self.control(page_id, "people")
        model = QStandardItemModel(people)
        for name, team, *_ in PEOPLE:
            item = QStandardItem(name)
            item.setData(team, TEAM_ROLE)
            item.setEditable(False)
            model.appendRow(item)
        people.setModel(model)
        rows = TemplateRowDelegate(people, PERSON_ROW_LABELS)
        people.setItemDelegate(rows)
        self.people_delegates = (rows.base, rows)
        people.pressCtrl.connect(lambda widget, row: self.person_control_pressed(page_id, widget, row))
        people.clicked.connect(lambda index: self.show_contact(page_id, index.row()))
        self.control(page_id, "status").setText("%d contacts in %d folders" % (
            len(PEOPLE), sum(1 + len(c) for _, c in FOLDERS)))

        self.control(page_id, "details").scrollPosChanged.connect(
            lambda dx, dy: say("details scrolled by %d, %d" % (dx, dy)))
        self.on_click(page_id, "saveContact", lambda: say("contact %r saved" % self.control(
            page_id, "fieldName").text()))
        self.on_click(page_id, "resetContact", lambda: self.show_contact(page_id, self.contact_row))
        self.contact_row = 0
        self.show_contact(page_id, 0)

    def person_control_pressed(self, page_id, widget, row):
        # The name of the row as the list shows it, not the template label's text: the
        # template holds whatever row was painted last.
        model = self.control(page_id, "people").model()
        name = model.index(row, 0).data() if 0 <= row < model.rowCount() else "row %d" % row
        if widget.objectName() == "contactMessage":
            say("message to %s (row %d)" % (name, row))
        else:
            say("%r of %s pressed (row %d)" % (widget.objectName(), name, row))

    def show_contact(self, page_id, row):
        if not 0 <= row < len(PEOPLE):
            return
        self.contact_row = row
        person = PEOPLE[row]
        self.control(page_id, "formHeading").setText(person[0])
        self.control(page_id, "formHint").setText("%s, %s" % (person[5], person[1]))
        for field, column in CONTACT_FIELDS:
            self.control(page_id, field).setText(person[column])
        say("contact %r shown" % person[0])

    # -- views found anywhere: template lists and scroll views ---------------------------

    def wire_views(self, root):
        """Template lists and scroll views of pages without a setup of their own: rows for
        the lists, and handlers that print pressCtrl and scrollPosChanged."""
        for view in root.findChildren(QListView):
            if view.metaObject().className() != "MrvQtLib::MrvQListView":
                continue
            if view.model() is None:
                view.setModel(QStringListModel(["item %d" % i for i in range(1, 13)], view))
            view.pressCtrl.connect(
                lambda widget, row, n=view.objectName(): say("%s: %r pressed in row %d"
                                                             % (n, widget.objectName(), row)))
        for area in root.findChildren(QScrollArea):
            if area.metaObject().className() == "MrvQtLib::MrvQScrollView":
                area.scrollPosChanged.connect(
                    lambda dx, dy, n=area.objectName(): say("%s scrolled by %d, %d" % (n, dx, dy)))


def screenshot_when_painted(window, page, path, app):
    """Renders `window` into `path` once the event loop has painted it, then quits."""
    def take():
        ok = window.grab().save(path, "PNG")
        if ok:
            say("page %r (%dx%d) rendered to %s" % (page, window.width(), window.height(), path))
        else:
            print("northwind: cannot write the screenshot %s" % path, file=sys.stderr)
        app.exit(0 if ok else 1)
    QTimer.singleShot(200, take)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Northwind: the MrvPageKit demo skin driven from Python.")
    parser.add_argument("--skin", default=str(DEFAULT_SKIN),
                        help="skin directory or .zip archive (default: the demo skin)")
    parser.add_argument("--page", default="main",
                        help="page to open besides main, and the one --screenshot renders: "
                             "main, views, contacts, settings or controls (default: main)")
    parser.add_argument("--tab", type=int, default=None,
                        help="press this tab of the planner (views) page after start")
    parser.add_argument("--screenshot", metavar="FILE",
                        help="render the page window of --page to the PNG file FILE, then exit")
    args = parser.parse_args(argv)

    app = QApplication.instance() or QApplication(sys.argv[:1])  # before init()
    try:
        kit = mrvpagekit.PageKit()
        kit.init()
        kit.load_skin(args.skin)
        northwind = Northwind(kit)
        northwind.open("main")
        page_id = northwind.open(args.page)
        if args.tab is not None:
            northwind.open_planner(args.tab)
    except mrvpagekit.MrvPageKitError as exc:
        print("northwind: %s" % exc, file=sys.stderr)
        return 1
    say("library %s, skin %s" % (kit.library_path, args.skin))

    if args.screenshot:
        screenshot_when_painted(kit.window(page_id), args.page, args.screenshot, app)
        return app.exec()
    if headless():
        say("no display: the pages were built but cannot be shown (use --screenshot FILE.png)")
        return 0
    return app.exec()


if __name__ == "__main__":
    sys.exit(main())
