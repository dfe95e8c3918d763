#include "api/controlfactory.h"

#include "api/accessibility.h"
#include "core/controlbase.h"

#include <QWidget>
#include <map>
#include <string>

namespace MrvQtLib {

namespace {
// Process-wide, filled at start-up and never emptied while the library runs.
std::map<std::string, ControlCreator> &factory()
{
    static std::map<std::string, ControlCreator> table;
    return table;
}
} // namespace

void registerControlType(const char *typeName, ControlCreator creator)
{
    if (!typeName || !creator)
        return;
    factory()[std::string(typeName)] = creator;
}

QWidget *createControl(const char *typeName, const Json::Value &element, QWidget *parent)
{
    if (!typeName)
        return nullptr;
    const auto &table = factory();
    const auto it = table.find(std::string(typeName));
    if (it == table.end())
        return nullptr;
    QWidget *widget = it->second();
    if (!widget)
        return nullptr;
    widget->setParent(parent);
    if (IMrvQControlBase *control = controlOf(widget)) {
        control->loadAttributes(element); // a failed load still leaves a usable control
        nameForScreenReaders(widget, element);
    }
    return widget;
}

QStringList registeredControlTypes()
{
    QStringList names;
    for (const auto &entry : factory())
        names << QString::fromStdString(entry.first);
    return names;
}

} // namespace MrvQtLib
