#pragma once
// The scroll view: a QScrollArea whose content is the first container built inside
// it, painted over one background record, with two skinned scroll bars. Every scroll
// step is reported with scrollPosChanged(dx, dy).
#include "core/control.h"
#include "core/scrollbarskin.h"

#include <QPointer>
#include <QScrollArea>

namespace MrvQtLib {

// How this control's "scrollbar" children size its bars.
inline constexpr ScrollBarRules kScrollViewScrollBarRules{ArrowSizeRule::SheetOnBar, ThicknessRule::Sheet2};

class MrvQScrollBar;

class MrvQScrollViewImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQScrollViewImpl(QWidget *owner);
    ~MrvQScrollViewImpl() override;

    // "style": every entry with a slot of 0 or more replaces the background (the
    // last one wins). Then the "scrollbar" children. Always true.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    // Installs the first container child as the scrolled content.
    void finish() override;

    QPointer<QWidget> contentWidget; // an MrvQContainer; cleared should the host delete it
    StyleRecord backgroundStyle;
};

// Qt paints the viewport and handles the mouse; the view keeps no visual state of its own.
class MrvQScrollView : public MrvQControl<QScrollArea, MrvQScrollViewImpl, ControlEvents::QtOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQScrollView(QWidget *parent = nullptr);
    ~MrvQScrollView() override;
    QString typeName() override { return QStringLiteral("qtscrollview"); }

    MrvQScrollBar *horizontalBar() const { return m_hbar; }
    MrvQScrollBar *verticalBar() const { return m_vbar; }

signals:
    // After every scroll step, with the change of the content position in pixels
    // as Qt gives it (dy > 0: the content moved down).
    void scrollPosChanged(int dx, int dy);

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    MrvQScrollBar *m_vbar = nullptr;
    MrvQScrollBar *m_hbar = nullptr;
};

} // namespace MrvQtLib
