#include "api/pagebuilder.h"

#include "api/controlfactory.h"
#include "api/window.h"
#include "core/controlbase.h"
#include "base/gbk.h"
#include "core/focusframe.h"
#include "base/jsonsplit.h"
#include "base/jsonutil.h"
#include "base/limits.h"
#include "base/platform.h"
#include "skin/skinstore.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>

namespace MrvQtLib {

namespace {
constexpr const char kPageSuffix[] = ".json";
// Elements of this type describe their parent's scroll bars and are read by the parent.
constexpr const char kScrollBarType[] = "qtscrollbar";

// The document text ends at the first NUL byte or at the end of the data.
const char *textEnd(const char *begin, const char *end)
{
    const void *nul = std::memchr(begin, 0, size_t(end - begin));
    return nul ? static_cast<const char *>(nul) : end;
}

// Page sizes beyond the limit are clamped: the window's backing store grows with them.
int pageSize(int v)
{
    return std::min(v, Limits::kMaxPageSize);
}

// Skin directory + name first, then the name as given.
QString diskFileOf(const QString &name)
{
    const QString skinDir = SkinStore::instance().skinDirectory();
    const QString inSkin = joinPath(skinDir, name);
    if (!skinDir.isEmpty() && QFileInfo(inSkin).isFile())
        return inSkin;
    return localPath(name);
}

// "title" (the window title, which is also the page's accessible name), and the
// focus look: "focusStyle" names a style record, "focusMargin" how far it reaches
// outside the focused control.
void applyAccessKeys(MrvQWindow *window, const Json::Value &root)
{
    QString text;
    if (readGbk(root, "title", text))
        window->setWindowTitle(text);
    int margin = MrvQFocusFrame::kDefaultMargin;
    readInt(root, "focusMargin", margin);
    StyleRecord look;
    if (readUtf8(root, "focusStyle", text) && SkinStore::instance().findStyle(text, look))
        window->setFocusLook(look, margin);
}

// Page key "tabOrder": element names in the order Tab visits them (Qt's
// setTabOrder on each neighbouring pair). Names that match no widget are left out;
// the first widget of a name counts. Other controls keep the page file's order.
QStringList readTabOrder(const Json::Value &root)
{
    QStringList names;
    const Json::Value *order = jsonMember(root, "tabOrder");
    if (!jsonIsArray(order))
        return names;
    const int n = jsonSize(*order);
    for (int i = 0; i < n; ++i) {
        QString name;
        if (jsonToUtf8(jsonAt(*order, i), name) && !name.isEmpty())
            names << name;
    }
    return names;
}

void applyTabOrder(QWidget *target, const QStringList &names)
{
    if (names.size() < 2)
        return;
    // One pass over the widgets, not one search per name.
    QHash<QString, QWidget *> byName;
    for (QWidget *w : target->findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty() && !byName.contains(w->objectName()))
            byName.insert(w->objectName(), w);
    }
    QWidget *previous = nullptr;
    for (const QString &name : names) {
        QWidget *w = byName.value(name);
        if (!w || w == previous)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void applyPageKeys(MrvQWindow *window, const Json::Value &root)
{
    int number = 0;
    bool flag = false;
    if (readInt(root, "w", number)) {
        const QRect g = window->geometry();
        window->setGeometry(g.x(), g.y(), pageSize(number), g.height());
    }
    if (readInt(root, "h", number)) {
        const QRect g = window->geometry();
        window->setGeometry(g.x(), g.y(), g.width(), pageSize(number));
    }
    if (readBool(root, "trans", flag) && flag) {
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        window->setAttribute(Qt::WA_TranslucentBackground, true);
    }
    if (readBool(root, "drag", flag))
        window->setDragEnabled(flag);
    if (readBool(root, "resize", flag))
        window->setResizeEnabled(flag);
    if (readInt(root, "minH", number))
        window->setMinHeight(pageSize(number));
    if (readInt(root, "minW", number))
        window->setMinWidth(pageSize(number));
    if (readBool(root, "onlyDragCaption", flag))
        window->setOnlyDragCaption(flag);
    applyAccessKeys(window, root);
}

// Controls made so far by the page build under way on this thread; -1 outside one.
thread_local int t_built = -1;

// Opens a page build unless one is under way (a sub-page built while a page is,
// or a direct call of buildElement, counts towards the build around it).
class BuildScope {
public:
    BuildScope() : m_outer(t_built < 0)
    {
        if (m_outer)
            t_built = 0;
    }
    ~BuildScope()
    {
        if (m_outer)
            t_built = -1;
    }
    BuildScope(const BuildScope &) = delete;
    BuildScope &operator=(const BuildScope &) = delete;

private:
    bool m_outer;
};

// createControl within the page and sibling limits; past them the element is
// skipped like one of an unknown type.
QWidget *createLimited(const char *type, const Json::Value &element, QWidget *parent)
{
    if (t_built >= Limits::kMaxControlsPerPage)
        return nullptr;
    if (parent && parent->children().size() >= Limits::kMaxChildrenPerParent)
        return nullptr;
    QWidget *control = createControl(type, element, parent);
    if (control)
        ++t_built;
    return control;
}

// The element's type, when it is a string naming something the builder creates.
bool buildableType(const Json::Value &element, std::string &type)
{
    return readStd(element, "type", type) && type != kScrollBarType;
}

void buildChildren(const Json::Value &element, QWidget *control)
{
    const Json::Value *children = jsonMember(element, "child");
    if (!jsonIsArray(children))
        return;
    forEachItem(*children, [control](const Json::Value &child) { buildElement(child, control); });
}
} // namespace

QString pageFileName(const QString &fileName)
{
    const QString suffix = QLatin1String(kPageSuffix);
    return fileName.contains(suffix, Qt::CaseSensitive) ? fileName : fileName + suffix;
}

QWidget *buildPage(QWidget *target, const QString &fileName)
{
    if (!target)
        return nullptr;
    const QString name = pageFileName(fileName);
    // The page's texts read as the skin it comes from declares.
    const SkinTextScope scope(SkinStore::instance().textEncoding(name));

    const char *data = nullptr;
    int size = 0;
    if (SkinStore::instance().findFile(name, &data, &size) && data && size > 0)
        return buildPageFromText(target, data, data + size); // the store keeps the bytes

    const FileBytes bytes(diskFileOf(name), Limits::kMaxJsonFileBytes);
    if (bytes.isEmpty())
        return nullptr;
    return buildPageFromText(target, bytes.data(), bytes.data() + bytes.size());
}

QWidget *buildPageFromText(QWidget *target, const char *begin, const char *end)
{
    if (!target || !begin || !end || end < begin)
        return nullptr;
    Json::Value root;
    bool split = false;
    if (!parseJsonSplit(begin, textEnd(begin, end), root, "elements", JsonSplitOptions(), &split))
        return nullptr;
    // Page keys belong to page windows; a sub-page target ignores them, except
    // "tabOrder", which orders the controls the page file itself adds.
    if (MrvQWindow *window = qobject_cast<MrvQWindow *>(target))
        applyPageKeys(window, root);
    const QStringList tabOrder = readTabOrder(root);
    QWidget *last = buildElements(root, target);
    applyTabOrder(target, tabOrder);
    if (split)
        releaseOnWorker(std::move(root));
    return last;
}

QWidget *buildElements(const Json::Value &root, QWidget *target)
{
    if (!target)
        return nullptr;
    const Json::Value *elements = jsonMember(root, "elements");
    if (!jsonIsArray(elements) || jsonSize(*elements) == 0)
        return nullptr;

    const BuildScope scope;
    QWidget *control = nullptr;
    forEachItem(*elements, [target, &control](const Json::Value &entry) {
        control = nullptr;
        std::string type;
        if (buildableType(entry, type)) {
            control = createLimited(type.c_str(), entry, target);
            if (control) {
                buildChildren(entry, control);
                if (IMrvQControlBase *c = controlOf(control))
                    c->finishLoad();
            }
        }
        // Each top-level element is placed as soon as its own subtree is complete.
        if (IMrvQControlBase *c = controlOf(control)) {
            if (MrvQControlBase *base = c->controlBase())
                base->relayout();
        }
    });
    // Only the last entry decides: earlier controls stay but do not count.
    return controlOf(control) ? control : nullptr;
}

QWidget *buildElement(const Json::Value &element, QWidget *parent)
{
    std::string type;
    if (!buildableType(element, type))
        return nullptr;
    const BuildScope scope;
    QWidget *control = createLimited(type.c_str(), element, parent);
    if (!control)
        return nullptr;
    buildChildren(element, control);
    if (IMrvQControlBase *c = controlOf(control))
        c->finishLoad();
    return control;
}

} // namespace MrvQtLib
