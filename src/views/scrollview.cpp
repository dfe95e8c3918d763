/*
 * Shows one scrolled container over a skinned background and passes scroll steps on as a signal.
 * load fills the background record and sets up the two bars from the JSON element, while finish
 * looks for the content among the view's direct children, so the container has to exist before
 * finish runs. The constructor gives polishScrollArea the address of the same background record
 * that load fills later.
 */
#include "views/scrollview.h"

#include "controls/container.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"

namespace MrvQtLib {

// ---------------------------------------------------------------------------
// MrvQScrollViewImpl

MrvQScrollViewImpl::MrvQScrollViewImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

MrvQScrollViewImpl::~MrvQScrollViewImpl() = default;

bool MrvQScrollViewImpl::load(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot >= 0)
            store.findStyle(name, backgroundStyle);
    });
    if (auto *view = qobject_cast<MrvQScrollView *>(owner()))
        readScrollBarChildren(element, view->horizontalBar(), view->verticalBar(), kScrollViewScrollBarRules);
    return true;
}

void MrvQScrollViewImpl::draw(QPainter *painter, const QRect &rect)
{
    drawStyle(painter, backgroundStyle, rect);
}

void MrvQScrollViewImpl::finish()
{
    auto *view = qobject_cast<QScrollArea *>(owner());
    if (!view || contentWidget)
        return;
    for (QObject *child : view->children()) {
        if (auto *container = qobject_cast<MrvQContainer *>(child)) {
            contentWidget = container;
            view->setWidget(container); // reparents it into the viewport
            // setWidget has just changed the child list this loop walks, so the loop must end
            // here; further containers stay plain children.
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// MrvQScrollView

MrvQScrollView::MrvQScrollView(QWidget *parent) : MrvQControl<QScrollArea, MrvQScrollViewImpl, ControlEvents::QtOnly>(parent)
{
    m_hbar = new MrvQScrollBar(Qt::Horizontal, this);
    m_vbar = new MrvQScrollBar(Qt::Vertical, this);
    polishScrollArea(this, ScrollAreaSetup::withBars(m_hbar, m_vbar, &d()->backgroundStyle));
}

MrvQScrollView::~MrvQScrollView() = default;

void MrvQScrollView::scrollContentsBy(int dx, int dy)
{
    // The base class moves the content first, so slots connected to the signal already see the new
    // position.
    QScrollArea::scrollContentsBy(dx, dy);
    emit scrollPosChanged(dx, dy);
}

} // namespace MrvQtLib
