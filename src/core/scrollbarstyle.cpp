#include "core/scrollbarstyle.h"

namespace MrvQtLib {

CScrollBarStyle::CScrollBarStyle() : QProxyStyle() {}

CScrollBarStyle *CScrollBarStyle::instance()
{
    // QApplication::setStyle takes ownership; the instance lives with the application.
    static CScrollBarStyle *style = new CScrollBarStyle;
    return style;
}

} // namespace MrvQtLib
