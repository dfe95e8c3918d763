/*
 * Gives buttons at any depth of a window their close, minimize and maximize actions, chosen by
 * object name. Call it once per window: a second call would connect the same buttons again, and
 * one click would then maximize and restore at once.
 */
#include "windowbuttons.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace MrvView {

int connectWindowButtons(QWidget *window)
{
    if (!window)
        return 0;
    int connected = 0;
    const QPointer<QWidget> target(window);
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (name == QLatin1String(CloseButtonName)) {
            // With the window as context, the connection ends when the window is destroyed.
            QObject::connect(button, &QAbstractButton::clicked, window, [target] { target->close(); });
        } else if (name == QLatin1String(MinimizeButtonName)) {
            QObject::connect(button, &QAbstractButton::clicked, window, [target] { target->showMinimized(); });
        } else if (name == QLatin1String(MaximizeButtonName)) {
            QObject::connect(button, &QAbstractButton::clicked, window, [target] {
                if (target->isMaximized())
                    target->showNormal();
                else
                    target->showMaximized();
            });
        } else {
            continue;
        }
        // Counts buttons, not names: two close buttons add two.
        ++connected;
    }
    return connected;
}

} // namespace MrvView
