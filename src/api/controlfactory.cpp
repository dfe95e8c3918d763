#include "api/controlfactory.h"

#include "api/accessibility.h"
#include "core/controlbase.h"

#include <QWidget>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MrvQtLib {

namespace {
using Entry = std::pair<std::string, ControlCreator>;

// Process-wide, filled at start-up and never emptied while the library runs; kept
// sorted by name in one block, which a page build searches once per element.
std::vector<Entry> &factory()
{
    static std::vector<Entry> table;
    return table;
}

std::vector<Entry>::iterator lowerBound(std::vector<Entry> &table, std::string_view name)
{
    return std::lower_bound(table.begin(), table.end(), name,
                            [](const Entry &e, std::string_view n) { return e.first.compare(n) < 0; });
}
} // namespace

void registerControlType(const char *typeName, ControlCreator creator)
{
    if (!typeName || !creator)
        return;
    auto &table = factory();
    const std::string_view name(typeName);
    const auto it = lowerBound(table, name);
    if (it != table.end() && it->first == name)
        it->second = creator;
    else
        table.insert(it, Entry(std::string(typeName), creator));
}

QWidget *createControl(const char *typeName, const Json::Value &element, QWidget *parent)
{
    if (!typeName)
        return nullptr;
    auto &table = factory();
    const std::string_view name(typeName);
    const auto it = lowerBound(table, name);
    if (it == table.end() || it->first != name)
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
