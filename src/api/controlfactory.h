#pragma once
// Element type names -> control creators.
class QWidget;
namespace Json { class Value; }

namespace MrvQtLib {

using ControlCreator = QWidget *(*)();

// Does nothing when either argument is null; a name already present is replaced.
void registerControlType(const char *typeName, ControlCreator creator);
// The new control, parented and loaded, or null for an unknown type.
QWidget *createControl(const char *typeName, const Json::Value &element, QWidget *parent);
// The type table: every element type name of the library's controls.
void registerBuiltinTypes();

template <class T>
QWidget *createControlOf()
{
    return new T(nullptr);
}

} // namespace MrvQtLib
