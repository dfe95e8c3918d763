#pragma once
// The interface every control widget implements, the common member that reads the
// keys all elements share, and the base of every control's state object.
#include "base/metrics.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"
#include "skin/stylerecords.h"

#include <QObject>
#include <QRect>
#include <QtPlugin>

class QWidget;
class QPainter;
class QPaintEvent;
class QMouseEvent;
class QEvent;
namespace Json { class Value; }

namespace MrvQtLib {

class JsonMembers;

enum VisualState : int { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
static_assert(Disabled + 1 == StateMetrics::Count, "one record per visual state");

class MrvQControlBase;
class MrvQControlBaseImpl;

// Copies `rec` into look `look` of a control's per-state group of records; look 0
// fills the whole group, so a skin that names only the first slot gets the same
// look in every state. Looks outside the group change nothing.
template <class Record, int N>
void storeLook(Record (&group)[N], int look, const Record &rec)
{
    if (look == 0) {
        for (Record &r : group)
            r = rec;
    } else if (look > 0 && look < N) {
        group[look] = rec;
    }
}

// A "style" block entry for a group of per-state records whose slots run from
// `first` (`count` of them): the record named `name` is looked up as a style or a
// font, by the group's type, and stored with storeLook. True when the slot belongs
// to the group, whether the name was found or not.
inline bool findRecord(const QString &name, StyleRecord &out) { return SkinStore::instance().findStyle(name, out); }
inline bool findRecord(const QString &name, FontRecord &out) { return SkinStore::instance().findFont(name, out); }

template <class Record, int N>
bool loadLook(Record (&group)[N], int first, int count, int slot, const QString &name)
{
    if (slot < first || slot >= first + count)
        return false;
    Record rec;
    if (findRecord(name, rec))
        storeLook(group, slot - first, rec);
    return true;
}

class IMrvQControlBase {
public:
    virtual MrvQControlBase *controlBase() = 0;
    virtual bool loadAttributes(const Json::Value &element) = 0;
    virtual void setMarginLayout(int x, int y, int r, int b) = 0;
    virtual void setLayout2(int a, int b, int c, int d, int e, int f) = 0;
    virtual void setFixedGeometry(int x, int y, int w, int h) = 0;
    virtual void setAnchorLayout(int hor, int ver, int wType, int hType, int x, int y, int wOrR, int hOrB) = 0;
    virtual void layoutData(int **out) = 0;
    virtual int layoutType() = 0;
    virtual QString typeName() = 0;
    virtual MrvQControlBaseImpl *impl() = 0;
    virtual void finishLoad() = 0;

protected:
    ~IMrvQControlBase() = default; // controls are deleted as QWidgets
};

// The control interface of a widget, or null when the widget is not a control.
IMrvQControlBase *controlOf(QWidget *w);

class MrvQControlBase {
public:
    explicit MrvQControlBase(QWidget *owner);
    virtual ~MrvQControlBase();

    virtual void loadCommonAttributes(const Json::Value &element);
    void parseLayout(const Json::Value &element);
    void relayout();

    int layoutType = LayoutType::None;
    int layout[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    QWidget *owner = nullptr;

private:
    // `element` read through the common key table (core/commonkeys_p.h) and
    // `rule` through the layout key table; `rule` is the "layout" object, or null.
    void parseLayout(const JsonMembers &element, const JsonMembers *rule);
};

class MrvQControlBaseImpl : public QObject, public StylePainter {
    Q_OBJECT
public:
    explicit MrvQControlBaseImpl(QWidget *owner);
    ~MrvQControlBaseImpl() override;

    virtual void paint(QWidget *widget, QPaintEvent *event);
    virtual void draw(QPainter *painter, const QRect &rect);
    virtual void finish();
    virtual void onPress(QMouseEvent *event);
    virtual void onRelease(QMouseEvent *event);
    virtual void onEnter(QEvent *event);
    virtual void onLeave(QEvent *event);
    virtual void onMouseMove(QMouseEvent *event);
    virtual void onDoubleClick(QMouseEvent *event);

    int state() const { return m_state; }
    void setState(int s) { m_state = s; }
    QWidget *owner() const { return m_owner; }

protected:
    void repaintOwner();

    int m_state = Normal;
    QWidget *m_owner = nullptr;
};

} // namespace MrvQtLib

Q_DECLARE_INTERFACE(MrvQtLib::IMrvQControlBase, "IMrvQControlBase")
