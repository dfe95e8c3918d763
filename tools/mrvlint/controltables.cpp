#include "controltables.h"

#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "api/window.h"
#include "controls/slider.h"
#include "core/scrollbarreader.h"
#include "core/controlbase.h"
#include "base/jsonrecorder.h"
#include "base/jsonutil.h"
#include "skin/lookuprecorder.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace MrvLint {

using MrvQtLib::JsonKind;
using MrvQtLib::SkinStore;

namespace {

// Probe names carry a control character, so that no skin can define them.
const char kProbeMark[] = "\x01mrvlint:";
const char kSlotProbe[] = "\x01mrvlint:slot:";
const char kScrollBarSlotProbe[] = "\x01mrvlint:sb:";
const char kStringProbe[] = "\x01mrvlint:str:";
const char kRecordProbe[] = "\x01mrvlint:record:";
// The scroll-bar probe child sits at this path of the probe element.
const char kChildPrefix[] = "child/0/";

// A probe control gets this size, so that it has something to paint.
constexpr int kProbeWidth = 160;
constexpr int kProbeHeight = 48;
// Discovery ends when a round finds nothing new, at the latest after this many.
constexpr int kMaxRounds = 14;
// Probed beside 0 to kProbeSlots - 1: slots far above them, which a control that
// applies every slot from some number up treats like the highest probed one, and
// negative slots, which most controls ignore.
constexpr int kFarSlots[] = {1000, INT_MAX};
constexpr int kNegativeSlots[] = {-1, INT_MIN};

struct Event {
    bool member = false;
    const Json::Value *object = nullptr; // member: the object; value: the value
    std::string key;
    const Json::Value *found = nullptr;
    JsonKind kind = JsonKind::Any;
};

class EventLog : public MrvQtLib::JsonReadRecorder {
public:
    void memberRead(const Json::Value &object, const char *key, const Json::Value *found, JsonKind kind) override
    {
        events.push_back({true, &object, key, found, kind});
    }
    void valueRead(const Json::Value &value, JsonKind kind) override
    {
        events.push_back({false, &value, std::string(), nullptr, kind});
    }
    std::vector<Event> events;
    std::vector<std::pair<MrvQtLib::SkinLookup, QString>> lookups;
};

void recordLookup(void *context, MrvQtLib::SkinLookup kind, const QString &name)
{
    static_cast<EventLog *>(context)->lookups.emplace_back(kind, name);
}

// Recording on for the scope's lifetime.
class Recording {
public:
    explicit Recording(EventLog &log)
    {
        m_previous = MrvQtLib::setJsonReadRecorder(&log);
        MrvQtLib::setSkinLookupRecorder(&recordLookup, &log);
    }
    ~Recording()
    {
        MrvQtLib::setJsonReadRecorder(m_previous);
        MrvQtLib::setSkinLookupRecorder(nullptr, nullptr);
    }

private:
    MrvQtLib::JsonReadRecorder *m_previous = nullptr;
};

using PathMap = std::unordered_map<const Json::Value *, std::string>;

std::string joinPath(const std::string &parent, const std::string &key)
{
    return parent.empty() ? key : parent + '/' + key;
}

void registerTree(const Json::Value &v, const std::string &path, PathMap &paths)
{
    paths[&v] = path;
    if (v.isObject()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string key = it.name();
            registerTree(*it, joinPath(path, key), paths);
        }
    } else if (v.isArray()) {
        for (Json::ArrayIndex i = 0; i < v.size(); ++i)
            registerTree(v[i], joinPath(path, std::to_string(i)), paths);
    }
}

// Replays the events in order: a member found on a known object becomes known
// under its path, so that later conversions of it are attributed to that path.
void resolve(const std::vector<Event> &events, PathMap paths, KeyTable &out)
{
    for (const Event &e : events) {
        const auto it = paths.find(e.object);
        if (it == paths.end())
            continue;
        if (e.member) {
            const std::string path = joinPath(it->second, e.key);
            out[path].kinds |= kindBit(int(e.kind));
            if (e.found)
                paths[e.found] = path;
        } else if (!it->second.empty()) {
            out[it->second].kinds |= kindBit(int(e.kind));
        }
    }
}

// What a name looked up in the skin store says about the probe.
void resolveLookups(const EventLog &log, KeyTable &keys, SlotTable *slotTable, SlotTable *scrollBarSlots)
{
    const QString stringProbe = QString::fromUtf8(kStringProbe);
    const QString slotProbe = QString::fromUtf8(kSlotProbe);
    const QString sbProbe = QString::fromUtf8(kScrollBarSlotProbe);
    for (const auto &lookup : log.lookups) {
        const QString &name = lookup.second;
        const unsigned slotKind = lookup.first == MrvQtLib::SkinLookup::Font ? SlotFont : SlotStyle;
        int at = name.indexOf(stringProbe);
        if (at >= 0) {
            const std::string path = name.mid(at + stringProbe.size()).toStdString();
            const auto it = keys.find(path);
            if (it == keys.end())
                continue;
            if (lookup.first == MrvQtLib::SkinLookup::Image)
                it->second.image = true;
            else if (lookup.first == MrvQtLib::SkinLookup::Style)
                it->second.styleName = true;
            else
                it->second.fontName = true;
            continue;
        }
        if (lookup.first == MrvQtLib::SkinLookup::Image)
            continue;
        bool ok = false;
        if (slotTable && name.startsWith(slotProbe)) {
            const int slot = name.mid(slotProbe.size()).toInt(&ok);
            if (ok)
                slotTable->fixed[slot] |= slotKind;
        } else if (scrollBarSlots && name.startsWith(sbProbe)) {
            const int slot = name.mid(sbProbe.size()).toInt(&ok);
            if (ok)
                scrollBarSlots->fixed[slot] |= slotKind;
        }
    }
}

void setAtPath(Json::Value &root, const std::string &path, const Json::Value &value)
{
    Json::Value *cur = &root;
    size_t from = 0;
    for (;;) {
        const size_t slash = path.find('/', from);
        const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (slash == std::string::npos) {
            (*cur)[part] = value;
            return;
        }
        Json::Value &next = (*cur)[part];
        if (!next.isObject())
            next = Json::Value(Json::objectValue);
        cur = &next;
        from = slash + 1;
    }
}

Json::Value styleProbe(const char *prefix)
{
    std::vector<int> probed;
    for (int slot = 0; slot < kProbeSlots; ++slot)
        probed.push_back(slot);
    probed.insert(probed.end(), std::begin(kFarSlots), std::end(kFarSlots));
    probed.insert(probed.end(), std::begin(kNegativeSlots), std::end(kNegativeSlots));
    Json::Value style(Json::arrayValue);
    for (int slot : probed) {
        Json::Value entry(Json::arrayValue);
        entry.append(std::string(prefix) + std::to_string(slot));
        entry.append(0);
        entry.append(slot);
        style.append(entry);
    }
    return style;
}

// When the highest probed slot and the far ones are used alike, the control applies
// every slot from there up: the run of equal slots that ends at the highest probed one
// becomes an open range, so that no slot above 63 reads as unused.
void findOpenRange(SlotTable &table)
{
    const int top = kProbeSlots - 1;
    const unsigned kinds = table.kinds(top);
    if (kinds == 0)
        return;
    for (int far : kFarSlots) {
        if (table.kinds(far) != kinds)
            return;
    }
    int from = top;
    while (from > 0 && table.kinds(from - 1) == kinds)
        --from;
    table.fixed.erase(table.fixed.lower_bound(from), table.fixed.end());
    table.open = true;
    table.openFrom = from;
    table.openKinds = kinds;
}

enum class Mode { Discover, BoolsTrue, BoolsFalse };

bool onlyAny(KindMask k)
{
    return k == kindBit(int(JsonKind::Any));
}

// Values given to the keys found so far: objects and arrays where the readers want
// them (so that their own keys are read), and in the later rounds booleans one way
// and the other and probe strings (to catch reads that depend on them and strings
// looked up as images or records).
void fillKeys(Json::Value &target, const KeyTable &keys, Mode mode, const std::string &probePrefix)
{
    for (const auto &entry : keys) {
        const std::string &path = entry.first;
        if (path == "type" || path == "style" || path == "child" || path.rfind("style/", 0) == 0
            || path.rfind("child/", 0) == 0)
            continue;
        const KindMask k = entry.second.kinds;
        if (onlyAny(k) || (k & kindBit(int(JsonKind::Object)))) {
            setAtPath(target, path, Json::Value(Json::objectValue));
        } else if (k & kindBit(int(JsonKind::Array))) {
            setAtPath(target, path, Json::Value(Json::arrayValue));
        } else if (mode != Mode::Discover && (k & kindBit(int(JsonKind::Bool)))) {
            setAtPath(target, path, Json::Value(mode == Mode::BoolsTrue));
        } else if (mode != Mode::Discover && (k & (kindBit(int(JsonKind::String)) | kindBit(int(JsonKind::Text))))) {
            // Named by the full path of the probe element, so that a lookup tells the key.
            setAtPath(target, path, Json::Value(std::string(kStringProbe) + probePrefix + path));
        }
    }
}

// Paints every control under `parent` in each visual state, so that images and
// records looked up only while painting are seen too.
void paintAll(QWidget *parent)
{
    QImage image(kProbeWidth, kProbeHeight, QImage::Format_ARGB32);
    for (QWidget *w : parent->findChildren<QWidget *>()) {
        MrvQtLib::IMrvQControlBase *control = MrvQtLib::controlOf(w);
        MrvQtLib::MrvQControlBaseImpl *impl = control ? control->impl() : nullptr;
        if (!impl)
            continue;
        if (w->width() <= 0 || w->height() <= 0) {
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(kProbeWidth, kProbeHeight);
        }
        // Checkable buttons paint other icons and records when checked.
        auto *button = qobject_cast<QAbstractButton *>(w);
        const bool checkable = button && button->isCheckable();
        const bool wasChecked = checkable && button->isChecked();
        for (int pass = 0; pass < (checkable ? 2 : 1); ++pass) {
            if (checkable)
                button->setChecked(pass == 0 ? wasChecked : !wasChecked);
            for (int state = MrvQtLib::Normal; state <= MrvQtLib::Pressed; ++state) {
                impl->setState(state);
                image.fill(Qt::transparent);
                w->render(&image);
                // A hidden widget (a scroll bar not needed yet) is not painted by render.
                QPainter painter(&image);
                impl->draw(&painter, QRect(QPoint(), w->size()));
            }
            const bool enabled = w->isEnabled();
            w->setEnabled(false);
            image.fill(Qt::transparent);
            w->render(&image);
            w->setEnabled(enabled);
        }
        if (checkable)
            button->setChecked(wasChecked);
        impl->setState(MrvQtLib::Normal);
    }
}

// A key whose own keys are read is read as an object, even where the reader only
// asks for the keys (a "layout" that is a number is read as one without keys).
void markObjects(KeyTable &keys)
{
    for (auto &entry : keys) {
        const std::string prefix = entry.first + '/';
        const auto next = keys.upper_bound(entry.first);
        if (next != keys.end() && next->first.rfind(prefix, 0) == 0)
            entry.second.kinds |= kindBit(int(JsonKind::Object));
    }
}

// The scroll-bar reader looks every entry's name up and then hands the record to
// applyScrollBarStyleSlot, which ignores the slots it has no place for; keep only
// the slots whose record lands in a bar.
void keepAppliedScrollBarSlots(SlotTable &slotTable)
{
    for (auto it = slotTable.fixed.begin(); it != slotTable.fixed.end();) {
        MrvQtLib::MrvQScrollBar bar;
        MrvQtLib::StyleRecord probe;
        probe.image = QString::fromUtf8(kSlotProbe) + QString::number(it->first);
        MrvQtLib::applyScrollBarStyleSlot(&bar, it->first, probe);
        const MrvQtLib::MrvQScrollBarImpl *d = bar.d();
        bool landed = d->background.image == probe.image;
        for (int s = 0; s < 4; ++s) {
            landed = landed || d->upStyles[s].image == probe.image || d->downStyles[s].image == probe.image
                || d->thumbStyles[s].image == probe.image;
        }
        it = landed ? std::next(it) : slotTable.fixed.erase(it);
    }
}

size_t keyCount(const ControlTable &t)
{
    return t.keys.size() + t.scrollBarKeys.size() + t.slotTable.fixed.size() + t.scrollBarSlots.fixed.size();
}

ControlTable probeControl(const QString &type)
{
    ControlTable table;
    table.type = type;
    table.known = MrvQtLib::registeredControlTypes().contains(type);
    if (!table.known)
        return table;

    const std::string typeName = type.toStdString();
    KeyTable own;
    KeyTable child;
    size_t before = 0;
    int quietRounds = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        // Discover until nothing new, then the boolean and string rounds.
        const Mode mode = quietRounds == 0 ? Mode::Discover : quietRounds == 1 ? Mode::BoolsTrue : Mode::BoolsFalse;

        Json::Value element(Json::objectValue);
        fillKeys(element, own, mode, std::string());
        element["type"] = typeName;
        element["w"] = kProbeWidth;
        element["h"] = kProbeHeight;
        element["style"] = styleProbe(kSlotProbe);
        Json::Value bar(Json::objectValue);
        fillKeys(bar, child, mode, kChildPrefix);
        bar["type"] = "qtscrollbar";
        if (!bar.isMember("attr"))
            bar["attr"] = Json::Value(Json::objectValue);
        bar["style"] = styleProbe(kScrollBarSlotProbe);
        element["child"] = Json::Value(Json::arrayValue);
        element["child"].append(bar);

        Json::Value root(Json::objectValue);
        root["elements"] = Json::Value(Json::arrayValue);
        root["elements"].append(element);
        const Json::Value &constRoot = root;
        const Json::Value &probe = constRoot["elements"][0];

        PathMap paths;
        registerTree(probe, std::string(), paths);
        EventLog log;
        {
            QWidget target;
            target.resize(kProbeWidth * 2, kProbeHeight * 2);
            Recording on(log);
            MrvQtLib::buildElements(constRoot, &target);
            if (mode != Mode::Discover) {
                // Shown (offscreen, never on a screen) so that what paints itself only
                // when visible paints too.
                target.setAttribute(Qt::WA_DontShowOnScreen);
                target.show();
                paintAll(&target);
            }
        }
        KeyTable found;
        resolve(log.events, paths, found);
        resolveLookups(log, found, &table.slotTable, &table.scrollBarSlots);

        for (const auto &entry : found) {
            const std::string &path = entry.first;
            // The probe's own style entries and child items say nothing about keys.
            if (path.rfind("style/", 0) == 0)
                continue;
            KeyTable *into = &own;
            std::string key = path;
            if (path.rfind(kChildPrefix, 0) == 0) {
                into = &child;
                key = path.substr(std::strlen(kChildPrefix));
                if (key.rfind("style/", 0) == 0)
                    continue;
            } else if (path.rfind("child/", 0) == 0) {
                continue;
            }
            if (key.empty())
                continue;
            KeyUse &use = (*into)[key];
            use.kinds |= entry.second.kinds;
            use.image |= entry.second.image;
            use.styleName |= entry.second.styleName;
            use.fontName |= entry.second.fontName;
        }

        table.keys = own;
        table.scrollBarKeys = child;
        const size_t now = keyCount(table);
        if (now != before) {
            before = now;
            quietRounds = 0;
        } else if (++quietRounds > 2) {
            break;
        }
    }
    // The page builder reads every child's "type"; anything more is the scroll-bar reader.
    for (const auto &entry : table.scrollBarKeys) {
        if (entry.first != "type")
            table.readsScrollBars = true;
    }
    if (!table.readsScrollBars) {
        table.scrollBarKeys.clear();
        table.scrollBarSlots = SlotTable();
    }
    markObjects(table.keys);
    markObjects(table.scrollBarKeys);
    keepAppliedScrollBarSlots(table.scrollBarSlots);
    findOpenRange(table.slotTable);
    findOpenRange(table.scrollBarSlots);
    return table;
}

KeyTable probeRecordTable(int recordType)
{
    KeyTable keys;
    size_t before = 0;
    int quietRounds = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        const Mode mode = quietRounds == 0 ? Mode::Discover : quietRounds == 1 ? Mode::BoolsTrue : Mode::BoolsFalse;
        // A new name each round: the first definition of a name wins.
        const std::string name = std::string(kRecordProbe) + std::to_string(recordType) + ':' + std::to_string(round);
        Json::Value item(Json::objectValue);
        KeyTable fillable = keys;
        fillable.erase("name");
        fillKeys(item, fillable, mode, std::string());
        item["type"] = recordType;
        item["name"] = name;
        Json::Value array(Json::arrayValue);
        array.append(item);
        const Json::Value &constArray = array;

        PathMap paths;
        registerTree(constArray[0], std::string(), paths);
        EventLog log;
        {
            Recording on(log);
            MrvQtLib::parseStyleDefinitions(constArray);
            // Images of a style record are looked up when it is drawn.
            MrvQtLib::StyleRecord style;
            if (recordType == 1 && SkinStore::instance().findStyle(QString::fromStdString(name), style)) {
                QImage image(kProbeWidth, kProbeHeight, QImage::Format_ARGB32);
                QPainter painter(&image);
                MrvQtLib::StylePainter::drawStyle(&painter, style, QRect(0, 0, kProbeWidth, kProbeHeight));
            }
        }
        KeyTable found;
        resolve(log.events, paths, found);
        resolveLookups(log, found, nullptr, nullptr);
        for (const auto &entry : found) {
            KeyUse &use = keys[entry.first];
            use.kinds |= entry.second.kinds;
            use.image |= entry.second.image;
            use.styleName |= entry.second.styleName;
            use.fontName |= entry.second.fontName;
        }
        if (keys.size() != before) {
            before = keys.size();
            quietRounds = 0;
        } else if (++quietRounds > 2) {
            break;
        }
    }
    return keys;
}

KeyTable probePageKeys()
{
    static const char kPage[] = "{\"elements\": []}";
    EventLog log;
    {
        MrvQtLib::MrvQWindow window;
        Recording on(log);
        MrvQtLib::buildPageFromText(&window, kPage, kPage + sizeof(kPage) - 1);
    }
    // The root is the object whose "elements" the builder asked for.
    const Json::Value *root = nullptr;
    for (const Event &e : log.events) {
        if (e.member && e.key == "elements")
            root = e.object;
    }
    KeyTable keys;
    if (!root)
        return keys;
    PathMap paths;
    paths[root] = std::string();
    resolve(log.events, paths, keys);
    return keys;
}

} // namespace

unsigned SlotTable::kinds(int slot) const
{
    if (open && slot >= openFrom)
        return openKinds;
    const auto it = fixed.find(slot);
    return it == fixed.end() ? 0u : it->second;
}

KindMask kindBit(int jsonKind)
{
    return 1u << unsigned(jsonKind);
}

const ControlTable &controlTable(const QString &type)
{
    static std::map<QString, std::unique_ptr<ControlTable>> cache;
    std::unique_ptr<ControlTable> &slot = cache[type];
    if (!slot)
        slot.reset(new ControlTable(probeControl(type)));
    return *slot;
}

const KeyTable &pageKeyTable()
{
    static const KeyTable table = probePageKeys();
    return table;
}

const KeyTable &styleRecordTable(int recordType)
{
    static const KeyTable styles = probeRecordTable(1);
    static const KeyTable fonts = probeRecordTable(2);
    return recordType == 1 ? styles : fonts;
}

QString describeKinds(KindMask kinds)
{
    const auto has = [kinds](JsonKind k) { return (kinds & kindBit(int(k))) != 0; };
    QStringList parts;
    if (has(JsonKind::Color))
        parts << QStringLiteral("a colour (a hex string AARRGGBB)");
    if (has(JsonKind::Bool))
        parts << QStringLiteral("a boolean");
    if (has(JsonKind::Int))
        parts << QStringLiteral("an integer");
    else if (has(JsonKind::UInt))
        parts << QStringLiteral("a non-negative integer");
    if (has(JsonKind::Double) && !has(JsonKind::Int) && !has(JsonKind::UInt))
        parts << QStringLiteral("a number");
    if (has(JsonKind::Text))
        parts << QStringLiteral("a text (a string in the skin's encoding)");
    else if (has(JsonKind::String) && !has(JsonKind::Color))
        parts << QStringLiteral("a string");
    if (has(JsonKind::Object))
        parts << QStringLiteral("an object");
    if (has(JsonKind::Array))
        parts << QStringLiteral("an array");
    if (parts.isEmpty())
        return QStringLiteral("any value");
    return parts.join(QStringLiteral(" or "));
}

bool isProbeName(const QString &name)
{
    return name.contains(QString::fromUtf8(kProbeMark));
}

} // namespace MrvLint
