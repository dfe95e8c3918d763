#pragma once
// Element type names -> control creators.
#include <QStringList>

class QWidget;
namespace Json { class Value; }

namespace MrvQtLib {

// Creates a new control widget without a parent, or returns null.
using ControlCreator = QWidget *(*)();

// Does nothing when either argument is null; a name already present is replaced.
// Names are compared byte for byte (case-sensitive, no trimming).
void registerControlType(const char *typeName, ControlCreator creator);
// The new control, parented and loaded, or null for an unknown type (or a null
// type name, or a creator that returned null). Order: create without parent ->
// setParent(parent) -> loadAttributes(element) when the widget is a control.
QWidget *createControl(const char *typeName, const Json::Value &element, QWidget *parent);
// The type table: every element type name of the library's controls.
void registerBuiltinTypes();
// Every registered type name, in byte order (for smoke tests over all types).
QStringList registeredControlTypes();

template <class T>
QWidget *createControlOf()
{
    return new T(nullptr);
}

} // namespace MrvQtLib
