#pragma once
// The application-wide proxy style that skins scroll bars and slider handles.
//
// It changes three answers of the platform style:
// - the slider-length metric of a skinned slider (ISkinnedSlider) is its thumb length;
// - every sub-control rectangle is QCommonStyle's (the skinned scroll bars and
//   sliders paint into predictable rectangles), and a skinned slider's handle gets the
//   thumb size from the element, centred across the groove;
// - every sub-element rectangle is QCommonStyle's.
// Everything else is the platform style's.
#include <QProxyStyle>

namespace MrvQtLib {

class CScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The process-wide instance, created on first use over the platform's default style.
    static CScrollBarStyle *instance();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;

private:
    CScrollBarStyle();
};

} // namespace MrvQtLib
