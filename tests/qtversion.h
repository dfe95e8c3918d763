#pragma once
// The suites run against Qt 5 and Qt 6 builds. Where Qt 6 itself lays out or measures
// differently, a test states both expectations with qt5or6(qt5, qt6) and a comment
// naming the Qt difference; the Qt 5 value stays the reference.
//
//   QCOMPARE(font.weight(), qt5or6(75, 700)); // Qt 6 weights run 100..900
//   QMouseEvent e = MrvTest::mouseEvent(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
#include <QtGlobal>

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPointF>

template <typename T>
constexpr T qt5or6(T qt5, T qt6)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    Q_UNUSED(qt5);
    return qt6;
#else
    Q_UNUSED(qt6);
    return qt5;
#endif
}

namespace MrvTest {

// A mouse event at `pos` with the screen position at the cursor, as Qt 5's short
// constructor makes it (Qt 6 deprecates that constructor).
inline QMouseEvent mouseEvent(QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
                              Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QMouseEvent(type, pos, QPointF(QCursor::pos()), button, buttons, modifiers);
#else
    return QMouseEvent(type, pos, button, buttons, modifiers);
#endif
}

} // namespace MrvTest
