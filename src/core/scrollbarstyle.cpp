#include "core/scrollbarstyle.h"

#include <QPointer>

#include "core/scrollbarskin.h"

#include <QCommonStyle>
#include <QStyleOptionSlider>

namespace MrvQtLib {

namespace {
// Keeps `r` along the slider's groove and takes its position and extent across the
// groove from `across`.
QRect withCrossExtent(const QRect &r, const QRect &across, Qt::Orientation orientation)
{
    QRect out = r;
    if (orientation == Qt::Horizontal) {
        out.setTop(across.top());
        out.setHeight(across.height());
    } else {
        out.setLeft(across.left());
        out.setWidth(across.width());
    }
    return out;
}
} // namespace

CScrollBarStyle::CScrollBarStyle() : QProxyStyle() {}

CScrollBarStyle *CScrollBarStyle::instance()
{
    // QApplication::setStyle takes ownership and deletes the style with the
    // application or when the host installs another style; a guarded pointer
    // notices that, and the next use creates a fresh instance.
    static QPointer<CScrollBarStyle> style;
    if (!style)
        style = new CScrollBarStyle;
    return style.data();
}

int CScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_SliderLength) {
        if (auto *slider = dynamic_cast<const ISkinnedSlider *>(widget))
            return slider->thumbLength();
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect CScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                      SubControl subControl, const QWidget *widget) const
{
    QRect r = QCommonStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_Slider)
        return r;
    auto *opt = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!opt)
        return r;
    const bool horizontal = opt->orientation == Qt::Horizontal;

    if (auto *slider = dynamic_cast<const ISkinnedSlider *>(widget)) {
        if (subControl == SC_SliderHandle) {
            // The skin's thumb size, centred across the groove; the position along it is kept.
            const QSize size = slider->thumbSize();
            r.setSize(size);
            if (horizontal)
                r.moveTop(opt->rect.top() + (opt->rect.height() - size.height()) / 2);
            else
                r.moveLeft(opt->rect.left() + (opt->rect.width() - size.width()) / 2);
        }
        return r;
    }

    // A plain slider: QCommonStyle takes its thickness across the groove from the
    // slider-control-thickness metric, which platform styles such as Fusion leave at 0,
    // so the host's own sliders would lose their groove and handle. Where that happens
    // the platform style gives the extent across the groove; QCommonStyle's position
    // along the groove stays.
    if ((horizontal ? r.height() : r.width()) <= 0 && subControl != SC_SliderTickmarks) {
        const QRect platform = QProxyStyle::subControlRect(control, option, subControl, widget);
        if ((horizontal ? platform.height() : platform.width()) > 0)
            r = withCrossExtent(r, platform, opt->orientation);
    }
    return r;
}

QRect CScrollBarStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    return QCommonStyle::subElementRect(element, option, widget);
}

} // namespace MrvQtLib
