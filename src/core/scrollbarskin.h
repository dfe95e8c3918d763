#pragma once
// What the framework's scroll-bar reader and proxy style need from the skinned scroll
// bar and slider, so that they know no concrete control: a new scrollable control
// passes its bars, a new slider-like control implements ISkinnedSlider.
#include "base/metrics.h"

#include <QSize>
#include <QString>

class QWidget;

namespace MrvQtLib {

struct StyleRecord;

// How a host's "scrollbar" children size its bars (see core/scrollbarreader.h); each
// scrollable control states its own rules beside its code.
enum class ArrowSizeRule { SheetOnBar, Remember, Ignore };
enum class ThicknessRule { Sheet1FromVertical, Sheet2, Sheet2Remembered, Sheet3Remembered };

struct ScrollBarRules {
    ArrowSizeRule arrowSize;
    ThicknessRule thickness;
};

// Record setters of a skinned scroll bar; no repaint.
class IScrollBarSkin {
public:
    // `state` 0..3 sets one record, kAllStates all four; any other value is ignored.
    static constexpr int kAllStates = StateMetrics::AllStates;

    virtual ~IScrollBarSkin() = default;
    virtual QWidget *barWidget() = 0;
    virtual void setBackgroundStyle(const StyleRecord &style) = 0;
    virtual void setUpButtonStyle(int state, const StyleRecord &style) = 0;
    virtual void setDownButtonStyle(int state, const StyleRecord &style) = 0;
    virtual void setThumbStyle(int state, const StyleRecord &style) = 0;
    virtual void setArrowIcon(bool up, const QString &name) = 0;
    virtual void setThumbIcon(const QString &name) = 0;
};

// A slider whose handle size comes from its element rather than the platform style.
class ISkinnedSlider {
public:
    virtual ~ISkinnedSlider() = default;
    // Thumb width when horizontal, height when vertical: the slider-length metric.
    virtual int thumbLength() const = 0;
    virtual QSize thumbSize() const = 0;
};

} // namespace MrvQtLib
