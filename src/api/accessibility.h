#pragma once
// What screen readers learn about the controls. Qt's own accessibility covers the
// controls built on Qt widgets (buttons, edits, sliders, item views with their
// items); the controls drawn on a plain QWidget (switch, tab strip, image, canvas,
// container, group box, splitter, labels) get their interfaces from a factory
// installed here, so that they report a role, a name and their state; so do the
// labels, whose Qt text may be elided.
//
// Names: the element's "accessibleName", else the control's own text, else its
// tool tip, else its hint (the edits' placeholder text). Controls on Qt widgets get
// the fallback as their accessibleName when they are built; a host that changes a
// tool tip later sets accessibleName itself. The plain-widget controls work their
// name out whenever a screen reader asks.

#include <QAccessible>

class QWidget;
namespace Json { class Value; }

namespace MrvQtLib {

// Installs the interface factory once per process (start-up calls it).
void installAccessibility();

// Gives a control its element's "accessibleName" (GBK text, as tool tips), or a
// control built on a Qt widget its fallback name (tool tip, else hint), unless Qt
// names it from its own text.
void nameForScreenReaders(QWidget *control, const Json::Value &element);

// Roles of the controls a person operates or reads a value from: these need a name
// (the skin checker warns about such controls without one).
bool isOperableRole(QAccessible::Role role);

} // namespace MrvQtLib
