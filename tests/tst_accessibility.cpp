// Keyboard and screen readers: the role, name and state Qt's accessibility reports
// for every element type; the edits' hint as placeholder text without a second
// drawing; the page title; the switch's and the tab strip's keys, signals and
// states; the focus look's pixels; "tabOrder"; the rows of the template list; and
// the demo pages walked as a screen reader and a keyboard user meet them.
#include "api/accessibility.h"
#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "api/window.h"
#include "controls/lineedit.h"
#include "controls/switch.h"
#include "core/focusframe.h"
#include "skin/skinstore.h"
#include "testutil.h"
#include "views/listview.h"
#include "views/tabwidget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QtTest>

using namespace MrvQtLib;
using namespace MrvTest;

namespace {

constexpr QRgb kRing = 0xffff0000;

const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"grey","drawImg":false,"clr":"ffc0c0c0"},
    {"type":1,"name":"blue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"ring","drawImg":false,"clr":"00000000","border":true,"borderSize":2,"borderclr":"ffff0000"},
    {"type":2,"name":"black","clr":"ff000000","size":14,"family":"DejaVu Sans"}
]})";

// One element of every registered control class, each named "e_<type>".
const char kEveryType[] = R"({"w": 900, "h": 700, "elements": [
  {"type":"qtbutton","name":"e_qtbutton","x":0,"y":0,"w":80,"h":24,"attr":{"text":"Save"}},
  {"type":"qtbutton","name":"e_iconbutton","x":0,"y":30,"w":24,"h":24,"tooltip":"Close"},
  {"type":"qtlabel","name":"e_qtlabel","x":0,"y":60,"w":80,"h":20,"attr":{"text":"Hello"}},
  {"type":"qtlabel","name":"e_elided","x":100,"y":60,"w":40,"h":20,"attr":{"text":"Synced two minutes ago"}},
  {"type":"qtlabelex","name":"e_qtlabelex","x":0,"y":90,"w":200,"h":40,"attr":{"text":"Long notes"}},
  {"type":"qtcheckbox","name":"e_qtcheckbox","x":0,"y":140,"w":120,"h":20,"attr":{"text":"Remember me","checked":true}},
  {"type":"qtradiobox","name":"e_qtradiobox","x":0,"y":170,"w":120,"h":20,"attr":{"text":"Light"}},
  {"type":"qtprogressbar","name":"e_qtprogressbar","x":0,"y":200,"w":120,"h":10,"tooltip":"Download"},
  {"type":"qtslider","name":"e_qtslider","x":0,"y":220,"w":120,"h":20,"tooltip":"Volume"},
  {"type":"qtdedit","name":"e_qtdedit","x":0,"y":250,"w":120,"h":24,"attr":{"tip":"Search"}},
  {"type":"qttext","name":"e_qttext","x":0,"y":280,"w":120,"h":60,"attr":{"tip":"Notes"}},
  {"type":"qtspinbox","name":"e_qtspinbox","x":0,"y":350,"w":80,"h":24,"tooltip":"Copies"},
  {"type":"qtlcdnumber","name":"e_qtlcdnumber","x":0,"y":380,"w":80,"h":24,"tooltip":"Clock"},
  {"type":"qtswitch","name":"e_qtswitch","x":0,"y":410,"w":80,"h":29,"tooltip":"Autoplay"},
  {"type":"qtgroupbox","name":"e_qtgroupbox","x":300,"y":0,"w":200,"h":80,"attr":{"text":"General"}},
  {"type":"qtsplitter","name":"e_qtsplitter","x":300,"y":90,"w":4,"h":80},
  {"type":"qtcontainer","name":"e_qtcontainer","x":300,"y":180,"w":80,"h":40,"tooltip":"Toolbar"},
  {"type":"qtpicture","name":"e_qtpicture","x":300,"y":230,"w":32,"h":32,"tooltip":"Logo"},
  {"type":"canvas","name":"e_canvas","x":340,"y":230,"w":32,"h":32},
  {"type":"qtmenubar","name":"e_qtmenubar","x":300,"y":270,"w":200,"h":24},
  {"type":"qtlistview","name":"e_qtlistview","x":300,"y":300,"w":120,"h":80,"tooltip":"People"},
  {"type":"qtlist","name":"e_qtlist","x":430,"y":300,"w":120,"h":80,"accessibleName":"Team"},
  {"type":"qtdatagrid","name":"e_qtdatagrid","x":300,"y":390,"w":200,"h":80,"tooltip":"Tasks"},
  {"type":"qttree","name":"e_qttree","x":510,"y":390,"w":120,"h":80},
  {"type":"qtcombobox","name":"e_qtcombobox","x":300,"y":480,"w":120,"h":24,"tooltip":"Project"},
  {"type":"qttab","name":"e_qttab","x":300,"y":510,"w":200,"h":30},
  {"type":"qtscrollview","name":"e_qtscrollview","x":600,"y":0,"w":120,"h":120,"tooltip":"Details"}
]})";

QAccessibleInterface *accessibleOf(QObject *o)
{
    return o ? QAccessible::queryAccessibleInterface(o) : nullptr;
}

// The state bits a table row states, in a fixed order.
QString stateText(const QAccessible::State &s)
{
    QStringList bits;
    if (s.focusable)
        bits << QStringLiteral("focusable");
    if (s.checkable)
        bits << QStringLiteral("checkable");
    if (s.checked)
        bits << QStringLiteral("checked");
    if (s.selectable)
        bits << QStringLiteral("selectable");
    if (s.selected)
        bits << QStringLiteral("selected");
    if (s.disabled)
        bits << QStringLiteral("disabled");
    return bits.join(QLatin1Char(' '));
}

QString roleText(QAccessible::Role role)
{
    const QMetaEnum e = QMetaEnum::fromType<QAccessible::Role>();
    const char *key = e.valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(role);
}

// The pixels that differ between two images of the same size, as one bounding rectangle.
QRect changedArea(const QImage &a, const QImage &b)
{
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

bool showAndActivate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

} // namespace

class TstAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void everyType_data();
    void everyType();
    void everyRegisteredNameHasARole();
    void hintIsPlaceholderDrawnOnce_data();
    void hintIsPlaceholderDrawnOnce();
    void hostNameIsKept();
    void pageTitle();

    void switchKeyboard();
    void switchPropertyAndAction();
    void firstFocusAsBefore();
    void tabStripKeyboard_data();
    void tabStripKeyboard();
    void tabStripChildren();

    void focusLookPixels();
    void focusLookNeedsTheKey();
    void tabOrderKey();
    void templateListRowsNamedFromData();

    void demoPages_data();
    void demoPages();

private:
    Page m_every;
    SkinDir m_skin;
};

void TstAccessibility::initTestCase()
{
    startLibrary();
    m_skin.setStyleJson(kStyleJson);
    QVERIFY(m_skin.load());
    m_every = windowFromJson(kEveryType);
    QVERIFY(m_every.last);
    if (auto *box = m_every.window->findChild<QAbstractButton *>(QStringLiteral("e_qtcheckbox")))
        box->setChecked(true);
    m_every.window->show(); // labels elide when they get their size
    QVERIFY(QTest::qWaitForWindowExposed(m_every.window.get()));
    auto *elided = m_every.window->findChild<QLabel *>(QStringLiteral("e_elided"));
    QVERIFY(elided && elided->text().endsWith(QChar(0x2026))); // shown shortened
}

void TstAccessibility::everyType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("state");

    // Names come from the control's text, else its tool tip, else its hint.
    QTest::newRow("qtbutton") << "e_qtbutton" << "Button" << "Save" << "focusable";
    QTest::newRow("qtbutton, icon only") << "e_iconbutton" << "Button" << "Close" << "focusable";
    QTest::newRow("qtlabel") << "e_qtlabel" << "StaticText" << "Hello" << "";
    QTest::newRow("qtlabel, elided") << "e_elided" << "StaticText" << "Synced two minutes ago" << "";
    QTest::newRow("qtlabelex") << "e_qtlabelex" << "StaticText" << "Long notes" << "";
    QTest::newRow("qtcheckbox") << "e_qtcheckbox" << "CheckBox" << "Remember me" << "focusable checkable checked";
    QTest::newRow("qtradiobox") << "e_qtradiobox" << "RadioButton" << "Light" << "focusable checkable";
    QTest::newRow("qtprogressbar") << "e_qtprogressbar" << "ProgressBar" << "Download" << "";
    QTest::newRow("qtslider") << "e_qtslider" << "Slider" << "Volume" << "focusable";
    QTest::newRow("qtdedit") << "e_qtdedit" << "EditableText" << "Search" << "focusable";
    QTest::newRow("qttext") << "e_qttext" << "EditableText" << "Notes" << "focusable";
    QTest::newRow("qtspinbox") << "e_qtspinbox" << "SpinBox" << "Copies" << "focusable";
    QTest::newRow("qtlcdnumber") << "e_qtlcdnumber" << "StaticText" << "Clock" << "";
    QTest::newRow("qtswitch") << "e_qtswitch" << "CheckBox" << "Autoplay" << "focusable checkable checked";
    QTest::newRow("qtgroupbox") << "e_qtgroupbox" << "Grouping" << "General" << "";
    QTest::newRow("qtsplitter") << "e_qtsplitter" << "Splitter" << "" << "";
    QTest::newRow("qtcontainer") << "e_qtcontainer" << "Pane" << "Toolbar" << "";
    QTest::newRow("qtpicture") << "e_qtpicture" << "Graphic" << "Logo" << "";
    QTest::newRow("canvas") << "e_canvas" << "Canvas" << "" << "";
    QTest::newRow("qtmenubar") << "e_qtmenubar" << "MenuBar" << "" << "";
    // Item views keep Qt's interfaces. Qt 5's report no state of the view itself;
    // Qt 6's QAccessibleTable reports the view's own (focusable).
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString view = QStringLiteral("focusable");
#else
    const QString view;
#endif
    QTest::newRow("qtlistview") << "e_qtlistview" << "List" << "People" << view;
    QTest::newRow("qtlist") << "e_qtlist" << "List" << "Team" << view;
    QTest::newRow("qtdatagrid") << "e_qtdatagrid" << "Table" << "Tasks" << view;
    QTest::newRow("qttree") << "e_qttree" << "Tree" << "" << view;
    QTest::newRow("qtcombobox") << "e_qtcombobox" << "ComboBox" << "Project" << "focusable";
    QTest::newRow("qttab") << "e_qttab" << "PageTabList" << "" << "focusable";
    QTest::newRow("qtscrollview") << "e_qtscrollview" << "Client" << "Details" << "focusable";
}

void TstAccessibility::everyType()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, state);
    QWidget *w = m_every.window->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    QAccessibleInterface *iface = accessibleOf(w);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(roleText(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    QCOMPARE(stateText(iface->state()), state);
}

void TstAccessibility::everyRegisteredNameHasARole()
{
    // Aliases share their class; none is left without an interface or with none of a role.
    for (const QString &type : registeredControlTypes()) {
        std::unique_ptr<QWidget> w(createControl(type.toUtf8().constData(), Json::Value(Json::objectValue), nullptr));
        QVERIFY2(w, qPrintable(type));
        QAccessibleInterface *iface = accessibleOf(w.get());
        QVERIFY2(iface && iface->isValid() && iface->role() != QAccessible::NoRole, qPrintable(type));
    }
}

void TstAccessibility::hintIsPlaceholderDrawnOnce_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("qtdedit") << "qtdedit";
    QTest::newRow("qttext") << "qttext";
}

void TstAccessibility::hintIsPlaceholderDrawnOnce()
{
    QFETCH(QString, type);
    const QByteArray page = QStringLiteral(R"({"elements":[{"type":"%1","name":"edit","x":0,"y":0,"w":200,"h":40,
        "style":[["grey",0,0],["black",0,4]],"attr":{"tip":"Type here"}}]})")
                                .arg(type)
                                .toUtf8();
    Page p = windowFromJson(page);
    QWidget *edit = p.window->findChild<QWidget *>(QStringLiteral("edit"));
    QVERIFY(edit);
    edit->setFocusPolicy(Qt::NoFocus); // the unfocused look, where Qt would draw its placeholder
    p.window->resize(220, 60);
    p.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));

    QCOMPARE(edit->property("placeholderText").toString(), QStringLiteral("Type here"));
    const QImage withPlaceholder = grabImage(edit);
    QVERIFY2(hasDarkPixel(withPlaceholder, QRect(0, 0, 200, 40)), "the skin paints the hint");
    // The same pixels without Qt's placeholder: Qt drew nothing of its own.
    edit->setProperty("placeholderText", QString());
    QCOMPARE(grabImage(edit), withPlaceholder);
}

void TstAccessibility::hostNameIsKept()
{
    // "accessibleName" comes before text, tool tip and hint; a wrong type is absent.
    Page named = windowFromJson(R"({"elements":[
        {"type":"qtbutton","name":"b","w":80,"h":20,"tooltip":"Tip","accessibleName":"Explicit","attr":{"text":"Text"}},
        {"type":"qtswitch","name":"sw","w":80,"h":29,"tooltip":"Tip","accessibleName":"Explicit"},
        {"type":"qtdedit","name":"e","w":80,"h":20,"accessibleName":3,"attr":{"tip":"Hint"}}]})");
    QCOMPARE(accessibleOf(named.window->findChild<QWidget *>(QStringLiteral("b")))->text(QAccessible::Name),
             QStringLiteral("Explicit"));
    QCOMPARE(accessibleOf(named.window->findChild<QWidget *>(QStringLiteral("sw")))->text(QAccessible::Name),
             QStringLiteral("Explicit"));
    QCOMPARE(accessibleOf(named.window->findChild<QWidget *>(QStringLiteral("e")))->text(QAccessible::Name),
             QStringLiteral("Hint"));

    Page p = windowFromJson(R"({"elements":[{"type":"qtslider","name":"s","x":0,"y":0,"w":80,"h":20,
        "tooltip":"Volume"}]})");
    QWidget *s = p.window->findChild<QWidget *>(QStringLiteral("s"));
    s->setAccessibleName(QStringLiteral("Loudness"));
    QCOMPARE(accessibleOf(s)->text(QAccessible::Name), QStringLiteral("Loudness"));
    // A switch names itself when asked, so a tool tip the host sets later counts.
    Page q = windowFromJson(R"({"elements":[{"type":"qtswitch","name":"sw","x":0,"y":0,"w":80,"h":29}]})");
    QWidget *sw = q.window->findChild<QWidget *>(QStringLiteral("sw"));
    QCOMPARE(accessibleOf(sw)->text(QAccessible::Name), QString());
    sw->setToolTip(QStringLiteral("Autoplay"));
    QCOMPARE(accessibleOf(sw)->text(QAccessible::Name), QStringLiteral("Autoplay"));
    // A label's text set by a host through QLabel::setText is read at once.
    auto *label = m_every.window->findChild<QLabel *>(QStringLiteral("e_qtlabel"));
    label->QLabel::setText(QStringLiteral("Changed"));
    QCOMPARE(accessibleOf(label)->text(QAccessible::Name), QStringLiteral("Changed"));
    label->QLabel::setText(QStringLiteral("Hello"));
}

void TstAccessibility::pageTitle()
{
    Page titled = windowFromJson(R"({"title":"Northwind Settings","elements":[{"type":"qtbutton"}]})");
    QCOMPARE(titled.window->windowTitle(), QStringLiteral("Northwind Settings"));
    QCOMPARE(accessibleOf(titled.window.get())->text(QAccessible::Name), QStringLiteral("Northwind Settings"));
    QCOMPARE(accessibleOf(titled.window.get())->role(), QAccessible::Dialog);

    Page plain = windowFromJson(R"({"elements":[{"type":"qtbutton"}]})");
    QCOMPARE(plain.window->windowTitle(), QString());
    QVERIFY(!plain.window->focusFrame());
    // A title of the wrong type counts as absent.
    Page wrong = windowFromJson(R"({"title":7,"elements":[{"type":"qtbutton"}]})");
    QCOMPARE(wrong.window->windowTitle(), QString());
}

void TstAccessibility::switchKeyboard()
{
    Page p = windowFromJson(R"({"elements":[
        {"type":"qtdedit","name":"field","x":0,"y":0,"w":80,"h":24},
        {"type":"qtswitch","name":"sw","x":0,"y":30,"w":80,"h":29,"attr":{"speed":20,"on":1}}]})");
    auto *sw = p.window->findChild<MrvQSwitch *>(QStringLiteral("sw"));
    auto *field = p.window->findChild<QWidget *>(QStringLiteral("field"));
    QVERIFY(sw && field);
    QVERIFY(showAndActivate(p.window.get()));
    QSignalSpy toggled(sw, &MrvQSwitch::toggled);

    // A click slides it but leaves the focus in the field, as before.
    field->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(sw, Qt::LeftButton);
    QVERIFY(field->hasFocus());
    QTRY_COMPARE(toggled.count(), 1);
    QCOMPARE(toggled.takeFirst().at(0).toBool(), false);

    // Tab reaches it; Space and Return slide it; the state changes when the slide ends.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(sw->hasFocus());
    QTest::keyClick(sw, Qt::Key_Space);
    QVERIFY(!sw->isOn()); // still sliding
    QTRY_COMPARE(toggled.count(), 1);
    QCOMPARE(toggled.takeFirst().at(0).toBool(), true);
    QVERIFY(sw->isOn());
    QVERIFY(accessibleOf(sw)->state().checked);

    QTest::keyClick(sw, Qt::Key_Return);
    QTest::keyClick(sw, Qt::Key_Space); // during the slide: no second one
    QTRY_COMPARE(toggled.count(), 1);
    QTest::qWait(60);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(!sw->isOn());
    QVERIFY(!accessibleOf(sw)->state().checked);

    QTest::keyClick(sw, Qt::Key_A); // other keys do nothing
    QTest::qWait(60);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(!sw->isOn());
}

void TstAccessibility::switchPropertyAndAction()
{
    Page p = windowFromJson(R"({"elements":[{"type":"qtswitch","name":"sw","w":80,"h":29,"attr":{"speed":10,"on":0}}]})");
    auto *sw = p.window->findChild<MrvQSwitch *>(QStringLiteral("sw"));
    QSignalSpy toggled(sw, SIGNAL(toggled(bool)));
    // Hosts read and set it through the meta-object, as PyQt5 does.
    QCOMPARE(sw->property("on").toBool(), false);
    QVERIFY(sw->setProperty("on", true));
    QCOMPARE(sw->property("on").toBool(), true);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(sw->setProperty("on", true)); // unchanged: no signal
    QCOMPARE(toggled.count(), 1);

    // A screen reader's toggle action slides it.
    QAccessibleActionInterface *action = accessibleOf(sw)->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    action->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(toggled.count(), 2);
    QCOMPARE(sw->isOn(), false);
}

void TstAccessibility::firstFocusAsBefore()
{
    // The switch and the tab strip take Tab focus now, but a window's first focus
    // still goes where it went before they did: the field, in its focused look.
    Page p = windowFromJson(R"({"elements":[
        {"type":"qttab","name":"tabs","x":0,"y":0,"w":80,"h":29},
        {"type":"qtswitch","name":"sw","x":0,"y":30,"w":80,"h":29},
        {"type":"qtdedit","name":"field","x":0,"y":60,"w":80,"h":24},
        {"type":"qtswitch","name":"sw2","x":0,"y":90,"w":80,"h":29}]})");
    auto *field = p.window->findChild<MrvQLineEdit *>(QStringLiteral("field"));
    QVERIFY(showAndActivate(p.window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->d()->state(), int(Pressed));
    // Tab then visits every stop in the page's order, round to the strip.
    const char *expected[] = {"sw2", "tabs", "sw", "field"};
    for (const char *name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(name));
    }
}

void TstAccessibility::tabStripKeyboard_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << false;
    QTest::newRow("vertical") << true;
}

void TstAccessibility::tabStripKeyboard()
{
    QFETCH(bool, vertical);
    Page p = windowFromJson(QStringLiteral(R"({"elements":[{"type":"qttab","name":"tabs","w":200,"h":150,
        "attr":{"isHor":%1}}]})")
                                .arg(vertical ? QStringLiteral("false") : QStringLiteral("true"))
                                .toUtf8());
    auto *tabs = p.window->findChild<MrvQTabWidget *>(QStringLiteral("tabs"));
    for (const char *t : {"Tasks", "Team", "Calendar"})
        tabs->addTab(QString::fromUtf8(t));
    QCOMPARE(tabs->focusPolicy(), Qt::TabFocus);
    QSignalSpy changed(tabs, &MrvQTabWidget::currentChanged);

    struct Step { Qt::Key key; int emitted; }; // -1: nothing emitted
    const Step steps[] = {{Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, -1},
                          {Qt::Key_Up, 1},    {Qt::Key_End, 2},   {Qt::Key_Home, 0}, {Qt::Key_Home, -1}};
    for (const Step &s : steps) {
        QTest::keyClick(tabs, s.key);
        const QString what = QStringLiteral("key %1").arg(QKeySequence(s.key).toString());
        if (s.emitted < 0) {
            QVERIFY2(changed.isEmpty(), qPrintable(what));
        } else {
            QVERIFY2(changed.count() == 1, qPrintable(what));
            QCOMPARE(changed.takeFirst().at(0).toInt(), s.emitted);
            QCOMPARE(tabs->currentIndex(), s.emitted);
        }
    }
    // Painted as a press would: the current look follows (checked through the
    // accessible selection, which reads the same index).
    QTest::keyClick(tabs, Qt::Key_Right);
    QVERIFY(accessibleOf(tabs)->child(1)->state().selected);
    QVERIFY(!accessibleOf(tabs)->child(0)->state().selected);
}

void TstAccessibility::tabStripChildren()
{
    Page p = windowFromJson(R"({"elements":[{"type":"qttab","name":"tabs","x":10,"y":5,"w":200,"h":30,
        "attr":{"itemSize":60,"itemSpace":4}}]})");
    auto *tabs = p.window->findChild<MrvQTabWidget *>(QStringLiteral("tabs"));
    QAccessibleInterface *strip = accessibleOf(tabs);
    QCOMPARE(strip->role(), QAccessible::PageTabList);
    QCOMPARE(strip->childCount(), 0);
    tabs->addTab(QStringLiteral("Tasks"));
    tabs->addTab(QStringLiteral("Team"));
    QCOMPARE(strip->childCount(), 2);
    QCOMPARE(strip->child(2), nullptr);

    QAccessibleInterface *team = strip->child(1);
    QVERIFY(team && team->isValid());
    QCOMPARE(team->role(), QAccessible::PageTab);
    QCOMPARE(team->text(QAccessible::Name), QStringLiteral("Team"));
    QCOMPARE(team->parent(), strip);
    QCOMPARE(strip->indexOfChild(team), 1);
    QCOMPARE(strip->child(1), team); // one interface per tab
    QCOMPARE(team->rect(), QRect(tabs->mapToGlobal(QPoint(64, 0)), QSize(60, 30)));
    QCOMPARE(strip->childAt(team->rect().center().x(), team->rect().center().y()), team);
    QCOMPARE(stateText(strip->child(0)->state()), QStringLiteral("focusable selectable selected"));
    QCOMPARE(stateText(team->state()), QStringLiteral("focusable selectable"));

    // Pressing a tab through its action does what a press does.
    QSignalSpy changed(tabs, &MrvQTabWidget::currentChanged);
    team->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(team->state().selected);
}

void TstAccessibility::focusLookPixels()
{
    Page p = windowFromJson(R"({"w":300,"h":120,"focusStyle":"ring","focusMargin":3,"elements":[
        {"type":"qtcontainer","name":"back","layout":{"type":1},"style":[["grey",0,0]]},
        {"type":"qtbutton","name":"a","x":20,"y":20,"w":60,"h":30,"style":[["blue",0,0]]},
        {"type":"qtbutton","name":"b","x":120,"y":20,"w":60,"h":30,"style":[["blue",0,0]]},
        {"type":"qtswitch","name":"sw","x":200,"y":20,"w":80,"h":29,"style":[["blue",0,0]]}]})");
    QWidget *a = p.window->findChild<QWidget *>(QStringLiteral("a"));
    QWidget *b = p.window->findChild<QWidget *>(QStringLiteral("b"));
    QWidget *sw = p.window->findChild<QWidget *>(QStringLiteral("sw"));
    QVERIFY(showAndActivate(p.window.get()));
    QVERIFY(p.window->focusFrame());

    // The window's first focus, and a click: no focus look.
    a->setFocus(Qt::MouseFocusReason);
    const QImage before = grabImage(p.window.get());
    QVERIFY(!p.window->focusFrame()->target());

    QTest::keyClick(a, Qt::Key_Tab);
    QVERIFY(b->hasFocus());
    QCOMPARE(p.window->focusFrame()->target(), b);
    QImage img = grabImage(p.window.get());
    // The ring lies 3 pixels outside b, 2 wide; nothing else on the page changed.
    const QRect ring = b->geometry().adjusted(-3, -3, 3, 3);
    const QRect changed = changedArea(before, img);
    QVERIFY2(ring.contains(changed) && changed.topLeft() == ring.topLeft() && changed.width() >= ring.width() - 1
                 && changed.height() >= ring.height() - 1,
             qPrintable(QStringLiteral("changed %1,%2 %3x%4").arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())));
    // (A square colour frame's 2-pixel outline straddles the rectangle's edge: one
    // pixel shows on the left and top, two on the right and bottom.)
    QCOMPARE(argbText(img.pixel(ring.left(), ring.center().y())), argbText(kRing));
    QCOMPARE(argbText(img.pixel(ring.center().x(), ring.top())), argbText(kRing));
    QCOMPARE(argbText(img.pixel(changed.right(), ring.center().y())), argbText(kRing));
    QCOMPARE(argbText(img.pixel(ring.center().x(), changed.bottom())), argbText(kRing));
    QCOMPARE(argbText(img.pixel(ring.left() + 3, ring.center().y())), argbText(before.pixel(ring.left() + 3, ring.center().y())));
    QCOMPARE(img.pixel(b->geometry().center()), before.pixel(b->geometry().center())); // the button shows through

    // It follows Tab and Backtab, and the control when the page moves it.
    QTest::keyClick(b, Qt::Key_Tab);
    QCOMPARE(p.window->focusFrame()->target(), sw);
    b->move(120, 60);
    QTest::keyClick(sw, Qt::Key_Backtab);
    QCOMPARE(p.window->focusFrame()->target(), b);
    QCOMPARE(p.window->focusFrame()->geometry(), QRect(117, 57, 66, 36));

    // A click elsewhere takes it away.
    b->move(120, 20);
    a->setFocus(Qt::MouseFocusReason);
    QVERIFY(!p.window->focusFrame()->target());
    QCOMPARE(grabImage(p.window.get()), before);

    // A skin's margin is clamped; a negative one draws inside the control.
    for (const auto &m : {std::make_pair(100000, MrvQFocusFrame::kMaxMargin), std::make_pair(-4, -4),
                          std::make_pair(-100000, -MrvQFocusFrame::kMaxMargin)}) {
        Page q = windowFromJson(QStringLiteral(R"({"w":200,"h":120,"focusStyle":"ring","focusMargin":%1,"elements":[
            {"type":"qtbutton","name":"a","x":10,"y":10,"w":40,"h":30},
            {"type":"qtbutton","name":"b","x":60,"y":40,"w":40,"h":40}]})")
                                    .arg(m.first)
                                    .toUtf8());
        QWidget *qb = q.window->findChild<QWidget *>(QStringLiteral("b"));
        QVERIFY(showAndActivate(q.window.get()));
        qb->setFocus(Qt::TabFocusReason);
        const int g = m.second; // b is 40 x 40: shrunk by 2 x 16 it still shows
        QCOMPARE(q.window->focusFrame()->target(), qb);
        QCOMPARE(q.window->focusFrame()->geometry(), qb->geometry().adjusted(-g, -g, g, g));
    }
}

void TstAccessibility::focusLookNeedsTheKey()
{
    // Without "focusStyle" (or naming a style the skin lacks, or a margin alone) Tab
    // changes no pixel of a button.
    const QByteArray pages[] = {
        R"({"w":300,"h":80,"elements":[)",
        R"({"w":300,"h":80,"focusStyle":"nosuchstyle","elements":[)",
        R"({"w":300,"h":80,"focusStyle":["ring"],"focusMargin":4,"elements":[)",
    };
    for (const QByteArray &head : pages) {
        Page p = windowFromJson(head + R"(
            {"type":"qtcontainer","layout":{"type":1},"style":[["grey",0,0]]},
            {"type":"qtbutton","name":"a","x":20,"y":20,"w":60,"h":30,"style":[["blue",0,0]]},
            {"type":"qtbutton","name":"b","x":120,"y":20,"w":60,"h":30,"style":[["blue",0,0]]}]})");
        QWidget *a = p.window->findChild<QWidget *>(QStringLiteral("a"));
        QVERIFY(showAndActivate(p.window.get()));
        QVERIFY2(!p.window->focusFrame(), head.constData());
        a->setFocus(Qt::MouseFocusReason);
        const QImage before = grabImage(p.window.get());
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(grabImage(p.window.get()), before);
    }
}

void TstAccessibility::tabOrderKey()
{
    const auto order = [](const QByteArray &keys) {
        Page p = windowFromJson("{" + keys + R"("elements":[
            {"type":"qtbutton","name":"a","x":0,"y":0,"w":20,"h":20},
            {"type":"qtbutton","name":"b","x":30,"y":0,"w":20,"h":20},
            {"type":"qtbutton","name":"c","x":60,"y":0,"w":20,"h":20},
            {"type":"qtbutton","name":"d","x":90,"y":0,"w":20,"h":20}]})");
        QStringList names;
        QWidget *w = p.window->findChild<QWidget *>(QStringLiteral("a"));
        for (int i = 0; i < 4 && w; ++i) {
            names << w->objectName();
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty());
        }
        return names.join(QLatin1Char(' '));
    };
    QCOMPARE(order(""), QStringLiteral("a b c d")); // the page file's order
    // Qt's setTabOrder(c, a): a moves to right after c.
    QCOMPARE(order(R"("tabOrder":["c","a"],)"), QStringLiteral("a d b c"));
    QCOMPARE(order(R"("tabOrder":["d","c","b","a"],)"), QStringLiteral("a d c b"));
    // Unknown names and entries of the wrong type are left out; a wrong type of key is absent.
    QCOMPARE(order(R"("tabOrder":["a","nobody",5,"c"],)"), QStringLiteral("a c b d"));
    QCOMPARE(order(R"("tabOrder":"c a",)"), QStringLiteral("a b c d"));
}

void TstAccessibility::templateListRowsNamedFromData()
{
    Page p = windowFromJson(R"({"elements":[{"type":"templateList","name":"people","w":200,"h":120,
        "attr":{"itemHeight":30},"child":[{"type":"qtcontainer","name":"row","child":[
            {"type":"qtlabel","name":"rowName","x":0,"y":0,"w":100,"h":20}]}]}]})");
    auto *view = p.window->findChild<MrvQListView *>(QStringLiteral("people"));
    view->setModel(new QStringListModel({QStringLiteral("Alex Morgan"), QStringLiteral("Sam Lee")}, view));
    QAccessibleInterface *list = accessibleOf(view);
    QVERIFY(list->tableInterface());
    QCOMPARE(list->tableInterface()->rowCount(), 2);
    QAccessibleInterface *row = list->tableInterface()->cellAt(1, 0);
    QVERIFY(row);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Sam Lee"));
}

void TstAccessibility::demoPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("subPage"); // built into the widget `into`, as the Python host does
    QTest::addColumn<QString>("into");
    for (const char *page : {"main", "controls", "settings", "contacts", "views"})
        QTest::newRow(page) << QString::fromUtf8(page) << QString() << QString();
    QTest::newRow("views + tasks") << "views" << "views_tasks" << "tasksPage";
    QTest::newRow("views + team") << "views" << "views_team" << "teamPage";
}

void TstAccessibility::demoPages()
{
    QFETCH(QString, page);
    QFETCH(QString, subPage);
    QFETCH(QString, into);
    QVERIFY(SkinStore::instance().loadSkinDirectory(QStringLiteral(MRV_TEST_DATA "/../../examples/skins/demo/")));
    MrvQWindow window;
    QVERIFY(buildPage(&window, page));
    if (!subPage.isEmpty()) {
        for (const char *tabPage : {"tasksPage", "teamPage"}) {
            QWidget *w = window.findChild<QWidget *>(QString::fromUtf8(tabPage));
            QVERIFY(w);
            w->setVisible(w->objectName() == into);
        }
        QVERIFY(buildPage(window.findChild<QWidget *>(into), subPage));
    }
    QVERIFY(showAndActivate(&window));

    // Every control a person operates or reads has a name.
    int operable = 0;
    int named = 0;
    QStringList unnamed;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!controlOf(w) || !w->isVisibleTo(&window))
            continue;
        QAccessibleInterface *iface = accessibleOf(w);
        if (!iface || !isOperableRole(iface->role()))
            continue;
        ++operable;
        if (iface->text(QAccessible::Name).isEmpty())
            unnamed << w->objectName();
        else
            ++named;
    }

    // Every focus stop shows that it has the keyboard focus: the stops are those
    // Tab visits (Qt's rule: Tab focus, visible, enabled, no focus proxy, in
    // focus-chain order), each compared with the page while nothing has the focus.
    QList<QWidget *> chain;
    for (QWidget *w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(&window) && w->isEnabled()
            && !w->focusProxy())
            chain << w;
    }
    int stops = 0;
    int shown = 0;
    QStringList dark;
    for (QWidget *w : chain) {
        if (QWidget *f = QApplication::focusWidget())
            f->clearFocus();
        // As Tab does, a scroll area first scrolls the stop into view.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(w);
        }
        const QImage quiet = grabImage(&window);
        w->setFocus(Qt::TabFocusReason);
        ++stops;
        if (grabImage(&window) != quiet)
            ++shown;
        else
            dark << w->objectName();
    }
    // The Tab key itself, from the first stop: how many stops it reaches before it
    // comes round again. A text area keeps Tab for its text and lets Ctrl+Tab
    // out; a group of radio buttons is one stop (the arrows move within it).
    QSet<QWidget *> reached;
    QWidget *at = chain.value(0);
    if (at)
        at->setFocus(Qt::TabFocusReason);
    while (at && !reached.contains(at)) {
        reached.insert(at);
        QTest::keyClick(at, Qt::Key_Tab);
        if (QApplication::focusWidget() == at) // a text area took the Tab as text
            QTest::keyClick(at, Qt::Key_Tab, Qt::ControlModifier);
        at = QApplication::focusWidget();
    }
    qInfo("%s: %d of %d controls named; %d of %d focus stops show focus; Tab reaches %d", QTest::currentDataTag(),
          named, operable, shown, stops, int(reached.size()));
    QVERIFY(stops > 0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QLatin1Char(' '))));
    QVERIFY2(dark.isEmpty(), qPrintable(QStringLiteral("no focus look: ") + dark.join(QLatin1Char(' '))));
    int groupedRadios = 0; // radio buttons after the first of their group
    for (int i = 1; i < chain.size(); ++i) {
        groupedRadios += qobject_cast<QRadioButton *>(chain[i]) && qobject_cast<QRadioButton *>(chain[i - 1])
            && chain[i]->parentWidget() == chain[i - 1]->parentWidget();
    }
    QCOMPARE(int(reached.size()), stops - groupedRadios);
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
