// The checks for keyboard and screen-reader users: controls a screen reader could
// not name, and a focus look that names no style. The control is built by the
// library itself and asked through Qt's accessibility, so the rule cannot drift
// from what a screen reader meets.
#include "linter.h"

#include "api/accessibility.h"
#include "api/controlfactory.h"

#include <QAccessible>
#include <QWidget>

namespace MrvLint {

namespace {

QString remedy(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
        return QStringLiteral("an icon-only button needs a \"tooltip\" (or an \"accessibleName\")");
    case QAccessible::EditableText:
        return QStringLiteral("give it a hint (\"attr\" \"tip\"), a \"tooltip\" or an \"accessibleName\"");
    default:
        return QStringLiteral("give it a \"tooltip\" or an \"accessibleName\"");
    }
}

} // namespace

void Linter::checkScreenReaderName(const JNode &element, const JNode &typeNode, const std::string &type)
{
    if (!element.lib)
        return;
    MrvQtLib::installAccessibility();
    QWidget parent;
    QWidget *control = MrvQtLib::createControl(type.c_str(), *element.lib, &parent);
    if (!control)
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (!iface || !MrvQtLib::isOperableRole(iface->role()) || !iface->text(QAccessible::Name).isEmpty())
        return;
    warn(typeNode, QStringLiteral("this %1 has no name a screen reader could read; %2")
                       .arg(QString::fromStdString(type), remedy(iface->role())));
}

void Linter::checkFocusLook(const JNode &page)
{
    const JMember *look = page.member("focusStyle");
    if (look && look->value.type == JNode::String)
        checkRecordName(look->value, QString::fromStdString(look->value.text), true, false,
                        QStringLiteral("\"focusStyle\" of the page"), KeyContext());
}

} // namespace MrvLint
