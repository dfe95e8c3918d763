#pragma once
// The eleven IMrvQControlBase operations and the shared event forwarding, written
// once for every control. A control is
//
//   class MrvQFoo : public MrvQControl<QWidget, MrvQFooImpl> {
//       Q_OBJECT
//       Q_INTERFACES(MrvQtLib::IMrvQControlBase)
//   public:
//       explicit MrvQFoo(QWidget *parent = nullptr);
//       QString typeName() override { return QStringLiteral("qtfoo"); }
//   };
//
// where MrvQFooImpl derives from MrvQControlBaseImpl, takes the owner widget in
// its constructor and has a non-virtual `bool load(const Json::Value &element)`.
//
// Item views and other scroll areas pass ControlEvents::QtOnly: Qt paints them on
// their viewport (a painter on the scroll area itself is refused) and their mouse
// handling stays Qt's own, so the events are not sent to the state object.
#include "base/qtcompat.h"
#include "core/controlbase.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

#include <memory>

namespace MrvQtLib {

// Forward: mouse, enter and leave go to the state object's hooks and paint to its
// paint. PaintOnly: the state object paints, the mouse stays Qt's (controls that
// have no mouse hooks). QtOnly: Qt handles both.
enum class ControlEvents { Forward, PaintOnly, QtOnly };

template <class QtBase, class Impl, ControlEvents Events = ControlEvents::Forward>
class MrvQControl : public QtBase, public IMrvQControlBase {
public:
    explicit MrvQControl(QWidget *parent = nullptr)
        : QtBase(parent), m_base(this), m_impl(std::make_unique<Impl>(this))
    {
    }
    // The state object goes here, before QWidget's destructor deletes the children:
    // a child that still points at it must not paint from it after this point.
    ~MrvQControl() override = default;

    MrvQControlBase *controlBase() override { return &m_base; }
    bool loadAttributes(const Json::Value &element) override
    {
        if (!m_impl)
            return false;
        m_base.loadCommonAttributes(element);
        return m_impl->load(element);
    }
    void setMarginLayout(int x, int y, int r, int b) override
    {
        m_base.layoutType = LayoutType::Margins;
        setNumbers({x, y, r, b, 0, 0, 0, 0}, 4);
    }
    void setLayout2(int a, int b, int c, int d, int e, int f) override
    {
        m_base.layoutType = LayoutType::StoredOnly;
        setNumbers({a, b, c, d, e, f, 0, 0}, 6);
    }
    void setFixedGeometry(int x, int y, int w, int h) override
    {
        m_base.layoutType = LayoutType::Fixed;
        setNumbers({x, y, w, h, 0, 0, 0, 0}, 4);
        QtBase::setGeometry(x, y, w, h);
        QtBase::setFixedHeight(h);
        QtBase::setFixedWidth(w);
    }
    void setAnchorLayout(int hor, int ver, int wType, int hType, int x, int y, int wOrR, int hOrB) override
    {
        m_base.layoutType = LayoutType::Anchored;
        setNumbers({hor, ver, wType, hType, x, y, wOrR, hOrB}, 8);
    }
    void layoutData(int **out) override
    {
        if (out && m_base.layoutType >= 0 && m_base.layoutType < LayoutType::Count)
            *out = m_base.layout;
    }
    int layoutType() override { return m_base.layoutType; }
    MrvQControlBaseImpl *impl() override { return m_impl.get(); }
    void finishLoad() override
    {
        if (m_impl)
            m_impl->finish();
    }

    // The state object with its own type.
    Impl *d() const { return m_impl.get(); }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        QtBase::mousePressEvent(e);
        if constexpr (Events == ControlEvents::Forward) {
            if (m_impl)
                m_impl->onPress(e);
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QtBase::mouseReleaseEvent(e);
        if constexpr (Events == ControlEvents::Forward) {
            if (m_impl)
                m_impl->onRelease(e);
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        QtBase::mouseMoveEvent(e);
        if constexpr (Events == ControlEvents::Forward) {
            if (m_impl)
                m_impl->onMouseMove(e);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        QtBase::mouseDoubleClickEvent(e);
        if constexpr (Events == ControlEvents::Forward) {
            if (m_impl)
                m_impl->onDoubleClick(e);
        }
    }
    void enterEvent(EnterEvent *e) override
    {
        QtBase::enterEvent(e);
        if constexpr (Events == ControlEvents::Forward) {
            if (m_impl)
                m_impl->onEnter(e);
        }
    }
    void leaveEvent(QEvent *e) override
    {
        QtBase::leaveEvent(e);
        if constexpr (Events == ControlEvents::Forward) {
            if (m_impl)
                m_impl->onLeave(e);
        }
    }
    // Qt's own drawing never runs: the state object paints everything.
    void paintEvent(QPaintEvent *e) override
    {
        if constexpr (Events != ControlEvents::QtOnly) {
            if (m_impl)
                m_impl->paint(this, e);
        } else {
            QtBase::paintEvent(e);
        }
    }

    MrvQControlBase m_base;
    // Owned; never null while the control lives.
    std::unique_ptr<Impl> m_impl;

private:
    void setNumbers(std::initializer_list<int> values, int count)
    {
        int i = 0;
        for (int v : values) {
            if (i < count)
                m_base.layout[i] = v;
            ++i;
        }
    }
};

} // namespace MrvQtLib
