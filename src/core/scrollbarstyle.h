#pragma once
// The application-wide proxy style that skins scroll bars and slider handles.
#include <QProxyStyle>

namespace MrvQtLib {

class CScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The process-wide instance, created on first use over the platform's default style.
    static CScrollBarStyle *instance();

private:
    CScrollBarStyle();
};

} // namespace MrvQtLib
