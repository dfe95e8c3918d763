/*
 * Gives screen readers a role, a name and a state for controls whose Qt base class reports too
 * little. installAccessibility hands Qt a factory; when Qt looks up a widget's interface, the
 * factory matches the class name against one table and the matching entry builds the interface
 * object. Those objects keep no copy of the text or state and read the live widget on each query,
 * while tab interfaces are built on demand and cached by their strip. Controls outside the table
 * take another path: nameForScreenReaders stores a fixed name on them, after their attributes are
 * loaded. The same table decides which path applies, so adding a class to it changes both.
 */
#include "api/accessibility.h"

#include "base/jsonutil.h"
#include "controls/container.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/switch.h"
#include "views/tabwidget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QVariant>

namespace MrvQtLib {

namespace {

// The first of: the accessibleName a host set, the control's own text, its tool tip.
QString nameOf(const QWidget *w, const QString &ownText)
{
    // An interface can outlive its widget, and widget() then returns null; the name becomes empty
    // instead of a null dereference.
    if (!w)
        return QString();
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (!ownText.isEmpty())
        return ownText;
    return w->toolTip();
}

// A plain-widget control with a fixed role; its own text comes from `textOf`.
class ControlAccessible : public QAccessibleWidget {
public:
    using TextOf = QString (*)(QWidget *);
    ControlAccessible(QWidget *w, QAccessible::Role role, TextOf textOf)
        : QAccessibleWidget(w, role), m_textOf(textOf)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // The text function runs before nameOf tests the widget for null, so each one plugged in
        // here must accept a null widget. The ones below do, because qobject_cast of null yields
        // null.
        if (t == QAccessible::Name)
            return nameOf(widget(), m_textOf ? m_textOf(widget()) : QString());
        return QAccessibleWidget::text(t);
    }

private:
    TextOf m_textOf;
};

class SwitchAccessible : public QAccessibleWidget {
public:
    explicit SwitchAccessible(MrvQSwitch *w) : QAccessibleWidget(w, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override
    {
        // The captions say "On" and "Off": the state, not what the switch is for.
        if (t == QAccessible::Name)
            return nameOf(widget(), QString());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        if (auto *sw = qobject_cast<MrvQSwitch *>(widget()))
            s.checked = sw->isOn();
        return s;
    }
    QStringList actionNames() const override
    {
        // Toggle goes in front of the base class's actions, so it is the first one listed. A
        // disabled switch does not offer it, which matches the check in doAction.
        QStringList names = QAccessibleWidget::actionNames();
        if (widget() && widget()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        auto *sw = qobject_cast<MrvQSwitch *>(widget());
        // Press is accepted as well as toggle, although it is not added to the list in
        // actionNames. Any other name, or a disabled switch, goes to the base class.
        if (sw && sw->isEnabled() && (name == toggleAction() || name == pressAction()))
            sw->toggle();
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == toggleAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// One tab of a tab strip: no QObject of its own, registered with QAccessible by the
// strip's interface, which deletes it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The interface stands for a position, not for a particular tab: after an insertion or removal
    // it describes whatever tab now sits at that index.
    TabAccessible(MrvQTabWidget *strip, int index) : m_strip(strip), m_index(index) {}

    // Checked anew on each use: with three tabs index 2 is valid, after one is removed 2 < 2
    // fails, and it becomes valid again if the strip grows back. The index has no lower check here
    // because child() creates tabs from 0 upwards.
    bool isValid() const override { return m_strip && m_index < m_strip->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        QAccessibleInterface *p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_strip.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_strip->tabText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid() || !m_strip->d())
            return QRect();
        // The cell is in the strip's own coordinates, whereas accessibility rectangles are in
        // screen coordinates, so its corner is mapped and its size kept.
        const QRect cell = m_strip->d()->tabRect(m_index, m_strip->size());
        return QRect(m_strip->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool current = m_strip->currentIndex() == m_index;
        s.selectable = true;
        s.selected = current;
        s.focusable = m_strip->focusPolicy() != Qt::NoFocus;
        // Keyboard focus belongs to the strip widget, so the current tab reports it on the strip's
        // behalf, in step with the strip's focusChild().
        s.focused = current && m_strip->hasFocus();
        s.disabled = !m_strip->isEnabled();
        const QRect cell = m_strip->d() ? m_strip->d()->tabRect(m_index, m_strip->size()) : QRect();
        // A tab whose cell lies wholly outside the strip counts as invisible even while the strip
        // is shown. An empty cell intersects nothing and gives the same result.
        s.invisible = !m_strip->isVisible() || !m_strip->rect().intersects(cell);
        s.offscreen = s.invisible;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: with two base classes the action part lies at a different address from
        // the object's start, and the caller turns this void pointer straight back into an action
        // interface.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid() && m_strip->isEnabled())
            m_strip->pressTab(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MrvQTabWidget> m_strip;
    int m_index;
};

class TabStripAccessible : public QAccessibleWidget {
public:
    explicit TabStripAccessible(MrvQTabWidget *w) : QAccessibleWidget(w, QAccessible::PageTabList) {}
    ~TabStripAccessible() override
    {
        // Tabs have no QObject whose destruction would make Qt drop them, so their ids are
        // released here. This includes entries for indexes that the strip has since lost.
        for (QAccessible::Id id : qAsConst(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return nameOf(widget(), QString());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return strip() ? strip()->count() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        // The live count is tested before the cache, so an interface kept for a removed tab is not
        // handed out. Out-of-range results from the hit test or the current index also end here as
        // null.
        if (!strip() || index < 0 || index >= strip()->count())
            return nullptr;
        const auto it = m_tabs.constFind(index);
        if (it != m_tabs.constEnd())
            return QAccessible::accessibleInterface(it.value());
        auto *tab = new TabAccessible(strip(), index);
        // Registering passes the object to Qt's cache and yields the id kept here, so later
        // requests for this index return the same object instead of piling up new ones.
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *c) const override
    {
        if (!c || c->role() != QAccessible::PageTab)
            return -1;
        // Searches the tabs already handed out and creates none, so another strip's tab, or any
        // unknown pointer, gives -1.
        for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == c)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!strip() || !strip()->d())
            return nullptr;
        // Qt passes screen coordinates; the hit test needs them relative to the strip.
        const QPoint local = strip()->mapFromGlobal(QPoint(x, y));
        return child(strip()->d()->tabAt(local, strip()->size()));
    }
    QAccessibleInterface *focusChild() const override
    {
        return strip() && strip()->hasFocus() ? child(strip()->currentIndex()) : nullptr;
    }

private:
    MrvQTabWidget *strip() const { return qobject_cast<MrvQTabWidget *>(widget()); }
    // Tab index to Qt's interface id; mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

QString groupBoxTitle(QWidget *w)
{
    auto *box = qobject_cast<MrvQGroupBox *>(w);
    return box && box->d() ? box->d()->title : QString();
}

QString labelText(QWidget *w)
{
    auto *label = qobject_cast<MrvQLabel *>(w);
    return label && label->d() ? label->wholeText() : QString();
}

QString labelExText(QWidget *w)
{
    auto *label = qobject_cast<MrvQLabelEx *>(w);
    // The document's plain text is used so that markup is not read out.
    return label && label->d() && label->d()->document() ? label->d()->document()->toPlainText() : QString();
}

// Role and text function are template arguments so that each combination becomes a plain function
// pointer that fits the table. Without a text function the name comes from accessibleName or the
// tool tip.
template <QAccessible::Role R, QString (*TextOf)(QWidget *) = nullptr>
QAccessibleInterface *makeControl(QWidget *w)
{
    return new ControlAccessible(w, R, TextOf);
}
QAccessibleInterface *makeSwitch(QWidget *w)
{
    // The static_cast relies on the factory having matched this class's name in the object's own
    // meta-object chain.
    return new SwitchAccessible(static_cast<MrvQSwitch *>(w));
}
QAccessibleInterface *makeTabStrip(QWidget *w)
{
    return new TabStripAccessible(static_cast<MrvQTabWidget *>(w));
}

// The controls whose Qt base class tells a screen reader nothing (QWidget), or less
// than the control knows (a QLabel holding an elided text, or none at all).
struct AccessibleEntry {
    const QMetaObject *meta;
    QAccessibleInterface *(*make)(QWidget *);
};
// Order does not matter: names are matched exactly and Qt starts at the most derived class. Each
// class listed needs its own Q_OBJECT, since otherwise staticMetaObject is the base's and the
// entry would match every widget of that base.
const AccessibleEntry kAccessibleControls[] = {
    {&MrvQSwitch::staticMetaObject, &makeSwitch},
    {&MrvQTabWidget::staticMetaObject, &makeTabStrip},
    {&MrvQImage::staticMetaObject, &makeControl<QAccessible::Graphic>},
    {&MrvQCanvas::staticMetaObject, &makeControl<QAccessible::Canvas>},
    {&MrvQContainer::staticMetaObject, &makeControl<QAccessible::Pane>},
    {&MrvQGroupBox::staticMetaObject, &makeControl<QAccessible::Grouping, &groupBoxTitle>},
    {&MrvQSplitter::staticMetaObject, &makeControl<QAccessible::Splitter>},
    {&MrvQLabel::staticMetaObject, &makeControl<QAccessible::StaticText, &labelText>},
    {&MrvQLabelEx::staticMetaObject, &makeControl<QAccessible::StaticText, &labelExText>},
};

constexpr int kAccessibleCount = int(sizeof kAccessibleControls / sizeof kAccessibleControls[0]);

// The class names of the table, measured once: Qt asks the factory at every class
// of every widget whose interface it looks up (each text a button or label is
// given makes it look), so a name is compared by its length first.
const QLatin1String *accessibleNames()
{
    // Built on the first lookup. The strings are views into the static meta-objects, so nothing is
    // copied or freed.
    static const struct Names {
        QLatin1String names[kAccessibleCount];
        Names()
        {
            for (int i = 0; i < kAccessibleCount; ++i)
                names[i] = QLatin1String(kAccessibleControls[i].meta->className());
        }
    } table;
    return table.names;
}

// A QString from Qt's factory call or a QLatin1String from a meta-object: compared
// without making a QString of the latter.
template <class Name>
const AccessibleEntry *entryFor(const Name &className)
{
    const QLatin1String *names = accessibleNames();
    for (int i = 0; i < kAccessibleCount; ++i) {
        if (className.size() == names[i].size() && className == names[i])
            return &kAccessibleControls[i];
    }
    return nullptr;
}

// Qt asks for each class of the object's meta-object chain, the most derived first.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Qt also asks about objects that are not widgets, and the cast below is valid just for
    // widgets.
    if (!object || !object->isWidgetType())
        return nullptr;
    const AccessibleEntry *e = entryFor(className);
    // Null tells Qt that this factory has no answer, so the search goes on.
    return e ? e->make(static_cast<QWidget *>(object)) : nullptr;
}

// Walks the same class chain as Qt does, so a subclass of a listed control counts too.
bool hasOwnInterface(const QWidget *w)
{
    for (const QMetaObject *m = w->metaObject(); m; m = m->superClass()) {
        if (entryFor(QLatin1String(m->className())))
            return true;
    }
    return false;
}

} // namespace

bool isOperableRole(QAccessible::Role role)
{
    // A switch counts through its CheckBox role and a tab strip through PageTabList, while the
    // graphic, canvas, pane, grouping, splitter and static text roles fall to the default.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ProgressBar:
    case QAccessible::ComboBox:
    case QAccessible::PageTabList:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&accessibleFactory);
}

void nameForScreenReaders(QWidget *control, const Json::Value &element)
{
    if (!control)
        return;
    QString name;
    // An empty accessibleName is treated like a missing one and falls through to the fallbacks.
    if (readGbk(element, "accessibleName", name) && !name.isEmpty()) {
        control->setAccessibleName(name);
        return;
    }
    // Controls with an interface from the table must not get a fallback stored here: nameOf
    // prefers accessibleName, so a stored tool tip would hide their own text from then on.
    if (!control->accessibleName().isEmpty() || hasOwnInterface(control))
        return;
    // Qt names buttons and labels by their text for as long as they have one.
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (!button->text().isEmpty())
            return;
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        if (!label->text().isEmpty())
            return;
    }
    name = control->toolTip();
    // A control without this property returns an invalid QVariant, which converts to an empty
    // string, so no type check is needed.
    if (name.isEmpty())
        name = control->property("placeholderText").toString();
    if (!name.isEmpty())
        control->setAccessibleName(name);
}

} // namespace MrvQtLib
